// Driving modal dialogs from the tests.
#include "ui/tests/modal_script.h"

#include <wx/msgdlg.h>

#include <memory>

#include "ui/wx_convert.h"

// Stands in for the user in dialog tests by answering message boxes unseen and running scripted
// steps inside a dialog's modal loop. RunModalScript queues the first step before ShowModal
// blocks, and RunSteps queues each next one after the last has returned.
int CMessageBoxCatcher::Enter(wxDialog* dialog) {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box) return wxID_NONE;
    texts.push_back(FromWxString(box->GetMessage()));
    return wxID_OK;
}

namespace {
void RunSteps(wxDialog* dialog, std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t next) {
    if (next >= steps->size()) return;
    (*steps)[next]();
    // A step that ends the dialog drops the remaining ones.
    if (next + 1 < steps->size() && dialog->IsModal())
        dialog->CallAfter([dialog, steps, next] { RunSteps(dialog, steps, next + 1); });
}
}  // namespace

int RunModalScript(wxDialog& dialog, std::vector<std::function<void()>> steps) {
    // Shared, so the queued callbacks all use one list that lives until the last of them is gone.
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    wxDialog* target = &dialog;
    dialog.CallAfter([target, shared] { RunSteps(target, shared, 0); });
    return dialog.ShowModal();
}

void ClickButton(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void PressEscape(wxWindow* window) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
}
