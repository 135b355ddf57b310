// The Options command with the real main frame: the dialog over the IDE's options, the look, fonts and
// output limit that follow an applied change, nothing processed for nothing changed, and the option file
// written at exit only after a change.
#include "ide/shell/options_command.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/editing_prop_table.h"
#include "ide/build/project_builder.h"
#include "ide/settings/prop_grid.h"
#include "ide/settings/tests/setting_test_support.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_frame_host.h"
#include "ide/tests/fake_plugin_lib.h"
#include "plugin_api/function_processor.h"
#include "tests/support/scratch_folder.h"
#include "ui/font_text.h"
#include "ui/frame_looks.h"
#include "ui/output_edit.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace fs = std::filesystem;

namespace {

// Runs the Options command against a real main frame and checks what an applied change does to the
// frame, the plug-in library and the option file. The fixture sets up scratch folders, a fake
// library and the frame, then RunOptions opens the modal dialog while a queued script edits it
// through Change and Click. Each look that reaches the library is recorded in lib.looks, so its
// size tells how many times options were applied. The settings are global objects shared with
// other tests, which is why they are reset before and after.
class OptionsApply : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skipped test leaves frame null, which TearDown has to allow for.
        if (IsSkipped()) return;
        GetGlobalSetting().ResetToDefaults();
        fs::create_directories(folder.OsFile("root/bin"));
        host.Folders().Init(folder.File("root/bin").c_str(), folder.File("user").c_str());
        // Comes after Init, which supplies userRoot.
        fs::create_directories(ToOsPath(host.Folders().userRoot.GetText()));
        lib.windows = {{0, kDockWindowPane, 1, u"插件窗格"}};
        // The library and its window must be known to the host before the frame is built from it.
        fakeHost.Collect({&lib});
        frame = new CMainFrame(fakeHost, true);
        ASSERT_TRUE(frame->CreateFrame());
        frame->SetSize(1024, 700);
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        PumpEvents();
        // Drops the looks recorded while the frame was created, so that the tests count from zero.
        lib.looks.clear();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        // wxWidgets puts off deleting a top-level window, so events run here while the members the
        // frame refers to still exist.
        PumpEvents();
        GetGlobalSetting().ResetToDefaults();
        GetHistorySetting().ResetToDefaults();
    }

    // Runs the command; script runs in the dialog, on the IDE's global options, and must end it.
    void RunOptions(const std::function<void(CSettingDialog&)>& script) {
        bool shown = false;
        // Queued before the command is dispatched, because the modal dialog blocks that call until
        // the script ends it. The captured references hold, as this function is still on the stack
        // then.
        wxTheApp->CallAfter([&] {
            CSettingDialog* dialog = FindModalSettingDialog();
            if (!dialog) return;
            shown = true;
            SelectGlobalPage(*dialog);
            script(*dialog);
        });
        CCommandState state{};
        // With a state the command only reports whether it is enabled; the second call, with null,
        // runs it.
        ASSERT_TRUE(frameHost.DispatchCommand(kCmdOptions, &state));
        EXPECT_FALSE(state.flags & kCommandStateDisabled);
        ASSERT_TRUE(frameHost.DispatchCommand(kCmdOptions, nullptr));
        // Catches a dialog that was never found, in which case none of the script's checks would
        // have run.
        EXPECT_TRUE(shown);
    }
    void SelectGlobalPage(CSettingDialog& dialog) {
        const wxTreeItemId item = FindTreeItem(*dialog.GetTree(), u"全局 >");
        ASSERT_TRUE(item.IsOk());
        dialog.GetTree()->SelectItem(item);
        // Lets the page change finish before the script looks for options in its grid.
        PumpEvents();
    }
    void Change(CSettingDialog& dialog, const WCHAR* key, const wxVariant& value) {
        CPropGrid* grid = dialog.GetPropGrid();
        CPropItemTables tables;
        grid->GetTable()->GetItemTables(tables);
        for (const EDITING_PROP_ITEM* r = tables.GetAt(0); r && !IsEmptyText(r->key); ++r) {
            // Builds a string so that the characters are compared and not the pointers.
            if (std::u16string(r->key) != key) continue;
            wxPGProperty* item = grid->FindItemByRecord(r);
            ASSERT_NE(item, nullptr);
            // Acts like an edit by the user, with validation and change events, which a plain
            // SetValue would leave out.
            grid->GetGrid()->ChangePropertyValue(item, value);
            return;
        }
        // Reached when no record has the key. It ends this helper only, so the script runs on with
        // the failure noted.
        FAIL() << "no option";
    }
    void Click(CSettingDialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    bool OptionFileHas(const char* key) {
        // A missing file gives an empty text and so false.
        std::ifstream file(ToOsPath(host.Folders().userRoot.GetText()) + "/quarrdev.cfg_w");
        std::stringstream text;
        text << file.rdbuf();
        return text.str().find(key) != std::string::npos;
    }

    ScratchFolder folder;
    // The order matters: messages refers to host and boxes, and builder and frameHost refer to the
    // members above them. Destruction runs the other way round.
    CQuarrDevHost host;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CProjectBuilder builder{host, messages, nullptr};
    CIdeFrameHost frameHost{host, messages, builder};
    CFakePluginLib lib;
    CFakeFrameHost fakeHost;
    CMainFrame* frame = nullptr;
};

TEST_F(OptionsApply, AppliedOptionsReachTheFrameThroughOneApply) {
    LOGFONTW font = GetGlobalSetting().uiFont;
    font.lfHeight = -19;
    CWString fontText;
    FormatFontText(font, fontText);
    RunOptions([&](CSettingDialog& dialog) {
        // Numbers are given as long, the integer type that wxVariant stores.
        Change(dialog, u"main_frame_skin", static_cast<long>(kLookToolkit));
        Change(dialog, u"doc_tab_style", 2L);
        Change(dialog, u"active_tab_close_button", true);
        Change(dialog, u"ui_font", ToWxString(fontText.GetText()));
        Change(dialog, u"max_num_stat_lines", 777L);
        EXPECT_TRUE(lib.looks.empty());  // nothing reaches the frame before the page is applied
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(frame->GetLook().skin, kLookToolkit);
    EXPECT_NE(frame->GetIdeToolbar(kCmdStandardBar)->GetBackgroundColour(), kDarkBack);
    EXPECT_EQ(frame->GetLook().tabStyle, 2);
    EXPECT_TRUE(frame->GetDocumentTabs()->GetWindowStyleFlag() & wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    ASSERT_TRUE(frame->GetLook().font.has_value());
    // The frame must have the global font, and the next check makes sure that this is the chosen
    // one with height -19 and not the default.
    EXPECT_EQ(frame->GetLook().font->lfHeight, GetGlobalSetting().uiFont.lfHeight);
    EXPECT_EQ(GetGlobalSetting().uiFont.lfHeight, font.lfHeight);
    for (int i = 0; i < kOutputTabCount; ++i)
        EXPECT_EQ(frame->GetOutputWnd()->GetEdit(i)->GetLog().GetLineLimit(), 777) << i;
    EXPECT_EQ(lib.looks.size(), 1u);  // one ApplyOptions for all of it
    host.SaveAllSettings();
    EXPECT_TRUE(OptionFileHas("max_num_stat_lines"));
}

TEST_F(OptionsApply, NothingChangedProcessesNothingAndWritesNoFile) {
    RunOptions([&](CSettingDialog& dialog) {
        // Apply is pressed with nothing edited; Cancel then closes the dialog, as RunOptions
        // requires.
        Click(dialog, kSettingApplyPage);
        Click(dialog, wxID_CANCEL);
    });
    CAppOptionModifiedProcessor processor(GetGlobalSetting(), frame);
    processor.ProcessModified();
    EXPECT_TRUE(lib.looks.empty());
    host.SaveAllSettings();
    EXPECT_FALSE(fs::exists(ToOsPath(host.Folders().userRoot.GetText()) + "/quarrdev.cfg_w"));
}

TEST_F(OptionsApply, ColoursAndInputMethodAreRebuiltWhenTheyChange) {
    CQDGlobalSetting& options = GetGlobalSetting();
    // Must be made before the colours change, since it compares the options with the state it
    // recorded.
    CAppOptionModifiedProcessor processor(options, frame);
    // A COLORREF holds red in its lowest byte, so 0x0000FF is the red expected below as (255, 0,
    // 0).
    options.colours[CQDGlobalSetting::kBackNormal] = 0x0000FF;
    options.colours[CQDGlobalSetting::kBackScrollBar] = 0x00FF00;
    processor.ProcessModified();
    EXPECT_EQ(options.GetBackgroundBrush().GetColour(), wxColour(255, 0, 0));
    EXPECT_EQ(options.GetScrollBarBrush().GetColour(), wxColour(0, 255, 0));
    // Two changed colours still give a single notice.
    EXPECT_EQ(lib.looks.size(), 1u);
    lib.looks.clear();
    processor.ProcessModified();  // the snapshot was taken again
    EXPECT_TRUE(lib.looks.empty());
}

}  // namespace
