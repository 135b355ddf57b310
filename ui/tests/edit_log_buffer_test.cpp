// The edit log buffer: records in step with the lines, trimming in batches at the line limit, the
// blank-character rule, and refreshes throttled on a fake clock.
#include "ui/edit_log_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeLogEdit : public ILogEditView {
public:
    bool HasWindow() const override { return window; }
    void LiftTextLimit() override { ++limitLifts; }
    void ShowText(const WCHAR* text, std::int64_t length) override {
        // The text is copied, so a test can still compare it after the buffer has changed or been
        // destroyed.
        shown.assign(text, length);
        ++shows;
    }
    void UpdateNow() override { ++updates; }

    bool window = true;
    std::u16string shown;
    int shows = 0;
    int updates = 0;
    int limitLifts = 0;
};

CEditLogRecord Record(std::uint64_t tail) {
    CEditLogRecord record{};
    // The head keeps only the low byte of the number, so it equals the tail only up to 255; the
    // value checked below, 101, fits.
    record.head[0] = static_cast<BYTE>(tail);
    record.tail = tail;
    return record;
}

std::u16string Number(std::int64_t i) {
    std::string narrow = std::to_string(i);
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace

TEST(EditLogBuffer, TheThousandthLineDropsTheOldest101WithTheirRecords) {
    FakeLogEdit edit;
    CEditLogBuffer log(false, &edit, 0);
    for (std::int64_t i = 0; i < 999; ++i) {
        const CEditLogRecord record = Record(i);
        log.AddLine(&record, false, Number(i).c_str());
    }
    EXPECT_EQ(log.GetLineCount(), 999);
    const CEditLogRecord record = Record(999);
    log.AddLine(&record, false, u"999");
    ASSERT_EQ(log.GetLineCount(), 899);
    EXPECT_EQ(log.GetRecord(0).tail, 101u);
    EXPECT_EQ(log.GetRecord(0).head[0], 101);
    EXPECT_EQ(log.GetRecord(898).tail, 999u);
    const std::u16string text = log.GetText();
    EXPECT_EQ(text.substr(0, 5), u"101\r\n");
    EXPECT_EQ(text.substr(text.size() - 5), u"999\r\n");
    EXPECT_EQ(edit.shown, text);
}

TEST(EditLogBuffer, LinesOfOneTextEachGetTheRecord) {
    CEditLogBuffer log(false, nullptr, 0);
    const CEditLogRecord first = Record(7), second = Record(9);
    // Both "\r\n" and a lone "\n" count as line ends, so this one call adds three lines that share
    // record 7. A null text still adds an empty line, and a null record is stored as zeros.
    log.AddLine(&first, false, u"a\r\nb\nc");
    log.AddLine(&second, false, nullptr);
    log.AddLine(nullptr, false, u"");
    EXPECT_EQ(std::u16string(log.GetText()), u"a\r\nb\nc\r\n\r\n\r\n");
    ASSERT_EQ(log.GetLineCount(), 5);
    const std::uint64_t tails[] = {7, 7, 7, 9, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(log.GetRecord(i).tail, tails[i]) << i;
}

TEST(EditLogBuffer, BlankCharOpeningALineBecomesASpace) {
    const struct {
        bool keep;
        const WCHAR* text;
        const WCHAR* expected;
    } cases[] = {
        {false, u"*a\n*b", u" a\n b\r\n"},
        {false, u"a*b *", u"a*b *\r\n"},
        {false, u"**", u" *\r\n"},
        {true, u"*a\n*b", u"*a\n*b\r\n"},
    };
    for (const auto& c : cases) {
        CEditLogBuffer log(false, nullptr, u'*');
        log.AddLine(nullptr, c.keep, c.text);
        EXPECT_EQ(std::u16string(log.GetText()), c.expected);
    }
}

TEST(EditLogBuffer, ThrottledRefreshesAtMostEvery200Ms) {
    std::uint64_t now = 10000;
    FakeLogEdit edit;
    CEditLogBuffer log(true, &edit, 0, [&now] { return now; });
    EXPECT_EQ(edit.shows, 1);  // the empty text at construction
    log.AddLine(nullptr, false, u"one");
    EXPECT_EQ(edit.shows, 2);  // nothing refreshed before: shown at once, repainted
    EXPECT_EQ(edit.updates, 1);
    now += 50;
    log.AddLine(nullptr, false, u"two");
    // Now 50 + 149 = 199 ms have passed since the last refresh, one short of the limit, so the
    // line is stored but not shown.
    now += 149;
    log.AddLine(nullptr, false, u"three");
    EXPECT_EQ(edit.shows, 2);
    EXPECT_EQ(edit.shown, u"one\r\n");
    EXPECT_TRUE(log.IsDirty());
    // A forced refresh ignores the limit and also restarts the 200 ms count.
    log.Refresh(true);
    EXPECT_EQ(edit.shown, u"one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(edit.updates, 2);
    now += 200;
    log.AddLine(nullptr, false, u"four");
    EXPECT_EQ(edit.shows, 4);
    // The text limit of the view is lifted once, not with each of the four shows.
    EXPECT_EQ(edit.limitLifts, 1);
    log.Clear();  // within 200 ms: stale until the next refresh
    EXPECT_EQ(edit.shown, u"one\r\ntwo\r\nthree\r\nfour\r\n");
    now += 200;
    log.Clear();
    EXPECT_EQ(edit.shown, u"");
}

TEST(EditLogBuffer, NotThrottledEveryLineShowsWithoutRepaint) {
    FakeLogEdit edit;
    CEditLogBuffer log(false, &edit, 0, [] { return std::uint64_t(5); });
    log.AddLine(nullptr, false, u"a");
    log.AddLine(nullptr, false, u"b");
    // One show for the empty text at construction and one for each line, though the clock stands
    // still.
    EXPECT_EQ(edit.shows, 3);
    EXPECT_EQ(edit.updates, 0);
    EXPECT_EQ(edit.shown, u"a\r\nb\r\n");
}

TEST(EditLogBuffer, RefreshWithoutAWindowOnlyTakesTheTime) {
    std::uint64_t now = 300;
    FakeLogEdit edit;
    edit.window = false;
    {
        CEditLogBuffer log(false, &edit, 0, [&now] { return now; });
        log.AddLine(nullptr, false, u"a");
        now = 900;
        log.Refresh(true);
        EXPECT_TRUE(log.IsDirty());
        EXPECT_EQ(log.GetLastRefresh(), 900u);
        EXPECT_EQ(edit.shows, 0);
        // The window appears before the closing brace, so the destructor's refresh finds one and
        // can deliver the line still waiting.
        edit.window = true;
    }
    // The destructor refreshes one last time.
    EXPECT_EQ(edit.shown, u"a\r\n");
    EXPECT_EQ(edit.updates, 1);
}
