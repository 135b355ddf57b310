// The parameter tip: finding the call and argument at the caret, resolving the callee exactly, the rich
// tip texts of a keyword, a method (the static shift, an extensible last parameter), a variable and a
// link, and the quick-input text.
#include <gtest/gtest.h>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/assist/callee_resolution.h"
#include "editor/assist/element_tip_text.h"
#include "editor/assist/tests/assist_fixture.h"

namespace {

class EditorParamTip : public AssistProject {
protected:
    // The tip of the call the caret (at the end of text) stands in, as the statement line shows it.
    std::u16string Tip(const std::u16string& text, bool tabHint = false, bool inStatic = false) {
        CallPosition call;
        if (!FindCallPosition(text, std::int64_t(text.size()), call)) return u"<no call>";
        std::int64_t end = call.opener - 1;
        while (end >= 0 && text[std::size_t(end)] == u' ') --end;
        ElementDescription d;
        bool noDot = false;
        CPrgElement* context = Statement(inStatic);
        if (!ResolveCallee(text, end, context, kChainStatementLine, &group, KeywordAvailability{}, d, &noDot))
            return u"<unresolved>";
        std::int64_t argument = call.commas;
        if (call.assignment) argument = d.element && d.element->IsPropertySetter() ? 0 : -1;
        CWString out;
        BuildElementTipRichText(context, d, argument, noDot, tabHint, out);
        GetQuickInputText(context, d, argument, noDot, quick);
        return out.GetText();
    }
    CWString quick;
};

TEST_F(EditorParamTip, FindsTheArgumentAtTheCaret) {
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
    const KEYWORD_INFO& k = KeywordInfoTable[48];  // 返回, one optional operand
    const std::u16string expected = std::u16string(u"<@p@>[关键字] <@b@>返回<@/b@> (<@c=highlight@><@b@>返回值<@/b@><@/c@>)") +
                                    u"\r\n<@c=remark@>" + k.description + u"<@/c@><@/p@>\r\n<@c=highlight@>参数1: 返回值, 可以被省略" +
                                    u"\r\n<@c=remark@>" + k.operands[0].description + u"<@/c@><@/c@>";
    EXPECT_EQ(Tip(u"返回 ("), expected);
    // Past the only, not extensible operand nothing is highlighted.
    EXPECT_EQ(Tip(u"返回 (1, ").find(u"highlight"), std::u16string::npos);
}

TEST_F(EditorParamTip, MethodTipHighlightsTheArgumentAndOffersTab) {
    EXPECT_EQ(Tip(u"画 (1, ", true),
              u"<@p@>[通常方法] 整数 画 (整数 宽 = 10, <@c=highlight@>子 色<@/c@>, 整数 余)\r\n所处类: 用户; 所处包: 主"
              u"\r\n<@c=remark@>画图<@/c@><@/p@>\r\n参数1: 宽, 数据类型: 整数, 默认值: 10\r\n<@c=remark@>宽度<@/c@>"
              u"\r\n<@c=highlight@>参数2: 色, 数据类型: 子<@c=lowlight@>(按TAB键快速录入)<@/c@><@/c@>\r\n参数3: 余, 数据类型: 整数");
    EXPECT_EQ(std::u16string(quick.GetText()), u"子");
    Tip(u"画 (", true);
    EXPECT_EQ(std::u16string(quick.GetText()), u"10");  // the default value first
    // The extensible last parameter stays current.
    EXPECT_NE(Tip(u"画 (1, 2, 3, 4, 5").find(u"<@c=highlight@>整数 余<@/c@>"), std::u16string::npos);
}

TEST_F(EditorParamTip, AStaticMethodCalledOnAnObjectShiftsItsArguments) {
    EXPECT_NE(Tip(u"局甲.比 (").find(u"<@c=highlight@>整数 乙<@/c@>"), std::u16string::npos);
    EXPECT_NE(Tip(u"子.比 (").find(u"<@c=highlight@>子 甲<@/c@>"), std::u16string::npos);
}

TEST_F(EditorParamTip, AssignmentsShowTheVariable) {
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

}  // namespace
