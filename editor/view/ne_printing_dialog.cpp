#include "editor/view/ne_printing_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "port/wide_format.h"
#include "ui/wx_convert.h"

CMPrintingDialog::CMPrintingDialog(wxWindow* parent) {
    if (!parent) parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    m_dialog = new wxDialog(parent, wxID_ANY, ToWxString(u"打印进度"));
    m_label = new wxStaticText(m_dialog, wxID_ANY, ToWxString(u"正在打印,请稍候......"));
    auto* cancel = new wxButton(m_dialog, wxID_CANCEL, ToWxString(u"取消打印(&C)"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 0, wxALL | wxEXPAND, 12);
    sizer->Add(cancel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 12);
    m_dialog->SetSizerAndFit(sizer);
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_continue = false; });
    m_dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_continue = false;
        if (event.CanVeto()) event.Veto();
    });
    m_dialog->Bind(wxEVT_IDLE, &CMPrintingDialog::OnIdle, this);
    m_dialog->CentreOnParent();
    m_dialog->Show();
    m_dialog->Update();
    m_disabler = std::make_unique<wxWindowDisabler>(m_dialog);
}

CMPrintingDialog::~CMPrintingDialog() {
    m_disabler.reset();
    m_dialog->Unbind(wxEVT_IDLE, &CMPrintingDialog::OnIdle, this);
    m_dialog->Destroy();
}

bool CMPrintingDialog::UpdateProgress(std::int32_t copy, std::int32_t page) {
    if (copy != m_copy || page != m_page) {
        m_copy = copy;
        m_page = page;
        m_label->SetLabel(ToWxString(FormatWide(u"正在打印第 %d 份的第 %d 页", copy + 1, page).c_str()));
        m_dialog->Update();
    }
    if (!wxTheApp) return m_continue;
    RunWaitingEvents();
    // The program is quitting: its main window is going.
    wxWindow* top = wxTheApp->GetTopWindow();
    if (!top || top->IsBeingDeleted()) m_continue = false;
    return m_continue;
}

void CMPrintingDialog::RunWaitingEvents() {
    // The toolkit's own loop runs what waits (input, paints, queued calls) and ends at its first idle
    // time. A loop of Pending and Dispatch would not do: asking whether anything is pending drops the
    // toolkit's idle processing, so a call queued before it would wait for the next input event.
    wxGUIEventLoop loop;
    m_loop = &loop;
    wxWakeUpIdle();
    loop.Run();
    m_loop = nullptr;
}

void CMPrintingDialog::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_loop) return;
    m_loop->Exit();
    m_loop = nullptr;
}
