// Lines, plain searches, names ending at a position and web addresses in program text.
#include <gtest/gtest.h>

#include <string>

#include "base/mem.h"
#include "model/editor_text_helpers.h"

namespace {

// The size is tested first because an empty buffer may have no data. The string is read up to its
// zero, so the copied text must be terminated.
std::u16string Copied(const CMMem& mem) {
    return mem.GetSize() ? std::u16string(reinterpret_cast<const WCHAR*>(mem.GetData())) : u"";
}

}  // namespace

TEST(EditorTextHelpers, FindTextLine) {
    const WCHAR* text = u"ab\r\ncde\nf";
    std::int64_t length = -1;
    EXPECT_EQ(FindTextLine(text, 0, &length), text);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(FindTextLine(text, 1, &length), text + 4);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(FindTextLine(text, 2, &length), text + 8);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(FindTextLine(text, 3, &length), nullptr);
}

TEST(EditorTextHelpers, FindTextInBuffer) {
    const struct {
        const WCHAR* text;
        const WCHAR* pattern;
        bool ignoreCase, wholeWord, backward;
        int at;  // -1: not found
    } cases[] = {
        {u"(abc)", u"abc", false, true, false, 1},
        {u"xabc", u"abc", false, true, false, -1},
        {u"abcx abc", u"abc", false, true, false, 5},
        {u"x(a", u"(a", false, true, false, 1},  // an edge that is punctuation needs no boundary
        {u"变量abc", u"abc", false, true, false, -1},
        {u"abc", u"ABC", true, false, false, 0},
        {u"abc", u"ABC", false, false, false, -1},
        {u"\xFF41" u"bc", u"Abc", true, false, false, -1},  // full-width letters are not folded
        {u"ab ab", u"ab", false, false, true, 3},
        {u"ab ab", u"ab", false, false, false, 0},
        {u"ab", u"", false, false, false, -1},
        {u"ab", u"abc", false, false, false, -1},
    };
    for (const auto& c : cases) {
        const WCHAR* found =
            FindTextInBuffer(c.text, -1, c.pattern, -1, c.ignoreCase, c.wholeWord, c.backward);
        EXPECT_EQ(found ? found - c.text : -1, c.at) << c.at;
    }
    const WCHAR* limited = u"abcabc";
    // With four characters, "abca", the second "abc" at 3 is cut off, so even the backward search
    // gives the first.
    EXPECT_EQ(FindTextInBuffer(limited, 4, u"abc", 3, false, false, true), limited);
}

TEST(EditorTextHelpers, ScanNameBackward) {
    const WCHAR* sum = u"a+变量1";
    // The result is the position before the name, not its first character: from "1" at 4 it passes
    // "量" and "变" and stops on "+" at 1.
    EXPECT_EQ(ScanNameBackward(sum + 4, sum), sum + 1);
    EXPECT_EQ(ScanNameBackward(sum + 4, sum + 2), sum + 1);  // the name reaches the lower bound
    EXPECT_EQ(ScanNameBackward(sum + 1, sum), nullptr);
    const WCHAR* number = u"+123";
    // Digits alone do not make a name, and a start below the lower bound gives null too.
    EXPECT_EQ(ScanNameBackward(number + 3, number), nullptr);
    EXPECT_EQ(ScanNameBackward(number, number + 1), nullptr);
}

TEST(EditorTextHelpers, FindUrlAt) {
    // When no address starts here, next still says where to go on: at the colon in "abc:xyz", or
    // after the blanks in "  abc".
    const struct {
        const WCHAR* text;
        std::int64_t length, scheme, next;
    } cases[] = {
        {u"abc://x", 7, 3, 7},      {u"abc://x y", 7, 3, 7}, {u"abc:x", 0, 0, 5},
        {u"a://", 0, 0, 4},         {u"abc:xyz", 0, 0, 3},   {u"  abc", 0, 0, 2},
        {u"mark://b1)", 10, 4, 10}, {u"a1_://", 0, 0, 6},
    };
    for (const auto& c : cases) {
        const WCHAR* last = c.text + std::char_traits<char16_t>::length(c.text);
        const WCHAR* next = nullptr;
        std::int64_t scheme = -1;
        EXPECT_EQ(FindUrlAt(c.text, last, &next, &scheme), c.length) << c.next;
        EXPECT_EQ(scheme, c.scheme) << c.next;
        EXPECT_EQ(next - c.text, c.next);
    }
    const WCHAR* blank = u" abc://x";
    // An address must start at the given position; a blank before it is not skipped. Both output
    // pointers may be null.
    EXPECT_EQ(FindUrlAt(blank, blank + 8, nullptr, nullptr), 0);
}

TEST(EditorTextHelpers, GetUrlAtPosition) {
    const WCHAR* text = u"see abc://host/p";
    const WCHAR* last = text + 16;
    CMMem out;
    // The address covers positions 4 to 15, so these are its first character, two inside and its
    // last.
    for (int pos : {4, 5, 10, 15}) {
        out.EmptyKeepingBlock();
        EXPECT_TRUE(GetUrlAtPosition(text, last, text + pos, &out)) << pos;
        EXPECT_EQ(Copied(out), u"abc://host/p") << pos;
    }
    EXPECT_FALSE(GetUrlAtPosition(text, last, text + 3, &out));
    // The buffer still held the last address, so the failing call itself must empty it.
    EXPECT_EQ(out.GetSize(), 0);
}
