// The main window with test libraries under a display: its bars, panes and tabs, commands from
// buttons, hot keys and combo boxes, command states, plug-in windows, output lines, document tabs and
// closing.
#include "ide/shell/main_frame.h"

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/gauge.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "ide/shell/child_frame.h"
#include "ide/shell/console_run.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/command_state.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/menu_model.h"
#include "ide/shell/options_command.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/state_bar.h"
#include "ide/shell/windows_dialog.h"
#include "ide/solution/global_setting.h"
#include "ide/solution_view/solution_view.h"
#include "ui/dialog_bar.h"
#include "ide/tests/fake_frame_host.h"
#include "ide/tests/fake_plugin_lib.h"
#include "port/os_path.h"
#include "ui/display_scale.h"
#include "ui/edit_log_buffer.h"
#include "ui/frame_looks.h"
#include "ui/registered_messages.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// The hot-key code of Ctrl+K: the Ctrl bit 0x2000 with the key 0x4B gives 0x204B. KeyDown('K',
// true) below is the event that must lead to it.
constexpr int kHotKey = 0x2000 | 'K';
// Three items, each ended by a zero. The literal's own closing zero then forms the empty item that
// ends the list.
constexpr WCHAR kCombo[] = u"一\0二\0三\0";

wxKeyEvent KeyDown(int key, bool ctrl = false, bool shift = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetControlDown(ctrl);
    event.SetShiftDown(shift);
    return event;
}

// Two fake libraries stand behind one real frame: the first supplies the buttons, combo box and
// windows the tests use, the second has an answer that makes the frame drop its windows. The tests
// drive the frame and read back what reached the fakes.
class MainFrameTest : public GuiTest {
protected:
    // The libraries get their buttons and windows before the host collects them, and the host is
    // complete before CreateFrame, which builds the menus, bars and panes from it. When the
    // display is missing the frame stays null, which TearDown allows for.
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // The position in this list, not the command number, is what ButtonId takes: command 1 is
        // ButtonId(0). The first has the hot key, the second the combo items, and the third is the
        // one a build disables.
        lib.SetButtons({MenuButton(1, 1 | kCommandFlagOnToolbar, u"按钮(&B)", 1, u"", 0, kHotKey),
                        MenuButton(2, 1 | kCommandFlagOnToolbar, u"选择", 1, u"", -1, 0, u"", kCombo),
                        MenuButton(3, 1 | kCommandFlagNotWhileBuilding, u"编译时不可用", 1)},
                       CFakeFrameHost::kStripId, u"测试栏");
        lib.SetBindings({{5, 0, u""}});
        // Tests refer to these by position. 0 and 1 are shown from the start, 2 and 3 depend on
        // the platform running, and 4 and 5 lack a caption or an icon and are refused.
        lib.windows = {{0, kDockWindowPane, 1, u"插件窗格"},
                       {0, kDockWindowOutputTab, 0, u"插件输出"},
                       {kDockWindowPlatformBound, kDockWindowPane, 1, u"调试窗格"},
                       {kDockWindowPlatformBound, kDockWindowOutputTab, 0, u"调试输出"},
                       {0, kDockWindowPane, 1, u""},
                       {0, kDockWindowPane, 0, u"无图标"}};
        greedy.windows = {{0, kDockWindowPane, 1, u"甲"}, {0, kDockWindowOutputTab, 0, u"乙"}};
        greedy.answer = 11;
        host.Collect({&lib, &greedy});
        frame = new CMainFrame(host, true);
        ASSERT_TRUE(frame->CreateFrame());
        frame->SetSize(1280, 800);
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        // Destroying a top-level window is put off until events are handled. Pumping them here
        // deletes it while the host and the libraries it points to still exist. A test whose frame
        // has closed itself sets the pointer to null first.
        if (frame) frame->Destroy();
        PumpEvents();
    }
    // The 0 is the first library's place in the list given to Collect.
    int ButtonId(int j) const { return MakePluginCommandId(0, j); }
    // The plug-in's tool bar comes first among the extra bars, with the plug-in panes after it, so
    // the cast holds for position 0 alone.
    wxAuiToolBar* PluginBar() const { return static_cast<wxAuiToolBar*>(frame->GetExtraBars().at(0)); }

    CFakePluginLib lib, greedy;
    CFakeFrameHost host;
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(MainFrameTest, ShowsMenuBarsLeftTabsOutputTabsAndStatusPanes) {
    wxAuiManager& aui = frame->GetAuiManager();
    // 14 less the five that held only "#" and "窗口(&W)"; the plug-in's items went to "编辑(&E)".
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 8u);
    int bars = 0;
    wxAuiPaneInfoArray& panes = aui.GetAllPanes();
    // Panes and tool bars share one list in the docking manager, so both conditions are needed. Of
    // the four found, one belongs to the plug-in.
    for (std::size_t i = 0; i < panes.GetCount(); ++i)
        bars += panes.Item(i).IsToolbar() && panes.Item(i).IsShown();
    EXPECT_EQ(bars, 4);
    EXPECT_EQ(frame->GetPluginToolbarCount(), 1);
    EXPECT_TRUE(aui.GetPane("left").IsShown());
    EXPECT_TRUE(aui.GetPane("output").IsShown());
    EXPECT_TRUE(aui.GetPane("documents").IsOk());
    EXPECT_EQ(frame->GetLeftTabs()->GetPageCount(), 4u);  // solution, find, manual, the plug-in pane
    EXPECT_EQ(frame->GetOutputWnd()->GetNotebook()->GetPageCount(), 6u);  // five and the plug-in's
    EXPECT_EQ(frame->GetStateBar()->GetFieldsCount(), 4);

    const wxImage shot = CaptureScreenArea(frame);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(frame->GetSize(), wxSize(1280, 800));
    // Every docked part is laid out inside the window and drawn (not one flat colour).
    for (const char* name : {"left", "output"}) {
        const wxRect rect = aui.GetPane(name).rect;
        EXPECT_GT(rect.width, 50) << name;
        EXPECT_GT(rect.height, 50) << name;
    }
    // A sample at every seventh pixel in both directions is enough to tell a drawn window from an
    // empty one and keeps the set small.
    std::set<unsigned long> colours;
    for (int y = 0; y < shot.GetHeight(); y += 7)
        for (int x = 0; x < shot.GetWidth(); x += 7)
            colours.insert((shot.GetRed(x, y) << 16) | (shot.GetGreen(x, y) << 8) | shot.GetBlue(x, y));
    EXPECT_GT(colours.size(), 4u);
}

TEST_F(MainFrameTest, AButtonAndItsHotKeyEachRunTheCommandOnce) {
    // The event goes to the bar as a real click would and has to climb from there to the frame, so
    // the route is tested along with the command.
    wxCommandEvent click(wxEVT_TOOL, ButtonId(0));
    click.SetEventObject(PluginBar());
    PluginBar()->ProcessWindowEvent(click);
    EXPECT_EQ(lib.executed, std::vector<std::int64_t>{1});

    EXPECT_TRUE(frame->PreTranslateKey(KeyDown('K', true)));
    EXPECT_EQ(lib.executed, (std::vector<std::int64_t>{1, 1}));

    // F10 never opens the menu; an unknown key goes on.
    EXPECT_TRUE(frame->PreTranslateKey(KeyDown(WXK_F10)));
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_F10;
    EXPECT_TRUE(frame->PreTranslateKey(up));
    EXPECT_FALSE(frame->PreTranslateKey(KeyDown('M', true)));

    // While a dialog is in front, no key is a hot key.
    host.dialogActive = true;
    EXPECT_FALSE(frame->PreTranslateKey(KeyDown('K', true)));
    EXPECT_EQ(lib.executed.size(), 2u);
}

TEST_F(MainFrameTest, AComboPickIsNotifiedOnceAndReadBack) {
    auto* choice = wxDynamicCast(PluginBar()->FindControl(ButtonId(1)), wxChoice);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(frame->GetPluginComboSelection(&lib, 2), 0);
    // The second round picks the item that is already current. It must not be reported again, so
    // one pair remains: command 2, item 2.
    for (int round = 0; round < 2; ++round) {
        // Setting the selection from code sends no event, so the pick is made by hand as the
        // control would send it.
        choice->SetSelection(2);
        wxCommandEvent pick(wxEVT_CHOICE, ButtonId(1));
        pick.SetInt(2);
        pick.SetEventObject(choice);
        choice->ProcessWindowEvent(pick);
    }
    EXPECT_EQ(lib.notified, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 2}}));
    EXPECT_EQ(frame->GetPluginComboSelection(&lib, 2), 2);
    // -1 stands for no such combo box, be it an unknown command or a library that has none; 0
    // would be a valid first item.
    EXPECT_EQ(frame->GetPluginComboSelection(&lib, 9), -1);
    EXPECT_EQ(frame->GetPluginComboSelection(&greedy, 2), -1);
}

TEST_F(MainFrameTest, CommandStatesReachTheMenu) {
    wxMenuBar* menus = frame->GetMenuBar();
    wxMenuItem* item = menus->FindItem(ButtonId(0));
    ASSERT_NE(item, nullptr);
    // The fake answers with these values when the menu asks for the state, so each change shows
    // after the next UpdateMenus and not before.
    lib.stateFlags = kCommandStateChecked;
    lib.stateText = u"新文字";
    menus->UpdateMenus();
    EXPECT_TRUE(item->IsChecked());
    EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8("新文字"));

    // A 260-unit text without its end shows 259 units.
    lib.stateText.assign(260, u'字');
    menus->UpdateMenus();
    EXPECT_EQ(item->GetItemLabel().length(), 259u);

    wxMenuItem* blocked = menus->FindItem(ButtonId(2));
    ASSERT_NE(blocked, nullptr);
    // The library goes on answering 0, which means enabled. What disables the item below is the
    // build together with the button's own not-while-building flag.
    lib.stateFlags = 0;
    menus->UpdateMenus();
    EXPECT_TRUE(blocked->IsEnabled());
    host.building = true;
    menus->UpdateMenus();
    EXPECT_FALSE(blocked->IsEnabled());

    // A command no route knows is disabled; one the application knows is not.
    wxMenuItem* unknown = menus->FindItem(ToMenuId(33064));
    // Finding the item first shows that it is in the menu and merely disabled, not left out.
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->IsEnabled());
    EXPECT_TRUE(menus->FindItem(ToMenuId(CFakeFrameHost::kIdeCommand))->IsEnabled());

    // The popups (File's "新建" and "打开") open whatever their commands say.
    wxMenu* file = menus->GetMenu(0);
    int popups = 0;
    for (const wxMenuItem* entry : file->GetMenuItems()) {
        if (!entry->IsSubMenu()) continue;
        ++popups;
        EXPECT_TRUE(entry->IsEnabled()) << entry->GetItemLabelText();
    }
    EXPECT_GE(popups, 2);
}

TEST_F(MainFrameTest, ADocumentMenuItemShowsACheckBoxOnlyWhenItsStateChecks) {
    // The second entry has no library and adds no item, which the count of 1 below checks.
    const CDocCommandEntry entries[] = {{u"", &lib, 1, u""}, {u"", nullptr, 0, u""}};
    // An unchecked state still makes a check box; it is the absence of both check flags that makes
    // a plain item.
    for (const auto& [flags, kind] : {std::pair{std::int64_t{0}, wxITEM_NORMAL},
                                      std::pair{kCommandStateChecked, wxITEM_CHECK},
                                      std::pair{kCommandStateUnchecked, wxITEM_CHECK}}) {
        // Set before the menu is made, because the kind of an item is chosen when it is created.
        lib.stateFlags = flags;
        std::unique_ptr<wxMenu> menu = frame->MakeDocumentCommandMenu(nullptr, &lib, entries);
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        EXPECT_EQ(menu->FindItemByPosition(0)->GetKind(), kind) << flags;
    }
}

TEST_F(MainFrameTest, PlatformBoundWindowsFollowTheRunAndTheGreedyLibraryGetsNothing) {
    EXPECT_EQ(lib.capacityGiven, kDockWindowCapacity);
    COutputWnd* output = frame->GetOutputWnd();
    // The library's two output windows are counted here although the second is hidden: a tab that
    // waits for the platform keeps its index, so the indexes below stay the same throughout the
    // run.
    ASSERT_EQ(output->GetPluginTabCount(), 2u);
    EXPECT_FALSE(output->IsPluginTabShown(1));
    const std::size_t leftPages = frame->GetLeftTabs()->GetPageCount();

    // The running library is read when the panes are updated. Its pane joins the left tabs as a
    // new page, while its output tab already exists and is just shown.
    host.runningLibrary = &lib;
    frame->UpdatePluginPanes();
    EXPECT_TRUE(output->IsPluginTabShown(1));
    EXPECT_EQ(frame->GetLeftTabs()->GetPageCount(), leftPages + 1);
    host.runningLibrary = nullptr;
    frame->UpdatePluginPanes();
    EXPECT_FALSE(output->IsPluginTabShown(1));
    EXPECT_TRUE(output->IsPluginTabShown(0));
    EXPECT_EQ(frame->GetLeftTabs()->GetPageCount(), leftPages);

    // Windows without a caption or an icon, and every window of the library answering 11, are gone.
    PumpEvents();
    EXPECT_EQ(lib.made[4].get(), nullptr);
    EXPECT_EQ(lib.made[5].get(), nullptr);
    EXPECT_NE(lib.made[0].get(), nullptr);
    ASSERT_EQ(greedy.made.size(), 2u);
    EXPECT_EQ(greedy.made[0].get(), nullptr);
    EXPECT_EQ(greedy.made[1].get(), nullptr);
    // Two panes of the first library: the bar list counts them after the tool bar.
    EXPECT_EQ(frame->GetExtraBars().size(), 3u);
}

// The View menu's toggles: a left page leaves the tabs (its window stays) and comes back at its place
// without being selected; the output pane hides and shows; the welcome page closes when open.
TEST_F(MainFrameTest, PaneTogglesTakeLeftPagesOutAndPutThemBackAtTheirPlace) {
    // The state starts as disabled, so a comparison with a bare checked or unchecked flag also
    // proves that the frame replaced the value.
    const auto flags = [&](int id) {
        CCommandState state{};
        state.flags = kCommandStateDisabled;
        EXPECT_TRUE(frame->QueryCommandState(id, state)) << id;
        return state.flags;
    };
    wxAuiNotebook* tabs = frame->GetLeftTabs();
    // Gives the frame's own pages in tab order and leaves out the plug-in's page, so the checks
    // show whether a page came back at its former place.
    const auto pageIds = [&] {
        std::vector<int> ids;
        for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
            if (const int id = tabs->GetPage(i)->GetId(); id == kPaneSolution || id == kPaneFind || id == kPaneManual)
                ids.push_back(id);
        return ids;
    };
    const std::size_t pages = tabs->GetPageCount();
    for (const int id : {kPaneSolution, kPaneFind, kPaneManual, kPaneOutput})
        EXPECT_EQ(flags(id), kCommandStateChecked) << id;

    // The find page is made current so that the two pages put back around it later have a
    // selection they could wrongly take.
    tabs->SetSelection(tabs->GetPageIndex(frame->GetFindBar()));
    ASSERT_TRUE(frame->ExecuteCommand(kPaneSolution));
    ASSERT_TRUE(frame->ExecuteCommand(kPaneManual));
    EXPECT_EQ(pageIds(), std::vector<int>{kPaneFind});
    EXPECT_EQ(tabs->GetPageCount(), pages - 2);
    EXPECT_EQ(flags(kPaneSolution), kCommandStateUnchecked);
    ASSERT_NE(frame->GetSolutionView(), nullptr);
    EXPECT_FALSE(frame->GetSolutionView()->IsShown());

    // Put back in the opposite order to the expected one, so the places cannot come from the order
    // of the calls.
    ASSERT_TRUE(frame->ExecuteCommand(kPaneManual));
    ASSERT_TRUE(frame->ExecuteCommand(kPaneSolution));
    EXPECT_EQ(pageIds(), (std::vector<int>{kPaneSolution, kPaneFind, kPaneManual}));
    EXPECT_EQ(tabs->GetPage(0), frame->GetSolutionView());
    EXPECT_EQ(tabs->GetCurrentPage(), frame->GetFindBar());
    EXPECT_EQ(flags(kPaneSolution), kCommandStateChecked);
    // Asked for by a command that shows the solution, the page becomes the selected one.
    ASSERT_TRUE(frame->ExecuteCommand(kPaneSolution));
    frame->ShowLeftPage(kPaneSolution, true);
    EXPECT_EQ(tabs->GetCurrentPage(), frame->GetSolutionView());

    ASSERT_TRUE(frame->ExecuteCommand(kPaneOutput));
    EXPECT_FALSE(frame->GetAuiManager().GetPane("output").IsShown());
    EXPECT_EQ(flags(kPaneOutput), kCommandStateUnchecked);
    ASSERT_TRUE(frame->ExecuteCommand(kPaneOutput));
    EXPECT_TRUE(frame->GetAuiManager().GetPane("output").IsShown());

    // Without a welcome page and without a way to show one the item is disabled.
    EXPECT_EQ(flags(kCmdWelcomePage), kCommandStateDisabled | kCommandStateUnchecked);
    // Now the host can show a welcome page, so the item is enabled, and running it asks the host
    // once. With the page open further down, the same command closes it, and the host's count
    // stays at 1.
    host.welcomeAvailable = true;
    EXPECT_EQ(flags(kCmdWelcomePage), kCommandStateUnchecked);
    ASSERT_TRUE(frame->ExecuteCommand(kCmdWelcomePage));
    EXPECT_EQ(host.welcomeShown, 1);
    host.documents.Add(u"/w/welcome", kDocKindWelcome);
    frame->OpenDocumentWindow(host.documents.documents.back().get());
    EXPECT_EQ(flags(kCmdWelcomePage), kCommandStateChecked);
    ASSERT_TRUE(frame->ExecuteCommand(kCmdWelcomePage));
    EXPECT_EQ(host.documents.closed, std::vector<std::u16string>{u"/w/welcome"});
    EXPECT_EQ(frame->GetDocumentTabs()->GetPageCount(), 0u);
    EXPECT_EQ(host.welcomeShown, 1);
}

// The find bar's page is not the one shown at start: its window is made when the page is first shown,
// not for the state of the find commands, and once.
TEST_F(MainFrameTest, TheFindBarsWindowIsMadeWhenItsPageIsFirstShown) {
    int made = 0;
    // The maker is set after the frame was built and stands for a costly window. The counter shows
    // which steps cause it to be made.
    frame->GetFindBar()->SetHostedWindowMaker([&made](CMDialogBar& bar) {
        ++made;
        return new wxPanel(&bar);
    });
    PumpEvents();
    EXPECT_EQ(made, 0);
    // The find commands are enabled even though the window does not exist yet, so asking for their
    // state must not need it.
    CCommandState state{};
    EXPECT_TRUE(frame->QueryCommandState(kCmdFind, state));
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    EXPECT_EQ(made, 0);
    wxAuiNotebook* tabs = frame->GetLeftTabs();
    tabs->SetSelection(tabs->GetPageIndex(frame->GetFindBar()));
    PumpEvents();
    EXPECT_EQ(made, 1);
    ASSERT_NE(frame->GetFindBar()->GetHostedWindow(), nullptr);
    EXPECT_EQ(frame->GetFindBar()->GetHostedWindow()->GetSize(), frame->GetFindBar()->GetClientSize());
    // Leaving the page and coming back finds the window made before, so the count does not move.
    tabs->SetSelection(0);
    tabs->SetSelection(tabs->GetPageIndex(frame->GetFindBar()));
    EXPECT_EQ(made, 1);
}

TEST_F(MainFrameTest, BarListNumbersTheBarsAtThePlaceholder) {
    wxMenu* view =
        frame->GetMenuBar()->GetMenu(frame->GetMenuBar()->FindMenu(wxString::FromUTF8("视图(&V)")));
    ASSERT_NE(view, nullptr);
    // The three extra bars take ids from the first one up to + 2. The number in the label is the
    // position plus one and is also the access key, hence "(&1)" for the first.
    frame->UpdateBarList(*view);
    wxMenuItem* first = view->FindItem(kFirstExtraBarId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabel(), wxString::FromUTF8("测试栏(&1)"));
    EXPECT_TRUE(first->IsChecked());
    EXPECT_NE(view->FindItem(kFirstExtraBarId + 2), nullptr);
    // The bar's own menu id toggles it. A combo box on a hidden bar then reads as missing,
    // although the control still exists.
    EXPECT_TRUE(frame->ExecuteCommand(kFirstExtraBarId));
    EXPECT_FALSE(frame->GetAuiManager().GetPane(PluginBar()).IsShown());
    EXPECT_EQ(frame->GetPluginComboSelection(&lib, 2), -1);  // its bar is hidden
}

TEST_F(MainFrameTest, OutputLinesJumpAndTheirMenuFollowsTheLine) {
    IFrameDocument* doc = host.documents.Add(u"/w/甲.q");
    COutputLine jump;
    jump.text.Assign(u"</w/甲.q>,12: 错误");
    jump.raw = true;
    frame->AddOutputLine(0, 0, jump);
    COutputLine plain;
    plain.text.Assign(u"普通的一行");
    frame->AddOutputLine(0, 0, plain);
    COutputWnd* output = frame->GetOutputWnd();
    CMOuputEdit* edit = output->GetEdit(0);
    // Lines wait in the log until a refresh moves them into the edit control. Without it there
    // would be no text to click or search below.
    edit->GetLog().Refresh(true);
    PumpEvents();

    EXPECT_FALSE(output->MakeEditMenu(0, 1)->IsEnabled(ToMenuId(kCmdCopy)));  // nothing selected
    // Position 1 lies in the first line. The jump also selects that line, which the later check of
    // the copy command relies on.
    EXPECT_NE(edit->ActivateLine(1, false), 0);
    ASSERT_EQ(host.documents.shown.size(), 1u);
    EXPECT_EQ(host.documents.shown[0].document, doc);
    EXPECT_EQ(host.documents.shown[0].line, 12);

    // Find gives the start of the line's text; one further is surely inside the line and not on
    // its border.
    const long plainLine = edit->GetValue().Find(wxString::FromUTF8("普通")) + 1;
    EXPECT_FALSE(output->MakeEditMenu(0, plainLine)->IsEnabled(ToMenuId(kCmdGotoLine)));
    EXPECT_TRUE(output->MakeEditMenu(0, 1)->IsEnabled(ToMenuId(kCmdGotoLine)));
    EXPECT_TRUE(output->MakeEditMenu(0, 1)->IsEnabled(ToMenuId(kCmdCopy)));  // the jump selected its line

    // Clearing the first find-result tab leaves the second alone.
    COutputLine found;
    found.text.Assign(u"结果");
    for (int tab : {3, 4}) {
        output->GetEdit(tab)->GetLog().AddLine(nullptr, false, found.text.GetText());
        output->GetEdit(tab)->GetLog().Refresh(true);
    }
    output->RunEditCommand(3, kCmdClear, 0);
    EXPECT_EQ(std::u16string(output->GetEdit(3)->GetLog().GetText()), u"");
    EXPECT_NE(std::u16string(output->GetEdit(4)->GetLog().GetText()), u"");
}

TEST_F(MainFrameTest, MessageFontScales) {
    const wxFont base(wxFontInfo(10));
    // 100 percent must give back an equal font, and 150 percent of 10 points is 15.
    EXPECT_EQ(MakeMessageFont(base, 100), base);
    EXPECT_DOUBLE_EQ(MakeMessageFont(base, 150).GetFractionalPointSize(), 15.0);
}

TEST_F(MainFrameTest, CloseLeftAndRightStayInTheActiveGroup) {
    std::vector<IFrameDocument*> docs;
    for (const char16_t* path : {u"/w/a.q", u"/w/b.q", u"/w/c.q", u"/w/d.q", u"/w/e.q"}) {
        docs.push_back(host.documents.Add(path));
        frame->OpenDocumentWindow(docs.back());
    }
    wxAuiNotebook* tabs = frame->GetDocumentTabs();
    tabs->Split(4, wxRIGHT);  // e alone in a second group
    PumpEvents();
    // The first group now holds a, b, c and d with c active. Closing to the right takes d and
    // spares e, which lies in the other group; closing to the left takes a and then b. That leaves
    // c and e, the two pages counted at the end.
    frame->ActivateChild(frame->FindChildFrame(docs[2]));
    frame->CloseDocumentsBeside(true);
    EXPECT_EQ(host.documents.closed, std::vector<std::u16string>{u"/w/d.q"});
    frame->CloseDocumentsBeside(false);
    EXPECT_EQ(host.documents.closed, (std::vector<std::u16string>{u"/w/d.q", u"/w/a.q", u"/w/b.q"}));
    EXPECT_EQ(frame->GetActiveDocument(), docs[2]);
    EXPECT_EQ(tabs->GetPageCount(), 2u);
}

TEST_F(MainFrameTest, TheDocumentsOfTheLeftAndTheSelectedPageHearOfIt) {
    IFrameDocument* first = host.documents.Add(u"/w/甲.q");
    IFrameDocument* second = host.documents.Add(u"/w/乙.q");
    frame->OpenDocumentWindow(first);
    frame->OpenDocumentWindow(second);
    // A plus marks a document that became active and a minus one that was left. The old one hears
    // first, so two documents are not active at the same time.
    EXPECT_EQ(host.documents.activations, (std::vector<std::u16string>{u"甲.q+", u"甲.q-", u"乙.q+"}));
    host.documents.activations.clear();
    frame->ActivateChild(frame->FindChildFrame(first));
    EXPECT_EQ(host.documents.activations, (std::vector<std::u16string>{u"乙.q-", u"甲.q+"}));
    // A closed page is not left: only the page selected after it hears.
    host.documents.activations.clear();
    frame->CloseDocumentWindow(first);
    EXPECT_EQ(host.documents.activations, std::vector<std::u16string>{u"乙.q+"});
}

// Output written right after a refresh waits for the idle pass 200 ms later.
TEST_F(MainFrameTest, TheIdlePassShowsNewOutputAtMostEvery200Ms) {
    CQuarrDevHost quarrHost;
    quarrHost.SetMainWindow(frame);
    CConsoleWindows windows;
    CIdeStartup startup(quarrHost, windows);
    CSteadyIdleClock clock;
    CIdlePass idle(quarrHost, startup, clock);
    CEditLogBuffer& log = frame->GetOutputWnd()->GetEdit(0)->GetLog();
    log.Refresh(false);
    // Read after the refresh, so it marks the start of the waiting time for the line added next.
    const std::uint64_t refreshed = clock.GetTickCount64();
    log.AddLine(nullptr, false, u"甲");
    ASSERT_TRUE(log.IsDirty());
    idle.OnIdle(0);
    // On a slow machine the interval may have passed already, and the line may then rightly be
    // shown. The check is therefore made just while the clock is below the limit.
    if (clock.GetTickCount64() < refreshed + CIdlePass::kOutputRefreshMs) EXPECT_TRUE(log.IsDirty());
    // 10 ms beyond the interval, so that a coarse clock does not leave the second pass a little
    // too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(CIdlePass::kOutputRefreshMs + 10));
    idle.OnIdle(0);
    EXPECT_FALSE(log.IsDirty());
    EXPECT_NE(frame->GetOutputText(0).Find(wxString::FromUTF8("甲")), wxNOT_FOUND);
    // The local host goes away before TearDown destroys the frame, so the two are parted here.
    quarrHost.SetMainWindow(nullptr);
}

TEST_F(MainFrameTest, TheTabTipNamesTheTabsOwnDocument) {
    IFrameDocument* a = host.documents.Add(u"/w/a.q");
    IFrameDocument* b = host.documents.Add(u"/w/b.q");
    frame->OpenDocumentWindow(a);
    frame->OpenDocumentWindow(b);
    wxAuiNotebook* tabs = frame->GetDocumentTabs();
    tabs->Split(0, wxRIGHT);  // a moves to a second group at the right
    PumpEvents();
    wxAuiTabCtrl* group = nullptr;
    int index = 0;
    ASSERT_TRUE(tabs->FindTab(frame->FindChildFrame(a), &group, &index));
    const wxRect tabArea = group->GetScreenRect();
    // The point is 12 pixels into the second group's strip and half way down, which is on its
    // first tab. Looking it up in the wrong group would name b.
    const wxString tip = frame->GetDocumentTabTip(tabArea.GetTopLeft() + wxPoint(12, tabArea.height / 2));
    EXPECT_TRUE(tip.EndsWith("/w/a.q")) << tip;
}

TEST_F(MainFrameTest, ARefusalKeepsTheFrameOpenAndTheEndOfACommandLineBuildClosesIt) {
    host.refusal = u"正在调试";
    // A refused close keeps the window, so the same frame can be closed again below, and the
    // reason is reported to the user once.
    EXPECT_FALSE(frame->Close());
    EXPECT_EQ(host.errors, std::vector<std::u16string>{u"正在调试"});
    // The refusal is still set: the end of a command-line build closes the window in spite of it.
    host.commandLineBuildEnds = true;
    // -1 is no valid size, so positive values afterwards show that closing stored the window's
    // real size.
    GetHistorySetting().mainWindowWidth = GetHistorySetting().mainWindowHeight = -1;
    EXPECT_TRUE(frame->Close());
    EXPECT_GT(GetHistorySetting().mainWindowWidth, 0);
    EXPECT_GT(GetHistorySetting().mainWindowHeight, 0);
    // The closed frame destroys itself; TearDown must not do so a second time.
    frame = nullptr;
}

TEST_F(MainFrameTest, TheLookComesFromTheOptionsAndReachesPanesAndLibraries) {
    // The options are shared by the whole process, so their values are kept in a look and put back
    // below for the tests that follow.
    CQDGlobalSetting& options = GetGlobalSetting();
    const CMainFrameLook saved = CMainFrameLook::FromOptions(options);
    options.mainFrameSkin = kLookDark;
    options.docTabStyle = 3;
    options.activeTabCloseButton = 0;
    options.msgFontPrecent = 150;
    // A negative height is the height of the characters in pixels, not of the line, and reaches
    // the libraries unchanged as -20.
    options.uiFont.lfHeight = -20;
    lib.looks.clear();
    // The options are put back before CreateFrame, so the look checked below can come from nowhere
    // but the constructor, which takes it over at once.
    auto* other = new CMainFrame(host, true);
    options.mainFrameSkin = saved.skin;
    options.docTabStyle = saved.tabStyle;
    options.activeTabCloseButton = saved.activeTabClose;
    options.msgFontPrecent = saved.messageFontPercent;
    options.uiFont = *saved.font;
    ASSERT_TRUE(other->CreateFrame());
    PumpEvents();

    EXPECT_EQ(other->GetIdeToolbar(kCmdStandardBar)->GetBackgroundColour(), kDarkBack);
    EXPECT_FALSE(other->GetDocumentTabs()->GetWindowStyleFlag() & wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    const double message = other->GetOutputWnd()->GetEdit(0)->GetFont().GetFractionalPointSize();
    // The message font is the interface font at 150 percent. The tolerance covers rounding in the
    // fractional point size.
    EXPECT_NEAR(message,
                1.5 * MakeWxFont(*other->GetLook().font, GetScreenLogPixelsY()).GetFractionalPointSize(),
                0.01);
    // The libraries make their windows with the font and the IDE's colours, and get the look again.
    EXPECT_EQ(lib.createdWith.fontHeight, -20);
    EXPECT_EQ(lib.createdWith.colours, &host.colours);
    ASSERT_FALSE(lib.looks.empty());
    for (const CFakePluginLib::Look& look : lib.looks) {
        EXPECT_EQ(look.fontHeight, -20);
        EXPECT_EQ(look.colours, &host.colours);
    }

    CMainFrameLook light = other->GetLook();
    light.skin = kLookToolkit;
    light.activeTabClose = true;
    light.messageFontPercent = 100;
    // Applied to a frame that is already shown, which has to change its colours and tab style in
    // place. At 100 percent the message font equals the interface font again, so it is computed
    // from that font and not from the enlarged one.
    other->ApplyOptions(light);
    EXPECT_NE(other->GetIdeToolbar(kCmdStandardBar)->GetBackgroundColour(), kDarkBack);
    EXPECT_TRUE(other->GetDocumentTabs()->GetWindowStyleFlag() & wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    EXPECT_NEAR(other->GetOutputWnd()->GetEdit(0)->GetFont().GetFractionalPointSize(),
                MakeWxFont(*light.font, GetScreenLogPixelsY()).GetFractionalPointSize(), 0.01);
    other->Destroy();
}

TEST_F(MainFrameTest, OnlyAChangedMemberSortOrderRebuildsTheSolutionTree) {
    CSolutionView* view = frame->GetSolutionView();
    ASSERT_NE(view, nullptr);
    // Building the frame may have left a rebuild waiting. It is carried out first, so that what is
    // pending afterwards comes from the options.
    view->OnIdleRefresh();
    ASSERT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildNone);
    CQDGlobalSetting& options = GetGlobalSetting();
    // The processor compares the options with those it last knew. The first call, with nothing
    // changed, must ask for no rebuild.
    CAppOptionModifiedProcessor processor(options, frame);
    processor.ProcessModified();
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildNone);
    const std::int32_t saved = options.sortPrgElements;
    options.sortPrgElements = saved ? 0 : 1;
    processor.ProcessModified();
    // The shared option is restored before the check, which reads the mark that the call above has
    // already left in the view.
    options.sortPrgElements = saved;
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuild);
}

TEST_F(MainFrameTest, AKeyMissedByTheHotKeysRunsTheTableOfTheActiveProjectType) {
    CMMem keys;
    // The entry belongs to one project type. The four key presses below show that it runs with
    // that type active and the exact modifiers, and not with no active type, without Shift, or
    // with another type.
    AddAccelEntry(keys, CFakeFrameHost::kIdeCommand, kHotKeyCtrl | kHotKeyShift | 'Q', u"type.x.2");
    frame->GetAcceleratorTables().Build(keys, {u"type.x.3"});
    EXPECT_FALSE(frame->PreTranslateKey(KeyDown('Q', true, true)));  // no project: the common table
    host.types.active = u"type.x.2";
    EXPECT_TRUE(frame->PreTranslateKey(KeyDown('Q', true, true)));
    EXPECT_EQ(host.ideCommandRuns, 1);
    EXPECT_FALSE(frame->PreTranslateKey(KeyDown('Q', true)));  // other modifiers
    host.types.active = u"type.x.4";
    EXPECT_FALSE(frame->PreTranslateKey(KeyDown('Q', true, true)));
    EXPECT_EQ(host.ideCommandRuns, 1);
}

TEST_F(MainFrameTest, PromptsOfCommandsReachTheStatusBar) {
    const struct {
        int id;
        std::u16string prompt;
    } cases[] = {{kCmdWindowsDialog, GetIdeMessageText(kMsgPromptWindowsDialog)},
                 {kFirstExtraBarId + 3, GetIdeMessageText(kMsgPromptBarList)},
                 {MakePluginCommandId(0, 0), u"说明"},
                 {MakePluginCommandId(0, 150), u""},
                 {CFakeFrameHost::kIdeCommand, u""},
                 {32977, u"将当前文档所处项目设置为活动项目"},
                 {33034, u"生成当前活动文档的部件程序"}};
    for (const auto& c : cases)
        EXPECT_EQ(frame->GetCommandPrompt(c.id), ToWxString(c.prompt.c_str())) << c.id;

    // This is the event a menu sends when the pointer rests on an item. The prompt has to appear
    // in the first pane.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ButtonId(0));
    highlight.SetEventObject(frame);
    frame->ProcessWindowEvent(highlight);
    EXPECT_EQ(frame->GetStateBar()->GetStatusText(0), wxString::FromUTF8("说明"));
}

namespace {

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double ContrastRatio(const wxColour& a, const wxColour& b) {
    const auto luminance = [](const wxColour& c) {
        // Colour values are not proportional to light, so each channel is made linear before the
        // weighted sum. The weights add up to 1: black gives 0 and white gives 1.
        const auto linear = [](unsigned char v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is on top, so the order of the arguments does not matter. Black against
    // white is 1.05 / 0.05 = 21, and equal colours give 1. The added 0.05 also keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in an area of a screenshot: the commonest colour is the background, the
// pixel farthest from it the text.
double TextContrast(const wxImage& shot, const wxRect& area) {
    // Each colour is packed into one number so it can be counted. The area must hold at least one
    // pixel, because the commonest colour is read without a test for an empty map.
    std::map<unsigned long, int> counts;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            ++counts[(shot.GetRed(x, y) << 16) | (shot.GetGreen(x, y) << 8) | shot.GetBlue(x, y)];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto colour = [](unsigned long rgb) { return wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); };
    // The edges of letters are blends of text and background, so the greatest contrast finds the
    // pure text colour. An area without text stays at 1 and fails the readability check.
    double best = 1;
    for (const auto& [rgb, count] : counts)
        best = std::max(best, ContrastRatio(colour(rgb), colour(commonest->first)));
    return best;
}

}  // namespace

// The status bar's text stays readable in the dark look, a light look and the toolkit's own; the input
// method's pane grows to hold a long name.
TEST_F(MainFrameTest, StatusBarTextIsReadableInEveryLook) {
    CMStateBar* bar = frame->GetStateBar();
    for (const int skin : {kLookDark, 1, kLookToolkit}) {
        SCOPED_TRACE(skin);
        CMainFrameLook look = frame->GetLook();
        look.skin = skin;
        frame->ApplyOptions(look);
        bar->SetStateText(u"状态栏中的文字");
        // Paints the new text at once, so the picture taken below does not hold the old one.
        bar->Update();
        PumpEvents();
        const wxImage shot = CaptureClientArea(bar);
        ASSERT_TRUE(shot.IsOk());
        wxRect message;
        ASSERT_TRUE(bar->GetFieldRect(0, message));
        // The pane can reach past the captured picture, where no pixel may be read. The 2 pixels
        // taken off keep the pane's border from being mistaken for text.
        message.Intersect(wxRect(shot.GetSize())).Deflate(2);
        // 4.5 is the least contrast the guidelines ask for with text of normal size.
        EXPECT_GE(TextContrast(shot, message), 4.5);
    }

    host.inputMethod = u"全拼与双拼输入法(简体中文)";
    frame->UpdateIndicators();
    wxRect input;
    ASSERT_TRUE(bar->GetFieldRect(3, input));
    // The toolkit draws a pane's text 5 pixels inside it.
    EXPECT_GE(input.width, bar->GetTextExtent(ToWxString(host.inputMethod.c_str())).x + 5);
}

TEST_F(MainFrameTest, IndicatorsFollowTheActiveDocumentsCaret) {
    CFakeFrameDocument* doc = host.documents.Add(u"/w/a.q");
    CFakeFrameDocument* help = host.documents.Add(u"/w/help", kDocKindHelp);
    // The help document has a valid caret line, so the bare label at the end shows that the kind
    // of document decides and not a missing value.
    help->caretLine = 7;
    frame->OpenDocumentWindow(doc);
    const wxString lineMark = ToWxString(GetIdeMessageText(kMsgStateLine));
    const wxString columnMark = ToWxString(GetIdeMessageText(kMsgStateColumn));
    const struct {
        std::int64_t line, column;
        const char* lineText;
        const char* columnText;
    } cases[] = {{12, 5, "行: 12", "列: 5"}, {0, 3, nullptr, "列: 3"}, {-1, 0, nullptr, nullptr}};
    for (const auto& c : cases) {
        doc->caretLine = c.line;
        doc->caretColumn = c.column;
        frame->UpdateIndicators();
        EXPECT_EQ(frame->GetStateBar()->GetStatusText(1),
                  c.lineText ? wxString::FromUTF8(c.lineText) : lineMark);
        EXPECT_EQ(frame->GetStateBar()->GetStatusText(2),
                  c.columnText ? wxString::FromUTF8(c.columnText) : columnMark);
    }
    EXPECT_EQ(frame->GetStateBar()->GetStatusText(3), wxString::FromUTF8("拼音"));
    // A document that is not a plug-in's shows no caret.
    frame->OpenDocumentWindow(help);
    frame->UpdateIndicators();
    EXPECT_EQ(frame->GetStateBar()->GetStatusText(1), lineMark);
}

TEST_F(MainFrameTest, TheBarsPopupListsTheExtraBars) {
    std::unique_ptr<wxMenu> menu = frame->MakeBarsMenu();
    wxMenuItem* first = menu->FindItem(kFirstExtraBarId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabel(), wxString::FromUTF8("测试栏(&1)"));
    EXPECT_NE(menu->FindItem(kFirstExtraBarId + 2), nullptr);
    // The fixture has three extra bars, the tool bar and two panes, so + 2 is the last id and + 3
    // must be absent.
    EXPECT_EQ(menu->FindItem(kFirstExtraBarId + 3), nullptr);
    EXPECT_NE(menu->FindItem(ToMenuId(kCmdStandardBar)), nullptr);
}

TEST_F(MainFrameTest, TheWindowsDialogSortsSelectsAndClosesFromTheLast) {
    std::vector<IFrameDocument*> docs;
    for (const char16_t* path : {u"/w/c.q", u"/w/a.q", u"/w/b.q"}) {
        docs.push_back(host.documents.Add(path));
        frame->OpenDocumentWindow(docs.back());
    }
    host.documents.Add(u"/w/帮助", kDocKindHelp);
    // Documents were opened as c, a, b, and the dialog lists them as a, b, c. Activating b
    // therefore selects row 1, not the row of its opening order.
    frame->ActivateChild(frame->FindChildFrame(docs[2]));
    CMWindowsManagerDialog dialog(frame, host.documents, *frame, wxBitmap(16, 16));
    CWindowsListBox* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 3u);  // plug-in documents only
    EXPECT_EQ(list->GetDocument(0), docs[1]);
    EXPECT_EQ(list->GetDocument(2), docs[0]);
    EXPECT_EQ(list->GetSelectedItems(), std::vector<std::size_t>{1});
    EXPECT_TRUE(dialog.FindWindow(CMWindowsManagerDialog::kActivateId)->IsEnabled());

    // With rows 0 and 2 added all three are selected. Activating needs a single document, so its
    // button goes off.
    list->Select(0, true);
    list->Select(2, true);
    dialog.UpdateButtons();
    EXPECT_FALSE(dialog.FindWindow(CMWindowsManagerDialog::kActivateId)->IsEnabled());
    dialog.CloseSelected();
    // Closing from the last row to the first keeps the numbers of the rows still to be closed
    // valid while the list shrinks.
    EXPECT_EQ(host.documents.closed, (std::vector<std::u16string>{u"/w/c.q", u"/w/b.q", u"/w/a.q"}));
    EXPECT_EQ(list->GetItemCount(), 0u);
    EXPECT_FALSE(dialog.FindWindow(CMWindowsManagerDialog::kCloseWindowsId)->IsEnabled());
}

namespace {

// Makes the item drawing callable from the test, so an item can be painted into a bitmap without a
// paint event.
class CDrawnWindowsList : public CWindowsListBox {
public:
    using CWindowsListBox::CWindowsListBox;
    using CWindowsListBox::OnDrawItem;
};

}  // namespace

TEST_F(MainFrameTest, AWindowsListItemShowsItsIconInsetBeforeTheText) {
    // Pure red on a white ground: the red channel is 255 in both, so it is the green channel, 0 or
    // 255, that tells the icon from the ground.
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    auto* list = new CDrawnWindowsList(frame, wxID_ANY, wxBitmap(red));
    list->SetDocuments({host.documents.Add(u"/w/a.q")});
    wxBitmap target(200, 24);
    {
        // The drawing context must be gone before the bitmap is converted, hence the inner block.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        list->OnDrawItem(dc, wxRect(0, 0, 200, 24), 0);
    }
    const wxImage drawn = target.ConvertToImage();
    // The item is 24 pixels high and the icon 20, so 2 remain above and below. Pixels 1 and 23 lie
    // on either side of the icon and 12 lies within it.
    EXPECT_EQ(drawn.GetRed(1, 12), 255);  // the inset stays clear
    EXPECT_EQ(drawn.GetGreen(1, 12), 255);
    EXPECT_EQ(drawn.GetGreen(12, 12), 0);  // the icon, scaled to 20 pixels
    EXPECT_EQ(drawn.GetRed(12, 12), 255);
    EXPECT_EQ(drawn.GetGreen(23, 12), 255);
    list->Destroy();
}

// A document another instance hands over opens after the answer; one this build cannot open is listed in
// the messages tab instead.
// The opening reports its own failures: the request itself writes nothing.
TEST_F(MainFrameTest, HandedOverDocumentOpensAfterTheAnswer) {
    const struct {
        const char16_t* path;
        bool opens;
    } cases[] = {{u"/w/包.qcipp", true}, {u"/w/a.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToOsPath(c.path));
        host.handedOver.clear();
        host.opensHandedOver = c.opens;
        const wxString listed = wxString::Format("\"%s\"", ToWxString(c.path));
        // The message carries the path as a bare pointer. It is a literal here, so it is still
        // valid when the opening runs later.
        CRegisteredMessageEvent request(g_msgOpenDocument, 0, reinterpret_cast<INT_PTR>(c.path));
        frame->ProcessWindowEvent(request);
        EXPECT_EQ(request.GetResult(), 1);
        EXPECT_TRUE(host.handedOver.empty());  // nothing opens before the other instance has its answer
        // The opening was put off as a pending event. Handling events now is what carries it out.
        PumpEvents();
        EXPECT_EQ(host.handedOver, std::vector<std::u16string>{c.path});
        const wxString text = frame->GetOutputText(0);
        // Both cases expect no line with the quoted path, even where the host reports that the
        // document did not open.
        EXPECT_EQ(text.Find(listed), wxNOT_FOUND) << text;
    }
}

TEST_F(MainFrameTest, TheOwnersStatusBarServicesReachTheFramesStatusBar) {
    CQuarrDevHost owner;
    CWString text;
    // Without a window the text is dropped, not kept for later: its length reads as 0, and
    // progress cannot begin.
    owner.SetStateText(u"无窗口");  // without a main window nothing is shown
    EXPECT_EQ(owner.GetStateText(text), 0);
    EXPECT_FALSE(owner.BeginProgress(u"进度", 0, 0));
    owner.SetMainWindow(frame);
    // The leading control character is not part of the text: the length is 2 and the text read
    // back starts with the first visible character.
    owner.SetStateText(u"\a就绪");
    EXPECT_EQ(owner.GetStateText(text), 2);
    EXPECT_EQ(std::u16string(text.GetText()), u"就绪");
    EXPECT_TRUE(owner.BeginProgress(u"进度", 0, 0));
    owner.SetProgress(40);
    EXPECT_EQ(frame->GetStateBar()->GetProgressControl()->GetValue(), 40);
    owner.EndProgress();
    EXPECT_EQ(frame->GetStateBar()->GetProgressState(), CMStateBar::kProgressNone);
    // The state text set before the progress must be there again once the progress has ended.
    owner.GetStateText(text);
    EXPECT_EQ(std::u16string(text.GetText()), u"就绪");
    owner.SetMainWindow(nullptr);
}

TEST_F(MainFrameTest, TheOwnerActivatesAndClearsTheOutputTabOfAChannel) {
    CQuarrDevHost owner;
    owner.SetMainWindow(frame);
    CEditLogBuffer& build = frame->GetOutputWnd()->GetEdit(1)->GetLog();
    build.AddLine(nullptr, false, u"旧行");
    // Moves the waiting line into the edit control, so that the log is settled before the tab is
    // activated with and without clearing.
    owner.RefreshOutputPane(kChannelBuild);
    EXPECT_FALSE(build.IsDirty());
    // FALSE brings the tab forward and keeps its text, here the line with its line end; TRUE also
    // empties it.
    owner.ActivateOutputTab(kChannelBuild, FALSE);
    EXPECT_EQ(std::u16string(build.GetText()), u"旧行\r\n");
    owner.ActivateOutputTab(kChannelBuild, TRUE);
    EXPECT_EQ(std::u16string(build.GetText()), u"");
    // Edits and notebook pages are numbered apart, so the edit's number is turned into its page
    // before comparing.
    EXPECT_EQ(frame->GetOutputWnd()->GetNotebook()->GetSelection(), frame->GetOutputWnd()->GetTabOfEdit(1));
    owner.SetMainWindow(nullptr);
}

TEST_F(MainFrameTest, DroppedFilesOpenAsTheCommandLineOpensThem) {
    // The drop is delivered straight to the target, so no drag with the mouse is needed.
    auto* drop = dynamic_cast<wxFileDropTarget*>(frame->GetDocumentTabs()->GetDropTarget());
    ASSERT_NE(drop, nullptr);
    host.opensHandedOver = true;
    wxArrayString files;
    files.Add("/w/a.q");
    files.Add("/w/s.qsln");
    EXPECT_TRUE(drop->OnDropFiles(0, 0, files));
    // The order of the dropped files is kept, and each path arrives in the IDE's own form, which
    // is why the expected ones go through the same conversion.
    EXPECT_EQ(host.handedOver, (std::vector<std::u16string>{FromOsPath("/w/a.q"), FromOsPath("/w/s.qsln")}));
}
