// The fixed words of the text form in both languages.
#include "model/forms/text_form_words.h"

#include <gtest/gtest.h>

#include <string>

#include "model/forms/tests/text_form_support.h"

namespace {

TEST(TextFormWordsTest, DeclarationKeywords) {
    const struct {
        const char16_t* text;
        int kind;
        int parameter;
    } cases[] = {
        {u"package", kPrgKindPackage, 0},
        {u"包", kPrgKindPackage, 0},
        {u"class", kPrgKindClass, 0},
        {u"类", kPrgKindClass, 0},
        {u"const", kPrgKindConstant, 0},
        {u"常量", kPrgKindConstant, 0},
        {u"var", kPrgKindVariable, 0},
        {u"变量", kPrgKindVariable, 0},
        {u"param", kPrgKindVariable, 1},
        {u"参数", kPrgKindVariable, 1},
        {u"method", kPrgKindMethod, 0},
        {u"方法", kPrgKindMethod, 0},
        {u"Class", -1, 0},
        {u"类型", -1, 0},
        {u"方", -1, 0},
        // A keyword's first unit and length, another unit after it.
        {u"parax", -1, 0},
        {u"clast", -1, 0},
        {u"常数", -1, 0},
        {u"变数", -1, 0},
        {u"pack", -1, 0},
        {u"methods", -1, 0},
        {u"", -1, 0},
    };
    for (const auto& c : cases) {
        int parameter = -1;
        EXPECT_EQ(LookupDeclarationKeyword(c.text, WideLength(c.text), &parameter), c.kind) << U8(c.text);
        EXPECT_EQ(parameter, c.parameter) << U8(c.text);
    }
    // A slice is compared by its length: "variable" does not start with a keyword of that length.
    EXPECT_EQ(LookupDeclarationKeyword(u"variable", 3, nullptr), kPrgKindVariable);
    EXPECT_EQ(LookupDeclarationKeyword(u"variable", 8, nullptr), -1);
    EXPECT_EQ(LookupDeclarationKeyword(u"var", -1, nullptr), -1);
}

// Exactly the first units of the keywords in both languages pass the filter, across the whole unit range.
TEST(TextFormWordsTest, OnlyKeywordFirstUnitsMayStartADeclarationKeyword) {
    const std::u16string firsts = u"pcvm包类常变参方";
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        EXPECT_EQ(MayStartDeclarationKeyword(unit), firsts.find(unit) != std::u16string::npos) << c;
    }
}

TEST(TextFormWordsTest, ReservedAttributeWordsInBothLanguages) {
    for (const char16_t* word :
         {u"type",        u"类型",      u"public",    u"公开",       u"static",
          u"静态",        u"ref",       u"参考",      u"collapsed",  u"折叠",
          u"collapsed2",  u"折叠2",     u"edit_info", u"编辑时信息", u"hidden_value_attr",
          u"隐藏值属性",  u"event",     u"定义事件",  u"receiver",   u"接收事件",
          u"getter",      u"属性读",    u"setter",    u"属性写",     u"base_class",
          u"基础类",      u"value",     u"值",        u"explain",    u"注释",
          u"res_explain", u"返回值注释"})
        EXPECT_TRUE(IsReservedAttributeWord(word, 0)) << U8(word);
    for (const char16_t* word : {u"@type", u"version", u"package", u"Type", u"", u"值2"})
        EXPECT_FALSE(IsReservedAttributeWord(word, 0)) << U8(word);
    EXPECT_TRUE(MatchTextFormWord(u"类型", HashWideText(u"类型"), kTextWordType));
    // The hash is compared first: a wrong one fails even for the right text.
    EXPECT_FALSE(MatchTextFormWord(u"类型", HashWideText(u"type"), kTextWordType));
    EXPECT_TRUE(MatchTextFormWordN(u"typed", 4, 0, kTextWordType));
}

TEST(TextFormWordsTest, LanguageFollowsOptionBitZero) {
    EXPECT_EQ(U8(TextFormWordIn(kTextWordHeaderTag, TextFormLanguageIndex(1)).text), "quarrprg");
    EXPECT_EQ(U8(TextFormWordIn(kTextWordHeaderTag, TextFormLanguageIndex(6)).text), "Quarr程序");
}

}  // namespace
