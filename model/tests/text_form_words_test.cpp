// The fixed words of the text form in both languages, and the message texts the reader reports.
#include "model/text_form_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/compile_message_ids.h"
#include "model/compile_message_texts.h"
#include "model/tests/text_form_support.h"

namespace {

// Checks the lookups that turn words of the text form into kinds and word ids, then the table of
// message texts. A word matches only in its exact case and over the whole length given, so "Class"
// fails, and so does 方, a mere beginning of 方法. Both languages are accepted on reading, while an
// option bit picks the one word used for a given id. Message texts are found by id, and their
// conversions must agree with the argument count stored beside them.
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
        {u"", -1, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, so the 0 expected for unknown words proves that the lookup sets it even
        // when it finds nothing.
        int parameter = -1;
        EXPECT_EQ(LookupDeclarationKeyword(c.text, WideLength(c.text), &parameter), c.kind) << U8(c.text);
        EXPECT_EQ(parameter, c.parameter) << U8(c.text);
    }
    // A slice is compared by its length: "variable" does not start with a keyword of that length.
    EXPECT_EQ(LookupDeclarationKeyword(u"variable", 3, nullptr), kPrgKindVariable);
    EXPECT_EQ(LookupDeclarationKeyword(u"variable", 8, nullptr), -1);
    // A negative length is not a request to measure the text: it finds nothing.
    EXPECT_EQ(LookupDeclarationKeyword(u"var", -1, nullptr), -1);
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
    // Reserved words are matched whole: 值2 fails although 值 is one, while 折叠2 above passes as a
    // word in its own right.
    for (const char16_t* word : {u"@type", u"version", u"package", u"Type", u"", u"值2"})
        EXPECT_FALSE(IsReservedAttributeWord(word, 0)) << U8(word);
    EXPECT_TRUE(MatchTextFormWord(u"类型", HashWideText(u"类型"), kTextWordType));
    // The hash is compared first: a wrong one fails even for the right text.
    EXPECT_FALSE(MatchTextFormWord(u"类型", HashWideText(u"type"), kTextWordType));
    // A hash of 0 does not count as a wrong one, and only the first four units are compared, so
    // the d is ignored.
    EXPECT_TRUE(MatchTextFormWordN(u"typed", 4, 0, kTextWordType));
}

TEST(TextFormWordsTest, LanguageFollowsOptionBitZero) {
    EXPECT_EQ(U8(TextFormWordIn(kTextWordHeaderTag, TextFormLanguageIndex(1)).text), "quarrprg");
    // 6 is binary 110: bit zero is clear, and the higher bits do not affect the language.
    EXPECT_EQ(U8(TextFormWordIn(kTextWordHeaderTag, TextFormLanguageIndex(6)).text), "Quarr程序");
}

// Counts the printf conversions of a format ("%%" is none).
int CountConversions(const WCHAR* format) {
    int count = 0;
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') continue;
        if (p[1] == u'%') {
            // Steps over the second sign too; otherwise "%%d" would count as one conversion
            // instead of none.
            ++p;
            continue;
        }
        ++count;
    }
    return count;
}

TEST(CompileMessageTextsTest, TableIsOrderedAndMatchesItsArguments) {
    std::set<int> seen;
    for (std::int64_t i = 0; i < kCompileMessageTextCount; ++i) {
        const COMPILE_MESSAGE_TEXT_ENTRY& entry = kCompileMessageTexts[i];
        if (i > 0) {
            // Strictly rising, so a duplicate id fails as well as a misplaced one.
            EXPECT_LT(kCompileMessageTexts[i - 1].id, entry.id);
        }
        EXPECT_FALSE(IsEmptyText(entry.text)) << entry.id;
        // Format reads as many arguments as the text has conversions, so a wrong count would make
        // a caller pass too few or too many.
        EXPECT_EQ(CountConversions(entry.text), entry.argumentCount) << entry.id;
        // Compares addresses: the lookup returns the table's own text, not a copy.
        EXPECT_EQ(GetCompileMessageText(entry.id), entry.text);
        seen.insert(entry.id);
    }
    for (int id : {kCompileMsgBadSyntax, kCompileMsgMissingDoubleQuote, kCompileMsgBracketMismatch,
                   kCompileMsgMisplacedChar, kCompileMsgAttrTableEnd, kCompileMsgBadAttrName,
                   kCompileMsgBadAttrValue, kCompileMsgBadDocHeader, kCompileMsgUnknownDocFormat,
                   kCompileMsgBadDocVersion, kCompileMsgBadGroupPlace, kCompileMsgBadElementPlace,
                   kCompileMsgMissingBlockEnd, kCompileMsgRejectedElements, kCompileMsgLineParseError})
        EXPECT_TRUE(seen.count(id)) << id;
    EXPECT_EQ(U8(GetCompileMessageText(kCompileMsgBadDocVersion)), "不被支持的文档版本号");
    // An id without an entry gives the shared empty text rather than null, so the result can be
    // used unchecked.
    EXPECT_EQ(GetCompileMessageText(1), kEmptyText);
    CWString line;
    // The arguments follow the order of the conversions: line number, message, then the place of
    // the error.
    line.Format(GetCompileMessageText(kCompileMsgLineParseError), 7, u"m", u"x");
    EXPECT_EQ(U8(line.GetText()), "第 7 行解析出错: m; 错误位置: x\r\n");
}

}  // namespace
