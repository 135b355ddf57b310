// What the plug-in's dialogs share: their owner (the IDE's main window as the plug-in owner reports it;
// the base dialog falls back to the active window), their small icon from the plug-in's pictures, and
// the IDE's display scale that their stored sizes are divided by.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ui/display_scale.h"

class wxButton;
class wxDialog;
class wxSizer;
class wxTopLevelWindow;
class wxWindow;

// The IDE's main window; null without an owner or a window.
wxWindow* GetPluginDialogOwner();
// Sets picture id of the plug-in's data folder as the window's small icon; nothing when it is missing.
void SetPluginDialogIcon(wxTopLevelWindow& window, int id);

// A click on the button id (and Esc, for the escape button) ends the dialog with that id, where the
// toolkit would end it with its own cancel code.
void BindEndingButton(wxDialog& dialog, int id);
// The input dialogs' button row under column: "确定(&O)" (id 1, the default and affirmative button) and
// "取消(&C)" (id 2, ending the dialog with 2, also on Esc); the OK button.
wxButton* AddOkCancelRow(wxDialog& dialog, wxSizer& column);

// The IDE's scale factor as the plug-in owner reports it; 1 without an owner.
class CPluginDpiScale : public IDpiScaleHost {
public:
    double GetDpiScale() override;
};

// Puts the text on the clipboard and says how that went: text 203 in an information box, or error 439.
void CopyTextReporting(wxWindow* dialog, const WCHAR* text);
// The edit controls hold bare line feeds: the text with the carriage return of every CR LF dropped.
std::u16string ToEditControlText(const WCHAR* text);
