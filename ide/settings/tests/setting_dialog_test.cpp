// The settings dialog on the display: a lone page, applying, leaving and resetting pages, the scheme
// files over the IDE's options and the editor plug-in's groups, the column share rule and the layout.
#include "ide/settings/setting_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "base/text_property_table.h"
#include "ide/settings/prop_grid.h"
#include "ide/settings/tests/scripted_prompter.h"
#include "ide/settings/tests/setting_test_support.h"
#include "ide/settings/tests/test_catalogue.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace fs = std::filesystem;

namespace {

// Opens real settings dialogs over test catalogues or the IDE's own options, sends them clicks,
// tree selections and grid edits from code, and checks what reached the option objects. The
// fixture lends each dialog its prompter and run counter, so a test queues answers and paths
// before the step that asks and reads the records afterwards. A grid edit changes a working copy
// until the page is applied, which is why the checks look at the catalogue on both sides of a
// click. The IDE's options and history are shared by the tests and go back to their defaults
// before and after each one.
struct CCountingProcessor : CSettingModifiedProcessor {
    void ProcessModified() override { ++runs; }
    int runs = 0;
};

// The record of a catalogue by key.
const EDITING_PROP_ITEM* Record(const CEditingPropTable& catalogue, const WCHAR* key) {
    CPropItemTables tables;
    catalogue.GetItemTables(tables);
    // A catalogue may give several tables, and a record with an empty key ends each of them, like
    // the {} that closes the test catalogue's list.
    for (int t = 0; t < tables.GetCount(); ++t)
        for (const EDITING_PROP_ITEM* r = tables.GetAt(t); r && !IsEmptyText(r->key); ++r)
            if (std::u16string(r->key) == key) return r;
    return nullptr;
}

// Reads a saved scheme back and gives its keys as a set, so a comparison doesn't depend on their
// order in the file. A failed load is noted with EXPECT because ASSERT can't be used in a function
// that returns a value.
std::set<std::u16string> KeysOfFile(const fs::path& file) {
    CUniqueTextPropertyTable table;
    EXPECT_TRUE(table.LoadFile(FromOsPath(file.string()).c_str()));
    std::set<std::u16string> keys;
    for (std::int64_t i = 0; i < table.GetStore()->GetCount(); ++i) keys.insert(table.GetStore()->GetKeyAt(i));
    return keys;
}

// Dialogs are locals of the test bodies, so they are gone before TearDown runs and before the
// prompter and processor they point to are destroyed.
class SettingDialog : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base SetUp returns from that function only, so the derived one has to look
        // for it and stop as well.
        if (IsSkipped()) return;
        GetGlobalSetting().ResetToDefaults();
        GetHistorySetting().ResetToDefaults();
    }
    void TearDown() override {
        GetGlobalSetting().ResetToDefaults();
        GetHistorySetting().ResetToDefaults();
        // editor is set only once LoadEditor has found the plug-in; tests that never load it leave
        // the host alone.
        if (editor) host.UnloadPlugins();
    }

    std::unique_ptr<CSettingDialog> Open(CSettingDataItem& root, bool fullOptions = true,
                                         const WCHAR* dataFolder = u"") {
        auto dialog =
            std::make_unique<CSettingDialog>(nullptr, u"", root, u"设置", fullOptions, &processor, dataFolder);
        // The prompter goes in before Show, so whatever the dialog asks from then on is answered
        // by the script instead of waiting for a user.
        dialog->SetPrompter(&prompter);
        dialog->Show();
        // Handles the events queued by showing, so a test starts from a settled dialog.
        PumpEvents();
        return dialog;
    }
    // Runs the dialog modally; script runs inside and must end it.
    int RunModal(CSettingDialog& dialog, const std::function<void()>& script) {
        // Open has already shown the dialog modelessly; it is hidden so that ShowModal can show it
        // again as a modal one.
        dialog.Hide();
        // ShowModal blocks, so the script is queued first and runs from the modal event loop. A
        // script that doesn't end the dialog leaves the test hanging here.
        wxTheApp->CallAfter(script);
        return dialog.ShowModal();
    }
    // Hands a button event straight to the dialog's handler. The button's enabled state plays no
    // part in this, so tests that care about it check IsEnabled themselves.
    void Click(CSettingDialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
        PumpEvents();
    }
    // Selects the tree item of the node captioned caption (" >" added for catalogue nodes).
    void Select(CSettingDialog& dialog, const std::u16string& caption) {
        const wxTreeItemId item = FindTreeItem(*dialog.GetTree(), caption);
        // ASSERT leaves this helper only; the test that called it goes on with the old page still
        // selected.
        ASSERT_TRUE(item.IsOk()) << ToOsPath(caption.c_str());
        // Selecting from code raises the tree's selection event too, and the dialog leaves the old
        // page inside it. An answer to the question about a changed page must therefore be queued
        // before Select.
        dialog.GetTree()->SelectItem(item);
        PumpEvents();
    }
    void ChangeLevel(CSettingDialog& dialog, long level) {
        CEditingPropTable* page = dialog.GetPropGrid()->GetTable();
        ASSERT_NE(page, nullptr);
        wxPGProperty* item = dialog.GetPropGrid()->FindItemByRecord(Record(*page, u"level"));
        ASSERT_NE(item, nullptr);
        // Changes the value the way an edit by the user does, with the grid's change event, so the
        // dialog learns that the page is modified. SetPropertyValue would send no such event.
        dialog.GetPropGrid()->GetGrid()->ChangePropertyValue(item, level);
    }
    // The IDE's options and the editor plug-in's groups, as the Options command builds them.
    void LoadEditor() {
        // Builds a small installation in the scratch folder, with bin and plugins side by side
        // under root and the user's folder apart from them. The plug-in is copied together with
        // the folder that bears its name.
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.OsFile("root/plugins/qdoc_ne.tcm_f_64"));
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.OsFile("root/plugins/qdoc_ne"),
                 fs::copy_options::recursive);
        // The folders must be set before LoadPlugins, which takes no path of its own.
        host.Folders().Init(folder.File("root/bin").c_str(), folder.File("user").c_str());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        CWString report;
        host.LoadPlugins(report);
        editor = host.FindPluginById(u"tovik.plugin.ne.1");
        // The load report goes into the failure message, since a null editor alone wouldn't tell
        // why the plug-in is missing.
        ASSERT_NE(editor, nullptr) << ToOsPath(report.GetText());
        CollectSettingItems(options, GetIdeSettingGroups(), {editor});
    }

    // Declared before host and so destroyed after it: the plug-in the host loads lies in this
    // folder.
    ScratchFolder folder;
    CQuarrDevHost host;
    // Null until LoadEditor succeeds; it belongs to the loaded plug-in and must not be used after
    // UnloadPlugins.
    CComObject* editor = nullptr;
    // Has no children until LoadEditor fills it.
    CSettingDataItem options{u"选项"};
    CScriptedSettingPrompter prompter;
    CCountingProcessor processor;
};

// The root carries the catalogue itself and has no children, which makes the dialog a single page.
TEST_F(SettingDialog, LoneRootShowsItsPageWithoutTreeAndNeverAsks) {
    CTestCatalogue catalogue;
    CSettingDataItem root(u"解决方案", &catalogue);
    auto dialog = Open(root, false);
    EXPECT_TRUE(dialog->IsSinglePage());
    EXPECT_FALSE(dialog->GetTree()->IsShown());
    EXPECT_FALSE(dialog->FindWindow(kSettingSaveUiScheme)->IsShown());
    EXPECT_EQ(dialog->GetCurrentNode(), &root);
    // With the tree hidden, the grid starts at the tree's left edge.
    EXPECT_EQ(dialog->GetPropGrid()->GetPosition().x, dialog->GetTree()->GetPosition().x);
    // Level starts in the catalogue's own group, then come 文件 and 外观. The fourth category, 隐藏组,
    // holds only a hidden item and gets no entry.
    EXPECT_EQ(dialog->GetJumpList()->GetCount(), 3u);  // the items' categories
    ChangeLevel(*dialog, 8);
    EXPECT_TRUE(dialog->FindWindow(kSettingApplyPage)->IsEnabled());
    EXPECT_EQ(catalogue.level, 5);  // only the working copy so far
    // OK applies the pending 8 without a question, which the empty question list below confirms.
    EXPECT_EQ(RunModal(*dialog, [&] { Click(*dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(catalogue.level, 8);
    EXPECT_TRUE(dialog->IsApplied());
    EXPECT_TRUE(prompter.questions.empty());
}

// Two pages of the same catalogue class under a folder node, so a test can leave one page for the
// other. The nodes keep pointers to first and second, which are declared before root and so
// outlive it.
class SettingDialogPages : public SettingDialog {
protected:
    void SetUp() override {
        SettingDialog::SetUp();
        if (IsSkipped()) return;
        folderNode = root.AddChild(u"测试");
        folderNode->AddChild(u"甲", &first);
        folderNode->AddChild(u"乙", &second);
    }
    CTestCatalogue first, second;
    CSettingDataItem root{u"选项"};
    CSettingDataItem* folderNode = nullptr;
};

// Level goes from 5 to 20 by Apply and then to 30 in the grid only. Cancel drops the 30 but can't
// take back the 20, so IsApplied stays true although the dialog returns wxID_CANCEL.
TEST_F(SettingDialogPages, CancelAfterApplyKeepsTheAppliedFlag) {
    auto dialog = Open(root);
    Select(*dialog, u"甲 >");
    ChangeLevel(*dialog, 20);
    Click(*dialog, kSettingApplyPage);
    EXPECT_EQ(first.level, 20);
    EXPECT_EQ(processor.runs, 1);
    EXPECT_FALSE(dialog->FindWindow(kSettingApplyPage)->IsEnabled());
    ChangeLevel(*dialog, 30);
    EXPECT_EQ(RunModal(*dialog, [&] { Click(*dialog, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_TRUE(dialog->IsApplied());
    EXPECT_EQ(first.level, 20);
}

TEST_F(SettingDialogPages, LeavingAChangedPageAsksAndNoDropsTheEdit) {
    auto dialog = Open(root);
    Select(*dialog, u"甲 >");
    ChangeLevel(*dialog, 40);
    // Consumed by the next question; with an empty queue the prompter would return the default,
    // which is yes here.
    prompter.answers = {false};
    Select(*dialog, u"乙 >");
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.defaults[0]);
    EXPECT_EQ(first.level, 5);
    EXPECT_FALSE(dialog->IsApplied());
    Select(*dialog, u"甲 >");
    // The record found through first also fits the page's working copy, because all CTestCatalogue
    // objects share one static item table. The 5 shows that the page was filled from the options
    // again and the 40 is gone.
    wxPGProperty* level = dialog->GetPropGrid()->FindItemByRecord(Record(first, u"level"));
    EXPECT_EQ(level->GetValue().GetLong(), 5);
    // Yes applies on the way out.
    ChangeLevel(*dialog, 41);
    prompter.answers = {true};
    Select(*dialog, u"乙 >");
    EXPECT_EQ(first.level, 41);
    EXPECT_TRUE(dialog->IsApplied());
}

TEST_F(SettingDialogPages, ResetActsAtOnce) {
    // Set before Open so the page starts with them. Direct assignment bypasses the setter, so
    // extra stays 0.
    first.level = 9;
    first.enableExtra = true;
    auto dialog = Open(root);
    Select(*dialog, u"甲 >");
    prompter.answers = {true};
    Click(*dialog, kSettingResetPage);
    // Reset writes to the options without waiting for Apply, and its question defaults to no,
    // unlike the yes offered when leaving a changed page.
    ASSERT_EQ(prompter.defaults, std::vector<bool>{false});
    EXPECT_EQ(first.level, 5);
    EXPECT_FALSE(first.enableExtra);
    EXPECT_TRUE(dialog->IsApplied());
    EXPECT_EQ(processor.runs, 1);
    wxPGProperty* level = dialog->GetPropGrid()->FindItemByRecord(Record(first, u"level"));
    EXPECT_EQ(level->GetValue().GetLong(), 5);
}

TEST_F(SettingDialog, UiSchemeHoldsTheIdeKeysAndTheEditorsPrefixedOnes) {
    LoadEditor();
    auto dialog = Open(options);
    prompter.files = {folder.File("look.qui")};
    dialog->SaveScheme(true);
    ASSERT_EQ(prompter.saves, std::vector<bool>{true});
    // The message is built only when the check fails, so errors[0] is never read from an empty
    // list.
    ASSERT_TRUE(prompter.errors.empty()) << std::string(prompter.errors[0].begin(), prompter.errors[0].end());

    std::set<std::u16string> expected = {u"main_frame_skin",  u"doc_tab_style",          u"active_tab_close_button",
                                         u"ui_font",          u"help_page_font_precent", u"msg_font_precent"};
    for (const WCHAR* colour :
         {u"GIC_B_NORMAL", u"GIC_B_HIGH_LIGHT", u"GIC_B_LOW_LIGHT", u"GIC_T_NORMAL", u"GIC_T_HIGH_LIGHT1",
          u"GIC_T_HIGH_LIGHT2", u"GIC_T_LOW_LIGHT", u"GIC_T_WARN", u"GIC_T_ERROR", u"GIC_L_NORMAL",
          u"GIC_L_HIGH_LIGHT", u"GIC_L_LOW_LIGHT", u"GIC_B_SCROLLBAR", u"GIC_T_LIST_SELECTED_ITEM",
          u"GIC_B_LIST_SELECTED_ITEM"})
        expected.insert(colour);
    // Six named keys and fifteen colours. A key listed twice would collapse in the set and be
    // caught here, not in the comparison with the file.
    ASSERT_EQ(expected.size(), 21u);
    IComLibInfo* library = QueryComInterface<IComLibInfo>(editor);
    int editorKeys = 0;
    // The plug-in's group list ends at an entry with a null group.
    for (const CSettingGroupEntry* entry = library->GetSettingGroups(); entry->group; ++entry) {
        // Hidden groups add nothing to the expected keys, so a scheme that saved one of their
        // tagged options would fail the comparison.
        if (entry->flags & kSettingGroupHidden) continue;
        CPropItemTables tables;
        entry->group->GetItemTables(tables);
        for (int t = 0; t < tables.GetCount(); ++t)
            for (const EDITING_PROP_ITEM* r = tables.GetAt(t); r && !IsEmptyText(r->key); ++r)
                if (std::u16string(r->schemeTag) == kUiSchemeTag) {
                    // The plug-in's keys carry its prefix in the file, which keeps them apart from
                    // an IDE key of the same name.
                    expected.insert(u"tovik_plugin_ne." + std::u16string(r->key));
                    ++editorKeys;
                }
    }
    // Without this the test would pass even if no editor option were tagged, and the prefix would
    // go unchecked.
    EXPECT_GT(editorKeys, 0);
    EXPECT_EQ(KeysOfFile(folder.OsFile("look.qui")), expected);
}

TEST_F(SettingDialog, FullSchemeRoundTripsAndIgnoresHistoryKeys) {
    LoadEditor();
    CQDGlobalSetting& global = GetGlobalSetting();
    // Two values of different kinds, a number and a colour, both told from the defaults by the
    // reset that follows the save.
    global.maxNumStatLines = 1234;
    global.colours[CQDGlobalSetting::kTextError] = 0x102030;
    {
        auto dialog = Open(options);
        prompter.files = {folder.File("all.qds")};
        dialog->SaveScheme(false);
        ASSERT_EQ(prompter.infos.size(), 1u);
    }
    // A fresh per-user tree: every option at its default, then the scheme with a history key added.
    global.ResetToDefaults();
    // Appended to the saved text as a line of its own. If loading took it, the window width would
    // become 1 instead of the default 900 checked below.
    std::ofstream(folder.OsFile("all.qds"), std::ios::app) << "\nsetting_window.width = \"1\"\n";
    auto dialog = Open(options, true, host.Folders().dataFolder.GetText());
    prompter.files = {folder.File("all.qds")};
    dialog->LoadScheme(false);
    ASSERT_TRUE(prompter.errors.empty());
    EXPECT_EQ(global.maxNumStatLines, 1234);
    EXPECT_EQ(global.colours[CQDGlobalSetting::kTextError], 0x102030u);
    EXPECT_EQ(GetHistorySetting().settingWindowWidth, 900);
    EXPECT_TRUE(dialog->IsApplied());
    // The single run comes from the load; saving changes no option and runs nothing.
    EXPECT_EQ(processor.runs, 1);
    // The dialog starts looking for schemes in the data folder's "ui".
    ASSERT_EQ(prompter.fileStarts.size(), 2u);
    // Entry 0 is from the save, whose dialog was opened without a data folder; entry 1 is from
    // this load.
    EXPECT_EQ(prompter.fileStarts[1], std::u16string(host.Folders().dataFolder.GetText()) + u"ui\\");
}

TEST_F(SettingDialog, FailedLoadChangesNothingAndNothingToSaveAsksForNoFile) {
    CTestCatalogue catalogue;  // no option of the user-interface scheme but "theme"
    CSettingDataItem root(u"选项");
    root.AddChild(u"测试", &catalogue);
    auto dialog = Open(root);
    prompter.files = {folder.File("missing.qds")};
    dialog->LoadScheme(false);
    EXPECT_EQ(prompter.errors.size(), 1u);
    EXPECT_EQ(catalogue.level, 5);
    EXPECT_FALSE(dialog->IsApplied());

    // A node without a catalogue has no options, so saving stops with an error before a path is
    // asked for.
    CSettingDataItem bareRoot(u"选项");
    bareRoot.AddChild(u"无", nullptr);
    auto empty = Open(bareRoot);
    // Both dialogs share the fixture's prompter, so the records of the failed load are cleared
    // first.
    prompter.errors.clear();
    prompter.saves.clear();
    empty->SaveScheme(true);
    EXPECT_EQ(prompter.errors.size(), 1u);
    EXPECT_TRUE(prompter.saves.empty());  // no file dialog
}

TEST(SettingDialogRules, ColumnShareIsStoredOnlyWhenItMovedEnough) {
    // With a width of 400, left * 4 makes left the percentage, and 40 is the share stored so far.
    // At 45 the move of 5 is too small to store; 55 is stored; 95 and 10 are held to 80 and 20.
    const struct {
        int left;
        bool stored;
        int share;
    } cases[] = {{45, false, 45}, {55, true, 55}, {95, true, 80}, {10, true, 20}, {35, false, 35}};
    for (const auto& c : cases) {
        // Starts at 0 in each round, which proves that the share is written even when the result
        // is false.
        int share = 0;
        EXPECT_EQ(ColumnShareToStore(c.left * 4, 400, 40, share), c.stored) << c.left;
        EXPECT_EQ(share, c.share) << c.left;
    }
    int share = 0;
    // A width of zero gives no share to store, and must not be divided by.
    EXPECT_FALSE(ColumnShareToStore(100, 0, 40, share));
}

TEST_F(SettingDialogPages, LayoutAtFullAndMinimumSize) {
    auto dialog = Open(root);
    const SettingDialogRects start = dialog->GetControlRects();
    // The tree's top left corner supplies the margins, which the layout repeats at the right and
    // bottom edges.
    const int m = start.tree.left, t = start.tree.top;
    const struct {
        UiSize client;
        bool singlePage, fullOptions;
    } cases[] = {{{1280, 800}, false, true}, {{830, 600}, false, true}, {{1280, 800}, true, false},
                 {{830, 600}, true, false}};
    for (const auto& c : cases) {
        // Every case starts from the same opening rectangles, so no result depends on the size
        // tried before.
        const SettingDialogRects r = LayoutSettingDialog(start, c.client, c.singlePage, c.fullOptions);
        SCOPED_TRACE(testing::Message() << c.client.cx << "x" << c.client.cy << " single " << c.singlePage);
        // The bottom buttons hang on the right edge, each placed from its neighbour. With a width
        // of 1280, Cancel ends at 1280 - m and OK ends 10 left of Cancel; a gap of 25 sets the
        // scheme buttons apart.
        EXPECT_EQ(r.cancel.right, c.client.cx - m);
        EXPECT_EQ(r.ok.right, r.cancel.left - 10);
        EXPECT_EQ(r.loadAll.right, r.ok.left - 25);
        EXPECT_EQ(r.saveAll.right, r.loadAll.left - 10);
        if (c.fullOptions) {
            EXPECT_EQ(r.loadUi.right, r.saveAll.left - 10);
            EXPECT_EQ(r.saveUi.right, r.loadUi.left - 10);
        } else {
            // Without full options these two buttons are not moved, only hidden, as the lone page
            // test checks for one of them.
            EXPECT_EQ(r.loadUi.left, start.loadUi.left);
            EXPECT_EQ(r.saveUi.left, start.saveUi.left);
        }
        for (const UiRect* button : {&r.own, &r.saveAll, &r.loadAll, &r.ok, &r.cancel}) {
            EXPECT_EQ(button->bottom, c.client.cy - t);
        }
        EXPECT_EQ(r.own.left, start.own.left);
        EXPECT_EQ(r.grid.right, c.client.cx - m);
        EXPECT_EQ(r.grid.bottom, r.ok.top - 20);
        EXPECT_EQ(r.tree.bottom, r.ok.top - 20);
        EXPECT_EQ(r.grid.left, c.singlePage ? start.tree.left : start.grid.left);
        EXPECT_EQ(r.apply.right, c.client.cx - m);
        EXPECT_EQ(r.reset.right, r.apply.left - 10);
        EXPECT_EQ(r.apply.top, start.apply.top);
        EXPECT_EQ(r.jumpList.right, r.reset.left - 15);
        EXPECT_EQ(r.jumpLabel.left, c.singlePage ? start.tree.left : start.jumpLabel.left);
        // The list's right end follows the reset button, while its left end keeps its opening
        // distance from the label, so the list alone takes up the change in width.
        EXPECT_EQ(r.jumpList.left - r.jumpLabel.right, start.jumpList.left - start.jumpLabel.right);
    }
    // The dialog itself at its smallest: its rectangles are those of the rules.
    dialog->SetSize(dialog->GetMinSize());
    PumpEvents();
    const wxSize client = dialog->GetClientSize();
    const SettingDialogRects shown = dialog->GetControlRects();
    EXPECT_EQ(shown.cancel.right, client.x - m);
    EXPECT_EQ(shown.grid.bottom, shown.ok.top - 20);
    // Leaves the folder node for a page with options, so the picture shows a filled grid.
    Select(*dialog, u"甲 >");
    const wxImage shot = CaptureScreenArea(dialog.get());
    const fs::path file = fs::path(QUARR_SCREENSHOT_DIR) / "setting_dialog.png";
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}

}  // namespace
