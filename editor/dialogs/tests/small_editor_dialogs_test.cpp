// The line-number, file-name and value-editor forms: the line a number goes to, the relative-path box,
// the inserted file names, the value editor's text values, line ends, cancel question and layout.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "base/prg_element_kind.h"
#include "editor/dialogs/file_names_form.h"
#include "editor/dialogs/line_number_form.h"
#include "editor/dialogs/tests/dialog_fixture.h"
#include "editor/dialogs/value_editor_form.h"
#include "model/prg_element.h"
#include "ui/message_box.h"

namespace {

TEST(SmallEditorDialogs, LineNumbersAreLimitedToTheDocument) {
    CLineNumberForm form(10);
    EXPECT_EQ(form.Prompt(), u"请输入所欲跳转到的行号(1到10):");
    const std::pair<const char16_t*, std::int64_t> cases[] = {
        {u"0", 1}, {u"-5", 1}, {u"11", 10}, {u"99999999999999999999999", 10}, {u" 7 ", 7}, {u"3x", 3}, {u"x", 1}};
    for (const auto& [text, line] : cases) {
        EditorFormError error;
        EXPECT_TRUE(form.Confirm(text, error));
        EXPECT_EQ(form.ChosenLine(), line);
    }
    EditorFormError error;
    EXPECT_FALSE(form.Confirm(u"  ", error));
    EXPECT_EQ(error.text, u"请输入所欲跳转到的行号");
    EXPECT_EQ(error.focusId, CLineNumberForm::kIdNumber);
}

TEST(SmallEditorDialogs, RelativePathBoxIsStoredAtEachClick) {
    CNEHistorySetting history;
    CInsertFileNameForm form(history);
    EXPECT_FALSE(form.IsRelativePath());
    form.OnRelativePathClicked(true);
    EXPECT_EQ(history.ins_file_rel_path, 1);
    form.OnRelativePathClicked(false);
    EXPECT_EQ(history.ins_file_rel_path, 0);
}

TEST(SmallEditorDialogs, FileNamesAreQuotedAndSeparatedByOneBlank) {
    const std::vector<std::u16string> files = {u"\\home\\u\\doc\\a.txt", u"\\home\\u\\doc\\sub\\b.txt"};
    EXPECT_EQ(BuildFileNamesText(files, true, u"\\home\\u\\doc\\"), u"\"a.txt\" \"sub\\\\b.txt\"");
    EXPECT_EQ(BuildFileNamesText(files, false, u"\\home\\u\\doc\\"),
              u"\"\\\\home\\\\u\\\\doc\\\\a.txt\" \"\\\\home\\\\u\\\\doc\\\\sub\\\\b.txt\"");
    EXPECT_EQ(BuildFileNamesText({files[0]}, true, u""), u"\"\\\\home\\\\u\\\\doc\\\\a.txt\"");  // unsaved document
}

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例\n"
    u"\n"
    u"类 值类 {\n"
    u"    常量 文 为 文本型 = \"a\"\n"
    u"    变量 数 为 整数\n"
    u"    变量 文组 为 文本型 [2]\n"
    u"}\n";

class SmallEditorDialogsValue : public DialogFormTest {
protected:
    void SetUp() override { Load(kProgram); }
};

TEST_F(SmallEditorDialogsValue, LineEndsAndTextValues) {
    struct Case {
        TestProjectType* project;
        const char16_t* element;
        const char16_t* value;  // stored before the dialog opens
        const char16_t* shown;  // the edit text at the start
        const char16_t* typed;  // the edit text at confirm
        const char16_t* result;
    };
    const Case cases[] = {
        // No carriage return before, Android or server: line feeds only, blanks trimmed.
        {&ServerProject(), u"数", u"1\n2", u"1\r\n2", u" 1\r\n2 \r\n", u"1\n2"},
        {&AndroidProject(), u"数", u"1\n2", u"1\r\n2", u"1\r\n2\r", u"1\n2"},
        // A Windows project keeps the carriage returns and the blanks.
        {&WindowsProject(), u"数", u"1\n2", u"1\r\n2", u" 1\r\n2 ", u" 1\r\n2 "},
        // A value that held carriage returns keeps the edit text in every project.
        {&ServerProject(), u"数", u"1\r\n2", u"1\r\n2", u" 1\r\n2 ", u" 1\r\n2 "},
        // Text values: edited without quotes, blanks kept, quoted again; a trailing carriage return stays.
        {&ServerProject(), u"文", u"\"a\\nb\"", u"a\r\nb", u" a\r\nb\r", u"\" a\\nb\\r\""},
        {&WindowsProject(), u"文", u"\"a\\nb\"", u"a\r\nb", u"a\r\nb", u"\"a\\r\\nb\""},
        {&ServerProject(), u"文", u"\"a\"", u"a", u"", u""},
        {&ServerProject(), u"文组", u"\"a\"", u"\"a\"", u"x", u"x"},  // an array: no text value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        host.projectType = &c.project->record;
        CPrgElement* element = Find(c.element, std::u16string(c.element) == u"文" ? kPrgKindConstant : kPrgKindVariable);
        element->SetValueText(c.value);
        CValueEditorForm form(*element, -1, host);
        EXPECT_FALSE(form.IsAttributeMode());
        EXPECT_EQ(form.Caption(), u"初始值编辑器");
        EXPECT_EQ(form.ContentLabel(), u"初始值内容:");
        EXPECT_EQ(form.MemberName(), c.element);
        EXPECT_EQ(form.EditText(), c.shown);
        EXPECT_EQ(form.Confirm(c.typed), c.result);
    }
}

TEST_F(SmallEditorDialogsValue, AttributeValuesAreTextByTheirDefinitions) {
    host.projectType = &ServerProject().record;
    host.attributeDefinitions = {{u"@默认值", {NEAttributeDefinition::kDefaultValueId, 1}},
                                 {u"@说明", {0x80000001, NEAttributeDefinition::kTextValue}},
                                 {u"@数值", {0x80000002, 1}}};
    host.attributeVariables = {{u"标题", u"文本型"}, {u"标题组", u"文本型[2]"}, {u"次数", u"整数"}};
    struct Case {
        const char16_t* element;
        const char16_t* name;
        bool text;
    };
    const Case cases[] = {{u"文", u"@默认值", true}, {u"数", u"@默认值", false}, {u"数", u"@说明", true},
                          {u"数", u"@数值", false},  {u"数", u"@未知", false},  {u"数", u"标题", true},
                          {u"数", u"标题组", false}, {u"数", u"次数", false},   {u"数", u"// 标题", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CPrgElement* element = Find(c.element, std::u16string(c.element) == u"文" ? kPrgKindConstant : kPrgKindVariable);
        const std::int64_t index = element->GetAttributeCount();
        element->AddAttribute(c.name, u"\"v\"");
        CValueEditorForm form(*element, index, host);
        EXPECT_TRUE(form.IsAttributeMode());
        EXPECT_EQ(form.Caption(), u"属性值编辑器");
        EXPECT_EQ(form.ContentLabel(), u"属性值内容:");
        EXPECT_EQ(form.AttributeName(), c.name);
        EXPECT_EQ(form.IsTextValue(), c.text);
        EXPECT_EQ(form.EditText(), c.text ? u"v" : u"\"v\"");
    }
}

TEST(SmallEditorDialogs, ControlTextHoldsBareLineFeeds) {
    EXPECT_EQ(CValueEditorForm::ToControlText(u"a\r\nb\r\n"), u"a\nb\n");
    EXPECT_EQ(CValueEditorForm::FromControlText(u"a\nb\n"), u"a\r\nb\r\n");
}

TEST(SmallEditorDialogs, CancelAfterTypingAsks) {
    std::vector<long> styles;
    int answer = wxID_NO;
    SetMessageBoxAnswerer([&](const WCHAR*, const WCHAR* text, long style) {
        EXPECT_EQ(std::u16string(text), u"属性值已经被修改,是否确认关闭?");
        styles.push_back(style);
        return answer;
    });
    EXPECT_TRUE(CValueEditorForm::MayCancel(false, nullptr));
    EXPECT_TRUE(styles.empty());
    EXPECT_FALSE(CValueEditorForm::MayCancel(true, nullptr));
    answer = wxID_YES;
    EXPECT_TRUE(CValueEditorForm::MayCancel(true, nullptr));
    SetMessageBoxAnswerer(nullptr);
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_TRUE(styles[0] & wxNO_DEFAULT);
}

TEST_F(SmallEditorDialogsValue, ArrangeControlsAtEachScale) {
    host.projectType = &ServerProject().record;
    CPrgElement* element = Find(u"数", kPrgKindVariable);
    element->AddAttribute(u"标题", u"\"v\"");
    CValueEditorForm attribute(*element, 0, host);
    CValueEditorForm initial(*element, -1, host);
    for (double scale : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(scale);
        const std::int32_t m = static_cast<std::int32_t>(std::lround(5 * scale));
        const UiSize client{static_cast<std::int32_t>(700 * scale), static_cast<std::int32_t>(500 * scale)};
        const ValueEditorLayout t = ValueEditorLayout::Template(scale);
        const ValueEditorLayout a = attribute.ArrangeControls(client, scale);
        EXPECT_EQ(a.edit.left, t.edit.left);
        EXPECT_EQ(a.edit.top, t.edit.top);
        EXPECT_EQ(a.edit.right, client.cx - t.edit.left);
        EXPECT_EQ(a.memberLabel.right, a.edit.right);
        EXPECT_EQ(a.cancelButton.right, a.edit.right - m);
        EXPECT_EQ(a.okButton.right, a.cancelButton.left - 4 * m);
        for (const UiRect& button : {a.okButton, a.cancelButton, a.copyButton, a.pasteButton})
            EXPECT_EQ(button.bottom, client.cy - 3 * m);
        EXPECT_EQ(a.cancelButton.Width(), t.cancelButton.Width());
        EXPECT_EQ(a.copyButton.left, t.copyButton.left);
        EXPECT_EQ(a.pasteButton.left, t.pasteButton.left);
        EXPECT_EQ(a.edit.bottom, a.okButton.top - 3 * m);
        EXPECT_EQ(a.contentLabel.top, t.contentLabel.top);
        const ValueEditorLayout i = initial.ArrangeControls(client, scale);
        EXPECT_EQ(i.contentLabel.top, t.attributeCaption.top);
        EXPECT_EQ(i.edit.top, t.edit.top - (t.contentLabel.top - t.attributeCaption.top));
        EXPECT_EQ(i.edit.bottom, a.edit.bottom);
        EXPECT_EQ(CValueEditorForm::MinimumSize(scale).cx, std::lround(500 * scale));
        EXPECT_EQ(CValueEditorForm::MinimumSize(scale).cy, std::lround(300 * scale));
    }
    const ValueEditorLayout one = attribute.ArrangeControls({700, 500}, 1.0);
    EXPECT_EQ(one.cancelButton.left, 585);  // 690 - 5 - 100
    EXPECT_EQ(one.okButton.left, 465);     // 585 - 20 - 100
    EXPECT_EQ(one.okButton.top, 457);      // 500 - 15 - 28
    EXPECT_EQ(one.edit.bottom, 442);
}

}  // namespace
