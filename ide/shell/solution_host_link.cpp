// The solution code's host answered by the plug-in host, the application's messages and the main frame.
#include "ide/shell/solution_host_link.h"

#include <wx/utils.h>

#include "ide/shell/app_file_save.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution_view/solution_view.h"

// Passes the solution code's requests on to the plug-in host, the application's messages or the
// main frame. What concerns the frame is dropped while m_frame is null, so callers need no check
// of their own. BeginWait and EndWait form a pair that shares m_savedStatus and m_busyCursor;
// there is room for one saved state, so a wait must end before the next begins.
const CProjectTypeEntry* CSolutionHostLink::FindProjectType(const WCHAR* id) const {
    return m_host.FindProjectType(id);
}

const WCHAR* CSolutionHostLink::GetInstallRoot() const { return m_host.Folders().installRoot.GetText(); }

const WCHAR* CSolutionHostLink::GetUserRootPath() const { return m_host.Folders().userRoot.GetText(); }

const WCHAR* CSolutionHostLink::GetPluginsFolder() const { return m_host.Folders().pluginsFolder.GetText(); }

bool CSolutionHostLink::GetTypePluginFolder(const CProjectTypeEntry& type, CWString& out) const {
    return m_host.GetPluginFolder(type.component, out);
}

bool CSolutionHostLink::SaveTableFile(const CTextPropertyTable& table, const WCHAR* path) {
    return SaveTableWithBackup(m_messages, table, path, true, false);
}

CQSolution* CSolutionHostLink::GetOpenSolution() { return &m_host.Solution(); }

void CSolutionHostLink::MarkBookmarksModified() { m_host.MarkBookmarksModified(); }

void CSolutionHostLink::UpdatePluginToolbars() {
    if (m_frame) m_frame->UpdatePluginToolbars();
}

void CSolutionHostLink::RequestSolutionTreeRebuild(int level) {
    // The frame can be there without a solution view, so both are checked; without either the
    // request is dropped, not kept for later.
    if (m_frame && m_frame->GetSolutionView()) m_frame->GetSolutionView()->RequestRebuild(level);
}

CComDocList* CSolutionHostLink::GetDocList() { return &m_host.DocCache(); }

void CSolutionHostLink::BeginWait(const WCHAR* statusText) {
    // The current status text is read before it is overwritten, since EndWait puts it back.
    m_host.GetStateText(m_savedStatus);
    m_host.SetStateText(statusText);
    // Without a main window (the console build) there is no cursor to change.
    m_busyCursor = m_frame != nullptr;
    if (m_busyCursor) wxBeginBusyCursor();
}

void CSolutionHostLink::EndWait() {
    // The flag of BeginWait decides, not m_frame: the frame may have been set or cleared in
    // between, and wxEndBusyCursor has to match an earlier wxBeginBusyCursor.
    if (m_busyCursor) wxEndBusyCursor();
    m_busyCursor = false;
    m_host.SetStateText(m_savedStatus.GetText());
}

void CSolutionHostLink::ShowMessageBox(int kind, const WCHAR* text) {
    // Every kind other than kBoxWarning gets the error caption and icon.
    const bool warning = kind == kBoxWarning;
    m_messages.ShowMessageBox(text, GetIdeMessageText(warning ? kMsgCaptionWarning : kMsgCaptionError),
                              warning ? wxICON_WARNING : wxICON_ERROR);
}
