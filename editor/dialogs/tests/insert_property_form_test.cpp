// The property insertion dialog's form: the data type and code lines a property gets per platform,
// which controls are enabled, the caption, the refusals and the inputs kept for the next property.
#include "editor/dialogs/insert_property_form.h"

#include <gtest/gtest.h>

#include "base/prg_element_kind.h"
#include "editor/dialogs/tests/dialog_fixture.h"

namespace {

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例\n"
    u"\n"
    u"类 窗口类 <公开> {\n"
    u"    变量 总数 为 整数\n"
    u"}\n";

class PropertyDialog : public DialogFormTest {
protected:
    void SetUp() override { Load(kProgram); }
    CInsertPropertyForm MakeForm(TestProjectType* type, std::int64_t index = 1) {
        host.projectType = type ? &type->record : nullptr;
        return CInsertPropertyForm(*Find(u"窗口类", kPrgKindClass), index, host, history);
    }
};

struct CodeCase {
    TestProjectType* project;
    const char16_t* dataType;
    const char16_t* localType;
    const char16_t* access;
    bool isStatic, embedded, readable, writable;
    const char16_t* type;  // what reaches the edit action
    const char16_t* readCode;
    const char16_t* writeCode;
};

TEST_F(PropertyDialog, TypesAndCodeLinesReachTheEditAction) {
    const CodeCase cases[] = {
        {&WindowsProject(), u"", u"DWORD", u"m_nVar1", false, false, true, true, u"整数",
         u"@ return (@dt<整数>)m_nVar1;", u"@ m_nVar1 = (DWORD)@<欲设置属性值>;"},
        {&WindowsProject(), u"", u"int", u"m_n", false, false, true, true, u"整数", u"@ return m_n;",
         u"@ m_n = @<欲设置属性值>;"},
        {&WindowsProject(), u"", u"unsigned int", u"m_n", false, false, true, true, u"整数",
         u"@ return (@dt<整数>)m_n;", u"@ m_n = (unsigned int)@<欲设置属性值>;"},
        {&WindowsProject(), u"", u" char* ", u"p", false, false, true, true, u"变整数",
         u"@ return (@dt<变整数>)p;", u"@ p = (char*)@<欲设置属性值>;"},
        {&WindowsProject(), u"", u"PVOID", u"p", false, false, true, true, u"变整数",
         u"@ return (@dt<变整数>)p;", u"@ p = (PVOID)@<欲设置属性值>;"},
        {&WindowsProject(), u"整数", u"", u"m_n", true, true, true, true, u"整数", u"@ @<当前对象>.m_n",
         u"@ @<当前对象>.m_n = @<欲设置属性值>;"},
        {&WindowsProject(), u"整数", u"int", u"m_n", false, true, true, false, u"整数", u"@ @sn<this>.m_n", u""},
        {&WindowsProject(), u"小数", u"float", u"m_f", false, false, false, true, u"小数", u"",
         u"@ m_f = (float)@<欲设置属性值>;"},
        {&WindowsProject(), u"整数", u"int", u"", false, false, true, true, u"整数", u"", u""},
        {&AndroidProject(), u"", u"String", u"s", false, false, true, true, u"文本型", u"@ return s;",
         u"@ s = @<欲设置属性值>;"},
        {&AndroidProject(), u"", u"float", u"f", false, false, true, true, u"单精度小数",
         u"@ return (@dt<单精度小数>)f;", u"@ f = (float)@<欲设置属性值>;"},
        {&ServerProject(), u"整数", u"int", u"m_n", false, false, true, true, u"整数", u"", u""},
    };
    for (const CodeCase& c : cases) {
        host.properties.clear();
        CInsertPropertyForm form = MakeForm(c.project);
        form.name = u"新属性";
        form.dataType = c.dataType;
        form.localType = c.localType;
        form.accessName = c.access;
        form.isStatic = c.isStatic;
        form.embeddedRead = c.embedded;
        form.readable = c.readable;
        form.writable = c.writable;
        EditorFormError error;
        ASSERT_TRUE(form.InsertProperty(error)) << "case " << (&c - cases);
        ASSERT_EQ(host.properties.size(), 1u);
        const RecordedProperty& p = host.properties[0];
        EXPECT_EQ(p.dataType, c.type) << "case " << (&c - cases);
        EXPECT_EQ(p.readCode, c.readCode) << "case " << (&c - cases);
        EXPECT_EQ(p.writeCode, c.writeCode) << "case " << (&c - cases);
        EXPECT_EQ(p.isStatic, c.isStatic);
        EXPECT_EQ(p.embeddedRead, c.readable && c.embedded);
        EXPECT_EQ(p.insertIndex, 1);
    }
}

TEST_F(PropertyDialog, LocalTypeWithoutTableOrMatchGivesNoType) {
    CInsertPropertyForm win = MakeForm(&WindowsProject());
    win.name = u"甲";
    win.localType = u"LPDWORD";
    EXPECT_EQ(win.GetEffectiveDataType(), u"");
    EXPECT_FALSE(win.UpdateControls().insert);
    win.dataType = u"整数";
    EXPECT_TRUE(win.UpdateControls().insert);
    CInsertPropertyForm server = MakeForm(&ServerProject());
    server.localType = u"int";
    EXPECT_EQ(server.GetEffectiveDataType(), u"");
    EXPECT_FALSE(server.HasLocalTypeTable());
    EXPECT_EQ(MakeForm(&AndroidProject()).LocalTypeNames().size(), 9u);
    EXPECT_EQ(MakeForm(&WindowsProject()).LocalTypeNames().front(), u"char");
}

TEST_F(PropertyDialog, EnableStatesFollowTheInputs) {
    struct Case {
        TestProjectType* project;
        const char16_t* name;
        const char16_t* type;
        bool readable, writable;
        int detail;
        // readRemark embedded localType accessName writeRemark settingTime detail filter choices insert
        const char* expected;
    };
    const Case cases[] = {
        {&WindowsProject(), u"甲", u"整数", true, true, 0, "1111111011"},
        {&WindowsProject(), u"甲", u"文本型", true, true, 4, "1111111101"},
        {&WindowsProject(), u"甲", u"文本型", true, true, 1, "1111111001"},
        {&WindowsProject(), u"甲", u"小数", true, true, 0, "1111110001"},
        {&WindowsProject(), u"甲", u"整数", false, true, 0, "0011111011"},
        {&WindowsProject(), u"甲", u"整数", true, false, 0, "1111000001"},
        {&WindowsProject(), u"甲", u"整数", false, false, 0, "0011000000"},
        {&AndroidProject(), u"甲", u"整数", true, true, -1, "1111101011"},
        {&ServerProject(), u"甲", u"整数", true, true, 0, "1100101011"},
        {&ServerProject(), u"1甲", u"整数", true, true, 0, "1100101010"},
        {&ServerProject(), u"甲", u"整数.", true, true, 0, "1100100000"},
        {&ServerProject(), u"甲", u"包.类", true, true, 0, "1100100001"},
    };
    for (const Case& c : cases) {
        CInsertPropertyForm form = MakeForm(c.project);
        form.name = c.name;
        form.dataType = c.type;
        form.readable = c.readable;
        form.writable = c.writable;
        form.detailIndex = c.detail;
        const auto s = form.UpdateControls();
        const bool states[] = {s.readRemark, s.embeddedRead, s.localType, s.accessName, s.writeRemark,
                               s.settingTime, s.detailType, s.fileFilter, s.choiceList, s.insert};
        std::string got;
        for (bool b : states) got += b ? '1' : '0';
        EXPECT_EQ(got, c.expected) << "case " << (&c - cases);
    }
}

TEST_F(PropertyDialog, CaptionNamesProjectTypeAndClass) {
    EXPECT_EQ(MakeForm(&WindowsProject()).Caption(), u"属性插入对话框 [视窗程序] - 窗口类");
    EXPECT_EQ(MakeForm(nullptr).Caption(), u"属性插入对话框 - 窗口类");
    EXPECT_TRUE(MakeForm(&WindowsProject()).IsWindowsProject());
    EXPECT_FALSE(MakeForm(&ServerProject()).IsWindowsProject());
}

TEST_F(PropertyDialog, RefusalsNameTheFieldAndInsertNothing) {
    struct Case {
        const char16_t* name;
        const char16_t* type;
        bool readable, writable;
        const char16_t* text;
        int focus;
    };
    const Case cases[] = {
        {u"  ", u"整数", true, true, u"属性名称不能为空", CInsertPropertyForm::kIdName},
        {u"1甲", u"整数", true, true, u"无效的名称\"1甲\"", CInsertPropertyForm::kIdName},
        {u"甲 乙", u"整数", true, true, u"无效的名称\"甲 乙\"", CInsertPropertyForm::kIdName},
        {u" 总数 ", u"整数", true, true, u"类中已经存在为指定名称\"总数\"的成员", CInsertPropertyForm::kIdName},
        {u"甲", u"", true, true, u"属性数据类型不能为空", CInsertPropertyForm::kIdDataType},
        {u"甲", u"整数[2]", true, true, u"无效的数据类型\"整数[2]\"", CInsertPropertyForm::kIdDataType},
        {u"甲", u"整数", false, false, u"\"可读\"和\"可写\"选项必须至少设置一个", 0},
    };
    for (const Case& c : cases) {
        CInsertPropertyForm form = MakeForm(&ServerProject());
        form.name = c.name;
        form.dataType = c.type;
        form.readable = c.readable;
        form.writable = c.writable;
        EditorFormError error;
        EXPECT_EQ(form.PressButton(CInsertPropertyForm::kIdInsertAndClose, error), 0);
        EXPECT_EQ(error.text, c.text);
        EXPECT_EQ(error.focusId, c.focus);
        EXPECT_EQ(form.name, c.name);  // the input stays as typed
    }
    EXPECT_TRUE(host.properties.empty());
}

TEST_F(PropertyDialog, InsertTwiceKeepsAccessPrefixAndChoices) {
    history.ins_property_dlg_set_time_index = 9;
    CInsertPropertyForm form = MakeForm(&WindowsProject(), 1);
    EXPECT_EQ(form.settingTimeIndex, 3);
    form.settingTimeIndex = 2;
    form.sameRemark = true;
    form.embeddedRead = true;
    form.name = u"甲";
    form.dataType = u"整数";
    form.localType = u"int";
    form.accessName = u"m_data.m_nElement1";
    form.readRemark = u"读写";
    EditorFormError error;
    EXPECT_EQ(form.PressButton(CInsertPropertyForm::kIdInsert, error), 0);
    EXPECT_EQ(form.accessName, u"m_data.");
    EXPECT_EQ(form.name, u"");
    EXPECT_EQ(form.dataType, u"");
    EXPECT_EQ(form.localType, u"");
    EXPECT_EQ(form.InsertIndex(), 3);
    EXPECT_EQ(history.ins_property_dlg_set_time_index, 2);
    EXPECT_EQ(history.ins_property_dlg_same_remark, 1);
    EXPECT_EQ(history.ins_property_dlg_embed_getter, 1);
    form.name = u"乙";
    form.dataType = u"整数";
    form.accessName += u"m_b";
    EXPECT_EQ(form.PressButton(CInsertPropertyForm::kIdInsertAndClose, error), 1);
    ASSERT_EQ(host.properties.size(), 2u);
    const RecordedProperty& first = host.properties[0];
    EXPECT_EQ(first.readRemark, u"读写");
    EXPECT_EQ(first.writeRemark, u"读写");
    EXPECT_EQ(first.settingTime, u"组件创建前");
    EXPECT_EQ(host.properties[1].insertIndex, 3);
    EXPECT_EQ(host.properties[1].readCode, u"@ @sn<this>.m_data.m_b");
    EXPECT_EQ(host.properties[1].readRemark, u"");
    EXPECT_EQ(form.PressButton(CInsertPropertyForm::kIdClose, error), 2);
}

TEST_F(PropertyDialog, DetailWordFilterAndChoiceList) {
    struct Case {
        const char16_t* type;
        int detail;
        const char16_t* detailWord;
        const char16_t* filter;
        const char16_t* choices;
    };
    const Case cases[] = {
        {u"文本型", 1, u"", u"", u"\"一\\n二\""},
        {u"整数", 1, u"颜色", u"", u""},
        {u"文本型", 4, u"文件名", u"\"文本文件|*.txt|\"", u""},
        {u"文本型", 6, u"字体", u"", u""},
        {u"整数", 0, u"", u"", u"\"一\\n二\""},
    };
    for (const Case& c : cases) {
        host.properties.clear();
        CInsertPropertyForm form = MakeForm(&ServerProject());
        form.name = u"甲";
        form.dataType = c.type;
        form.detailIndex = c.detail;
        form.fileFilter = u" 文本文件|*.txt| ";
        form.choiceList = {u"一", u"", u"二"};
        EditorFormError error;
        ASSERT_TRUE(form.InsertProperty(error));
        EXPECT_EQ(host.properties[0].detailWord, c.detailWord);
        EXPECT_EQ(host.properties[0].fileFilter, c.filter);
        EXPECT_EQ(host.properties[0].choiceList, c.choices);
        EXPECT_TRUE(form.choiceList.empty());
        EXPECT_EQ(form.detailIndex, 0);
    }
}

}  // namespace
