// The parameter tip: finding the call and argument at the caret, resolving the callee exactly, the rich
// tip texts of a keyword, a method (the static shift, an extensible last parameter), a variable and a
// link, and the quick-input text.
#include <gtest/gtest.h>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/assist/callee_resolution.h"
#include "editor/assist/element_tip_text.h"
#include "editor/assist/param_line_info.h"
#include "editor/assist/tests/assist_fixture.h"

namespace {

// Runs the chain a typed statement goes through: find the call at the caret, resolve its callee,
// build the rich tip and then the quick-input text. The two early exits return marker strings, so
// a test can check a failed stage with the same comparison it uses for a tip.
class EditorParamTip : public AssistProject {
protected:
    // The tip of the call the caret (at the end of text) stands in, as the statement line shows it.
    std::u16string Tip(const std::u16string& text, bool tabHint = false, bool inStatic = false) {
        // The caret is the text's length, so each test string ends exactly where the user would be
        // typing.
        CallPosition call;
        if (!FindCallPosition(text, std::int64_t(text.size()), call)) return u"<no call>";
        // The callee's name ends before the opener, with spaces between them skipped. In "返回 ("
        // the opener is at 3, so end starts at 2 on the space and stops at 1, the name's last
        // character.
        std::int64_t end = call.opener - 1;
        while (end >= 0 && text[std::size_t(end)] == u' ') --end;
        ElementDescription d;
        bool noDot = false;
        CPrgElement* context = Statement(inStatic);
        if (!ResolveCallee(text, end, context, kChainStatementLine, &group, KeywordAvailability{}, d, &noDot))
            return u"<unresolved>";
        std::int64_t argument = call.commas;
        // An assignment has no argument list, so its comma count is replaced. A property setter
        // receives the assigned value as argument 0; for anything else -1 means that no parameter
        // is current.
        if (call.assignment) argument = d.element && d.element->IsPropertySetter() ? 0 : -1;
        CWString out;
        BuildElementTipRichText(context, d, argument, noDot, tabHint, out);
        GetQuickInputText(context, d, argument, noDot, quick);
        return out.GetText();
    }
    // Written by each Tip call that resolves its callee. A call that returns a marker string
    // leaves the earlier text here, so read it right after a successful Tip.
    CWString quick;
};

// The caret information of the same subjects and of parameter lines.
class EditorParamTipPlain : public AssistProject {
protected:
    static std::u16string Plain(const ElementDescription& d) {
        CWString out;
        BuildElementTipText(d, out);
        return out.GetText();
    }
    // Wraps a program element for the tip builders. The description keeps only the pointer, so the
    // element must stay in the project while it is used.
    static ElementDescription Describe(CPrgElement* element) {
        ElementDescription d;
        d.kind = kDescribeElement;
        d.element = element;
        return d;
    }
    // The call statement of 动作's body written as text (parsed), appended at the body's end.
    CPrgElement* AddCall(const WCHAR* text) {
        // Child group 1 of a method holds its statements; group 0 holds its parameters, as
        // ParametersShowTheirDisplayTypes uses it.
        CPrgElementGroup* body = Find(u"动作", kPrgKindMethod)->GetChildGroup(1);
        CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        // A text that does not parse is reported without stopping, and the statement is still
        // returned, so callers must check its children before indexing where the shape matters.
        EXPECT_EQ(statement->SetStatementFromText(text), 0);
        return statement;
    }
};

TEST_F(EditorParamTip, FindsTheArgumentAtTheCaret) {
    // Only commas directly inside the open call count. The third row has four commas, but those
    // within f(1, 2) and [3, 4] are skipped, which leaves 2. For rows with found false the last
    // two columns are fillers and are not compared.
    const struct {
        const char16_t* text;
        bool found;
        std::int64_t commas;
        bool assignment;
    } cases[] = {
        {u"方法 (甲, 乙", true, 1, false},
        {u"方法 (\"a, b\", 乙", true, 1, false},     // a comma in a string
        {u"方法 (f(1, 2), [3, 4], 乙", true, 2, false},  // commas in nested brackets
        {u"x = ", true, 0, true},
        {u"x == ", false, 0, false},
        {u"方法 (\"ab", false, 0, false},            // in a text literal
        {u"甲, 乙", false, 0, false},                  // no call
    };
    for (const auto& c : cases) {
        CallPosition call;
        EXPECT_EQ(FindCallPosition(c.text, std::int64_t(std::u16string(c.text).size()), call), c.found) << int(c.commas);
        if (!c.found) continue;
        EXPECT_EQ(call.commas, c.commas);
        EXPECT_EQ(call.assignment, c.assignment);
    }
}

TEST_F(EditorParamTip, KeywordTip) {
    // The descriptions are taken from the keyword table while the names and layout are spelled out
    // here, so rewording a description does not break the test, but moving the entry from index 48
    // does.
    const KEYWORD_INFO& k = KeywordInfoTable[48];  // 返回, one optional operand
    const std::u16string expected = std::u16string(u"<@p@>[关键字] <@b@>返回<@/b@> (<@c=highlight@><@b@>返回值<@/b@><@/c@>)") +
                                    u"\r\n<@c=remark@>" + k.description + u"<@/c@><@/p@>\r\n<@c=highlight@>参数1: 返回值, 可以被省略" +
                                    u"\r\n<@c=remark@>" + k.operands[0].description + u"<@/c@><@/c@>";
    // With no comma typed the argument is 0, so the operand is highlighted twice: in the heading
    // and in its own line below.
    EXPECT_EQ(Tip(u"返回 ("), expected);
    // Past the only, not extensible operand nothing is highlighted.
    EXPECT_EQ(Tip(u"返回 (1, ").find(u"highlight"), std::u16string::npos);
}

TEST_F(EditorParamTip, MethodTipHighlightsTheArgumentAndOffersTab) {
    // One comma makes argument 1 current, which is 色. The Tab hint follows the type in that
    // parameter's line only; 宽 and 余 are listed without it.
    EXPECT_EQ(Tip(u"画 (1, ", true),
              u"<@p@>[通常方法] 整数 画 (整数 宽 = 10, <@c=highlight@>子 色<@/c@>, 整数(可扩展) 余)\r\n所处类: 用户; 所处包: 主"
              u"\r\n<@c=remark@>画图<@/c@><@/p@>\r\n参数1: 宽, 数据类型: 整数, 默认值: 10\r\n<@c=remark@>宽度<@/c@>"
              u"\r\n<@c=highlight@>参数2: 色, 数据类型: 子<@c=lowlight@>(按TAB键快速录入)<@/c@><@/c@>\r\n参数3: 余, 数据类型: 整数(可扩展)");
    // 色 has no default value, so its type text is what gets offered.
    EXPECT_EQ(std::u16string(quick.GetText()), u"子");
    // Called only to refill quick for argument 0; the returned tip is not needed.
    Tip(u"画 (", true);
    EXPECT_EQ(std::u16string(quick.GetText()), u"10");  // the default value first
    // The extensible last parameter stays current.
    EXPECT_NE(Tip(u"画 (1, 2, 3, 4, 5").find(u"<@c=highlight@>整数(可扩展) 余<@/c@>"), std::u16string::npos);
}

TEST_F(EditorParamTip, AStaticMethodCalledOnAnObjectShiftsItsArguments) {
    // The object before the dot fills 甲, so the first written argument belongs to the second
    // parameter, 乙. With the class name before the dot nothing is filled in, and the same caret
    // position stands for 甲.
    EXPECT_NE(Tip(u"局甲.比 (").find(u"<@c=highlight@>整数 乙<@/c@>"), std::u16string::npos);
    EXPECT_NE(Tip(u"子.比 (").find(u"<@c=highlight@>子 甲<@/c@>"), std::u16string::npos);
}

TEST_F(EditorParamTip, AssignmentsShowTheVariable) {
    // A plain variable is no setter, so the argument is -1 and the highlight goes to the
    // variable's name instead of a parameter. The Tab hint stands after its type, which is also
    // the quick-input text.
    EXPECT_EQ(Tip(u"局甲 = ", true),
              u"<@p@>[局部变量] 子<@c=lowlight@>(按TAB键快速录入)<@/c@> <@c=highlight@>局甲<@/c@><@/p@>");
    EXPECT_EQ(std::u16string(quick.GetText()), u"子");
    EXPECT_EQ(Tip(u"局甲 == "), u"<no call>");
    EXPECT_EQ(Tip(u"未知 ("), u"<unresolved>");
}

TEST_F(EditorParamTip, LinkTips) {
    const struct {
        const char16_t* link;
        const char16_t* tip;
    } cases[] = {
        {u"mark://甲", u"Ctrl+鼠标左键单击即可跳转到书签\"甲\""},
        {u"file://a.txt", u"Ctrl+鼠标左键单击即可打开外部文件\"a.txt\""},
        {u"https://x.cn", u"Ctrl+鼠标左键单击即可跳转到链接地址\"https://x.cn\""},
    };
    for (const auto& c : cases) {
        ElementDescription d;
        d.kind = kDescribeLink;
        d.link = c.link;
        CWString out;
        BuildElementTipRichText(nullptr, d, -1, false, false, out);
        EXPECT_EQ(std::u16string(out.GetText()), c.tip);
    }
}

TEST_F(EditorParamTipPlain, KeywordMethodAndVariableTexts) {
    const KEYWORD_INFO& k = KeywordInfoTable[48];  // 返回
    // A keyword is described by its table index alone; no element is set.
    ElementDescription keyword;
    keyword.kind = kDescribeKeyword;
    keyword.keyword = 48;
    EXPECT_EQ(Plain(keyword), std::u16string(u"    [关键字] 返回 (<无> 返回值)\r\n\r\n") + k.description +
                                  u"\r\n\r\n    参数<1>的名称为\"返回值\", 类型为\"<无>\", 可以被省略. " +
                                  k.operands[0].description);
    EXPECT_EQ(Plain(Describe(Find(u"画", kPrgKindMethod))),
              u"    [通常方法] <整数> 画 (整数 宽 = 10, 子 色, 整数(可扩展) 余)\r\n    所处类: 用户; 所处包: 主\r\n\r\n画图\r\n"
              u"\r\n    参数<1>的名称为\"宽\", 类型为\"整数\", 默认值10. 宽度"
              u"\r\n    参数<2>的名称为\"色\", 类型为\"子\"."
              u"\r\n    参数<3>的名称为\"余\", 类型为\"整数(可扩展)\".");
    // Without a description and parameters the text stops after the class and package line, with
    // no trailing blank lines.
    EXPECT_EQ(Plain(Describe(Find(u"静方", kPrgKindMethod))),
              u"    [静态方法] <无返回值> 静方 ()\r\n    所处类: 子; 所处包: 主");
    // A local variable gets no class line, unlike the member constant checked next.
    EXPECT_EQ(Plain(Describe(Find(u"局甲", kPrgKindVariable))), u"    [局部变量] <子> 局甲");
    EXPECT_EQ(Plain(Describe(Find(u"子常", kPrgKindConstant))), u"    [成员常量] <整数> 子常 = 1\r\n    所处类: 子; 所处包: 主");
    ElementDescription link;
    link.kind = kDescribeLink;
    link.link = u"mark://甲";
    EXPECT_EQ(Plain(link), u"Ctrl+鼠标左键单击即可跳转到书签\"甲\"");
}

// A parameter is shown with what it accepts and the notes of its attributes, in the rich tip, in the
// method's line and parameter lines of the caret information, and when it is described itself.
TEST_F(EditorParamTipPlain, ParametersShowTheirDisplayTypes) {
    struct Attribute {
        const WCHAR* name;
        const WCHAR* value;
    };
    // Each row gives the written data type, the attributes added to the parameter and the type
    // text expected from them. A number known for an attribute is shown by its name, such as 0 for
    // @匹配类型 as 通用整数型. An unknown one either gives no type, like 99, or stays as written, like -1
    // for @返回值类型.
    const struct {
        const WCHAR* type;
        std::vector<Attribute> attributes;
        const WCHAR* shown;  // empty: no type is shown
    } cases[] = {
        {u"整数", {}, u"整数"},
        {u"", {}, u""},
        {u"", {{u"@匹配方法", u"\"\""}}, u"任意格式静态方法"},
        {u"", {{u"@匹配方法", u"整数 比较(整数, 整数)"}}, u"整数 比较(整数, 整数)(指定格式方法)"},
        {u"", {{u"@匹配类型", u"0"}}, u"通用整数型"},
        {u"", {{u"@匹配类型", u"通用类数组"}, {u"@需求类型", u"0"}}, u"通用类数组(需求:可写入变量)"},
        {u"", {{u"@匹配类型", u"99"}}, u""},
        {u"文本型", {{u"@需求类型", u"立即数或常量"}, {u"@可扩展", u"真"}}, u"文本型(需求:立即数或常量; 可扩展)"},
        {u"整数", {{u"@需求类型", u"2"}, {u"@返回值类型", u"-1"}}, u"整数(需求:数据类型; 返回值类型:-1)"},
    };
    // 静方 starts without parameters, so the one inserted at index 0 is the only one and the
    // expected texts can name it as number 1.
    CPrgElement* method = Find(u"静方", kPrgKindMethod);
    CPrgElementGroup* parameters = method->GetChildGroup(0);
    for (const auto& c : cases) {
        // Printed with each failure, since all rows share the same checks.
        const std::string row = Utf8(c.shown);
        CPrgElement* p = parameters->InsertNewElement(kPrgKindVariable, 0);
        p->SetName(u"参");
        p->SetDataTypeText(c.type);
        for (const Attribute& a : c.attributes) p->AddAttribute(a.name, a.value);
        CWString type;
        EXPECT_EQ(std::u16string(GetDisplayTypeText(*p, type)), c.shown) << row;
        const std::u16string shown = c.shown;
        // In the method's description a missing type is written as <无>, both in the heading and in
        // the parameter line.
        EXPECT_EQ(Plain(Describe(method)),
                  u"    [静态方法] <无返回值> 静方 (" + (shown.empty() ? u"<无>" : shown) +
                      u" 参)\r\n    所处类: 子; 所处包: 主\r\n\r\n    参数<1>的名称为\"参\", 类型为\"" +
                      (shown.empty() ? u"<无>" : shown) + u"\".")
            << row;
        const std::u16string own = Plain(Describe(p));
        // Only the first line is compared. Here a missing type drops the angle brackets altogether
        // instead of showing <无>. If there is no line break, find returns npos and substr keeps
        // the whole text.
        EXPECT_EQ(own.substr(0, own.find(u'\r')),
                  u"    [方法参数]" + (shown.empty() ? u"" : u" <" + shown + u">") + u" 参")
            << row;
        CWString rich;
        // Argument 0 highlights the inserted parameter. The rich tip leaves a missing type out
        // completely, along with the space or the label that would go with it.
        BuildElementTipRichText(nullptr, Describe(method), 0, false, false, rich);
        EXPECT_NE(std::u16string(rich.GetText())
                      .find(u"(<@c=highlight@>" + (shown.empty() ? u"" : shown + u" ") + u"参<@/c@>)"),
                  std::u16string::npos)
            << row << " " << Utf8(rich.GetText());
        EXPECT_NE(std::u16string(rich.GetText())
                      .find(u"参数1: 参" + (shown.empty() ? u"" : u", 数据类型: " + shown)),
                  std::u16string::npos)
            << row;
        // The method must be empty again before the next row, or the older parameter would turn up
        // as a second one in the exact comparisons.
        parameters->RemoveElements(0, 1);
    }
}

TEST_F(EditorParamTipPlain, AttributeTexts) {
    ElementDescription d;
    d.kind = kDescribeAttribute;
    // Filled by position, so the order of the fields matters. The four flag bits produce the four
    // bracketed notes, and the choices are split at the line feed and numbered from 0.
    d.attribute = AttributeDescription{u"@色值", 1 | 2 | 4 | 8, u"说明", 0, u"", 1, u"红\n绿", u"附加"};
    CWString rich;
    BuildElementTipRichText(nullptr, d, -1, false, false, rich);
    EXPECT_EQ(std::u16string(rich.GetText()),
              u"<@p@>[颜色]  <@b@>@色值<@/b@> [可附加后缀] [不允许提供常量] [允许多个属性设置项] [允许逗号或换行分隔的多个子属性值]"
              u"\r\n<@c=remark@>说明<@/c@><@/p@>备选文本: \r\n<@b@>0<@/b@>. 红\r\n<@b@>1<@/b@>. 绿\r\n附加文本: \r\n附加");
    EXPECT_EQ(Plain(d), u"    [颜色]  @色值 [可附加后缀] [不允许提供常量] [允许多个属性设置项] [允许逗号或换行分隔的多个子属性值]"
                        u"\r\n\r\n说明\r\n\r\n    备选文本: \r\n      0. 红\r\n      1. 绿\r\n\r\n    附加文本: \r\n附加");
    // A value kind names the type; a type text takes the Tab hint; flag 0x20 also forbids constants.
    const struct {
        AttributeDescription attribute;
        bool tabHint;
        const char16_t* rich;
    } cases[] = {
        {{u"@数", 0, u"", 1, u"", 0, u"", u""}, false, u"<@p@>整数 <@b@>@数<@/b@><@/p@>"},
        {{u"@类", 0x20, u"", 0, u"子", 0, u"", u""}, true,
         u"<@p@>子<@c=lowlight@>(按TAB键快速录入)<@/c@> <@b@>@类<@/b@> [不允许提供常量]<@/p@>"},
        {{u"", 0, u"", 1, u"", 0, u"", u""}, false, u""},  // no name: nothing
    };
    for (const auto& c : cases) {
        // Only the attribute changes between rows; d keeps its kind from above, and rich is
        // replaced each time, which the last row relies on to come out empty.
        d.attribute = c.attribute;
        BuildElementTipRichText(nullptr, d, -1, false, c.tabHint, rich);
        EXPECT_EQ(std::u16string(rich.GetText()), c.rich);
    }
}

TEST_F(EditorParamTipPlain, ParameterLines) {
    // Four arguments for three parameters, so the last two both belong to the extensible 余.
    CPrgElement* draw = AddCall(u"画 (1, 2, 3, 4)");
    CPrgElement* give = AddCall(u"返回 (1)");
    CPrgElement* compare = AddCall(u"比 (2)");
    CPrgElement* qualified = AddCall(u"子.比 (局甲, 2)");
    // A dotted call parses into two children, the part before the dot and the call itself. The
    // argument lines hang below the second, so both must exist before it is taken.
    ASSERT_EQ(qualified->GetGroup0Count(), 2);
    CPrgElement* byClass = qualified->GetGroup0ElementAt(1);
    // The index counts the callee's declared parameters, not the written arguments: in 比 (2) the
    // only argument has index 1, while through the class name the indexes start at 0.
    const struct {
        CPrgElement* line;
        bool found;
        const char16_t* callee;
        std::int64_t index;
    } cases[] = {
        {draw->GetGroup0ElementAt(0), true, u"画", 0},
        {draw->GetGroup0ElementAt(1), true, u"画", 1},
        {draw->GetGroup0ElementAt(3), true, u"画", 2},  // the extensible last parameter takes the rest
        {give->GetGroup0ElementAt(0), true, u"返回", 0},
        {compare->GetGroup0ElementAt(0), true, u"比", 1},  // the object supplies 甲
        {byClass->GetGroup0ElementAt(0), true, u"比", 0},
        {byClass->GetGroup0ElementAt(1), true, u"比", 1},
        {draw, false, u"", -1},  // not a parameter line
    };
    for (const auto& c : cases) {
        ElementDescription callee;
        std::int64_t index = -1;
        ASSERT_EQ(FindParamIndexOfLine(*c.line, &group, callee, index), c.found) << Utf8(c.callee) << c.index;
        if (!c.found) continue;
        EXPECT_EQ(index, c.index);
        // A keyword has no element, so its name must come from the table; reading callee.element
        // for it would be wrong.
        const WCHAR* name = callee.kind == kDescribeKeyword ? KeywordInfoTable[callee.keyword].name : callee.element->GetName();
        EXPECT_EQ(std::u16string(name), c.callee);
    }
    CWString info;
    BuildParamLineInfo(*draw->GetGroup0ElementAt(0), &group, info);
    EXPECT_EQ(std::u16string(info.GetText()),
              u"    参数所处方法: 用户.画\r\n    参数名称为\"宽\", 类型为\"整数\", 默认值10. 宽度\r\n\r\n");
    const KEYWORD_INFO& k = KeywordInfoTable[48];
    BuildParamLineInfo(*give->GetGroup0ElementAt(0), &group, info);
    EXPECT_EQ(std::u16string(info.GetText()), std::u16string(u"    参数所处关键字: 返回\r\n    参数名称为\"返回值\", 类型为\"<无>\", 可以被省略. ") +
                                                  k.operands[0].description + u"\r\n\r\n");
    // info still holds the text for 返回 here, so this also checks that a line which is no parameter
    // clears the output.
    BuildParamLineInfo(*draw, &group, info);
    EXPECT_EQ(info.GetLength(), 0);
}

TEST_F(EditorParamTip, AParameterLineCountsTheArgumentsOfTheJoinedStatement) {
    CPrgElementGroup* body = Find(u"动作", kPrgKindMethod)->GetChildGroup(1);
    CPrgElement* call = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    ASSERT_EQ(call->SetStatementFromText(u"画 (1, 2)"), 0);
    std::int64_t start = -1;
    // start receives the offset of the given line's argument in the joined text. In "画 (1, 2)" the
    // second argument begins at 6, and cutting after one more character gives "画 (1, 2", whose
    // single comma selects argument 1.
    const std::u16string text = StatementTextWithParamLines(*call->GetGroup0ElementAt(1), start);
    EXPECT_EQ(text, u"画 (1, 2)");
    ASSERT_EQ(start, 6);
    // The caret after the second line's "2": the second parameter is current.
    EXPECT_NE(Tip(text.substr(0, std::size_t(start + 1))).find(u"<@c=highlight@>子 色<@/c@>"), std::u16string::npos);
}

}  // namespace
