// CValueEditorDialog ("属性值编辑器" / "初始值编辑器"): a resizable editor for a long value, the value of
// an attribute or the initial value of a constant or variable, over its form.
#pragma once

#include <cstdint>
#include <string>

#include "editor/dialogs/value_editor_form.h"
#include "ui/base_dialog.h"

class CNEHistorySetting;
class IDpiScaleHost;
class wxButton;
class wxStaticText;
class wxTextCtrl;

class CValueEditorDialog : public CMBaseDialog {
public:
    CValueEditorDialog(wxWindow* owner, CValueEditorForm& form, CNEHistorySetting& history, IDpiScaleHost* scale);
    // Remembers the size in the history options.
    ~CValueEditorDialog() override;
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    void ArrangeControls();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);

    CValueEditorForm& m_form;
    CNEHistorySetting& m_history;
    IDpiScaleHost* m_scale;
    wxStaticText *m_memberName, *m_attributeCaption, *m_attributeName, *m_contentLabel;
    wxTextCtrl* m_edit = nullptr;
    wxButton *m_copy, *m_paste, *m_ok, *m_cancel;
};

// Runs the value editor for the element's attribute (index) or, with -1, its initial value: 1 with the
// result text, or 2.
int RunValueEditorDialog(wxWindow* owner, CPrgElement& element, std::int64_t attributeIndex, INEDialogHost& host,
                         std::u16string& result);
