// The main window's commands: its own (panes, bars, document tabs, the bar list), routing the rest to
// the plug-ins and the application, command states on every update, hot keys and combo boxes.
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include <algorithm>

#include "ide/find/find_dialog.h"
#include "ide/shell/child_frame.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/key_pretranslate.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/plugin_ui_wnd.h"
#include "ide/shell/state_bar.h"
#include "ide/shell/windows_dialog.h"
#include "ide/solution_view/solution_view.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kVkF10 = 0x79;

// The range is inclusive at both ends and may be wider than the list of bars: an id in it stands
// for index id - kFirstExtraBarId of m_extraBars, which can lie past the last bar.
bool IsBarListId(int id) { return id >= kFirstExtraBarId && id <= kLastExtraBarId; }

// Replaces the flags and leaves the text alone. The check argument has three values: positive
// gives the checked flag, negative the unchecked flag, and 0 neither, which tells OnUpdateCommand
// to leave the check mark as it is. SetState(state, true, -1) thus yields just
// kCommandStateUnchecked.
void SetState(CCommandState& state, bool enabled, int checked = 0) {
    state.flags = (enabled ? 0 : kCommandStateDisabled) | (checked > 0   ? kCommandStateChecked
                                                           : checked < 0 ? kCommandStateUnchecked
                                                                         : 0);
}

// The state's text: at most 259 units, terminated or not.
wxString StateText(const CCommandState& state) {
    const WCHAR* end = std::find(state.text, state.text + kCommandStateTextUnits - 1, u'\0');
    return ToWxString(state.text, end - state.text);
}

}  // namespace

// Decides which ids OnUpdateCommand takes charge of. Claiming too many ids would grey out items
// that no route knows; missing one would leave a command's item without its state.
bool CMainFrame::IsCommandId(int id) const {
    if (IsPluginCommandId(id) || IsBarListId(id)) return true;
    // A popup's own item carries a number the toolkit made up: it is no command and stays enabled.
    if (const wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(ToMenuId(id)) : nullptr)
        return !item->IsSubMenu();
    // Buttons can exist without a menu item, so the three tool bars are searched after the menu
    // bar.
    for (wxAuiToolBar* bar : {m_standardBar, m_debugBar, m_projectBar})
        if (bar && bar->FindTool(ToMenuId(id))) return true;
    return false;
}

bool CMainFrame::IsPaneShown(wxWindow* window) const {
    // GetPane has no const form; the cast serves a plain read. For a window the manager does not
    // hold it returns a pane whose IsOk is false, so such a window counts as hidden.
    const wxAuiPaneInfo& pane = const_cast<CMyAuiManager&>(m_aui).GetPane(window);
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::TogglePane(wxWindow* window) {
    // The pane is taken by reference, so that Show changes the manager's own record; the screen
    // follows at Update.
    wxAuiPaneInfo& pane = m_aui.GetPane(window);
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    m_aui.Update();
}

// Indexes below m_pluginToolbarCount are docking bars and ask the manager. The rest are left-tab
// pages, and for those being shown means being in the notebook at all, not being the selected
// page.
bool CMainFrame::IsExtraBarShown(std::size_t i) const {
    if (i < static_cast<std::size_t>(m_pluginToolbarCount)) return IsPaneShown(m_extraBars[i]);
    return m_leftTabs->GetPageIndex(m_extraBars[i]) != wxNOT_FOUND;
}

// Plug-in tool bars are docking bars; plug-in panes are pages of the left tabs.
void CMainFrame::ShowExtraBar(std::size_t i, bool show) {
    // The range test must come first because IsExtraBarShown indexes the vector. Asking for the
    // state the bar already has does nothing, which keeps a pane from being added to the tabs
    // twice.
    if (i >= m_extraBars.size() || IsExtraBarShown(i) == show) return;
    wxWindow* bar = m_extraBars[i];
    if (i < static_cast<std::size_t>(m_pluginToolbarCount)) {
        m_aui.GetPane(bar).Show(show);
        m_aui.Update();
    } else if (show) {
        // The page goes to the end of the tabs without being selected. The cast holds because the
        // entries after the tool bars are plug-in panes.
        m_leftTabs->AddPage(bar, bar->GetName(), false, static_cast<CPluginUIWnd*>(bar)->GetIcon());
    } else {
        // RemovePage detaches the window without destroying it, so the pointer in m_extraBars
        // stays good for showing it again. The window must then be hidden by hand, since it is no
        // longer managed as a page.
        m_leftTabs->RemovePage(m_leftTabs->GetPageIndex(bar));
        bar->Hide();
    }
}

bool CMainFrame::RunFrameCommand(int id) {
    switch (id) {
        case kCmdWindowsDialog: {
            CMWindowsManagerDialog dialog(
                this, m_host.GetDocuments(), *this,
                m_host.LoadResourceBitmap(nullptr, CMWindowsManagerDialog::kItemIcon));
            dialog.ShowModal();
            return true;
        }
        case kCmdFind:
        case kCmdReplace:
            // Asking for the dialog may create it. The pane is brought up before ShowFind so that
            // the dialog works in a visible page. Without a dialog nothing happens, yet the
            // command still counts as handled and goes to no later route.
            if (CMFindDialog* find = ProvideFindDialog()) {
                ShowLeftPage(kPaneFind, true);
                find->ShowFind(id == kCmdFind, nullptr);
            }
            return true;
        case kCmdStandardBar:
        case kCmdDebugBar:
        case kCmdProjectBar:
            // The command ids of these three bars are also their window ids, so the id finds the
            // bar directly.
            TogglePane(GetIdeToolbar(id));
            return true;
        case kCmdStatusBar:
            m_stateBar->Show(!m_stateBar->IsShown());
            // Showing or hiding the bar does not lay out the frame; the size event makes it hand
            // out the space again.
            SendSizeEvent();
            return true;
        case kCmdCloseAll:
        case kCmdCloseOthers: {
            // With close all, keep is null and matches no document. If one document refuses to
            // close, its page stays and the loop goes on with the next.
            IFrameDocument* keep = id == kCmdCloseOthers ? GetActiveDocument() : nullptr;
            for (IFrameDocument* document : m_host.GetDocuments().ListDocuments())
                if (document != keep) CloseDocumentWindow(document);
            return true;
        }
        case kCmdCloseLeft:
        case kCmdCloseRight:
            CloseDocumentsBeside(id == kCmdCloseRight);
            return true;
        default:
            if (!IsBarListId(id)) return false;
            const std::size_t i = static_cast<std::size_t>(id - kFirstExtraBarId);
            ShowExtraBar(i, !IsExtraBarShown(i));
            return true;
    }
}

// Reports the same answer twice, as the result and in handled. Only the default branch can clear
// handled; QueryCommandState then asks the plug-ins and the application.
bool CMainFrame::QueryFrameCommandState(int id, CCommandState& state, bool& handled) {
    handled = true;
    const std::size_t documents = m_docTabs->GetPageCount();
    switch (id) {
        case kCmdStandardBar:
        case kCmdDebugBar:
        case kCmdProjectBar:
            SetState(state, true, IsPaneShown(GetIdeToolbar(id)) ? 1 : -1);
            return true;
        case kCmdStatusBar:
            SetState(state, true, m_stateBar->IsShown() ? 1 : -1);
            return true;
        case kCmdCloseAll:
        case kCmdCloseOthers:
            SetState(state, documents > 0);
            return true;
        case kCmdCloseLeft:
        case kCmdCloseRight: {
            wxAuiTabCtrl* group = nullptr;
            int index = -1;
            wxWindow* active = m_docTabs->GetCurrentPage();
            const bool found = active && m_docTabs->FindTab(active, &group, &index);
            // The index is the active tab's place within its own group, not in the whole notebook.
            // In a group of three with the last tab active, index is 2: close left is enabled (2 >
            // 0), close right is not (2 < 2 fails). When no tab is found, the short circuit keeps
            // group from being read while null.
            SetState(state,
                     found && (id == kCmdCloseLeft ? index > 0
                                                   : index < static_cast<int>(group->GetPageCount()) - 1));
            return true;
        }
        default:
            if (IsBarListId(id)) {
                const std::size_t i = static_cast<std::size_t>(id - kFirstExtraBarId);
                // An id in the range but past the last bar is still answered here, as disabled and
                // unchecked, so it never reaches the plug-ins or the application.
                SetState(state, i < m_extraBars.size(),
                         i < m_extraBars.size() && IsExtraBarShown(i) ? 1 : -1);
                return true;
            }
            // The find commands are claimed once a dialog or its maker has been given; before that
            // their state is left to the later routes.
            handled = id == kCmdWindowsDialog || ((id == kCmdFind || id == kCmdReplace) && HasFindDialog());
            if (handled) SetState(state, true);
            return handled;
    }
}

// The first route that returns true ends the search: active document, focused solution tree, view
// table, frame, plug-ins, application. The order is what lets a document or the tree answer an id
// that a later route also knows. A null state means run; a non-null one means report. Keep
// QueryCommandState in the same order, or an item could show the state of one route and run
// another.
bool CMainFrame::ExecuteCommand(int id) {
    if (m_host.GetDocuments().RouteDocumentCommand(GetActiveDocument(), id, nullptr)) return true;
    if (RoutePaneCommand(id, nullptr)) return true;
    if (RunViewCommand(id, nullptr) || RunFrameCommand(id)) return true;
    if (m_host.GetPluginCommands().Route(id, nullptr, m_host)) return true;
    return m_host.DispatchCommand(id, nullptr);
}

// The solution pane answers its own commands while its tree has the keyboard focus.
bool CMainFrame::RoutePaneCommand(int id, CCommandState* state) {
    return m_solutionView && m_solutionView->HasTreeFocus() && m_solutionView->RunCommand(id, state);
}

bool CMainFrame::QueryCommandState(int id, CCommandState& state) {
    state = CCommandState{};
    if (m_host.GetDocuments().RouteDocumentCommand(GetActiveDocument(), id, &state)) return true;
    // A route that declines may already have written to the state, so it is cleared before the
    // next routes fill it, and again before the application's table.
    state = CCommandState{};
    if (RoutePaneCommand(id, &state) || RunViewCommand(id, &state)) return true;
    bool handled = false;
    QueryFrameCommandState(id, state, handled);
    if (handled) return true;
    if (m_host.GetPluginCommands().Route(id, &state, m_host)) return true;
    state = CCommandState{};
    return m_host.DispatchCommand(id, &state);
}

void CMainFrame::OnMenuCommand(wxCommandEvent& event) {
    // A command nobody took is skipped so that the toolkit's further handlers can still see it.
    if (!ExecuteCommand(FromMenuId(event.GetId()))) event.Skip();
}

// A command no route handles is disabled; check marks only go to items that can show them.
void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = FromMenuId(event.GetId());
    if (!IsCommandId(id)) {
        event.Skip();
        return;
    }
    CCommandState state;
    if (!QueryCommandState(id, state)) {
        event.Enable(false);
        return;
    }
    event.Enable(!(state.flags & kCommandStateDisabled));
    bool checkable = false;
    if (wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr)
        checkable = item->IsCheckable();
    // When a tool bar sent the event, its own tool decides whether a check can be shown,
    // overriding what the menu item of the same id said.
    if (auto* bar = wxDynamicCast(event.GetEventObject(), wxAuiToolBar)) {
        wxAuiToolBarItem* tool = bar->FindTool(id);
        checkable = tool && tool->GetKind() == wxITEM_CHECK;
    }
    // Checking an item that is not checkable is an error to the toolkit. A state with neither
    // check flag leaves the present mark alone.
    if (checkable && (state.flags & (kCommandStateChecked | kCommandStateUnchecked)))
        event.Check((state.flags & kCommandStateChecked) != 0);
    if (state.text[0]) event.SetText(StateText(state));
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    if (wxMenu* menu = event.GetMenu()) {
        // Both lists are rebuilt each time a menu opens, so they show the current names and
        // visibility.
        UpdateBarList(*menu);
        UpdateRecentMenu(*menu);
    }
}

void CMainFrame::UpdateBarList(wxMenu& menu) {
    int place = -1;
    // Going backwards keeps the positions still to be visited valid while items are destroyed, and
    // leaves place at the topmost one. With list items at positions 4, 5 and 6, they go in the
    // order 6, 5, 4 and place ends as 4. A menu without such items is left untouched.
    for (std::size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        if (!IsBarListId(item->GetId())) continue;
        place = static_cast<int>(i);
        menu.Destroy(item);
    }
    if (place < 0) return;
    // Bars beyond the id range get no item. Bar i goes to position place + i with id
    // kFirstExtraBarId + i, the id from which RunFrameCommand recovers i. These items also mark
    // the list's place for the next opening.
    for (std::size_t i = 0; i < m_extraBars.size() && kFirstExtraBarId + i <= kLastExtraBarId; ++i) {
        const CWString text =
            MakeBarListText(FromWxString(m_extraBars[i]->GetName()).c_str(), static_cast<int>(i));
        wxMenuItem* item = menu.InsertCheckItem(place + i, kFirstExtraBarId + static_cast<int>(i),
                                                ToWxString(text.GetText()));
        item->Check(IsExtraBarShown(i));
    }
}

// F10 never reaches the menu bar; a hot key that ran a command goes no further.
bool CMainFrame::PreTranslateKey(const wxKeyEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR_HOOK) return false;
    // Tested before key-up events are let through, so that both the press and the release of F10
    // are consumed.
    if (event.GetKeyCode() == WXK_F10) return true;
    if (type == wxEVT_KEY_UP) return false;
    // The event is const and may be a char hook, so a copy is retyped: EventCode then sees a
    // key-down event in either case.
    wxKeyEvent down(event);
    down.SetEventType(wxEVT_KEY_DOWN);
    const int code = CKeyPreTranslator::EventCode(down);
    // The solution view gets the first chance at the key, then the plug-ins' hot keys; the
    // accelerator tables are tried only when both pass.
    if (m_solutionView && m_solutionView->PreTranslateKey(code)) return true;
    return RunHotKeyCommand(code) || RunAcceleratorCommand(code);
}

bool CMainFrame::RunHotKeyCommand(int code) {
    const int id = m_host.GetPluginCommands().FindHotKeyCommand(code, m_host);
    if (id == 0) return false;
    CCommandState state;
    // The hot key of a disabled command is consumed without running anything; otherwise the same
    // key would go on to the accelerator tables. If no route knows the state, ExecuteCommand
    // decides.
    if (QueryCommandState(id, state) && (state.flags & kCommandStateDisabled)) return true;
    return ExecuteCommand(id);
}

// Works from the library's command to the control: the button's index j in the provider's tool bar
// and the provider's own index together make the command id, which is also the control's id on the
// bar.
int CMainFrame::GetPluginComboSelection(CComObject* component, std::int64_t command) const {
    const CPluginCommands& commands = m_host.GetPluginCommands();
    const CToolbarProvider* provider = commands.FindProvider(component);
    if (!provider) return -1;
    int j = 0;
    while (j < provider->buttonCount && provider->toolbar->commands[j].commandId != command) ++j;
    if (j == provider->buttonCount) return -1;
    // The subtraction gives the provider's index, which requires FindProvider to return a pointer
    // into the array of GetToolbarProviders.
    const int id = MakePluginCommandId(static_cast<int>(provider - commands.GetToolbarProviders().data()), j);
    for (int i = 0; i < m_pluginToolbarCount; ++i) {
        if (m_toolbarOwners[i] != component || !IsPaneShown(m_extraBars[i])) continue;
        auto* choice = wxDynamicCast(static_cast<wxAuiToolBar*>(m_extraBars[i])->FindControl(id), wxChoice);
        // A missing control or one that is not a choice gives -1, and so does a choice with
        // nothing selected.
        return choice ? choice->GetSelection() : -1;
    }
    return -1;
}

// The library hears of a pick only when the index changed.
void CMainFrame::OnComboChoice(wxCommandEvent& event) {
    const CToolbarProvider* provider = nullptr;
    const CComCommandRecord* button = m_host.GetPluginCommands().FindButton(event.GetId(), &provider);
    if (!button) return;
    // An id not yet in the map starts at 0. From there, picks of 0, 2 and 2 notify the library
    // once, with 2. The new index is stored before the call, so it is already current while the
    // library handles the notice.
    int& last = m_comboIndexes[event.GetId()];
    if (last == event.GetSelection()) return;
    last = event.GetSelection();
    provider->processor->OnCommandNotify(button->commandId, last);
}

// ---- documents ----

CChildFrame* CMainFrame::OpenDocumentWindow(IFrameDocument* document) {
    // A document has at most one page here: opening it again brings the existing page forward.
    if (CChildFrame* found = FindChildFrame(document)) {
        ActivateChild(found);
        return found;
    }
    // The page is created as a child of the notebook, which owns it from then on; DeletePage
    // destroys it.
    auto* child = new CChildFrame(m_docTabs, document, m_host.GetDocuments());
    m_docTabs->AddPage(child, ToWxString(document->GetTitle().c_str()), true);
    return child;
}

// The static casts here and in the methods below rest on m_docTabs holding nothing but CChildFrame
// pages.
CChildFrame* CMainFrame::FindChildFrame(IFrameDocument* document) const {
    for (std::size_t i = 0; i < m_docTabs->GetPageCount(); ++i) {
        auto* child = static_cast<CChildFrame*>(m_docTabs->GetPage(i));
        if (child->GetDocument() == document) return child;
    }
    return nullptr;
}

// Null both before the notebook exists and when it has no page, so command routing can call it at
// any time.
IFrameDocument* CMainFrame::GetActiveDocument() const {
    auto* child = m_docTabs ? static_cast<CChildFrame*>(m_docTabs->GetCurrentPage()) : nullptr;
    return child ? child->GetDocument() : nullptr;
}

// The document of the page left and the one of the page selected hear of it. A page that was closed
// is no longer old: the notebook reports no old page then.
void CMainFrame::OnDocumentTabChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    const auto tell = [this](int index, bool active) {
        if (index >= 0 && index < static_cast<int>(m_docTabs->GetPageCount()))
            m_host.GetDocuments().SetDocumentActive(
                static_cast<CChildFrame*>(m_docTabs->GetPage(index))->GetDocument(), active);
    };
    if (event.GetOldSelection() == event.GetSelection()) return;
    // The page left is told first, so the document source does not get a second active document
    // before the first is released.
    tell(event.GetOldSelection(), false);
    tell(event.GetSelection(), true);
}

void CMainFrame::ActivateChild(CChildFrame* child) {
    // A null child or one that is no longer a page is ignored. Selecting the current page again is
    // avoided as well.
    const int index = child ? m_docTabs->GetPageIndex(child) : wxNOT_FOUND;
    if (index != wxNOT_FOUND && m_docTabs->GetSelection() != index) m_docTabs->SetSelection(index);
}

// The document source may remove the page itself while it closes the document.
void CMainFrame::CloseDocumentWindow(IFrameDocument* document) {
    // A refused close leaves the page in place. After a successful one the document may be gone,
    // so FindChildFrame merely compares its address, and the page is looked up afresh.
    if (!m_host.GetDocuments().CloseDocument(document, false)) return;
    if (CChildFrame* child = FindChildFrame(document)) m_docTabs->DeletePage(m_docTabs->GetPageIndex(child));
}

void CMainFrame::DestroyDocumentWindow(IFrameDocument* document) {
    if (CChildFrame* child = FindChildFrame(document)) m_docTabs->DeletePage(m_docTabs->GetPageIndex(child));
}

// The tabs follow the documents' titles (the modified mark comes and goes).
void CMainFrame::UpdateDocumentTabTitles() {
    for (std::size_t i = 0; i < m_docTabs->GetPageCount(); ++i) {
        const wxString title =
            ToWxString(static_cast<CChildFrame*>(m_docTabs->GetPage(i))->GetDocument()->GetTitle().c_str());
        // Setting a text makes the notebook redraw its tabs, so unchanged titles are skipped.
        if (m_docTabs->GetPageText(i) != title) m_docTabs->SetPageText(i, title);
    }
}

void CMainFrame::CloseDocumentsBeside(bool right) {
    auto* active = static_cast<CChildFrame*>(m_docTabs->GetCurrentPage());
    wxAuiTabCtrl* group = nullptr;
    int index = -1;
    if (!active || !m_docTabs->FindTab(active, &group, &index)) return;
    // The documents are collected before any is closed, because closing removes pages and shifts
    // the group's indexes. In a group A B C D with C active (index 2), close left takes 0 and 1, A
    // and B; close right takes 3, D.
    std::vector<IFrameDocument*> documents;
    const int count = static_cast<int>(group->GetPageCount());
    for (int i = right ? index + 1 : 0; i < (right ? count : index); ++i) {
        auto* child = static_cast<CChildFrame*>(group->GetWindowFromIdx(i));
        IFrameDocument* document = child ? child->GetDocument() : nullptr;
        if (document && document != active->GetDocument() &&
            std::find(documents.begin(), documents.end(), document) == documents.end())
            documents.push_back(document);
    }
    for (IFrameDocument* document : documents) CloseDocumentWindow(document);
    // Closing pages can move the selection and the focus, so both are given back. The active page
    // still exists, since its own document was kept out of the list.
    ActivateChild(active);
    if (active->GetView() && !active->GetView()->HasFocus()) active->GetView()->SetFocus();
}

// The tab's own document names the tip, whatever order the tabs were dragged into.
wxString CMainFrame::GetDocumentTabTip(const wxPoint& screenPoint) const {
    // Two coordinate systems are needed: the notebook's to find the tab group under the point,
    // then that group's own to find the tab. Documents of kinds other than plug-in ones give no
    // tip.
    wxAuiTabCtrl* group = m_docTabs->GetTabCtrlFromPoint(m_docTabs->ScreenToClient(screenPoint));
    wxWindow* page = nullptr;
    if (!group ||
        !group->TabHitTest(group->ScreenToClient(screenPoint).x, group->ScreenToClient(screenPoint).y, &page))
        return wxString();
    IFrameDocument* document = static_cast<CChildFrame*>(page)->GetDocument();
    if (!document || document->GetKind() != kDocKindPlugin) return wxString();
    return wxString::Format("<@backcolor=%X@><@c=black@><@bordercolor=black@>%s", 14868445,
                            ToWxString(document->GetPath().c_str()));
}

void CMainFrame::OnDocumentTabRightUp(wxAuiNotebookEvent& event) {
    event.Skip();
    const std::vector<CMenuItem> popup = LoadIdeMenu(kMenuDocumentTab);
    // The menu resource wraps its entries in one top item, whose children form the popup.
    // PopupMenu returns after the menu has closed, so the menu may be destroyed at the end of this
    // method.
    std::unique_ptr<wxMenu> menu(MakeWxMenu(popup.front().items));
    PopupMenu(menu.get());
}

// A tab's close button closes its document the way the close command does: asking when it is modified.
void CMainFrame::OnDocumentTabClose(wxAuiNotebookEvent& event) {
    // The veto stops the notebook from removing the page on its own after this handler.
    // CloseDocumentWindow removes it instead, and when the close is refused the tab simply stays.
    event.Veto();
    auto* child = static_cast<CChildFrame*>(m_docTabs->GetPage(event.GetSelection()));
    if (child && child->GetDocument()) CloseDocumentWindow(child->GetDocument());
}
