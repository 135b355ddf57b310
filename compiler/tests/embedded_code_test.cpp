// Embedded-code markers, one line at a time: a small program is compiled, then the code of a line of
// its method is replaced by each row's text and expanded at its definition. The expanded text, the
// elements of its name placeholders and the messages are compared.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using Texts = std::vector<std::u16string>;

// 内 and 长 are both embedded, but one is an ordinary method and the other a property, and they lead
// to different messages when a marker names them. 甲.做 has to stay the last member of its class and
// its code line the first of its body, because the fixture finds the line that way.
constexpr const char16_t* kMarkerProgram =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.嵌入

类 目标 <公开>
{
    变量 值 <公开 静态 类型 = 整数>
    变量 数 <公开 类型 = 整数>

    方法 取 <公开 静态 类型 = 整数>
}

类 嵌 <公开>
{
    方法 内 <公开 @嵌入式方法 = "">
    {
        @ inner();
    }

    方法 长 <公开 属性读 类型 = 整数 @嵌入式方法 = "">
    {
        @ size()
    }
}

类 甲
{
    变量 计数 <类型 = 整数>
    变量 对象 <类型 = 目标>

    方法 做
    {
        @ x();
    }
}
)";

// The program compiled; line is the code line of 甲.做.
class MarkerFixture {
public:
    // Compiles the whole program first, so that markers can look up classes, members and packages,
    // and then picks out the line to work on.
    MarkerFixture() {
        project.LoadDocumentText(kMarkerProgram, u"嵌入\\嵌入.tsq");
        project.KeepUnused();  // nothing calls 甲, yet its line is read after the compile
        project.Compile();
        // From here on the list holds what the expansion under test reports and nothing from the
        // compile.
        project.helper.messages.clear();
        CPrgElementGroup& top = project.documents.GetAt(0).data->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (top.GetAt(i)->HasName(u"甲")) cls = top.GetAt(i);
        // A constructor cannot use the ASSERT macros, which return from a function. An exception
        // makes gtest fail the test instead of going on with a null pointer.
        if (!cls) throw std::runtime_error("class 甲 is missing after the compile");
        CPrgElementGroup* members = cls->GetChildGroup(1);
        // Last member of the class, then the first statement of its body.
        line = members->GetAt(members->GetCount() - 1)->GetChildGroup(1)->GetAt(0);
    }

    // The text expanded at the line's definition; false when the expansion failed.
    bool Expand(const std::u16string& code, std::u16string& text, Texts& names) {
        // Replaces the code in place, so one fixture can expand several texts one after the other.
        line->SetName(code.c_str());
        CWString expanded;
        CMPtrArray found;
        // The expansion comes back through expanded and found and is handed to the caller; storing
        // it in the line is what ExpandEmbeddedLine does.
        const bool ok =
            project.context.ExpandEmbeddedCode(line, line, nullptr, false, nullptr, expanded, found, nullptr);
        text = expanded.GetText();
        // Appends to names without clearing it, so a caller that wants to compare the names has to
        // pass an empty list.
        for (std::int64_t i = 0; i < found.GetCount(); ++i)
            names.push_back(static_cast<const CPrgElement*>(found.GetAt(i))->GetName());
        return ok;
    }

    Texts Messages() const { return project.MessageTexts(); }

    CTestProject project;
    // The initial null matters: the constructor tests it to learn whether the search found the
    // class.
    CPrgElement* cls = nullptr;
    CPrgElement* line = nullptr;
};

// One line of code and its outcome. Messages and success are separate, since a line can be
// reported and still expand, as with an unknown option character.
struct MarkerRow {
    const char* name;
    std::u16string code;
    // When false, text and names are not compared and just the message counts.
    bool expands;
    std::u16string text;  // the expansion (when it expands)
    // One name for each name placeholder in the text, in order of appearance.
    Texts names;
    Texts messages;
};

class EmbeddedCodeMarkers : public testing::TestWithParam<MarkerRow> {};

TEST_P(EmbeddedCodeMarkers, ExpandAsTheGrammarSays) {
    const MarkerRow& row = GetParam();
    // Each row compiles its own program, so neither the changed line nor the messages of one row
    // are seen by another.
    MarkerFixture fixture;
    std::u16string text;
    Texts names;
    EXPECT_EQ(fixture.Expand(row.code, text, names), row.expands);
    if (row.expands) {
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(names, row.names);
    }
    // Checked for rows that expand as well, where an unexpected message would otherwise go
    // unnoticed.
    EXPECT_EQ(fixture.Messages(), row.messages);
}

const std::u16string kName = u"@<-=!n!=->";

// A member of a class is written with ::, a member of an object with a dot, and @n keeps the last
// part alone. A failing type test inside a line leaves both blanks, giving "a  b", but when it
// stands alone its line goes too, together with one line break. Option e on something unknown
// empties the whole expansion, including names already found, while option b turns the lookup into
// true or false.
const MarkerRow kMarkerRows[] = {
    {"PlainCode", u"a = b;", true, u"a = b;", {}, {}},
    {"QuotedMarkersStay", u"s = \"@<计数>\" + '@<x>';", true, u"s = \"@<计数>\" + '@<x>';", {}, {}},
    {"UnclosedQuoteIsAPlainCharacter", u"\"a @<计数>", true, u"\"a " + kName, {u"计数"}, {}},
    {"DoubleAtAndTrailingAtCopied", u"@@word x @", true, u"@@word x @", {}, {}},
    {"Member", u"@<计数> = 1;", true, kName + u" = 1;", {u"计数"}, {}},
    {"MemberOfMember", u"@<对象.数>", true, kName + u"." + kName, {u"对象", u"数"}, {}},
    {"ClassPrefixUsesTheScopeSeparator",
     u"@<目标.取>()",
     true,
     kName + u"::" + kName + u"()",
     {u"目标", u"取"},
     {}},
    {"AloneMarkerWritesOnlyTheLastPart", u"@n<目标.取>", true, kName + u"@<-=!op!=->n", {u"取"}, {}},
    {"OptionN", u"@<计数, n>", true, kName + u"@<-=!op!=->n", {u"计数"}, {}},
    {"PackageMarker", u"@pkg<示例.嵌入>", true, kName, {u"示例.嵌入"}, {}},
    {"ConventionName", u"@an<MainLoop>", true, u"MainLoop", {}, {}},
    {"BasicDataType", u"@dt<整数> v;", true, u"int32 v;", {}, {}},
    {"ClassDataType", u"@dt<目标>", true, kName, {u"目标"}, {}},
    {"FullClassDataType", u"@fdt<目标>", true, kName + u"@<-=!fd!=->", {u"目标"}, {}},
    {"EscapedCharacters", u"@sn<lt>@sn<gt>@sn<quot>@sn<apos>@sn<nbsp>|", true, u"<>\"' |", {}, {}},
    {"SourceClass", u"@sn<current_source_class>", true, u"\"甲\"", {}, {}},
    {"CurrentClass", u"@sn<current_class>", true, kName, {u"甲"}, {}},
    {"TypeTestHoldsAndItsTextIsScanned",
     u"@dtat_vcls<目标, yes @<计数>>",
     true,
     u"yes " + kName,
     {u"计数"},
     {}},
    {"TypeTestOnABasicType", u"@dtat_not_cls<整数, basic>", true, u"basic", {}, {}},
    {"FailingTypeTestInsideALineLeavesTheRest", u"a @dtat_ncls<目标, no> b", true, u"a  b", {}, {}},
    {"FailingTypeTestAloneRemovesItsLine",
     u"first\r\n  @dtat_ncls<目标, no>  \r\nlast",
     true,
     u"first\r\nlast",
     {},
     {}},
    {"FailingTypeTestOnTheLastLineTakesTheLineBreak",
     u"first\r\n@dtat_cls<整数, no>",
     true,
     u"first",
     {},
     {}},
    {"OptionEEmptiesTheWholeExpansion", u"keep @<计数> @<未知, e> too", true, u"", {}, {}},
    {"OptionEOnAnUnknownClass", u"x @dt<未知类, e>", true, u"", {}, {}},
    {"OptionBFound", u"@<计数, b>", true, u"true", {}, {}},
    {"OptionBNotFound", u"@<未知, b> @pkg<没有.包, b> @dt<未知类, b>", true, u"false false false", {}, {}},
    {"UnknownOptionReportedOnceAndExpansionGoesOn",
     u"@dt<整数, nz>",
     true,
     u"int32",
     {},
     {u"未知的嵌入名称选项字符'z'"}},
    {"NoClosingAngle", u"x = @<计数;", false, u"", {}, {u"所插入的嵌入名称缺失对应的回括号\">\""}},
    {"TypeTestWithoutText", u"@dtat_cls<目标>", false, u"", {}, {u"所提供的数据类型附加文本不能为空"}},
    {"InvalidName", u"@<计数..x>", false, u"", {}, {u"无效的嵌入名称\"计数..x\""}},
    {"EmptyName", u"@dt< , n>", false, u"", {}, {u"所嵌入名称不能为空"}},
    {"UnknownPackage", u"@pkg<没有.包>", false, u"", {}, {u"未找到所指定的包名\"没有.包\""}},
    {"ParameterMarkerOutsideACall", u"@pdt<p>", false, u"", {}, {u"未找到所指定的参数名\"p\""}},
    {"UnknownName", u"@<未知>", false, u"", {}, {u"没有找到所指定的常量/变量/参数/方法名称\"未知\""}},
    {"PartBeforeTheLastIsNoClass", u"@<计数.x>", false, u"", {}, {u"\"计数\"的数据类型不为类"}},
    {"EmbeddedMethodFoundAsMethod", u"@<嵌.内>", false, u"", {}, {u"不能在嵌入文本行中引用嵌入式方法\"内\""}},
    {"EmbeddedMethodFoundAsMember",
     u"@<嵌.长>",
     false,
     u"",
     {},
     {u"嵌入式方法\"长\"不能在嵌入文本语句行中使用"}},
    {"UnknownConventionName", u"@an<不知道>", false, u"", {}, {u"未找到所指定的全局/项目约定名称\"不知道\""}},
    {"UnknownSpecialName", u"@sn<whatever>", false, u"", {}, {u"未找到所指定的特定嵌入名称类型\"whatever\""}},
    {"ObjectOutsideACall",
     u"@sn<this>",
     false,
     u"",
     {},
     {u"\"@sn<this>\"只能在嵌入式方法中的嵌入文本行里使用"}},
    {"NoBaseClass",
     u"@sn<base_class>",
     false,
     u"",
     {},
     {u"当前成员不位于类中或者所处类没有定义基础类,无法获取其所处类的基础类名."}},
    {"ArgumentCountOutsideACall",
     u"@sn<pm_count>",
     false,
     u"",
     {},
     {u"当前成员不位于嵌入式方法中,无法使用\"pm_types\"获取其参数数据类型列表."}},
    {"KeywordThatIsNoType", u"@dt<如果>", false, u"", {}, {u"无效的数据类型名称\"如果\""}},
};

INSTANTIATE_TEST_SUITE_P(Lines, EmbeddedCodeMarkers, testing::ValuesIn(kMarkerRows),
                         [](const testing::TestParamInfo<MarkerRow>& info) { return info.param.name; });

TEST(EmbeddedCodeMarkers, ARandomNameRepeatsWithinALineAndNotAcrossLines) {
    MarkerFixture fixture;
    std::u16string first, second;
    Texts names;
    // Three requests in one expansion: the slot 3 twice, once with a trailing x, and the slot 4.
    // The ASSERT matters because the text is cut up by its blanks below.
    ASSERT_TRUE(fixture.Expand(u"@sn<rand_name3> @sn<rand_name3x> @sn<rand_name4>", first, names));
    ASSERT_TRUE(fixture.Expand(u"@sn<rand_name3>", second, names));
    const std::size_t blank = first.find(u' ');
    const std::u16string name3 = first.substr(0, blank);
    // Searching backwards from position 0 can match at the very start alone, so this tests the
    // prefix.
    EXPECT_EQ(name3.rfind(u"rr_", 0), 0u) << "a temporary name of the compile";
    // Takes as many characters after the first blank as the first name has, so the trailing x must
    // have had no influence.
    EXPECT_EQ(first.substr(blank + 1, name3.size()), name3)
        << "later characters after the digit are not read";
    EXPECT_NE(first.substr(first.rfind(u' ') + 1), name3) << "another digit is another slot";
    // The same slot asked for in a second expansion of the same fixture must not repeat the name.
    EXPECT_NE(second, name3) << "another expansion has its own names";
    EXPECT_TRUE(fixture.Messages().empty());
}

TEST(EmbeddedCodeMarkers, ALineExpandedAtItsDefinitionKeepsItsNames) {
    MarkerFixture fixture;
    fixture.line->SetName(u"use(@<对象.数>);");
    CPrgElementCompilingData* data = fixture.line->GetCompilingData();
    ASSERT_NE(data, nullptr);
    // Writes the result back into the line and its name list, where Expand would return it and
    // leave the line with its source text.
    ASSERT_TRUE(fixture.project.context.ExpandEmbeddedLine(fixture.line, data, nullptr));
    EXPECT_EQ(std::u16string(fixture.line->GetName()), u"use(" + kName + u"." + kName + u");");
    // Stops the test before index 1 is read from a shorter list.
    ASSERT_EQ(data->Extension().nameList.GetCount(), 2);
    // The second entry is 数, so the list follows the order of the placeholders, with 对象 before it.
    EXPECT_EQ(std::u16string(static_cast<const CPrgElement*>(data->Extension().nameList.GetAt(1))->GetName()),
              u"数");
}

}  // namespace
