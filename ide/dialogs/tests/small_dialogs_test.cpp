// The About box's version line and link, and the sample chooser: no type with samples, exactly one,
// several (the first selected), and OK without a selection.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

#include "ide/dialogs/about_dialog.h"
#include "ide/dialogs/choose_sample_solution_dialog.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/hyper_linker.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

namespace {

// Counts the dialogs that enter a modal loop (letting them run).
class CModalCounter : public wxModalDialogHook {
public:
    // The hook is active from construction to destruction, so it has to be declared before the
    // dialogs it is to count.
    CModalCounter() { Register(); }
    ~CModalCounter() override { Unregister(); }
    int Enter(wxDialog*) override {
        ++entered;
        // wxID_NONE lets the dialog run as usual; another value would be returned from ShowModal
        // in its place.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    int entered = 0;
};

// Project types: a caption and whether the type comes with samples.
class CTypeList {
public:
    // The entry points at its record without owning it. Both are held through unique_ptr, so the
    // pointer stays good when the vectors grow.
    void Add(const WCHAR* id, const WCHAR* caption, bool samples) {
        auto record = std::make_unique<CProjectTypeRecord>();
        record->projectTypeId = id;
        record->caption = caption;
        auto entry = std::make_unique<CProjectTypeEntry>();
        entry->typeRecord = record.get();
        // A type without samples is one whose samplesFolder is left unset.
        if (samples) entry->samplesFolder.Assign(u"\\inst\\samples\\x\\");
        records.push_back(std::move(record));
        types.push_back(std::move(entry));
    }
    // Declared before types, so on destruction the entries go before the records they point to.
    std::vector<std::unique_ptr<CProjectTypeRecord>> records;
    std::vector<std::unique_ptr<CProjectTypeEntry>> types;
};

}  // namespace

class AboutDialog : public GuiTest {};

TEST_F(AboutDialog, VersionLineTextAndLink) {
    CAboutDialog dialog;
    EXPECT_EQ(FromWxString(dialog.VersionLine()->GetLabel()),
              u"Corvane#26 - [视窗+安卓+服务器 / 简体中文 / 测试版 / 64位]");
    EXPECT_EQ(std::u16string(dialog.Link()->GetAddress().GetText()), u"https://example.com/quarrdev/");
    EXPECT_EQ(FromWxString(dialog.Link()->GetLabel()), u"欢迎访问官方网站: https://example.com/quarrdev/");
    EXPECT_EQ(FromWxString(dialog.AboutText()->GetValue()), std::u16string(GetIdeMessageText(kMsgAboutText)));
    EXPECT_FALSE(dialog.AboutText()->IsEditable());
    // Closing the window ends the modal loop with the same result as Cancel.
    EXPECT_EQ(RunModalScript(dialog, {[&] { dialog.Close(); }}), wxID_CANCEL);
}

class SampleChooser : public GuiTest {};

TEST_F(SampleChooser, NoneOrOneTypeWithSamplesAnswersAtOnce) {
    // Counts over both blocks below; the dialogs must answer from ShowModal without entering a
    // modal loop.
    CModalCounter modal;
    CTypeList list;
    list.Add(u"a.qproject.plain.1", u"无样例", false);
    {
        CChooseSampleSolutionDialog dialog(list.types);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(std::u16string(dialog.GetResult()), u"");
    }
    // The list now holds two types but only one with samples, so that one is chosen without asking
    // and the result is the id of the second record.
    list.Add(u"a.qproject.server.1", u"服务器程序", true);
    {
        CChooseSampleSolutionDialog dialog(list.types);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(dialog.GetResult(), list.records[1]->projectTypeId);
    }
    EXPECT_EQ(modal.entered, 0);
}

TEST_F(SampleChooser, SeveralTypesSelectTheFirstAndOkNeedsASelection) {
    CTypeList list;
    list.Add(u"a.qproject.win.1", u"视窗程序", true);
    // The type without samples sits in the middle so that list rows and type indexes differ: row 1
    // of the list is the third type. A dialog that used the row as a type index would return the
    // wrong id below.
    list.Add(u"a.qproject.plain.1", u"无样例", false);
    list.Add(u"a.qproject.server.1", u"服务器程序", true);
    CMessageBoxCatcher boxes;
    CChooseSampleSolutionDialog dialog(list.types);
    ASSERT_EQ(dialog.List()->GetCount(), 2u);
    EXPECT_EQ(FromWxString(dialog.List()->GetString(1)), u"服务器程序");
    EXPECT_EQ(dialog.List()->GetSelection(), 0);
    bool stayedOpen = false;
    const int result = RunModalScript(dialog, {
        [&] {
            // Takes away the initial selection, so that this OK has nothing to accept and must
            // show a message.
            dialog.List()->SetSelection(wxNOT_FOUND);
            ClickButton(dialog.FindWindow(wxID_OK));
        },
        [&] {
            // Taken after the refused OK, while the loop should still be running; the second OK
            // then has a selection and ends it.
            stayedOpen = dialog.IsModal();
            dialog.List()->SetSelection(1);
            ClickButton(dialog.FindWindow(wxID_OK));
        },
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::u16string(GetIdeMessageText(kMsgNoSampleChosen)));
    EXPECT_EQ(result, wxID_OK);
    // Row 1 was selected, which is the third record because the type without samples has no row.
    EXPECT_EQ(dialog.GetResult(), list.records[2]->projectTypeId);
}
