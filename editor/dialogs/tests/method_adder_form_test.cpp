// The event-receiver and override adder's form: which virtual methods and events are offered under
// which class, the titles and descriptions, the remark box and the pairs chosen at Add.
#include "editor/dialogs/method_adder_form.h"

#include <gtest/gtest.h>

#include "base/prg_element_kind.h"
#include "editor/dialogs/tests/dialog_fixture.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例\n"
    u"\n"
    u"类 基 <公开> {\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"    方法 固定 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"    方法 静 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"    方法 普通 <公开> {\n"
    u"    }\n"
    u"    方法 坏参 <公开 @虚拟方法 = 可覆盖> {\n"
    u"        参数 n 为 整数\n"
    u"    }\n"
    u"    方法 另 <公开 @虚拟方法 = 可覆盖 类型 = 整数> {\n"
    u"        参数 甲 为 整数\n"
    u"        参数 乙 为 文本型\n"
    u"    }\n"
    u"    方法 点击 <公开> {\n"
    u"        参数 x 为 整数\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 中 <公开 基础类 = 基> {\n"
    u"    方法 固定 <公开 @虚拟方法 = 不可覆盖> {\n"
    u"    }\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 窗 <公开 基础类 = 中> {\n"
    u"    变量 按钮 为 中\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"    方法 窗_点击 {\n"
    u"    }\n"
    u"}\n";

class MethodAdderDialog : public DialogFormTest {
protected:
    void SetUp() override {
        Load(kProgram);
        Method(u"基", u"静")->SetModifiers(Method(u"基", u"静")->GetModifiers() | PRG_MOD_STATIC);
        CPrgElement* click = Method(u"基", u"点击");
        click->SetMethodType(kPrgMethodEventDefinition);
        click->SetLineText(u"被点击时\n发出");
        Method(u"基", u"另")->SetLineText(u"另一个");
        Method(u"基", u"坏参")->GetChildGroupIfAny(0)->GetAt(0)->SetDataTypeText(u"整 数");
        CPrgDocDataGroupEntry entry;
        entry.data = &data;
        docs.AddEntry(entry, false);
    }
    CPrgElement* Class(const WCHAR* name) { return Find(name, kPrgKindClass); }
    CPrgElement* Method(const WCHAR* cls, const WCHAR* name) {
        CPrgElementGroup* members = Class(cls)->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; i < members->GetCount(); ++i)
            if (std::u16string(members->GetAt(i)->GetName()) == name) return members->GetAt(i);
        ADD_FAILURE();
        return nullptr;
    }
    // The tree as indented lines, a check mark for method items.
    static std::u16string Tree(const CMethodAdderForm& form) {
        std::u16string out;
        for (const MethodAdderItem& item : form.Items()) {
            int depth = 0;
            for (int p = item.parent; p >= 0; p = form.Items()[p].parent) ++depth;
            out += std::u16string(depth * 2, u' ') + item.text + u"\n";
        }
        return out;
    }
    int IndexOf(const CMethodAdderForm& form, const std::u16string& text) {
        for (std::size_t i = 0; i < form.Items().size(); ++i)
            if (form.Items()[i].text == text) return static_cast<int>(i);
        ADD_FAILURE();
        return 0;
    }
    CPrgDocDataGroup docs;
};

TEST_F(MethodAdderDialog, OffersOverridesOnceAndEventsUnderEveryChainClass) {
    CMethodAdderForm form(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    EXPECT_EQ(form.Title(), u"在类\"窗\"中添加事件接收及虚拟覆盖方法:");
    EXPECT_EQ(Tree(form), u"[虚拟方法]\n"
                          u"  中\n"
                          u"    画 *\n"
                          u"  基\n"
                          u"    另\n"
                          u"[事件]\n"
                          u"  窗\n"
                          u"    窗_点击 *\n"
                          u"  中\n"
                          u"    中_点击\n"
                          u"  基\n"
                          u"    基_点击\n");
    EXPECT_EQ(form.Selected(), 0);
}

TEST_F(MethodAdderDialog, VariableSourceOffersEventsOnly) {
    CPrgElement* target = Class(u"窗");
    CPrgElement& variable = *Find(u"按钮", kPrgKindVariable);
    CMethodAdderForm form(docs, *target, variable, Class(u"中"), history);
    EXPECT_EQ(form.Title(), u"在类\"窗\"中添加\"按钮\"的事件接收方法:");
    EXPECT_EQ(Tree(form), u"[事件]\n  中\n    中_点击\n  基\n    基_点击\n");
    CMethodAdderForm missing(docs, *target, variable, nullptr, history);
    EXPECT_TRUE(missing.Items().empty());
    EXPECT_EQ(missing.Describe(), u"未找到所指定的事件来源类");
    EditorFormError error;
    EXPECT_FALSE(missing.Add(false, error));
    EXPECT_EQ(error.text, u"没有选择任何事件/虚拟方法定义成员");
}

TEST_F(MethodAdderDialog, TemplateBaseClassesContributeOnlyAboveAnOrdinaryBase) {
    Class(u"中")->AddAttribute(u"@模板基础类", u"真");
    CMethodAdderForm direct(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    // 中 is not scanned, so its "不可覆盖" hides nothing; the template class has no event item.
    EXPECT_EQ(Tree(direct), u"[虚拟方法]\n  基\n    画 *\n    固定\n    另\n[事件]\n  窗\n    窗_点击 *\n  基\n    基_点击\n");
    CMethodAdderForm fromMiddle(docs, *Class(u"中"), *Class(u"中"), Class(u"中"), history);
    // The start class itself never sets the flag; 中 is the target and is not scanned.
    EXPECT_EQ(Tree(fromMiddle), u"[虚拟方法]\n  基\n    画 *\n    固定 *\n    另\n[事件]\n  基\n    基_点击\n");
}

TEST_F(MethodAdderDialog, TemplateBaseAboveAnOrdinaryBaseContributes) {
    Class(u"基")->AddAttribute(u"@模板基础类", u"真");
    CMethodAdderForm form(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    EXPECT_EQ(Tree(form), u"[虚拟方法]\n  中\n    画 *\n  基\n    另\n[事件]\n  窗\n    窗_点击 *\n  中\n    中_点击\n");
}

TEST_F(MethodAdderDialog, DescriptionsAndButtonText) {
    CMethodAdderForm form(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    form.Select(IndexOf(form, u"[虚拟方法]"));
    EXPECT_EQ(form.Describe(), u"提供\"窗\"类的所有基础类中定义的可覆盖虚拟方法,带星号的项目表示已经在程序中存在.");
    form.Select(IndexOf(form, u"[事件]"));
    EXPECT_EQ(form.Describe(), u"提供当前事件来源类及其基础类中所有可用事件定义方法,带星号的项目表示已经在程序中存在.");
    form.Select(IndexOf(form, u"中"));
    EXPECT_EQ(form.Describe(), u"类名: 中\r\n\r\n");
    EXPECT_EQ(form.AddButtonText(), u"添加(&A)");
    form.Select(IndexOf(form, u"另"));
    EXPECT_EQ(form.Describe(), u"虚拟方法名: 另\r\n格式: 整数 另 (整数 甲, 文本型 乙)\r\n"
                               u"\r\n另一个\r\n"
                               u"\r\n参数信息:\r\n    1. 甲(整数)\r\n    2. 乙(文本型)\r\n");
    form.Select(IndexOf(form, u"画 *"));
    EXPECT_EQ(form.AddButtonText(), u"跳转(&G)");
    EXPECT_EQ(form.Describe(), u"虚拟方法名: 画\r\n格式: <无返回值> 画 ()\r\n\r\n提示: 该方法已经存在\r\n");
    form.Select(IndexOf(form, u"基_点击"));
    EXPECT_EQ(form.Describe(),
              u"事件定义方法名: 点击\r\n格式: <无返回值> 点击 (整数 x)\r\n\r\n被点击时\r\n发出\r\n"
              u"\r\n参数信息:\r\n    1. x(整数)\r\n"
              u"\r\n提示:\r\n    1. 如果同一事件定义有多个事件接收方法(所定义的事件来源对象类不同),运行时事件将仅被投递到与实际事件来源对象类在类继承体系中最接近的那个方法;\r\n"
              u"    2. 如果所基于事件来源为变量数组,则需要针对数组成员分别手动挂接事件.\r\n");
}

TEST_F(MethodAdderDialog, AddReturnsCheckedPairsInTreeOrderElseTheSelection) {
    history.method_adder_add_remark = 0;
    CMethodAdderForm form(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    EXPECT_FALSE(form.IsAddRemark());
    form.OnAddRemarkClicked(true);
    EXPECT_EQ(history.method_adder_add_remark, 1);
    EditorFormError error;
    form.Select(IndexOf(form, u"中"));
    EXPECT_FALSE(form.Add(false, error));
    EXPECT_EQ(error.text, u"没有选择任何事件/虚拟方法定义成员");
    EXPECT_EQ(history.method_adder_add_remark, 0);
    form.Select(IndexOf(form, u"另"));
    ASSERT_TRUE(form.Add(true, error));
    ASSERT_EQ(form.Results().size(), 1u);
    EXPECT_EQ(form.Results()[0], std::make_pair(Method(u"基", u"另"), Class(u"基")));
    EXPECT_EQ(form.RemarkFlag(), 1);
    form.SetChecked(IndexOf(form, u"基_点击"), true);
    form.SetChecked(IndexOf(form, u"画 *"), true);
    ASSERT_TRUE(form.Add(true, error));
    ASSERT_EQ(form.Results().size(), 2u);
    EXPECT_EQ(form.Results()[0], std::make_pair(Method(u"中", u"画"), Class(u"中")));
    EXPECT_EQ(form.Results()[1], std::make_pair(Method(u"基", u"点击"), Class(u"基")));
}

}  // namespace
