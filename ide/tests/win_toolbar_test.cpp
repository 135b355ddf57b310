// The Windows plug-in's tool bar in the main window: the bar "视窗项目工具条" with its target-platform
// combo box, and the choice read back by the plug-in through the host when it names the target
// platform; a picture of the bar goes to the screenshots folder.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>

#include <filesystem>
#include <string>

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/build/project_builder.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/plugin_install.h"
#include "plugin_api/com_query.h"
#include "plugin_api/platform_interfaces.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// Shows the plug-in's tool bar in a real main window and checks that the combo box choice reaches
// the plug-in. Pick changes the control and sends the event a user's choice would send;
// TargetPlatform then asks the plug-in, which gets the selection through the host. The host
// therefore has to know the main window for as long as choices are tested.
class WinToolbar : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // before any window is made.
        if (IsSkipped()) return;
        install.Install(QUARR_WIN_PLUGIN, true);
        component = install.host.FindPluginById(u"tovik.plugin.pc.win.1");
        ASSERT_NE(component, nullptr);
        // The plug-in's commands are collected after the install and before the frame is created;
        // the bars are updated once the host knows the frame.
        frameHost.CollectPluginCommands();
        frame = new CMainFrame(frameHost, true);
        ASSERT_TRUE(frame->CreateFrame());
        install.host.SetMainWindow(frame);
        frame->SetSize(1280, 800);
        frame->Show();
        frame->UpdatePluginToolbars();
        PumpEvents();
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, hence the test of frame. The host
        // lets go of the window before it is destroyed, and the events are pumped because a
        // frame's deletion is deferred.
        install.host.SetMainWindow(nullptr);
        if (frame) frame->Destroy();
        PumpEvents();
        GuiTest::TearDown();
    }
    wxAuiToolBar* WinBar() const {
        for (wxWindow* bar : frame->GetExtraBars())
            if (bar->GetName() == ToWxString(u"视窗项目工具条")) return static_cast<wxAuiToolBar*>(bar);
        return nullptr;
    }
    wxChoice* Combo() const {
        wxAuiToolBar* bar = WinBar();
        // Plain buttons have no window, and wxDynamicCast turns null into null, so the loop passes
        // over them to the first wxChoice. A missing bar ends it at once.
        for (std::size_t i = 0; bar && i < bar->GetToolCount(); ++i)
            if (auto* choice =
                    wxDynamicCast(bar->FindToolByIndex(static_cast<int>(i))->GetWindow(), wxChoice))
                return choice;
        return nullptr;
    }
    void Pick(int item) {
        wxChoice* choice = Combo();
        // SetSelection sends no event by itself, so the choice event is built and sent by hand.
        choice->SetSelection(item);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetInt(item);
        pick.SetEventObject(choice);
        choice->ProcessWindowEvent(pick);
    }
    std::string TargetPlatform() {
        return Utf8(QueryComInterface<IComWinProjectCompiler>(component)->GetTargetPlatformName());
    }

    // Declared first because the members below hold on to its host: members are built in this
    // order and destroyed in reverse.
    CPluginInstall install;
    CBoxRecorder boxes;
    CAppMessages messages{install.host, boxes};
    CProjectBuilder builder{install.host, messages, nullptr};
    CIdeFrameHost frameHost{install.host, messages, builder};
    CComObject* component = nullptr;
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(WinToolbar, TheTargetPlatformComboDecidesOrLeavesItToTheProject) {
    ASSERT_NE(WinBar(), nullptr);
    EXPECT_TRUE(frame->GetAuiManager().GetPane(WinBar()).IsShown());
    wxChoice* choice = Combo();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(FromWxString(choice->GetString(0)), u"目标平台: 无");
    EXPECT_EQ(FromWxString(choice->GetString(2)), u"目标平台: 32位");
    EXPECT_EQ(choice->GetSelection(), 0);
    // Index 6 is the combo box. Its first item answers 0, which is distinct from the -1 for no
    // combo box.
    EXPECT_EQ(install.host.GetToolbarComboSelection(component, 6), 0);
    EXPECT_EQ(install.host.GetToolbarComboSelection(component, 3), -1);  // a button, no combo box

    EXPECT_EQ(TargetPlatform(), "x64");
    Pick(2);
    EXPECT_EQ(TargetPlatform(), "win32");
    Pick(1);
    EXPECT_EQ(TargetPlatform(), "x64");

    // "无" leaves it to the project's option.
    const CProjectTypeRecord* types =
        QueryComInterface<IComWinProjectManager>(component)->GetProjectTypeInfo();
    // The cast gives write access to the plug-in's own option table, so the change below is seen
    // by its next answer.
    auto* options = static_cast<CEditingPropTable*>(const_cast<void*>(types[0].data[0]));
    CUniqueTextPropertyTable win32;
    win32.GetStore()->Set(u"project.target_platform", u"1");
    options->LoadFromTable(nullptr, win32);
    EXPECT_EQ(TargetPlatform(), "x64");  // the combo still says 64位
    Pick(0);
    EXPECT_EQ(TargetPlatform(), "win32");

    const wxImage shot = CaptureScreenArea(WinBar());
    ASSERT_TRUE(shot.IsOk());
    std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.SaveFile((std::filesystem::path(QUARR_SCREENSHOT_DIR) / "win_toolbar.png").string(),
                              wxBITMAP_TYPE_PNG));
    // Wider than the combo box alone, so the picture holds more of the bar than that control.
    EXPECT_GT(shot.GetWidth(), choice->GetSize().x);

    // Without a main window no combo box answers.
    install.host.SetMainWindow(nullptr);
    EXPECT_EQ(install.host.GetToolbarComboSelection(component, 6), -1);
}
