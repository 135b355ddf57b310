// Modal dialogs in tests: message boxes are answered without showing them (their texts kept), and a
// dialog under test is driven from inside its own modal loop.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

// Answers every toolkit message box with OK instead of showing it; other dialogs show as usual.
class CMessageBoxCatcher : public wxModalDialogHook {
public:
    CMessageBoxCatcher() { Register(); }
    ~CMessageBoxCatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

    std::vector<std::u16string> texts;
};

// Shows the dialog modally and runs the steps, one per turn of its loop, from inside it; the last step
// is expected to end the dialog. Returns ShowModal's result.
int RunModalScript(wxDialog& dialog, std::vector<std::function<void()>> steps);
// A click on a button, as the toolkit sends it.
void ClickButton(wxWindow* button);
// Esc pressed in a window.
void PressEscape(wxWindow* window);
