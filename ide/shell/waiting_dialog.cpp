// The dialog shown while waiting for another instance to finish starting.
#include "ide/shell/waiting_dialog.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ide/shell/instance_link.h"
#include "port/file_lock.h"

// Waits for the start-up lock and, if that takes longer than a second, lets the user give up
// through a small modeless dialog. The button and close handlers only set flags and hide the
// window; the waiting loop polls those flags together with the lock. The dialog must therefore
// outlive its closing, and the wait function destroys it after leaving the loop.
CWattingQuarrDevDialog::CWattingQuarrDevDialog(wxWindow* owner)
    : CMBaseDialog(owner, wxID_ANY, wxString::FromUTF8("提示:")) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kWaitingForInstanceText)),
                wxSizerFlags().Border(wxALL, 12));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kSwitchButtonId, wxString::FromUTF8("切换退出(&G)")),
                 wxSizerFlags().Border(wxALL, 6));
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("退出(&C)")),
                 wxSizerFlags().Border(wxALL, 6));
    column->Add(buttons, wxSizerFlags().Center());
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CWattingQuarrDevDialog::OnSwitch, this, kSwitchButtonId);
    Bind(wxEVT_BUTTON, &CWattingQuarrDevDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CWattingQuarrDevDialog::OnClose, this);
}

void CWattingQuarrDevDialog::OnSwitch(wxCommandEvent&) {
    m_switch = true;
    m_closed = true;
    Hide();
}

void CWattingQuarrDevDialog::OnCancel(wxCommandEvent&) {
    m_closed = true;
    Hide();
}

void CWattingQuarrDevDialog::OnClose(wxCloseEvent&) {
    // The switch flag stays false, so closing the window counts as plain leaving.
    m_closed = true;
    Hide();
}

bool WaitForStartupLockWithDialog(CFileLock& lock, const std::string& instanceFolder) {
    if (lock.Lock(1000)) return true;
    // On the heap, since Destroy deletes the window itself.
    auto* dialog = new CWattingQuarrDevDialog(nullptr);
    dialog->Show();
    dialog->Update();
    // The program's main loop does not run yet: this loop draws the dialog and takes its buttons.
    wxGUIEventLoop loop;
    // Makes this loop the active one until the function returns.
    wxEventLoopActivator activator(&loop);
    bool obtained = false;
    // The lock is tried first, so if it becomes free just as the user closes the dialog, start-up
    // goes on and no switch is made.
    while (!(obtained = lock.TryLock()) && !dialog->IsClosed()) {
        while (loop.Pending()) loop.Dispatch();
        wxMilliSleep(10);
    }
    // Read while the dialog still exists.
    const bool switchRequested = dialog->IsSwitchRequested();
    dialog->Destroy();
    if (!obtained && switchRequested) ActivateRunningInstance(instanceFolder);
    return obtained;
}
