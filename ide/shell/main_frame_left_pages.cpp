// The pages of the left tabs (the solution pane, the find bar and the class-library bar) and the frame's
// own table of the View menu: these pages, the output pane and the welcome page as toggles. A hidden
// page leaves the tabs but keeps its window; shown again it goes back to its place.
#include <wx/aui/auibook.h>

#include "ide/shell/child_frame.h"
#include "ide/shell/command_state.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/output_wnd.h"
#include "ide/solution_view/solution_view.h"
#include "ui/dialog_bar.h"
#include "ui/wx_convert.h"

namespace {

struct LeftPageRow {
    int id, caption, icon;
};
// In the order of their places.
constexpr LeftPageRow kLeftPages[] = {{kPaneSolution, kMsgPaneSolution, 162},
                                      {kPaneFind, kMsgPaneFind, 314},
                                      {kPaneManual, kMsgPaneManual, 368}};

void SetToggleState(CCommandState* state, bool enabled, bool checked) {
    state->flags = (enabled ? 0 : kCommandStateDisabled) | (checked ? kCommandStateChecked : kCommandStateUnchecked);
}

}  // namespace

void CMainFrame::CreateLeftPages() {
    m_solutionView = new CSolutionView(m_leftTabs, m_host.GetSolution(), m_host.GetIdleClock());
    m_solutionView->SetImageStrip(m_host.GetSolutionIconStrip());
    m_findBar = new CMDialogBar(m_leftTabs, kPaneFind);
    m_manualBar = new CMDialogBar(m_leftTabs, kPaneManual);
    for (const LeftPageRow& row : kLeftPages) InsertLeftPage(row.id);
    m_leftTabs->SetSelection(0);
}

wxWindow* CMainFrame::GetLeftPage(int id) const {
    switch (id) {
        case kPaneSolution:
            return m_solutionView;
        case kPaneFind:
            return m_findBar;
        case kPaneManual:
            return m_manualBar;
        default:
            return nullptr;
    }
}

// Before the first page present whose place comes later.
void CMainFrame::InsertLeftPage(int id) {
    wxWindow* page = GetLeftPage(id);
    if (!page || m_leftTabs->GetPageIndex(page) != wxNOT_FOUND) return;
    std::size_t place = 0;
    const LeftPageRow* row = nullptr;
    for (const LeftPageRow& other : kLeftPages) {
        if (other.id == id) {
            row = &other;
            break;
        }
        if (m_leftTabs->GetPageIndex(GetLeftPage(other.id)) != wxNOT_FOUND) ++place;
    }
    m_leftTabs->InsertPage(place, page, ToWxString(GetIdeMessageText(row->caption)), false,
                           m_host.LoadResourceBitmap(nullptr, row->icon));
}

bool CMainFrame::IsLeftPageShown(int id) const {
    wxWindow* page = GetLeftPage(id);
    return page && m_leftTabs->GetPageIndex(page) != wxNOT_FOUND && IsPaneShown(m_leftTabs);
}

void CMainFrame::ShowLeftPage(int id, bool activate) {
    wxWindow* page = GetLeftPage(id);
    if (!page) return;
    InsertLeftPage(id);
    if (activate) m_leftTabs->SetSelection(m_leftTabs->GetPageIndex(page));
    m_aui.GetPane(m_leftTabs).Show();
    m_aui.Update();
}

// The left tabs go when their last page goes.
void CMainFrame::HideLeftPage(int id) {
    wxWindow* page = GetLeftPage(id);
    const int index = page ? m_leftTabs->GetPageIndex(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) return;
    m_leftTabs->RemovePage(index);
    page->Hide();
    if (m_leftTabs->GetPageCount() == 0) m_aui.GetPane(m_leftTabs).Hide();
    m_aui.Update();
}

IFrameDocument* CMainFrame::FindWelcomePageDocument() const {
    for (IFrameDocument* document : m_host.GetDocuments().ListDocuments())
        if (document->GetKind() == kDocKindWelcome) return document;
    return nullptr;
}

bool CMainFrame::RunViewCommand(int id, CCommandState* state) {
    using Handler = void (CMainFrame::*)(int, CCommandState*);
    static const struct {
        int id;
        Handler handler;
    } kRows[] = {{kCmdSolutionPane, &CMainFrame::OnToggleLeftPage},
                 {kCmdFindPane, &CMainFrame::OnToggleLeftPage},
                 {kCmdManualPane, &CMainFrame::OnToggleLeftPage},
                 {kCmdOutputPane, &CMainFrame::OnToggleOutputPane},
                 {kCmdWelcomePage, &CMainFrame::OnWelcomePage}};
    for (const auto& row : kRows) {
        if (row.id != id) continue;
        if (state) *state = CCommandState{};
        (this->*row.handler)(id, state);
        return true;
    }
    return false;
}

// Shown again without becoming the selected page.
void CMainFrame::OnToggleLeftPage(int id, CCommandState* state) {
    const bool shown = IsLeftPageShown(id);
    if (state)
        SetToggleState(state, true, shown);
    else if (shown)
        HideLeftPage(id);
    else
        ShowLeftPage(id, false);
}

void CMainFrame::OnToggleOutputPane(int, CCommandState* state) {
    if (state)
        SetToggleState(state, true, IsPaneShown(m_output));
    else
        TogglePane(m_output);
}

// An open welcome page closes; otherwise the page is shown when the application can show one.
void CMainFrame::OnWelcomePage(int, CCommandState* state) {
    IFrameDocument* welcome = FindWelcomePageDocument();
    if (state) {
        SetToggleState(state, welcome || m_host.CanShowWelcomePage(), welcome != nullptr);
        return;
    }
    if (!welcome) {
        m_host.ShowWelcomePage();
        return;
    }
    CChildFrame* child = FindChildFrame(welcome);
    if (m_host.GetDocuments().CloseDocument(welcome, true) && child)
        m_docTabs->DeletePage(m_docTabs->GetPageIndex(child));
}
