// The document tools' dialogs under Xvfb: the component-program chooser's controls with the syntax
// check and its merge rule, the conversion list's method, the folder conversion's start checks, and the
// AI knowledge-base export's two methods (a run of method one in its log, method two handed back).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ide/doctools/ai_export_dialog.h"
#include "ide/doctools/ai_export_form.h"
#include "ide/doctools/component_programs_dialog.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/folder_conversion_dialog.h"
#include "ide/doctools/folder_conversion_form.h"
#include "ide/doctools/format_conversion_dialog.h"
#include "ide/doctools/format_conversion_form.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_filter.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

using namespace doc_tools_fixture;

class DocToolsDialogsTest : public DocToolsTest {
protected:
    // Writes and loads d0.tsq, d1.tsq and so on, with the classes 类0, 类1. A second call in the
    // same test rewrites the files from d0 on and adds new holders, so the pointers of the first
    // call stay good.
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
    // Owns the loaded documents. The vectors that Documents returns hold plain pointers into these
    // holders.
    std::vector<std::unique_ptr<CComQDocumentHolder>> holders;
};

namespace {

// Reads the control's own shown flag. An id without a control counts as not shown.
bool Shown(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    return control && control->IsShown();
}
// An id without a control gives "(none)", so a comparison fails with a readable text instead of
// following a null pointer.
std::string Label(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    return control ? Utf8(FromWxString(control->GetLabel())) : "(none)";
}
// SetValue changes a wxRadioButton without sending an event, so the dialog would not notice the
// new method. The event a click would send is built here and handed to the button's handler.
void ChooseMethod(COutAILibDialog& dialog, int id) {
    auto* button = wxDynamicCast(dialog.FindWindow(id), wxRadioButton);
    button->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, id);
    choose.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(choose);
}

}  // namespace

TEST_F(DocToolsDialogsTest, ComponentChooserDisablesWithTheSyntaxCheckAndMergesOnlyTwo) {
    CQFilter project(u"项目", nullptr);
    // The remembered check outlives the forms, so it is cleared before the form is built.
    // Otherwise an earlier test could start this dialog with its controls disabled.
    CComponentProgramsForm::RememberedSyntaxCheck() = false;
    CComponentProgramsForm form(messages, Documents(2), &project);
    CMakePrgComDocDialog dialog(frame, form);
    // The steps run one after the other while the dialog is modal, and the call returns the code
    // the dialog was closed with. The last step therefore has to end the dialog.
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        EXPECT_TRUE(dialog.GetSyntaxCheckBox()->IsShown());
                        // The label contains the project's name, 项目, which was given to the filter
                        // above.
                        EXPECT_EQ(Utf8(FromWxString(dialog.GetSyntaxCheckBox()->GetLabel())),
                                  "先对项目\"项目\"进行语法检查");
                        EXPECT_TRUE(dialog.GetMergeButton()->IsEnabled());
                        // One checked item: the merge is refused with a box and the dialog stays.
                        dialog.GetList()->Check(1, false);
                        wxCommandEvent toggle(wxEVT_CHECKLISTBOX, dialog.GetList()->GetId());
                        toggle.SetInt(1);
                        dialog.GetList()->GetEventHandler()->ProcessEvent(toggle);
                        ClickButton(dialog.GetMergeButton());
                        // The box recorder answers in place of a real window, so a refusal shows
                        // up as one more recorded text.
                        EXPECT_EQ(boxes.texts.size(), 1u);
                        EXPECT_TRUE(dialog.IsModal());
                    },
                    [&] {
                        // SetValue sends no event for a check box either. The event's int of 1
                        // stands for the checked state.
                        dialog.GetSyntaxCheckBox()->SetValue(true);
                        wxCommandEvent check(wxEVT_CHECKBOX, CMakePrgComDocDialog::kIdSyntaxCheck);
                        check.SetInt(1);
                        dialog.GetSyntaxCheckBox()->GetEventHandler()->ProcessEvent(check);
                        EXPECT_FALSE(dialog.GetMergeButton()->IsEnabled());
                        EXPECT_FALSE(dialog.GetList()->IsEnabled());
                        EXPECT_FALSE(dialog.FindWindow(CMakePrgComDocDialog::kIdCheckAll)->IsEnabled());
                        EXPECT_FALSE(dialog.FindWindow(CMakePrgComDocDialog::kIdFolder)->IsEnabled());
                        EXPECT_TRUE(dialog.GetList()->IsChecked(1));  // every item checked while disabled
                        // OK is accepted while the list is disabled, since the check leaves both
                        // items chosen.
                        ClickButton(dialog.FindWindow(wxID_OK));
                    },
                });
    EXPECT_EQ(result, wxID_OK);
    // Two documents are chosen although item 1 was unchecked in the first step: switching the
    // check on brought it back.
    EXPECT_EQ(form.GetChosen().size(), 2u);
    EXPECT_TRUE(form.IsSyntaxCheckOn());
    // Cleared again for the next form, which would otherwise read the setting this dialog left on.
    CComponentProgramsForm::RememberedSyntaxCheck() = false;

    // Fewer than two documents: the merge button is disabled; without a project no syntax-check box.
    CComponentProgramsForm single(messages, Documents(1), nullptr);
    CMakePrgComDocDialog small(frame, single);
    RunModalScript(small, {[&] {
                       EXPECT_FALSE(small.GetMergeButton()->IsEnabled());
                       EXPECT_FALSE(small.GetSyntaxCheckBox()->IsShown());
                       // Cancel ends the modal loop, without which RunModalScript would not
                       // return.
                       ClickButton(small.FindWindow(wxID_CANCEL));
                   }});
}

TEST_F(DocToolsDialogsTest, ConversionListFollowsTheMethod) {
    CMTextArray files;
    // No files are written for these paths. The expected ticks follow from the extensions alone.
    for (const char16_t* path : {u"\\a\\x.q", u"\\a\\y.tsq", u"\\a\\z.tcq"}) files.Add(path);
    // Starts with method 0, which ticks the .q file and leaves the other two.
    CFormatConversionForm form(messages, files, 0);
    CConvertPrgDocFormatDialog dialog(frame, form);
    const int result =
        RunModalScript(dialog, {[&] {
                           wxCheckListBox* list = dialog.GetList();
                           ASSERT_EQ(list->GetCount(), 3u);
                           EXPECT_TRUE(list->IsChecked(0));
                           EXPECT_FALSE(list->IsChecked(1));
                           EXPECT_FALSE(list->IsChecked(2));  // a component program never matches
                           // Selecting in a wxChoice from code sends no event, so the list would
                           // keep the ticks of method 0. The choice event with the index 2 makes
                           // the dialog tick the files again for the new method.
                           dialog.GetMethodBox()->SetSelection(2);
                           wxCommandEvent choose(wxEVT_CHOICE, CFormatConversionForm::kMethodBox);
                           choose.SetInt(2);
                           dialog.GetMethodBox()->GetEventHandler()->ProcessEvent(choose);
                           // The ticks of the previous method are dropped and not added to: x.q
                           // goes off as y.tsq comes on.
                           EXPECT_FALSE(list->IsChecked(0));
                           EXPECT_TRUE(list->IsChecked(1));
                           // The spaces around the folder are there to be trimmed, as the
                           // remembered folder is expected to be "\out".
                           dialog.GetFolderField()->SetValue(" \\out ");
                           ClickButton(dialog.FindWindow(wxID_OK));
                       }});
    EXPECT_EQ(result, wxID_OK);
    // The result holds just the ticked file, so the two paths that do not fit method 2 are left
    // out.
    ASSERT_EQ(form.GetResult().GetCount(), 1);
    EXPECT_EQ(Utf8(form.GetResult().GetAt(0)), "\\a\\y.tsq");
    EXPECT_EQ(Utf8(CFormatConversionForm::RememberedFolder().GetText()), "\\out");
    // The remembered folder outlives the form, and a later form would start with it.
    CFormatConversionForm::RememberedFolder().Assign(u"");
}

TEST_F(DocToolsDialogsTest, FolderConversionStaysOpenUntilItsChecksPass) {
    // Just the source folder is made. The output folder does not exist when OK is clicked.
    std::filesystem::create_directories(Os("src"));
    CFolderConversionForm form(messages);
    CQuarrDocConvertDialog dialog(frame, form);
    // The answer is prepared before the dialog opens, because a question raised inside the script
    // has no user to reply to it.
    boxes.answers = {wxID_YES};
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        // Emptied explicitly, so the refusal does not depend on what the field
                        // holds when the dialog opens.
                        dialog.GetSourceField()->SetValue(wxString());
                        ClickButton(dialog.FindWindow(wxID_OK));  // no source folder: a box, the dialog stays
                        EXPECT_EQ(boxes.texts.size(), 1u);
                        EXPECT_TRUE(dialog.IsModal());
                    },
                    [&] {
                        dialog.GetSourceField()->SetValue(ToWxString(Stored("src").c_str()));
                        dialog.GetOutputField()->SetValue(ToWxString(Stored("out").c_str()));
                        // Switches the options on together, which is where the flags expected
                        // below come from.
                        ClickButton(dialog.FindWindow(CQuarrDocConvertDialog::kIdCheckAll));
                        ClickButton(dialog.FindWindow(wxID_OK));
                    },
                });
    EXPECT_EQ(result, wxID_OK);
    // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, the seven lowest bits, so each of those flags must be
    // set.
    EXPECT_EQ(dialog.GetRequest().flags, 127);
    EXPECT_EQ(Utf8(dialog.GetRequest().outputFolder.GetText()), Utf8(Stored("out")));
}

// Dialog 417 with method one: the method's controls, a refusal that keeps the dialog, a run into the log
// that leaves the dialog open with its buttons restored, then close.
TEST_F(DocToolsDialogsTest, AIExportTextsDialogRunsMethodOneInItsLog) {
    // One file lies in the source folder and one in a subfolder, so the run has to go down the
    // tree to reach the count of 2.
    WriteBytes(Os("in/a.tsq"), Program("甲", "类甲"));
    WriteBytes(Os("in/sub/b.tsq"), Program("乙", "类乙"));
    CAIExportForm form(context);
    COutAILibDialog dialog(frame, form);
    // Filled inside the script while the log control is in use, then checked after the dialog has
    // closed.
    std::string log;
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        EXPECT_TRUE(Shown(dialog, COutAILibDialog::kIdProgramPrefix));
                        EXPECT_TRUE(Shown(dialog, COutAILibDialog::kIdMergeName));
                        EXPECT_TRUE(Shown(dialog, COutAILibDialog::kIdWithInterface));
                        EXPECT_FALSE(Shown(dialog, COutAILibDialog::kIdSplit));
                        EXPECT_EQ(Label(dialog, 2194), Utf8(GetIdeMessageText(kMsgAiLabelMethodOne)));
                        // Before a run the log field shows the explanation of the chosen method.
                        EXPECT_EQ(Utf8(FromWxString(dialog.GetField(COutAILibDialog::kIdLog)->GetValue())),
                                  Utf8(GetIdeMessageText(kMsgAiExplainMethodOne)));
                        // No source folder: a box, and the dialog stays.
                        ClickButton(dialog.FindWindow(wxID_OK));
                        // A failed ASSERT leaves just this step's lambda, not the test. It keeps
                        // the next line from reading an element that is not there.
                        ASSERT_EQ(boxes.texts.size(), 1u);
                        EXPECT_NE(boxes.texts[0].find(Utf8(GetIdeMessageText(kMsgAiNoSource))), std::string::npos);
                        EXPECT_TRUE(dialog.IsModal());
                    },
                    [&] {
                        dialog.GetField(COutAILibDialog::kIdSource)->SetValue(ToWxString(Stored("in").c_str()));
                        dialog.GetField(COutAILibDialog::kIdDestination)
                            ->SetValue(ToWxString(Stored("out").c_str()));
                        // The run has finished by the time the click returns, so the state and the
                        // log can be checked straight away.
                        ClickButton(dialog.FindWindow(wxID_OK));
                        EXPECT_TRUE(dialog.IsModal()) << "method one keeps the dialog open";
                        EXPECT_FALSE(form.IsBusy());
                        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
                        // After the run the cancel button reads as a close button.
                        EXPECT_EQ(Label(dialog, wxID_CANCEL), "关闭(&C)");
                        log = Utf8(FromWxString(dialog.GetField(COutAILibDialog::kIdLog)->GetValue()));
                        ClickButton(dialog.FindWindow(wxID_CANCEL));
                    },
                });
    // Closing after a successful run still gives the cancel code, because method one does not end
    // the dialog with OK.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_NE(log.find("共处理 2 个,其中成功 2 个,失败 0 个."), std::string::npos) << log;
    // Base names take the last three parts of each path: the scratch folder's, "in" and the file's for a.tsq.
    std::vector<std::string> written;
    // The walk does not enter subfolders, so the results of in/sub/b.tsq must lie directly in the
    // output folder.
    for (const auto& entry : std::filesystem::directory_iterator(Os("out")))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    // Two sources with two texts each, one ending in _j and one in _p, make four files.
    ASSERT_EQ(written.size(), 4u) << log;
    // The scratch folder's name varies, so the names are compared by their ends. For a.tsq that
    // name is the first of the three parts and the end starts at "_in_a"; for sub/b.tsq the three
    // parts are in, sub and b, and the end can be given in full.
    for (const char* suffix : {"_in_a_j.txt", "_in_a_p.txt", "in_sub_b_j.txt", "in_sub_b_p.txt"})
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [suffix](const std::string& name) { return name.ends_with(suffix); }),
                  1)
            << suffix;
    // Still the one box from the refused first try: the run itself raised none.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

// Dialog 417 with method two: the split box instead of method one's controls, a source outside the
// plug-ins folder refused, then the checked folders and the split flag handed back with OK.
TEST_F(DocToolsDialogsTest, AIExportLibraryDialogHandsMethodTwoBack) {
    // A small solution with a name and a root filter and no project, loaded into the host before
    // the export form is built.
    WriteBytes(Os("s/s.qsln"), "doc_format_version = 1\nname = \"解\"\nroot_filter.name = \"解\"\n");
    CWString error;
    ASSERT_TRUE(host.Solution().LoadFromFile(Stored("s/s.qsln").c_str(), nullptr, &error)) << Utf8(error.GetText());
    CWString library(host.Folders().pluginsFolder.GetText());
    // Append adds no separator, so the plug-ins folder's text has to end with one already.
    library.Append(u"qprj_server\\classlib");
    CAIExportForm form(context);
    COutAILibDialog dialog(frame, form);
    const int result = RunModalScript(
        dialog, {
                    [&] {
                        // Goes through the radio button's event, which is what makes the dialog
                        // swap the controls, the label and the explanation checked below.
                        ChooseMethod(dialog, COutAILibDialog::kIdMethodTwo);
                        EXPECT_TRUE(Shown(dialog, COutAILibDialog::kIdSplit));
                        for (int id : {int(COutAILibDialog::kIdProgramPrefix), int(COutAILibDialog::kIdInterfacePrefix),
                                       int(COutAILibDialog::kIdMergeName), int(COutAILibDialog::kIdSeparator),
                                       int(COutAILibDialog::kIdWithInterface)})
                            EXPECT_FALSE(Shown(dialog, id)) << id;
                        EXPECT_EQ(Label(dialog, 2194), Utf8(GetIdeMessageText(kMsgAiLabelMethodTwo)));
                        EXPECT_EQ(Utf8(FromWxString(dialog.GetField(COutAILibDialog::kIdLog)->GetValue())),
                                  Utf8(GetIdeMessageText(kMsgAiExplainMethodTwo)));
                        dialog.GetField(COutAILibDialog::kIdSource)->SetValue(ToWxString(Stored("in").c_str()));
                        dialog.GetField(COutAILibDialog::kIdDestination)
                            ->SetValue(ToWxString(Stored("md").c_str()));
                        ClickButton(dialog.FindWindow(wxID_OK));
                        ASSERT_EQ(boxes.texts.size(), 1u);
                        // The box quotes the refused source path.
                        EXPECT_NE(boxes.texts[0].find(Utf8(Stored("in"))), std::string::npos) << boxes.texts[0];
                        EXPECT_TRUE(dialog.IsModal());
                        // The refusal comes before the destination is made, so a rejected source
                        // leaves no empty folder behind.
                        EXPECT_FALSE(std::filesystem::exists(Os("md")));
                    },
                    [&] {
                        // The destination typed in the first step is still in its field, as the
                        // dialog stayed open. Just the source needs to change.
                        dialog.GetField(COutAILibDialog::kIdSource)->SetValue(ToWxString(library.GetText()));
                        // No event is sent for this change. The split flag found in the form
                        // afterwards shows that OK reads the box itself.
                        wxDynamicCast(dialog.FindWindow(COutAILibDialog::kIdSplit), wxCheckBox)->SetValue(true);
                        ClickButton(dialog.FindWindow(wxID_OK));
                    },
                });
    // Unlike method one, this method ends the dialog with OK and leaves its choices in the form
    // for the caller.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Utf8(form.GetSource().GetText()), Utf8(library.GetText()));
    EXPECT_EQ(Utf8(form.GetDestination().GetText()), Utf8(Stored("md")));
    EXPECT_TRUE(form.GetSplit());
    EXPECT_TRUE(std::filesystem::is_directory(Os("md"))) << "the new destination is made";
    // The second OK raised no box, so the count is unchanged since the refusal.
    EXPECT_EQ(boxes.texts.size(), 1u);
    // TearDown resets the solution too, so a test that stops at an earlier ASSERT still has it
    // emptied.
    host.Solution().Reset();
}
