// The special "@" words that open a macro definition line, and the fixed attribute words that code
// compares names against.
#include "base/attr_words.h"

#include <gtest/gtest.h>

#include <string>

#include "base/attr_table.h"

TEST(AttrWords, SpecialPrefixEndsWhereANameWouldEnd) {
    // A match needs the exact lower-case word from the first unit, followed by something that
    // cannot continue a name. The word has 10 units, so end moves by 10 and the character after it
    // is not consumed.
    struct Case {
        const char16_t* text;
        int id;            // -1: no match
        std::int64_t end;  // units consumed on a match
    } cases[] = {
        {u"@def_macro xyz", 0, 10},
        {u"@def_macro", 0, 10},
        {u"@def_macro(", 0, 10},
        {u"@def_macro\uFF08", 0, 10},  // a full-width "(" folds to punctuation
        {u"@def_macro\u3000x", 0, 10},
        {u"@def_macro\uFF11", 0, 10},  // full-width digits end a name
        {u"@def_macro1", -1, 0},
        {u"@def_macros", -1, 0},
        {u"@def_macro_", -1, 0},
        {u"@def_macro\uFF21", -1, 0},  // a full-width letter continues it
        {u"@def_macro甲", -1, 0},
        {u"@DEF_MACRO", -1, 0},
        {u"@def_mac", -1, 0},
        {u"def_macro", -1, 0},
        {u"", -1, 0},
    };
    for (const Case& c : cases) {
        // The pointer starts as null for each case, so the check below shows that the call set it.
        const char16_t* end = nullptr;
        EXPECT_EQ(MatchSpecialAttrPrefix(c.text, &end), c.id) << std::u16string(c.text).size() << " units";
        // Without a match the end is the start of the text, not null.
        EXPECT_EQ(end, c.text + c.end) << std::u16string(c.text).size() << " units";
    }
    // A caller that needs only the id may pass null for the end.
    EXPECT_EQ(MatchSpecialAttrPrefix(u"@def_macro x", nullptr), kSpecialAttrDefMacro);
    // A value other than null goes in, so the test can see that a null text resets it.
    const char16_t* end = u"x";
    EXPECT_EQ(MatchSpecialAttrPrefix(nullptr, &end), -1);
    EXPECT_EQ(end, nullptr);
}

TEST(AttrWords, FixedAttributeWordsNameRowsOfTheTable) {
    const HASHED_TEXT* words[] = {
        &kAttrNameExternalPackages, &kAttrNameConstantClass,     &kAttrNameAlias,
        &kAttrNameAliasType,        &kAttrNameValidRange,        &kAttrNameTemplateBaseClass,
        &kAttrNameOutputName,       &kAttrNameOutputToComponent, &kAttrNameDefaultValue,
        &kAttrNameInlineMethod,     &kAttrNameExternalBaseClass, &kAttrNameDocument,
        &kAttrNameMatchType,        &kAttrNameMatchMethod,       &kAttrNameRequiredType,
        &kAttrNameExtensible,       &kAttrNameReturnValueType,   &kAttrNameExtensionTable,
        &kAttrNameCompileCondition, &kAttrNameExclusiveId,       &kAttrNameTemplateImplClass,
        &kAttrNameNativeClass,      &kAttrNameInsertableProgram,
    };
    for (const HASHED_TEXT* word : words) {
        // The scan runs through the whole table instead of stopping at the first match. A sum of 1
        // thus shows both that the word names a row and that no second row answers to it; a wrong
        // hash in the word would give 0.
        int found = 0;
        for (const CPrgAttrDef* row = AttributeInfoTable; row->name[0]; ++row)
            found += row->MatchName(word->text, word->hash);
        EXPECT_EQ(found, 1) << std::u16string(word->text, word->length).size() << " units";
    }
}
