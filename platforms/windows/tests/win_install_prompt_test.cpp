// The build-tools installer prompt: a build without a native compiler offers it with the reason (or
// reports the error once the offer is turned off, and always in console mode), the plug-in's command
// opens it without a reason or check box, the check box turns later offers off, No to the confirmation
// keeps it open, Yes starts the installer, and a missing installer is named with its path.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platforms/windows/plugin/install_vs2019_build_tool_dialog.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/message_box.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

namespace {

// Runs Prepare with a compiler path at which no file was made, with a recording callback standing
// where the installer dialog would open, so these tests need no window.
class WinInstallPrompt : public WinBuildFixture {
protected:
    WinInstallPrompt() {
        globalOptions.native_compiler.Assign(folder.File("nowhere").c_str());
        answerYes = false;  // the plug-in's own compiler is offered first and declined
        // The text is stored before offerShown is returned, so a refused offer is counted too.
        // After true the build reports no error; after false it reports one that names the missing
        // path.
        services.offerBuildTools = [this](const WCHAR* text) {
            offers.push_back(Utf8(text));
            return offerShown;
        };
    }
    bool offerShown = true;
    std::vector<std::string> offers;
};

// Offers and errors add up over the three Prepare calls on one fixture: offers go 1, 2, 2 and
// errors 0, 1, 2.
TEST_F(WinInstallPrompt, BuildWithoutCompilerOffersTheInstallerUntilTurnedOff) {
    EXPECT_EQ(Prepare(), 0);
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0], WinMessage(kPwMsgInstallBuildTools, folder.File("nowhere").c_str()));
    EXPECT_TRUE(errors.empty());

    offerShown = false;  // the history option is off
    EXPECT_EQ(Prepare(), 0);
    EXPECT_EQ(offers.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Utf8(folder.File("nowhere"))), std::string::npos);

    services.consoleMode = true;  // nobody to show a dialog to
    EXPECT_EQ(Prepare(), 0);
    EXPECT_EQ(offers.size(), 2u);
    EXPECT_EQ(errors.size(), 2u);
}

// Drives every installer dialog that opens with the script given, one step per turn of its loop.
class CPromptDriver : public wxModalDialogHook {
public:
    // The queued script keeps a pointer to the driver, so declare the driver before the call that
    // opens the dialog and let it outlive that call.
    CPromptDriver() { Register(); }
    ~CPromptDriver() override { Unregister(); }
    // wxWidgets calls this before a modal dialog is shown. Returning wxID_NONE lets it open
    // normally; another value would become the result of ShowModal with no dialog shown. Dialogs
    // of other types pass uncounted.
    int Enter(wxDialog* dialog) override {
        auto* prompt = dynamic_cast<CInstallVS2019BuildToolDialog*>(dialog);
        if (!prompt) return wxID_NONE;
        ++opened;
        // The dialog's event loop has not started yet, so the script is queued and runs once that
        // loop handles pending events. Called directly, its clicks would come before the dialog is
        // modal.
        if (script) prompt->CallAfter([this, prompt] { script(*prompt); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    int opened = 0;
    std::function<void(CInstallVS2019BuildToolDialog&)> script;
};

// Opens the real dialog while a callback answers message boxes with boxAnswer and keeps their
// texts. The ask setting is global, so its value is saved before each test and put back
// afterwards.
class WinInstallPromptOnScreen : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // GoogleTest still calls TearDown after a skip, which then writes the initial value of
        // askBefore to the setting.
        if (IsSkipped()) return;
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return boxAnswer;
        });
        askBefore = g_pwHistorySetting.ask_install_vs2019_build_tool;
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        g_pwHistorySetting.ask_install_vs2019_build_tool = askBefore;
    }

    std::vector<std::u16string> boxes;
    int boxAnswer = wxID_OK;
    std::int32_t askBefore = 1;
    ScratchFolder folder;
};

// Button 1 starts the installer and button 2 closes the dialog. With no file at the installer
// path, the first click must give one message box and leave the dialog modal; the second lets
// ExecuteCommand return.
TEST_F(WinInstallPromptOnScreen, CommandOpensTheInstructionsWithoutCheckBoxAndNamesAMissingInstaller) {
    CFakePluginOwner owner;
    CPWComLibPlugin plugin;
    ASSERT_EQ(plugin.AttachHost(u"", &owner), 1);
    CPromptDriver driver;
    std::u16string installer;
    driver.script = [&](CInstallVS2019BuildToolDialog& dialog) {
        EXPECT_FALSE(dialog.GetDoNotAskAgain()->IsShown());
        EXPECT_EQ(FromWxString(dialog.GetTitle()), u"安装VS2019生成工具");
        const std::u16string text = FromWxString(dialog.GetText()->GetValue());
        // rfind from position 0 matches at the very start or not at all, so a reason placed before
        // the instructions would fail here.
        EXPECT_EQ(text.rfind(u"    微软 Visual Studio 2019 生成工具安装说明:", 0), 0u)
            << "the instructions alone";
        EXPECT_EQ(dialog.GetText()->GetInsertionPoint(), 0);
        dialog.Raise();
        PumpEvents();
        std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
        EXPECT_TRUE(CaptureClientArea(&dialog).SaveFile(QUARR_SCREENSHOT_DIR "/win_install_build_tools.png",
                                                        wxBITMAP_TYPE_PNG));
        // Copied out for the checks below, because the command owns the dialog and the reference
        // is of no use after it returns.
        installer = dialog.GetInstallerPath();
        ClickButton(dialog.FindWindow(1));  // nothing there: the path is named, the dialog stays
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(2));
    };
    EXPECT_EQ(plugin.ExecuteCommand(1, nullptr), 1);
    EXPECT_EQ(driver.opened, 1);
    const std::string os = ToOsPath(installer.c_str());
    EXPECT_TRUE(os.ends_with("/tools/vs_buildtools")) << os;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"未找到所指定文件\"" + Utf8ToUtf16(os.data(), os.size()) + u"\"");
}

// A checked box stores 0 and a cleared one stores 1. The script ends on checked, so the second
// offer returns false and the driver still counts one dialog.
TEST_F(WinInstallPromptOnScreen, CheckedBoxTurnsLaterOffersOff) {
    g_pwHistorySetting.ask_install_vs2019_build_tool = 1;
    CPromptDriver driver;
    driver.script = [&](CInstallVS2019BuildToolDialog& dialog) {
        ASSERT_TRUE(dialog.GetDoNotAskAgain()->IsShown());
        const std::u16string text = FromWxString(dialog.GetText()->GetValue());
        EXPECT_EQ(text.rfind(u"找不到编译器\n\n    微软", 0), 0u)
            << "the reason, an empty line, the instructions";
        wxCheckBox* box = dialog.GetDoNotAskAgain();
        const auto click = [box](bool checked) {
            box->SetValue(checked);
            // SetValue changes the box without sending wxEVT_CHECKBOX, so the event of a real
            // click is built by hand. Without it the dialog's handler would not run and the
            // setting would keep its old value.
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetInt(checked);
            event.SetEventObject(box);
            box->GetEventHandler()->ProcessEvent(event);
        };
        click(true);
        EXPECT_EQ(g_pwHistorySetting.ask_install_vs2019_build_tool, 0);
        click(false);
        EXPECT_EQ(g_pwHistorySetting.ask_install_vs2019_build_tool, 1);
        click(true);
        ClickButton(dialog.FindWindow(2));
    };
    EXPECT_TRUE(OfferBuildToolsInstaller(u"找不到编译器"));
    EXPECT_EQ(g_pwHistorySetting.ask_install_vs2019_build_tool, 0);
    EXPECT_FALSE(OfferBuildToolsInstaller(u"找不到编译器"));  // a later build: no dialog
    EXPECT_EQ(driver.opened, 1);
}

// A shell script takes the installer's place under the program folder and creates a marker file,
// which proves that it was really started.
TEST_F(WinInstallPromptOnScreen, NoKeepsTheDialogOpenAndYesStartsTheInstaller) {
    const std::filesystem::path tools = folder.OsFile("bin") / "tools";
    std::filesystem::create_directories(tools);
    const std::filesystem::path marker = folder.OsFile("installer-ran");
    {
        // The inner block closes the stream, so the script is completely written before it is
        // launched.
        std::ofstream script(tools / "vs_buildtools");
        script << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    }
    std::filesystem::permissions(tools / "vs_buildtools", std::filesystem::perms::owner_all);
    CInstallVS2019BuildToolDialog dialog(u"");
    dialog.programFolder = folder.File("bin") + u"\\";
    const int end =
        RunModalScript(dialog, {[&] {
                           // The answerer reads boxAnswer when the box opens, so the answer must
                           // be set before each click.
                           boxAnswer = wxID_NO;
                           ClickButton(dialog.FindWindow(1));
                           ASSERT_EQ(boxes.size(), 1u);
                           EXPECT_EQ(boxes[0].rfind(u"确认要安装\"Visual Studio 2019 生成工具\"吗?", 0), 0u);
                           EXPECT_TRUE(dialog.IsModal());
                           boxAnswer = wxID_YES;
                           ClickButton(dialog.FindWindow(1));
                       }});
    EXPECT_EQ(end, 1);
    EXPECT_EQ(boxes.size(), 2u);  // the second question, no failure
    // The script runs as a separate process and may finish after the dialog has closed. The loop
    // waits at most 100 times 50 ms, about 5 seconds, and stops once the marker exists.
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
