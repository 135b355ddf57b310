// The navigation history over a jumper that reaches the documents the test says are reachable.
#include "ide/documents/nav_history.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ide/solution/global_setting.h"
#include "port/text_codec.h"

namespace {

// Stands in for the IDE. A test sets which paths cannot be reached and which document is active,
// then reads back the jumps tried and the failures shown.
class FakeJumper : public INavigationJumper {
public:
    // The attempt is noted as path:element before the answer is decided, so failed jumps are in
    // the list too. A path in closed fails only when opened documents alone are asked for; one in
    // unreachable fails in either case.
    bool JumpTo(const CNavEntry& entry, bool onlyOpened) override {
        const std::u16string path = entry.path.GetText();
        jumps.push_back(Utf16ToUtf8(path.data(), path.size()) + ":" + std::to_string(entry.element));
        onlyOpenedAsked = onlyOpened;
        return !unreachable.count(path) && (!onlyOpened || !closed.count(path));
    }
    bool IsProjectInSolution(const CQFilter*) override { return true; }
    bool IsActiveDocument(const WCHAR* path) override { return active == path; }
    void ShowJumpFailed() override { ++failures; }

    std::vector<std::string> jumps;
    std::set<std::u16string> unreachable, closed;
    std::u16string active;
    bool onlyOpenedAsked = false;
    int failures = 0;
};

class NavHistory : public ::testing::Test {
protected:
    void TearDown() override {
        // The settings are shared by the whole process, so the values a test changed would
        // otherwise reach the next one.
        GetGlobalSetting().jumpMaxNumRecords = 128;
        GetGlobalSetting().jumpOnlyOpenedDoc = 1;
    }
    std::vector<std::int64_t> Elements() const {
        std::vector<std::int64_t> elements;
        for (const CNavEntry& entry : history.Entries()) elements.push_back(entry.element);
        return elements;
    }

    // The history is built on the jumper, so the jumper has to be declared first.
    FakeJumper jumper;
    CNavigationHistory history{jumper};
};

}  // namespace

// The three records share element 5 and differ in path only by case, so they are one entry. Kind 2
// replaces kind 1 and brings its nearby value 7; kind 0 comes last and leaves both as they are.
TEST_F(NavHistory, ARepeatKeepsOneEntryAndALowerKindOverwritesNothing) {
    history.Record(nullptr, u"\\a.q", 5, 0, 1);
    history.Record(nullptr, u"\\A.Q", 5, 7, 2);
    history.Record(nullptr, u"\\a.q", 5, 9, 0);
    ASSERT_EQ(history.Entries().size(), 1u);
    EXPECT_EQ(history.Entries()[0].kind, 2);
    EXPECT_EQ(history.Entries()[0].nearby, 7);
    EXPECT_EQ(history.GetLastModification().element, 5);
    // Three records that must add nothing: an empty path, element 0, and a good position while
    // recording is off.
    history.Record(nullptr, u"", 6, 0, 0);
    history.Record(nullptr, u"\\a.q", 0, 0, 0);
    history.SetRecording(false);
    history.Record(nullptr, u"\\a.q", 8, 0, 0);
    EXPECT_EQ(history.Entries().size(), 1u);
}

// Four records put the current index at 3, and two steps back bring it to 1, element 2. The new
// element 9 goes in at index 2 and becomes current, while 3 and 4 stay ahead of it, so going
// forward is still possible.
TEST_F(NavHistory, RecordingAfterGoingBackInsertsAfterTheCurrentEntry) {
    for (std::int64_t element : {1, 2, 3, 4}) history.Record(nullptr, u"\\a.q", element, 0, 0);
    jumper.active = u"\\a.q";
    EXPECT_TRUE(history.Back(false));
    EXPECT_TRUE(history.Back(false));
    EXPECT_EQ(history.GetCurrentIndex(), 1);
    history.Record(nullptr, u"\\a.q", 9, 0, 2);
    EXPECT_EQ(Elements(), (std::vector<std::int64_t>{1, 2, 9, 3, 4}));
    EXPECT_EQ(history.GetCurrentIndex(), 2);
    EXPECT_TRUE(history.Forward(true));
}

TEST_F(NavHistory, TheSizeIsClampedTo32And256) {
    struct Case {
        int option;
        std::size_t kept;
    };
    // 10 is raised to 32, 1000 is lowered to 256, and 100 is taken as it is. The 400 records
    // exceed every one of these limits, and with 32 kept the entries are elements 369 to 400.
    for (const Case& row : {Case{10, 32}, Case{1000, 256}, Case{100, 100}}) {
        GetGlobalSetting().jumpMaxNumRecords = row.option;
        history.Clear();
        for (std::int64_t element = 1; element <= 400; ++element) history.Record(nullptr, u"\\a.q", element, 0, 0);
        EXPECT_EQ(history.Entries().size(), row.kept) << row.option;
        EXPECT_EQ(history.Entries().back().element, 400) << row.option;  // the oldest go first
        EXPECT_EQ(history.GetCurrentIndex(), static_cast<int>(row.kept) - 1);
    }
}

// The nearby values 100, 101 and 103 in one document form a run, of which the middle one is
// dropped. 104 is as close but belongs to another document, so it stays. The current index follows
// its entry from 3 to 2.
TEST_F(NavHistory, NearbyPositionsCollapseToTheFirstAndTheLast) {
    history.Record(nullptr, u"\\a.q", 10, 100, 0);
    history.Record(nullptr, u"\\a.q", 11, 101, 0);
    history.Record(nullptr, u"\\a.q", 12, 103, 0);
    history.Record(nullptr, u"\\b.q", 13, 104, 0);
    history.Compact();
    EXPECT_EQ(Elements(), (std::vector<std::int64_t>{10, 12, 13}));
    EXPECT_EQ(history.GetCurrentIndex(), 2);
}

TEST_F(NavHistory, OnlyOpenedDocumentsAreReachedAndTheRestRemoved) {
    for (const WCHAR* path : {u"\\open.q", u"\\closed1.q", u"\\closed2.q", u"\\here.q"})
        history.Record(nullptr, path, 1, 0, 0);
    jumper.closed = {u"\\closed1.q", u"\\closed2.q"};
    jumper.active = u"\\here.q";
    // Going back from index 3 passes closed2.q and closed1.q, which cannot be reached and are
    // removed, and ends at open.q. Since one jump succeeded, no failure is shown.
    EXPECT_TRUE(history.Back(false));
    EXPECT_TRUE(jumper.onlyOpenedAsked);
    ASSERT_EQ(history.Entries().size(), 2u);
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    EXPECT_EQ(std::u16string(history.Entries()[0].path.GetText()), u"\\open.q");
    EXPECT_EQ(jumper.failures, 0);

    jumper.unreachable = {u"\\open.q"};
    jumper.active = u"\\open.q";
    // Now no earlier position is left to reach, so the user is told, and only once.
    EXPECT_FALSE(history.Back(false));
    EXPECT_EQ(jumper.failures, 1);
    EXPECT_FALSE(history.Forward(true) && history.Back(true));
}

// Kind 2 marks a modification here. b.q is newer than a.q but was recorded with kind 0, so it is
// never tried.
TEST_F(NavHistory, TheLastModificationFallsBackToTheNewestModifiedEntry) {
    EXPECT_FALSE(history.GotoLastModification(true));
    history.Record(nullptr, u"\\a.q", 1, 0, 2);
    history.Record(nullptr, u"\\b.q", 2, 0, 0);
    history.Record(nullptr, u"\\c.q", 3, 0, 2);
    EXPECT_TRUE(history.GotoLastModification(true));
    jumper.unreachable = {u"\\c.q"};
    EXPECT_TRUE(history.GotoLastModification(false));
    EXPECT_EQ(jumper.jumps, (std::vector<std::string>{"\\c.q:3", "\\c.q:3", "\\a.q:1"}));
    EXPECT_FALSE(jumper.onlyOpenedAsked);
    // The entry of a.q with kind 2 is still in the history, yet the call answers from the emptied
    // record.
    EXPECT_FALSE(history.GotoLastModification(true));  // the record was emptied
    EXPECT_EQ(Elements(), (std::vector<std::int64_t>{1, 2}));
    // The entry of c.q was removed after its failed jump, and the position is now at a.q, the
    // document reached.
    EXPECT_EQ(history.GetCurrentIndex(), 0);
}
