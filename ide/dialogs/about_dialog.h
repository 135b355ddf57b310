// CAboutDialog: the IDE's About box: the product's name, the version line, a longer text about the IDE
// and a link to its web site.
#pragma once

#include "ui/base_dialog.h"

class CHyperLinker;
class wxStaticText;
class wxTextCtrl;

// The IDE's web site, shown and opened by the About box's link.
inline constexpr char16_t kIdeWebSite[] = u"https://example.com/quarrdev/";

class CAboutDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdVersion = 2104, kIdLink = 2105, kIdText = 2121 };

    // The owner is the IDE's main window (null: the base dialog's choice). The icon 128 is read from
    // the program's data folder.
    explicit CAboutDialog(wxWindow* owner = nullptr);

    wxStaticText* VersionLine() const { return m_version; }
    CHyperLinker* Link() const { return m_link; }
    wxTextCtrl* AboutText() const { return m_text; }

private:
    wxStaticText* m_version = nullptr;
    CHyperLinker* m_link = nullptr;
    wxTextCtrl* m_text = nullptr;
};
