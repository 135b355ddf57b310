// Element marks: the stored form of a mark list and the element's own framed data that carries it.
#include "model/prg_element_mark.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/tests/sample_document.h"

namespace {

// Turns the pointer into a string so that comparisons look at the characters and not at the
// addresses.
std::u16string Str(const WCHAR* text) { return std::u16string(text); }

// Copying avoids reading an int through a byte pointer that may not be aligned for it.
std::int32_t GetInt32(const BYTE* p) {
    std::int32_t value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

// Uses EXPECT and not ASSERT because the fatal form returns without a value and cannot be used in
// a function that returns one.
CMMem SaveMarks(const CPrgElementMarkArray& marks) {
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    EXPECT_TRUE(marks.Save(out));
    return bytes;
}

// Three marks with the temporary one in the middle, so that skipping it on save shifts the
// bookmark from index 2 to index 1 after a load.
class MarkListTest : public ::testing::Test {
protected:
    void SetUp() override {
        marks.Append(new CPrgElementMark(4, u"tovik.plugin.pc.win.1", 0x0BB80001, nullptr, nullptr));
        marks.Append(new CPrgElementMark(CPrgElementMark::kFlagTemporary, u"停止", 0x7FFF0001, u"a", u"b"));
        auto* bookmark = new CPrgElementMark(4, u"", 0x07D00001, u"书签", u"备注");
        // Any non-null pointer would do here; it is compared after the load and never followed.
        bookmark->SetUserData(0, this);
        marks.Append(bookmark);
    }
    CPrgElementMarkArray marks;
};

// Loading replaces what the array held: the default mark appended beforehand is gone and the count
// is 2, not 3. Null texts come back as empty ones, and each loaded mark is held by a single
// reference.
TEST_F(MarkListTest, TemporaryMarksAreNotStored) {
    CMMem bytes = SaveMarks(marks);
    CPrgElementMarkArray loaded;
    loaded.Append(new CPrgElementMark);  // released by the load
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    ASSERT_TRUE(loaded.Load(in));
    // The load has to stop exactly at the end of its own bytes, or whatever follows the marks in a
    // stream would be misread.
    EXPECT_EQ(in.GetRemainingBytes(), 0);
    ASSERT_EQ(loaded.GetCount(), 2);
    const CPrgElementMark* breakpoint = loaded.GetMarkAt(0);
    EXPECT_EQ(Str(breakpoint->GetName()), u"tovik.plugin.pc.win.1");
    EXPECT_EQ(breakpoint->GetKey(), 0x0BB80001);
    EXPECT_EQ(breakpoint->GetKindFlags(), 4);
    EXPECT_EQ(Str(breakpoint->GetFirstText()), u"");
    const CPrgElementMark* bookmark = loaded.GetMarkAt(1);
    EXPECT_EQ(Str(bookmark->GetName()), u"");
    EXPECT_EQ(Str(bookmark->GetFirstText()), u"书签");
    EXPECT_EQ(Str(bookmark->GetSecondText()), u"备注");
    EXPECT_EQ(bookmark->GetUserData(0), nullptr);  // never stored
    EXPECT_EQ(bookmark->GetRefCount(), 1);
}

TEST_F(MarkListTest, OnlyTemporaryMarksStoreTheCountZeroAlone) {
    CPrgElementMarkArray temporary;
    temporary.Append(new CPrgElementMark(CPrgElementMark::kFlagTemporary, u"停止", 1, u"a", u""));
    // The temporary flag is one bit among others, so a mark that also carries 4 is still left out.
    temporary.Append(new CPrgElementMark(CPrgElementMark::kFlagTemporary | 4, u"", 2, nullptr, u"b"));
    CMMem bytes = SaveMarks(temporary);
    ASSERT_EQ(bytes.GetSize(), 4);
    EXPECT_EQ(GetInt32(bytes.GetData()), 0);
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    // A stored count of zero is a successful load, not a failure, and it still clears the array.
    EXPECT_TRUE(marks.Load(in));  // the three marks of the fixture are replaced by none
    EXPECT_EQ(marks.GetCount(), 0);
}

// Owner text and key must both match exactly, letter case included. The kind flags play no part:
// the fixture's mark has 4, the ones in the table 0, and both are found.
TEST_F(MarkListTest, OwnBreakpointMarkNeedsOwnerAndIdentifier) {
    std::int64_t index = 99;
    EXPECT_EQ(FindOwnBreakpointMark(marks, &index), marks.GetMarkAt(0));
    EXPECT_EQ(index, 0);
    const struct {
        const WCHAR* owner;
        std::int32_t key;
        std::int64_t index;  // -1: not found
    } cases[] = {
        {u"tovik.plugin.pc.win.1", 0x0BB80001, 1},
        {u"tovik.plugin.pc.win.2", 0x0BB80001, -1},  // another plug-in's breakpoint
        {u"TOVIK.plugin.pc.win.1", 0x0BB80001, -1},
        {u"tovik.plugin.pc.win.1", 0x0BB80002, -1},
    };
    for (const auto& c : cases) {
        CPrgElementMarkArray list;
        // An unrelated mark comes first, so a hit must report index 1 and cannot pass by returning
        // the first mark.
        list.Append(new CPrgElementMark(0, u"", 0x07D00001, u"书签", u""));
        list.Append(new CPrgElementMark(0, c.owner, c.key, nullptr, nullptr));
        EXPECT_EQ(FindOwnBreakpointMark(list, &index), c.index < 0 ? nullptr : list.GetMarkAt(c.index))
            << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

// Text lengths count bytes, terminator included: "ab" is three units of two bytes, so 6. An empty
// text is the length 0 alone, with no terminator. The whole is 4 + 10 + 4 + 4 + 8 + 4 = 34 bytes,
// and changing the order or a width makes stored lists unreadable.
TEST_F(MarkListTest, StoredLayout) {
    CPrgElementMarkArray one;
    one.Append(new CPrgElementMark(4, u"ab", 7, nullptr, u"c"));
    CMMem bytes = SaveMarks(one);
    const BYTE expected[] = {1, 0, 0, 0,                        // count
                             6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0,  // name with its terminator
                             7, 0, 0, 0,                        // key
                             0, 0, 0, 0,                        // empty first text
                             4, 0, 0, 0, 'c', 0, 0,   0,        // second text
                             4, 0, 0, 0};                       // kind flags
    ASSERT_EQ(bytes.GetSize(), static_cast<std::int64_t>(sizeof expected));
    EXPECT_EQ(std::memcmp(bytes.GetData(), expected, sizeof expected), 0);
}

// The patch offsets follow from the first mark's name. The count fills bytes 0 to 3 and the name
// length bytes 4 to 7. The name has 21 characters and a terminator, 44 bytes from 8 to 51, so byte
// 50 is in the terminator. Renaming that mark in the fixture means working out 50 again.
TEST_F(MarkListTest, BadInputLeavesTheArrayEmpty) {
    CMMem good = SaveMarks(marks);
    const struct {
        const char* what;
        std::int64_t keep;  // bytes of the good form kept
        int patchAt;        // byte set to patchValue, or -1
        BYTE patchValue;
        int error;
    } cases[] = {
        {"negative count", 4, 3, 0x80, kStreamOk},
        {"truncated mark", 20, -1, 0, kStreamShortRead},
        {"text of odd length", good.GetSize(), 4, 5, kStreamMalformed},
        {"text without terminator", good.GetSize(), 50, 'x', kStreamMalformed},
        {"count beyond the data", good.GetSize(), 0, 9, kStreamShortRead},
        {"count no stream could hold", good.GetSize(), 3, 0x7F, kStreamShortRead},
    };
    for (const auto& c : cases) {
        CMMem bytes;
        bytes.Append(good.GetData(), c.keep);
        // Patches the copy, so the good bytes serve the next case unchanged.
        if (c.patchAt >= 0) bytes.GetData()[c.patchAt] = c.patchValue;
        CPrgElementMarkArray loaded;
        CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
        EXPECT_FALSE(loaded.Load(in)) << c.what;
        // Marks read before the failure are dropped too: with the count patched to 9, two good
        // marks are read before the data runs out.
        EXPECT_EQ(loaded.GetCount(), 0) << c.what;
        EXPECT_EQ(in.GetErrorCode(), c.error) << c.what;
    }
}

// The image is saved from one element and loaded into another, so the mark found afterwards can
// only have come through the bytes. LoadSelfData, called with 0x20000002, turns down the same
// image.
TEST(ElementSelfDataTest, MarksTravelWithTheElementFrame) {
    SampleDocument s;
    s.ifStatement->GetMarks().Append(new CPrgElementMark(4, u"tovik.plugin.pc.win.1", 0x0BB80001, u"x", u""));
    CMMem image;
    ASSERT_TRUE(s.ifStatement->SaveToMemory(image));
    EXPECT_TRUE(s.lastStatement->LoadFromMemory(image.GetData(), image.GetSize()));
    ASSERT_EQ(s.lastStatement->GetMarks().GetCount(), 1);
    EXPECT_EQ(Str(s.lastStatement->GetMarks().GetMarkAt(0)->GetFirstText()), u"x");
    EXPECT_FALSE(s.lastStatement->LoadSelfData(0x20000002, 1, image.GetData(), image.GetSize(), nullptr));
}

}  // namespace

// Adding returns the index of the new mark and never merges: the second Main with the same key
// gets index 2 beside the one at 1. Key 0 can be stored, but a search for it finds nothing.
TEST(ElementMarks, AddAndFindByExactNameAndKey) {
    CPrgElementMarkArray marks;
    // Only the addresses of these two matter, as user data to be handed back.
    int first = 0, second = 0;
    EXPECT_EQ(AddPrgElementMark(marks, 0, u"主程序", 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(AddPrgElementMark(marks, CPrgElementMark::kFlagSessionObject, u"Main", 0x0BB80001, u"t1", u"",
                                &first, &second),
              1);
    EXPECT_EQ(AddPrgElementMark(marks, 0, u"Main", 0x0BB80001, u"t2", nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(AddPrgElementMark(marks, 0, nullptr, 0x7FFF0001, nullptr, nullptr, nullptr, nullptr), 3);

    const CPrgElementMark* added = marks.GetMarkAt(1);
    EXPECT_EQ(added->GetUserData(0), &first);
    EXPECT_EQ(added->GetUserData(1), &second);
    EXPECT_TRUE(added->IsSessionObject());
    EXPECT_FALSE(added->IsTemporary());
    EXPECT_EQ(added->GetRefCount(), 1);

    const struct {
        const WCHAR* name;
        std::int32_t key;
        std::int64_t index;  // -1: not found
    } cases[] = {
        {u"主程序", 0, -1},         // key 0 names no mark, even one stored with key 0
        {u"Main", 0x0BB80001, 1},   // of two equal marks the first is found
        {u"main", 0x0BB80001, -1},  // letter case counts
        {u"Main", 0x7FFF0001, -1},
        {u"", 0x7FFF0001, 3},  // a null name counts as empty, when adding and when finding
        {nullptr, 0x7FFF0001, 3},
    };
    for (const auto& c : cases) {
        // Starts at a value no search returns, so a miss must be seen to write -1.
        std::int64_t index = 99;
        const CPrgElementMark* found = FindPrgElementMark(marks, c.name, c.key, &index);
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(found, c.index < 0 ? nullptr : marks.GetMarkAt(c.index)) << c.key;
    }
    // The index output may be null when only the mark is wanted.
    EXPECT_EQ(FindPrgElementMark(marks, u"Main", 0x0BB80001, nullptr), marks.GetMarkAt(1));
}
