// CStringInputDialog ("值内容:"): a read-only view of a long text or byte value for the debugger, with
// copying it to the clipboard and writing it out as a UTF-16 text file. Its size is remembered in the
// history options.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxTextCtrl;

class CStringInputDialog : public CMBaseDialog {
public:
    enum ControlId {
        kIdLineEdit = 3068,
        kIdCopy = 3069,
        kIdWrappingEdit = 3072,
        kIdWrite = 3073,
        kIdDescription = 3064
    };
    static constexpr int kMinWidth = 500, kMinHeight = 200;

    // textMode: the value is a quoted text literal, shown decoded in the edit that scrolls sideways;
    // otherwise it is shown as it is in the wrapping edit. cut: the value was cut short.
    CStringInputDialog(const WCHAR* value, const WCHAR* description, bool cut, bool textMode);
    // Stores the size in the history options.
    ~CStringInputDialog() override;
    // Sizes and centres the dialog from the history options, then runs.
    int ShowModal() override;

    wxTextCtrl* GetEdit() const { return m_edit; }
    // What is shown, copied and written: lines end with CR LF.
    const std::u16string& GetShownText() const { return m_text; }
    // Writes the shown text to path: UTF-16 little endian after FF FE, no terminator.
    bool WriteShownText(const WCHAR* path) const;

private:
    void OnCopy(wxCommandEvent& event);
    void OnWrite(wxCommandEvent& event);

    std::u16string m_text;
    wxTextCtrl* m_edit;
};
