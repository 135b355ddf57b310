// The main window's answers to other instances: its instance number, whether a solution is open (its
// path without regard to case), a document handed over (opened as the command line opens it; the
// opening reports its own failures), the element of a sample, and coming to the front.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <string>

#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/output_wnd.h"
#include "ide/solution/q_solution.h"
#include "port/wide_crt.h"
#include "ui/registered_messages.h"
#include "ui/wx_convert.h"

namespace {

// The parameter of a request between instances is its text.
const WCHAR* RequestText(const CRegisteredMessageEvent& event) {
    const auto* text = reinterpret_cast<const WCHAR*>(event.GetLParam());
    return text ? text : u"";
}

}  // namespace

void CMainFrame::BindInstanceRequests() {
    // The document opens after the answer: the other instance waits for it, and opening may show a
    // modal window.
    Bind(RegisteredMessageTag(g_msgOpenDocument), [this](CRegisteredMessageEvent& event) {
        CallAfter([this, path = std::u16string(RequestText(event))] { m_host.OpenHandedOverDocument(path.c_str()); });
        ComeForward();
        event.SetResult(1);
    });
    Bind(RegisteredMessageTag(g_msgIsSolutionOpened), [this](CRegisteredMessageEvent& event) {
        const WCHAR* open = m_host.GetSolution().GetPath();
        event.SetResult(!IsEmptyText(open) && _wcsicmp(open, RequestText(event)) == 0 ? 1 : 0);
    });
    Bind(RegisteredMessageTag(g_msgOpenSample), [this](CRegisteredMessageEvent& event) {
        event.SetResult(m_host.GotoSampleElement(RequestText(event)) ? 1 : 0);
    });
    Bind(RegisteredMessageTag(g_msgGetSerialNumber),
         [this](CRegisteredMessageEvent& event) { event.SetResult(m_host.GetInstanceNumber()); });
    Bind(RegisteredMessageTag(RegisterWindowMessageName(kActivateWindowRequestName)),
         [this](CRegisteredMessageEvent& event) {
             ComeForward();
             event.SetResult(1);
         });
}

void CMainFrame::WriteMessageLine(const WCHAR* text) {
    COutputLine line;
    line.text.Assign(text);
    AddOutputLine(0, 0, line);
}

wxString CMainFrame::GetOutputText(int tab) const {
    CMOuputEdit* edit = m_output->GetEdit(tab);
    return edit ? ToWxString(edit->GetLog().GetText()) : wxString();
}

// The window system decides whether another program's request may take the focus: the window is
// raised, and marked as asking for attention where it stays behind.
void CMainFrame::ComeForward() {
    if (!IsShown()) return;
    Raise();
    // The toolkit's attention request yields to the running event loop; before the loop runs (a
    // request during start-up) there is none to yield to, so the frame is only raised.
    if (!wxEventLoopBase::GetActive()) return;
    RequestUserAttention();
    // That yield takes the toolkit's idle source away and handles window events only, so a call
    // queued before it (a handed-over document's opening) would wait for the next input event: an
    // idle period is asked for again.
    wxWakeUpIdle();
}
