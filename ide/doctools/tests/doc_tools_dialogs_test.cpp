// The document tools' dialogs under Xvfb: the component-program chooser's controls with the syntax
// check and its merge rule, the conversion list's method, and the folder conversion's start checks.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "ide/doctools/component_programs_dialog.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/folder_conversion_dialog.h"
#include "ide/doctools/folder_conversion_form.h"
#include "ide/doctools/format_conversion_dialog.h"
#include "ide/doctools/format_conversion_form.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ide/solution/q_filter.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

using namespace doc_tools_fixture;

class DocToolsDialogsTest : public DocToolsTest {
protected:
    std::vector<CComQDocument*> Documents(int count) {
        std::vector<CComQDocument*> documents;
        for (int i = 0; i < count; ++i) {
            const std::string name = "d" + std::to_string(i) + ".tsq";
            WriteDocument(name, Program("包", "类" + std::to_string(i)));
            holders.emplace_back(std::make_unique<CComQDocumentHolder>());
            documents.push_back(Load(name, *holders.back()));
        }
        return documents;
    }
    // The documents go before the plug-in that made them.
    void TearDown() override {
        holders.clear();
        DocToolsTest::TearDown();
    }
    std::vector<std::unique_ptr<CComQDocumentHolder>> holders;
};

TEST_F(DocToolsDialogsTest, ComponentChooserDisablesWithTheSyntaxCheckAndMergesOnlyTwo) {
    CQFilter project(u"项目", nullptr);
    CComponentProgramsForm::RememberedSyntaxCheck() = false;
    CComponentProgramsForm form(messages, Documents(2), &project);
    CMakePrgComDocDialog dialog(frame, form);
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        EXPECT_TRUE(dialog.GetSyntaxCheckBox()->IsShown());
                        EXPECT_EQ(Utf8(FromWxString(dialog.GetSyntaxCheckBox()->GetLabel())),
                                  "先对项目\"项目\"进行语法检查");
                        EXPECT_TRUE(dialog.GetMergeButton()->IsEnabled());
                        // One checked item: the merge is refused with a box and the dialog stays.
                        dialog.GetList()->Check(1, false);
                        wxCommandEvent toggle(wxEVT_CHECKLISTBOX, dialog.GetList()->GetId());
                        toggle.SetInt(1);
                        dialog.GetList()->GetEventHandler()->ProcessEvent(toggle);
                        ClickButton(dialog.GetMergeButton());
                        EXPECT_EQ(boxes.texts.size(), 1u);
                        EXPECT_TRUE(dialog.IsModal());
                    },
                    [&] {
                        dialog.GetSyntaxCheckBox()->SetValue(true);
                        wxCommandEvent check(wxEVT_CHECKBOX, CMakePrgComDocDialog::kIdSyntaxCheck);
                        check.SetInt(1);
                        dialog.GetSyntaxCheckBox()->GetEventHandler()->ProcessEvent(check);
                        EXPECT_FALSE(dialog.GetMergeButton()->IsEnabled());
                        EXPECT_FALSE(dialog.GetList()->IsEnabled());
                        EXPECT_FALSE(dialog.FindWindow(CMakePrgComDocDialog::kIdCheckAll)->IsEnabled());
                        EXPECT_FALSE(dialog.FindWindow(CMakePrgComDocDialog::kIdFolder)->IsEnabled());
                        EXPECT_TRUE(dialog.GetList()->IsChecked(1));  // every item checked while disabled
                        ClickButton(dialog.FindWindow(wxID_OK));
                    },
                });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(form.GetChosen().size(), 2u);
    EXPECT_TRUE(form.IsSyntaxCheckOn());
    CComponentProgramsForm::RememberedSyntaxCheck() = false;

    // Fewer than two documents: the merge button is disabled; without a project no syntax-check box.
    CComponentProgramsForm single(messages, Documents(1), nullptr);
    CMakePrgComDocDialog small(frame, single);
    RunModalScript(small, {[&] {
                       EXPECT_FALSE(small.GetMergeButton()->IsEnabled());
                       EXPECT_FALSE(small.GetSyntaxCheckBox()->IsShown());
                       ClickButton(small.FindWindow(wxID_CANCEL));
                   }});
}

TEST_F(DocToolsDialogsTest, ConversionListFollowsTheMethod) {
    CMTextArray files;
    for (const char16_t* path : {u"\\a\\x.q", u"\\a\\y.tsq", u"\\a\\z.tcq"}) files.Add(path);
    CFormatConversionForm form(messages, files, 0);
    CConvertPrgDocFormatDialog dialog(frame, form);
    const int result =
        RunModalScript(dialog, {[&] {
                           wxCheckListBox* list = dialog.GetList();
                           ASSERT_EQ(list->GetCount(), 3u);
                           EXPECT_TRUE(list->IsChecked(0));
                           EXPECT_FALSE(list->IsChecked(1));
                           EXPECT_FALSE(list->IsChecked(2));  // a component program never matches
                           dialog.GetMethodBox()->SetSelection(2);
                           wxCommandEvent choose(wxEVT_CHOICE, CFormatConversionForm::kMethodBox);
                           choose.SetInt(2);
                           dialog.GetMethodBox()->GetEventHandler()->ProcessEvent(choose);
                           EXPECT_FALSE(list->IsChecked(0));
                           EXPECT_TRUE(list->IsChecked(1));
                           dialog.GetFolderField()->SetValue(" \\out ");
                           ClickButton(dialog.FindWindow(wxID_OK));
                       }});
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(form.GetResult().GetCount(), 1);
    EXPECT_EQ(Utf8(form.GetResult().GetAt(0)), "\\a\\y.tsq");
    EXPECT_EQ(Utf8(CFormatConversionForm::RememberedFolder().GetText()), "\\out");
    CFormatConversionForm::RememberedFolder().Assign(u"");
}

TEST_F(DocToolsDialogsTest, FolderConversionStaysOpenUntilItsChecksPass) {
    std::filesystem::create_directories(Os("src"));
    CFolderConversionForm form(messages);
    CQuarrDocConvertDialog dialog(frame, form);
    boxes.answers = {wxID_YES};
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        dialog.GetSourceField()->SetValue(wxString());
                        ClickButton(dialog.FindWindow(wxID_OK));  // no source folder: a box, the dialog stays
                        EXPECT_EQ(boxes.texts.size(), 1u);
                        EXPECT_TRUE(dialog.IsModal());
                    },
                    [&] {
                        dialog.GetSourceField()->SetValue(ToWxString(Stored("src").c_str()));
                        dialog.GetOutputField()->SetValue(ToWxString(Stored("out").c_str()));
                        ClickButton(dialog.FindWindow(CQuarrDocConvertDialog::kIdCheckAll));
                        ClickButton(dialog.FindWindow(wxID_OK));
                    },
                });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetRequest().flags, 127);
    EXPECT_EQ(Utf8(dialog.GetRequest().outputFolder.GetText()), Utf8(Stored("out")));
}
