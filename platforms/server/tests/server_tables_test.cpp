// The server plug-in's static tables: the Go names with their hashes, the Go target language, and the
// platform's attribute rows with where each may be set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/prg_element_kind.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/server_attribute_table.h"

// Table rows are compared with literal copies kept in the tests, so a change to a table needs the
// same change here. Stored hashes are recomputed with HashWideText, since a renamed entry with a
// stale hash would no longer match. Both counts and end markers are checked: the reserved words
// stop at a null text, the attribute rows at an empty name. Where an attribute may be set is found
// by calling the row's own test function.
TEST(ServerPluginTables, GoNamesCarryTheirHashes) {
    const char16_t* baseTypes[] = {u"byte",  u"int16",   u"rune",    u"int",  u"int",
                                   u"int64", u"float32", u"float64", u"bool", u"string"};
    // The index identifies the type, not the name: "int" stands at both 3 and 4. The table's count
    // bounds the loop, so the list above must grow with it.
    for (int i = 0; i < kGoBaseTypeCount; ++i) {
        EXPECT_EQ(std::u16string(GoBaseTypeNames[i].text), baseTypes[i]) << i;
        EXPECT_EQ(GoBaseTypeNames[i].hash, HashWideText(baseTypes[i])) << i;
    }
    for (const HASHED_TEXT& name : GoRuntimeNames) EXPECT_EQ(name.hash, HashWideText(name.text));
    EXPECT_EQ(std::u16string(GoRuntimeNames[0].text), u"quarr.CObject");
    EXPECT_EQ(std::u16string(GoRuntimeNames[kGoRuntimeNameCount - 1].text), u"quarr");

    // A set drops duplicates, so a size equal to the declared count shows that no word is listed
    // twice and that the end marker sits where the count says.
    std::set<std::u16string> words;
    for (const TARGET_RESERVED_WORD* word = GoTargetLanguage.reservedWords; word->text; ++word)
        words.insert(word->text);
    EXPECT_EQ(words.size(), static_cast<std::size_t>(kGoReservedWordCount));
    EXPECT_TRUE(words.count(u"fallthrough") && words.count(u"_retval") && words.count(u"uintptr"));
    EXPECT_EQ(GoTargetLanguage.languageCode, kTargetLanguageGo);
    EXPECT_EQ(std::u16string(GoTargetLanguage.separators[2]), u".");
    EXPECT_EQ(std::u16string(GoTargetLanguage.lineComments[0]), u"//");
}

TEST(ServerPluginTables, AttributeRowsAndWhereTheyApply) {
    // Rows are in table order, which is not id order: id 6 sits at index 1, and ids 2 and 3 follow
    // it.
    const struct {
        std::uint32_t id;
        const char16_t* name;
        std::uint32_t mask;
        std::int32_t valueKind;
    } rows[] = {{1, u"@服务器.系统需求", 0, kAttrValueText},  {6, u"@服务器.是否启用CGO", 0, kAttrValueBool},
                {2, u"@服务器.导入", 0xC, kAttrValueText},    {3, u"@服务器.附属文件", 0xC, kAttrValueText},
                {4, u"@服务器.值文件", 0xC0, kAttrValueText}, {5, u"@服务器.标签", 0xC0, kAttrValueText}};
    for (int i = 0; i < kServerAttributeCount; ++i) {
        const CPrgAttrDef& row = ServerAttributeTable[i];
        EXPECT_EQ(row.id, rows[i].id);
        // The lookup takes the name together with its hash, so both have to fit the row.
        EXPECT_EQ(row.MatchName(rows[i].name, HashWideText(rows[i].name)), 1) << row.id;
        EXPECT_EQ(row.flags, rows[i].mask) << row.id;
        EXPECT_EQ(row.valueKind, rows[i].valueKind) << row.id;
        EXPECT_TRUE(row.IsWellFormed()) << row.id;
        EXPECT_FALSE(std::u16string(row.description).empty()) << row.id;
    }
    // The entry just past the count is the end marker.
    EXPECT_EQ(std::u16string(ServerAttributeTable[kServerAttributeCount].name), u"");
    EXPECT_EQ(ServerAttributeTable[4].reserved1, kServerAttrFileChooser);
    // The filter is a caption and a pattern, each closed by a bar.
    EXPECT_EQ(std::u16string(ServerAttributeTable[4].reserved2), u"utf8文本文件(*.txt)|*.txt|");

    // The row number is an index, not an id. Rows 4 and 5 have the same mask, 0xC0, but only row 4
    // accepts a local variable, so the mask alone does not settle placement.
    const struct {
        int row, kind, category;
        bool applies;
    } placements[] = {
        {0, kPrgKindPackage, kPrgCatNone, true},
        {0, kPrgKindClass, kPrgCatNone, true},
        {0, kPrgKindMethod, kPrgCatMethod, true},
        {0, kPrgKindVariable, kPrgCatMemberVariable, false},
        {4, kPrgKindVariable, kPrgCatMemberVariable, true},
        {4, kPrgKindVariable, kPrgCatLocalVariable, true},
        {4, kPrgKindVariable, kPrgCatParameter, false},
        {5, kPrgKindVariable, kPrgCatMemberVariable, true},
        {5, kPrgKindVariable, kPrgCatLocalVariable, false},
    };
    for (const auto& p : placements) {
        const CPrgAttrDef& row = ServerAttributeTable[p.row];
        ASSERT_NE(row.applicabilityTest, nullptr);
        // The row's own userData must be handed back to its test function.
        EXPECT_EQ(row.applicabilityTest(p.kind, 0, p.category, row.userData), p.applies)
            << row.id << " " << p.kind << " " << p.category;
    }
}
