// The main window's answers to other instances: its instance number, whether a solution is open, a
// document handed over (listed in the messages tab until documents open in the frame), a sample
// (refused until samples open), and coming to the front.
#include <wx/utils.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/output_wnd.h"
#include "ui/registered_messages.h"
#include "ui/wx_convert.h"

namespace {

// The parameter of a request between instances is its text.
const WCHAR* RequestText(const CRegisteredMessageEvent& event) {
    return reinterpret_cast<const WCHAR*>(event.GetLParam());
}

}  // namespace

void CMainFrame::BindInstanceRequests() {
    Bind(RegisteredMessageTag(g_msgOpenDocument), [this](CRegisteredMessageEvent& event) {
        CWString line;
        WriteMessageLine(FormatIdeMessage(line, kMsgDocumentHandedOver, RequestText(event)));
        ComeForward();
        event.SetResult(1);
    });
    Bind(RegisteredMessageTag(g_msgIsSolutionOpened),
         [](CRegisteredMessageEvent& event) { event.SetResult(0); });
    Bind(RegisteredMessageTag(g_msgOpenSample), [this](CRegisteredMessageEvent& event) {
        CWString line;
        WriteMessageLine(FormatIdeMessage(line, kMsgCannotOpenSample, RequestText(event)));
        event.SetResult(0);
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
    RequestUserAttention();
}
