// The language's name table: look-ups by slice, by key and by name, operator operand kinds, and the
// shape of the rows that the parser and the compiler rely on.
#include "base/lang_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/hashed_text.h"

namespace {

// Turns "no row" into -1, which no row has as its id, so a failed look-up shows as a number in the
// test's output.
int IdOf(const KEYWORD_INFO* row) { return row ? row->id : -1; }

}  // namespace

TEST(LangTable, LookupBySliceTrimsBlanksAndKeepsToTheRange) {
    // Both ends of the id range belong to it: 3 to 3 finds row 3, 4 to 60 misses it, and a range
    // that runs backwards, 5 to 3, holds nothing. Blanks, tabs and line ends around the word are
    // dropped, and a text of blanks alone finds no row.
    struct Case {
        const char16_t* text;
        std::int64_t length;  // -1: the whole text
        int firstId, lastId;
        int expected;  // -1: no row
    } cases[] = {
        {u"  整数 ", -1, 0, 60, 3},
        {u"\t循环\r\n", -1, 0, 60, 43},
        {u"   ", -1, 0, 60, -1},
        {u"", 0, 0, 60, -1},
        {u"整数", -1, 23, 41, -1},
        {u"整数", -1, 3, 3, 3},
        {u"整数", -1, 4, 60, -1},
        {u"整数", -1, 5, 3, -1},
        {u"取消事件挂接", -1, 60, 60, 60},
        {u"如果x", 2, 42, 60, 44},  // a slice: the units after it are not part of the word
        {u"整", -1, 0, 60, -1},
        {u"整数数", -1, 0, 60, -1},
        // Single-unit operators whose hashes collide ("." and "/", "*" and "+", "<" and "=").
        {u"/", -1, 23, 41, 28},
        {u"+", -1, 23, 41, 30},
        {u"=", -1, 23, 41, 41},
        {u"||", -1, 23, 41, 40},
        {u"或", -1, 0, 60, -1},  // English words are never looked up
        {u"elseif", -1, 0, 60, -1},
    };
    for (const Case& c : cases) {
        std::int64_t length = c.length < 0 ? WideLength(c.text) : c.length;
        EXPECT_EQ(IdOf(LookupLangTableEntry(c.text, length, c.firstId, c.lastId)), c.expected)
            << std::u16string(c.text).size() << " units, range " << c.firstId << "-" << c.lastId;
    }
    EXPECT_EQ(LookupLangTableEntry(nullptr, 3, 0, 60), nullptr);
}

TEST(LangTable, EveryRowIsFoundByItsOwnName) {
    for (const KEYWORD_INFO& row : KeywordInfoTable) {
        // Compares addresses, so each name must lead to its own row. A second row with the same
        // name would make this fail for one of the two.
        EXPECT_EQ(LookupLangTableEntry(row.name, row.length, 0, 60), &row) << row.id;
        EXPECT_EQ(LookupLangTableEntryByKey(row.name, row.hash, 0, 60), &row) << row.id;
    }
}

TEST(LangTable, LookupByKeyNeedsTheHashAndTheWholeText) {
    EXPECT_EQ(IdOf(LookupLangTableEntryByKey(u"如果", HashWideText(u"如果"), 42, 60)), 44);
    // The text is right and only the hash is off, so the look-up relies on the caller's hash and
    // does not compute its own.
    EXPECT_EQ(LookupLangTableEntryByKey(u"如果", HashWideText(u"如果") + 2, 0, 60), nullptr);
    EXPECT_EQ(LookupLangTableEntryByKey(u"如果", HashWideText(u"如果"), 0, 41), nullptr);
    EXPECT_EQ(LookupLangTableEntryByKey(nullptr, 0, 0, 60), nullptr);
}

// Every row's name in ranges that hold the row, stop just before or after it, or hold only its
// neighbours: the look-ups answer what a scan of the range in order answers.
TEST(LangTable, LookupsAnswerAsAScanOfTheRange) {
    // The plain reference answer: the range is cut to the table's ends, then names are compared in
    // id order. It indexes the table by id, so a row's position must equal its id.
    const auto scan = [](const KEYWORD_INFO& wanted, int firstId, int lastId) {
        for (int id = std::max(firstId, 0); id <= std::min(lastId, kLangIdLast); ++id)
            if (std::u16string_view(KeywordInfoTable[id].name) == wanted.name) return id;
        return -1;
    };
    for (const KEYWORD_INFO& row : KeywordInfoTable) {
        const int r = row.id;
        // For the first row {0, r - 1} is empty, and for the last one {r + 1, kLangIdLast} is.
        // {-5, 100} and {r - 3, r + 3} can pass the table's ends, so the look-ups must cut a range
        // before they index with it.
        const std::pair<int, int> ranges[] = {{0, kLangIdLast}, {r, r},     {r + 1, kLangIdLast}, {0, r - 1},
                                              {r - 3, r + 3},   {r - 1, r}, {r, r + 1},           {-5, 100}};
        for (const auto& [firstId, lastId] : ranges) {
            const int expected = scan(row, firstId, lastId);
            EXPECT_EQ(IdOf(LookupLangTableEntryByKey(row.name, row.hash, firstId, lastId)), expected)
                << r << " in " << firstId << ".." << lastId;
            EXPECT_EQ(IdOf(LookupLangTableEntry(row.name, row.length, firstId, lastId)), expected)
                << r << " in " << firstId << ".." << lastId;
        }
        // The row's hash with another text finds nothing: one unit longer, one shorter.
        const std::u16string other = std::u16string(row.name) + u"x";
        EXPECT_EQ(LookupLangTableEntryByKey(other.c_str(), row.hash, 0, kLangIdLast), nullptr) << r;
        // For a name of one unit this is the empty text, which must find nothing either.
        const std::u16string shorter(row.name, row.length - 1);
        EXPECT_EQ(LookupLangTableEntryByKey(shorter.c_str(), row.hash, 0, kLangIdLast), nullptr) << r;
    }
}

TEST(LangTable, LookupByNameMapsVintByTheMarker) {
    // Only the address is used: any non-null pointer means that "变整数" is the long type, row 5, and
    // null means row 3. The value 0 plays no part.
    int marker = 0;
    struct Case {
        const char16_t* name;
        const void* vintIsLong;
        int expected;
    } cases[] = {
        {u"变整数", &marker, 5}, {u"变整数", nullptr, 3}, {u"长整数", &marker, 5}, {u"长整数", nullptr, 5},
        {u"整数", &marker, 3},   {u"&&", nullptr, 39},    {u"且", nullptr, -1},    {u"整数 ", nullptr, -1},
        {u"", nullptr, -1},      {nullptr, &marker, -1},
    };
    // Unlike the look-up by slice, this one does not trim: "整数" with a blank after it finds no
    // row.
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(LookupLangTableEntryByName(c.name, c.vintIsLong)), c.expected)
            << (c.name ? std::u16string(c.name).size() : 0) << (c.vintIsLong ? " long" : " int");
}

TEST(LangTable, OperatorOperandKinds) {
    // The last four ids lie just outside the operators (22 and 42) and outside the table (-1 and
    // 61). They give 0, so the id needs no check before the call.
    struct Case {
        int id, kind;
    } cases[] = {
        {23, 3}, {24, 3}, {25, 1}, {26, 2}, {27, 3}, {28, 3}, {29, 3}, {30, 3}, {31, 3}, {32, 2},
        {36, 2}, {37, 2}, {39, 3}, {40, 3}, {41, 2}, {22, 0}, {42, 0}, {-1, 0}, {61, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetOperatorOperandKind(c.id), c.kind) << c.id;
}

TEST(LangTable, RowsHaveTheShapeOfTheirGroup) {
    for (const KEYWORD_INFO& row : KeywordInfoTable) {
        bool isOperator = row.id >= kLangIdFirstOperator && row.id <= kLangIdLastOperator;
        // Works both ways: an operator must have a precedence from 1 to 9, and no other row may
        // have one in that range.
        EXPECT_EQ(isOperator, row.precedence >= 1 && row.precedence <= 9) << row.id;
        if (!isOperator) {
            EXPECT_EQ(row.precedence, -1) << row.id;
        }
        // Only "." and "=" may stand alone among the operators.
        if (isOperator) {
            EXPECT_EQ((row.flags & KWF_VALUE_ONLY) == 0, row.id == 23 || row.id == 41) << row.id;
        }
        // The list is null exactly when the count is 0, so code may test either one.
        EXPECT_EQ(row.operands == nullptr, row.operandCount == 0) << row.id;
        // These two stop the test on a null pointer, because the line after them reads through
        // description.
        ASSERT_NE(row.resultType, nullptr);
        ASSERT_NE(row.description, nullptr);
        EXPECT_NE(row.description[0], 0) << row.id;
    }
    EXPECT_EQ(std::u16string(KeywordInfoTable[40].englishWord), u"或");
    EXPECT_EQ(std::u16string(KeywordInfoTable[49].resultType), u"逻辑型");
    EXPECT_EQ(KeywordInfoTable[43].flags, KWF_HAS_BLOCK | KWF_OPTIONAL_OPERANDS);
}

TEST(LangTable, OperandListsAreSharedWhereRowsAgree) {
    const KEYWORD_OPERAND_INFO* comparisons = KeywordInfoTable[32].operands;
    // Compares pointers, not texts: these rows must use the very same list as row 32, so a change
    // to that list reaches them all.
    for (int id : {33, 34, 35, 37, 38}) EXPECT_EQ(KeywordInfoTable[id].operands, comparisons) << id;
    EXPECT_EQ(std::u16string(comparisons[1].name), u"比较数据");
    EXPECT_EQ(KeywordInfoTable[52].operands, KeywordInfoTable[51].operands);
    EXPECT_EQ(KeywordInfoTable[53].operands, KeywordInfoTable[51].operands);
    EXPECT_EQ(KeywordInfoTable[55].operands, KeywordInfoTable[54].operands);
    // "/" and "%", "&&" and "||" have lists of their own with the same names.
    EXPECT_NE(KeywordInfoTable[29].operands, KeywordInfoTable[28].operands);
    // The left side is a string, so the names are compared by their text, while the lines around
    // it compare the lists' addresses.
    EXPECT_EQ(std::u16string(KeywordInfoTable[29].operands[0].name), KeywordInfoTable[28].operands[0].name);
    EXPECT_NE(KeywordInfoTable[40].operands, KeywordInfoTable[39].operands);
}
