// CStringEditorDialog ("属性值编辑器"): edits a text attribute of the layout designer in a resizable
// multi-line edit, with copying the whole text and replacing it by the clipboard's. Its size is
// remembered in the history options.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxTextCtrl;

class CStringEditorDialog : public CMBaseDialog {
public:
    enum ControlId {
        kIdEdit = 3068,
        kIdCopyAll = 3069,
        kIdPasteReplace = 3070,
        kIdNameCaption = 3081,
        kIdName = 3082,
        kIdLabel = 3083
    };
    static constexpr int kMinWidth = 500, kMinHeight = 300;

    // propertyName: the name of the edited property; the edit shows initial with CR LF line ends.
    CStringEditorDialog(const WCHAR* propertyName, const WCHAR* initial, wxWindow* parent);
    // Stores the size in the history options.
    ~CStringEditorDialog() override;
    // Sizes and centres the dialog from the history options, then runs.
    int ShowModal() override;
    wxTextCtrl* GetEdit() const { return m_edit; }

    // After OK: the edited text with CR LF line ends; empty for an empty edit.
    std::u16string result;

private:
    // The edit's text with CR LF line ends.
    std::u16string EditText() const;
    void OnOK(wxCommandEvent& event);
    void OnCopyAll(wxCommandEvent& event);
    void OnPasteReplace(wxCommandEvent& event);

    wxTextCtrl* m_edit;
};
