// The output-type dialog with Debian's Go SDK (found on PATH): reading the option, unsupported types,
// adding with its refusals, the feature choices per architecture, removing, OK and Cancel, a missing
// SDK, and a screenshot.
#include "platforms/server/out_type_dialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

namespace {

// Gives the entries in display order as UTF-16, so a test can compare a whole list with u""
// literals. It takes the base class that wxListBox and wxChoice share, so it serves the type list
// and the choices alike.
std::vector<std::u16string> Items(const wxControlWithItems* control) {
    std::vector<std::u16string> items;
    for (unsigned i = 0; i < control->GetCount(); ++i) items.push_back(FromWxString(control->GetString(i)));
    return items;
}

// Chooses the entry as the user does, with the choice's event.
void Choose(wxChoice* choice, const char16_t* text) {
    const int index = choice->FindString(ToWxString(text), true);
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on with the old selection.
    ASSERT_NE(index, wxNOT_FOUND) << ToWxString(text).utf8_string();
    choice->SetSelection(index);
    // SetSelection sends no event in wxWidgets, so without this one the dialog would not hear of
    // the change and the choices that depend on it would stay as they were.
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

constexpr char16_t kNotSupported[] = u"[不被支持]  ";

// Ends the dialog with its OK button.
int PressOk(COutTypeDialog& dialog) {
    // The click runs as a script step while the dialog is modal, and the result is the modal
    // return code. The dialog object outlives the run, so a test can run it again or read its
    // controls afterwards.
    return RunModalScript(dialog, {[&] { ClickButton(dialog.FindWindow(wxID_OK)); }});
}

}  // namespace

class OutTypeDialogTest : public GuiTest {
protected:
    // The dialog over the text with the SDK on PATH, or with a configured root that holds none.
    std::unique_ptr<COutTypeDialog> Open(CWString& text, bool withSdk = true) {
        // An empty last argument stands for no configured root, which leaves the search to PATH.
        // The dialog gets the caller's text by reference, and the tests read the result of OK from
        // that same object.
        return std::make_unique<COutTypeDialog>(text, nullptr, folder.File("data\\").c_str(),
                                                withSdk ? u"" : folder.File("nosdk\\").c_str());
    }

    ScratchFolder folder;
    // Collects the texts of message boxes in order, so a refusal can be checked as a string and an
    // empty list shows that nothing was reported.
    CMessageBoxCatcher boxes;
};

// Of the five parts between semicolons, the blank one and "bad" are dropped and three become
// items. "plan9/mips" has the form of a type, so it is kept although the SDK cannot build it.
TEST_F(OutTypeDialogTest, ListsTheTypesOfTheOptionAndWritesThemBackOnOk) {
    CWString text(u"windows/amd64/v3; linux/arm64; ; bad; plan9/mips");
    auto dialog = Open(text);
    EXPECT_EQ(boxes.texts, std::vector<std::u16string>{});
    const std::vector<std::u16string> items = Items(dialog->TypeList());
    ASSERT_EQ(items.size(), 3u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The wording of
    // the feature part is left open except that it must contain "v3".
    EXPECT_EQ(items[0].rfind(u"操作系统: windows; CPU架构: amd64; ", 0), 0u) << ToWxString(items[0].c_str()).utf8_string();
    EXPECT_NE(items[0].find(u"v3"), std::u16string::npos);
    EXPECT_EQ(items[1], u"操作系统: linux; CPU架构: arm64");
    EXPECT_EQ(items[2], std::u16string(kNotSupported) + u"操作系统: plan9; CPU架构: mips")
        << "a type the SDK cannot build stays, marked";
    EXPECT_EQ(dialog->TypeList()->GetSelection(), 0);
    EXPECT_EQ(FromWxString(dialog->SystemChoice()->GetStringSelection()), u"windows");
    EXPECT_EQ(FromWxString(dialog->ArchitectureChoice()->GetStringSelection()), u"amd64");
    EXPECT_EQ(PressOk(*dialog), wxID_OK);
    // Types are written in list order and joined with "; ". The mark for an unsupported type
    // belongs to the display and does not get into the option.
    EXPECT_EQ(std::u16string(text.GetText()), u"windows/amd64/v3; linux/arm64; plan9/mips") << "bad is gone";
}

TEST_F(OutTypeDialogTest, AddsAChosenTypeOnceAndCancelKeepsTheOption) {
    CWString text(u"linux/arm64");
    auto dialog = Open(text);
    Choose(dialog->SystemChoice(), u"windows");
    Choose(dialog->ArchitectureChoice(), u"amd64");
    EXPECT_EQ(FromWxString(dialog->FeatureChoice()->GetStringSelection()), u"[默认]");
    dialog->AddChosenType();
    EXPECT_EQ(Items(dialog->TypeList()),
              (std::vector<std::u16string>{u"操作系统: linux; CPU架构: arm64", u"操作系统: windows; CPU架构: amd64"}));
    EXPECT_EQ(dialog->TypeList()->GetSelection(), 1);
    // Moves the selection off the Windows item, so that finding index 1 selected below proves that
    // the refused add moved it there.
    dialog->TypeList()->SetSelection(0);
    dialog->AddChosenType();
    EXPECT_EQ(boxes.texts, std::vector<std::u16string>{u"当前所欲加入的编译输出类型已经存在"});
    EXPECT_EQ(dialog->TypeList()->GetCount(), 2u);
    EXPECT_EQ(dialog->TypeList()->GetSelection(), 1) << "the existing item is selected";

    // Entry 0 is the default, so entry 2 is a real feature. Its name is not fixed here but read
    // back from the choice in the last check.
    dialog->FeatureChoice()->SetSelection(2);
    dialog->AddChosenType();
    EXPECT_EQ(dialog->TypeList()->GetCount(), 3u) << "with a feature it is another type";
    // Cancel leaves the text alone but does not empty the list. The same dialog run again and
    // closed with OK therefore writes all three types.
    EXPECT_EQ(RunModalScript(*dialog, {[&] { ClickButton(dialog->FindWindow(wxID_CANCEL)); }}), wxID_CANCEL);
    EXPECT_EQ(std::u16string(text.GetText()), u"linux/arm64");
    EXPECT_EQ(PressOk(*dialog), wxID_OK);
    EXPECT_EQ(std::u16string(text.GetText()),
              u"linux/arm64; windows/amd64; windows/amd64/" + FromWxString(dialog->FeatureChoice()->GetString(2)));
}

TEST_F(OutTypeDialogTest, OffersFeaturesOnlyForArchitecturesThatHaveThem) {
    CWString text;
    auto dialog = Open(text);
    Choose(dialog->SystemChoice(), u"linux");
    Choose(dialog->ArchitectureChoice(), u"riscv64");
    EXPECT_EQ(dialog->FeatureChoice()->GetCount(), 0u);
    EXPECT_FALSE(dialog->FeatureChoice()->IsEnabled());
    EXPECT_FALSE(dialog->FeatureLabel()->IsEnabled());
    EXPECT_EQ(FromWxString(dialog->FeatureLabel()->GetLabel()), u"CPU特性:");

    // Only the system choice gets an event here, so the dialog itself has to refill the
    // architectures, pick one and then refill the features for it.
    Choose(dialog->SystemChoice(), u"js");
    EXPECT_EQ(FromWxString(dialog->ArchitectureChoice()->GetStringSelection()), u"wasm")
        << "without amd64 the first architecture";
    const std::vector<std::u16string> features = Items(dialog->FeatureChoice());
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(features[0], u"[默认]");
    EXPECT_EQ(dialog->FeatureChoice()->GetSelection(), 0);
    EXPECT_TRUE(dialog->FeatureChoice()->IsEnabled());
    EXPECT_TRUE(dialog->FeatureLabel()->IsEnabled());
    EXPECT_NE(FromWxString(dialog->FeatureLabel()->GetLabel()), u"CPU特性:") << "the row's caption";
}

TEST_F(OutTypeDialogTest, RemovingSelectsTheItemThatTookItsPlace) {
    CWString text(u"linux/arm64; linux/amd64; windows/386");
    auto dialog = Open(text);
    // Removing index 2 of three leaves indexes 0 and 1, so the selection drops to 1. Removing
    // index 0 next moves linux/amd64 up into that place, and the selection stays at 0.
    dialog->TypeList()->SetSelection(2);
    dialog->RemoveSelectedType();
    EXPECT_EQ(dialog->TypeList()->GetSelection(), 1) << "the new last item";
    dialog->TypeList()->SetSelection(0);
    dialog->RemoveSelectedType();
    EXPECT_EQ(Items(dialog->TypeList()), std::vector<std::u16string>{u"操作系统: linux; CPU架构: amd64"});
    EXPECT_EQ(dialog->TypeList()->GetSelection(), 0);
    dialog->RemoveSelectedType();
    EXPECT_EQ(dialog->TypeList()->GetCount(), 0u);
    EXPECT_EQ(dialog->TypeList()->GetSelection(), wxNOT_FOUND);
    dialog->RemoveSelectedType();  // nothing selected: nothing happens
    EXPECT_EQ(PressOk(*dialog), wxID_OK);
    EXPECT_EQ(std::u16string(text.GetText()), u"") << "an empty list is the default type";
}

TEST_F(OutTypeDialogTest, WithoutAnSdkEveryTypeIsUnsupportedAndNothingCanBeAdded) {
    CWString text(u"linux/amd64");
    auto dialog = Open(text, false);
    EXPECT_EQ(boxes.texts,
              std::vector<std::u16string>{u"未找到GO SDK的安装位置,请设置有效的\"GO SDK安装根目录\"本插件全局选项."});
    EXPECT_EQ(Items(dialog->TypeList()), std::vector<std::u16string>{std::u16string(kNotSupported) +
                                                                     u"操作系统: linux; CPU架构: amd64"});
    EXPECT_EQ(dialog->SystemChoice()->GetCount(), 0u);
    EXPECT_EQ(dialog->ArchitectureChoice()->GetCount(), 0u);
    EXPECT_FALSE(dialog->FeatureChoice()->IsEnabled());
    // The system choice is empty, so the add is refused and the list keeps its one item. The check
    // takes the last box because the missing SDK was already reported on opening.
    dialog->AddChosenType();
    EXPECT_EQ(boxes.texts.back(), u"未选择操作系统类型");
    EXPECT_EQ(dialog->TypeList()->GetCount(), 1u);
}

TEST_F(OutTypeDialogTest, Screenshot) {
    // One item of each look: with a feature, plain, and marked as unsupported.
    CWString text(u"windows/amd64/v3; linux/arm64; plan9/mips");
    auto dialog = Open(text);
    dialog->Show();
    // The picture is taken from the screen, so the window must have handled its pending events and
    // drawn itself before the capture.
    PumpEvents();
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "out_type_dialog.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(CaptureScreenArea(dialog.get()).SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    dialog->Hide();
}
