// The stand-in main window: a note on what is missing and the output lines.
#include "ide/shell/start_frame.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/registered_messages.h"
#include "ui/wx_convert.h"

// Builds a frame with a wrapped note above a read-only text box and binds five registered messages
// to handlers. A request arrives as an event, the handler takes any text from its LPARAM, and the
// answer goes back through SetResult. Output lines and the texts of handled requests all end up in
// AppendLine, so the text box is the only record kept here.
CStartFrame::CStartFrame(CQuarrDevHost& host)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("quarrdev"), wxDefaultPosition, wxSize(800, 600)),
      m_host(host) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* note = new wxStaticText(this, wxID_ANY, ToWxString(GetIdeMessageText(kMsgMainFrameMissing)));
    // Wrapped at 760 pixels, the note and its two 8-pixel borders take 776 of the initial 800.
    note->Wrap(760);
    column->Add(note, wxSizerFlags().Expand().Border(wxALL, 8));
    m_output = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    // Proportion 1 gives the text box the height left over by the note.
    column->Add(m_output, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 8));
    SetSizer(column);
    SetMinSize(wxSize(600, 500));

    Bind(RegisteredMessageTag(g_msgOpenDocument), &CStartFrame::OnOpenDocument, this);
    Bind(RegisteredMessageTag(g_msgIsSolutionOpened), &CStartFrame::OnIsSolutionOpened, this);
    Bind(RegisteredMessageTag(g_msgOpenSample), &CStartFrame::OnOpenSample, this);
    Bind(RegisteredMessageTag(g_msgGetSerialNumber), &CStartFrame::OnGetSerialNumber, this);
    Bind(RegisteredMessageTag(RegisterWindowMessageName(kActivateWindowRequestName)),
         &CStartFrame::OnActivate, this);
}

// Channel and kind are ignored: lines of different channels follow each other in one box.
void CStartFrame::AddOutputLine(int, int, const COutputLine& line) { AppendLine(line.text.GetText()); }

void CStartFrame::Beep() { wxBell(); }

wxString CStartFrame::GetOutputText() const { return m_output->GetValue(); }

void CStartFrame::AppendLine(const WCHAR* text) {
    m_output->AppendText(ToWxString(text));
    m_output->AppendText(wxT("\n"));
}

// The parameter of a request between instances is its text.
static const WCHAR* RequestText(const CRegisteredMessageEvent& event) {
    // The parameter is read as an address in this process, with no test for null.
    return reinterpret_cast<const WCHAR*>(event.GetLParam());
}

void CStartFrame::OnOpenDocument(CRegisteredMessageEvent& event) {
    CWString line;
    AppendLine(FormatIdeMessage(line, kMsgDocumentHandedOver, RequestText(event)));
    ComeForward();
    // 1 reports the document as accepted, although it is only listed.
    event.SetResult(1);
}

void CStartFrame::OnIsSolutionOpened(CRegisteredMessageEvent& event) { event.SetResult(0); }

void CStartFrame::OnOpenSample(CRegisteredMessageEvent& event) {
    CWString line;
    AppendLine(FormatIdeMessage(line, kMsgCannotOpenSample, RequestText(event)));
    event.SetResult(0);
}

void CStartFrame::OnGetSerialNumber(CRegisteredMessageEvent& event) {
    event.SetResult(m_host.GetInstanceNumber());
}

void CStartFrame::OnActivate(CRegisteredMessageEvent& event) {
    ComeForward();
    event.SetResult(1);
}

// The window system decides whether another program's request may take the focus: the window is
// raised, and marked as asking for attention where it stays behind.
void CStartFrame::ComeForward() {
    // A hidden window is neither shown nor raised by a request.
    if (!IsShown()) return;
    Raise();
    RequestUserAttention();
}
