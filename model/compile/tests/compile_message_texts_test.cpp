// Tests of the compiler's message catalogue: every entry consistent with its number, band and text, and
// a sample of texts exactly as the program shows them.
#include "model/compile/compile_message_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "model/compile/compile_message_ids.h"
#include "port/wide_format.h"
#include "tests/support/format_conversions.h"

namespace {

// States the bands a second time, apart from the table, so that an entry whose kind and number
// disagree shows: 0 to 8 are information, 9 to 23 warnings, 24 and up errors. Moving a bound in
// the catalogue needs the same change here.
int KindOfBand(int id) {
    if (id <= 8) return kCompileMessageInfo;
    return id <= 23 ? kCompileMessageWarning : kCompileMessageError;
}

TEST(CompileMessageCatalogue, EveryEntryMatchesItsNumberBandAndPlaceholders) {
    // Both counts stop the test when they differ, before the loop reads the table by index.
    ASSERT_EQ(kCompileMessageTextCount, 467);
    ASSERT_EQ(kCompileMessageCount, 467);
    for (int i = 0; i < kCompileMessageTextCount; ++i) {
        const COMPILE_MESSAGE_TEXT_ENTRY& entry = CompilerMessageTable[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(entry.id, i);
        EXPECT_EQ(entry.kind, KindOfBand(i));
        // The conversions are derived anew from the text and compared with the stored ones, so an
        // edited placeholder fails here. The stored string has one character per argument, which
        // is why its size must equal the argument count.
        EXPECT_EQ(FormatConversions(entry.text), entry.arguments);
        EXPECT_EQ(entry.argumentCount, static_cast<int>(std::string(entry.arguments).size()));
        EXPECT_EQ(entry.length, static_cast<std::int64_t>(std::char_traits<char16_t>::length(entry.text)));
        EXPECT_GT(entry.length, 0);
    }
}

TEST(CompileMessageCatalogue, FollowUpLinesShowASecondPlace) {
    // A text that starts with a blank is a follow-up line "  --> ..."; apart from the note on a
    // deprecated element they lie in the error band, so each is counted as an error.
    int followUps = 0;
    for (int i = 0; i < kCompileMessageTextCount; ++i) {
        const std::u16string text = CompilerMessageTable[i].text;
        if (text.empty() || text[0] != u' ') continue;
        ++followUps;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check: a text that begins with a blank but not with the arrow fails.
        EXPECT_EQ(text.rfind(u"  --> ", 0), 0u) << i;
        EXPECT_EQ(GetCompileMessageKind(i),
                  i == kCompileMsgDeprecatedLocation ? kCompileMessageInfo : kCompileMessageError)
            << i;
    }
    // A follow-up line that lost its leading blank would be skipped by the loop without a failure;
    // the fixed total catches it.
    EXPECT_EQ(followUps, 22);
}

TEST(CompileMessageCatalogue, SampleTextsAreExact) {
    const struct {
        int id;
        const char16_t* text;
    } cases[] = {
        {0, u"无"},
        {1, u"空"},
        {2, u"错误"},
        {3, u"警告"},
        {4, u"信息"},
        {8, u"%s: %s"},
        {9, u"成员\"%s\"的\"%s\"属性的属性值为空,该属性将被忽略."},
        {23, u"无法确定当前表达式运算时所基于的数据类型,默认为\"整数\"."},
        {24, u"当前成员不为语句型成员"},
        {50, u"所定义的数组维数过多(最大数目为6)."},
        {79, u"第 %d 行解析出错: %s; 错误位置: %s\r\n"},
        {99, u"  --> 重名成员\"%s\"的定义位置"},
        {109, u"  --> %d. 类定义成员\"%s\""},
        {255, u"名为\"启动方法\"的启动方法必须位于名为\"启动类\"的启动类中"},
        {283,
         u"成员\"%s\"的初始值\"%s\"转换到数据类型\"%s\"时存在数值精度损失的情况(有效值范围为 %I64d 到 "
         u"%I64d)"},
        {304, u"关键字\"%s\"没有被当前项目类型支持"},
        {342, u"嵌入式方法不能同时使用\"req_str_param_text_pointer\"和\"req_str_param_text_pointer_u8\"属性"},
        {434, u"无效的独有标志文本\"%s\",必须为以至少一个或多个句点分隔的名称文本组成."},
        {436,
         u"成员\"%s\"之间存在功能冲突,用户程序只能选择使用其中的任意一个而不能同时使用,"
         u"这些成员的定义位置如下:"},
        {465, u"创建\"%s\"的复制文档失败"},
        {466, u"建立\"%s\"文档的AI信息失败"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::u16string(GetCompileMessageText(c.id)), c.text) << c.id;
}

// 467 is the first number past the table and -1 the last before it. The text of an unknown number
// must be empty and not null, since a string is built from it here.
TEST(CompileMessageCatalogue, UnknownNumbersGiveNothing) {
    for (int id : {-1, 467, 100000}) {
        EXPECT_EQ(FindCompileMessage(id), nullptr) << id;
        EXPECT_EQ(std::u16string(GetCompileMessageText(id)), u"") << id;
        EXPECT_EQ(GetCompileMessageKind(id), kCompileMessageInfo) << id;
    }
}

TEST(CompileMessageCatalogue, TextsFormatWithTheWideFormatter) {
    EXPECT_EQ(FormatWide(GetCompileMessageText(kCompileMsgAttrValueOutOfRange), u"甲", u"@乙", 9, 1, 5),
              u"为成员\"甲\"的属性\"@乙\"提供的属性值 9 超出所允许的有效值范围 1 到 5");
    // The text of this message prints its bounds with %I64d, so both are passed as 64-bit values;
    // the message above takes plain int.
    EXPECT_EQ(
        FormatWide(GetCompileMessageText(kCompileMsgInitialValueLossRange), u"甲", u"300", u"字节",
                   std::int64_t{-128}, std::int64_t{127}),
        u"成员\"甲\"的初始值\"300\"转换到数据类型\"字节\"时存在数值精度损失的情况(有效值范围为 -128 到 127)");
    EXPECT_EQ(FormatWide(GetCompileMessageText(kCompileMsgLineParseError), 3, u"语法格式无效", u"x"),
              u"第 3 行解析出错: 语法格式无效; 错误位置: x\r\n");
}

}  // namespace
