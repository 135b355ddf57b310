/*
 * Builds the resizable window over a value editor form, moves text between the form and the text
 * box, and saves the window size when it goes. RunValueEditorDialog creates the form first and the
 * window second; the window holds only a reference to the form, so the form has to outlive it.
 * Text leaves the form through EditText and ToControlText and comes back through FromControlText
 * and Confirm, which stores the result read after the window is gone. Each size event asks the
 * form for a layout and applies it to the controls.
 */
#include "editor/dialogs/value_editor_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/dialog_window_support.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_look_owner.h"
#include "editor/ne_setting_groups.h"
#include "ui/clipboard_text.h"
#include "ui/display_scale.h"
#include "ui/message_box.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

// The IDE's scale as the editor's look owner gives it (1 without one).
class CNELookScale : public IDpiScaleHost {
public:
    // Asks for the look owner on each call, so a changed owner or scale is picked up without
    // making a new object.
    double GetDpiScale() override {
        INELookOwner* owner = GetNELookOwner();
        return owner ? owner->GetDpiScale() : 1.0;
    }
};

// Sizes below 0 (a client area smaller than the controls) become 0.
wxRect ToWxRect(const UiRect& r) { return wxRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())); }

double ScaleOf(IDpiScaleHost* host) { return CWinPlacementHelper(host).GetDpiScale(); }

}  // namespace

CValueEditorDialog::CValueEditorDialog(wxWindow* owner, CValueEditorForm& form, CNEHistorySetting& history,
                                       IDpiScaleHost* scale)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(form.Caption().c_str()), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_form(form), m_history(history), m_scale(scale) {
    SetIcon(LoadDialogIcon(kIconValueDialogs));
    const double s = ScaleOf(scale);
    const ValueEditorLayout t = ValueEditorLayout::Template(s);
    // The template has no rectangle for this fixed label, so it borrows x from the attribute
    // caption and y from the member label: (10, 10) at scale 1. The attribute name below is placed
    // the same way, at (84, 34).
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("成员名称:"), wxPoint(t.attributeCaption.left, t.memberLabel.top));
    m_memberName = new wxStaticText(this, CValueEditorForm::kIdMemberName, ToWxString(form.MemberName().c_str()),
                                    ToWxRect(t.memberLabel).GetPosition(), ToWxRect(t.memberLabel).GetSize(),
                                    wxST_ELLIPSIZE_END);
    m_attributeCaption = new wxStaticText(this, CValueEditorForm::kIdAttributeCaption, wxString::FromUTF8("属性名:"),
                                          ToWxRect(t.attributeCaption).GetPosition());
    m_attributeName = new wxStaticText(this, CValueEditorForm::kIdAttributeName, ToWxString(form.AttributeName().c_str()),
                                       wxPoint(t.memberLabel.left, t.attributeCaption.top));
    m_contentLabel = new wxStaticText(this, CValueEditorForm::kIdContentLabel, ToWxString(form.ContentLabel().c_str()),
                                      ToWxRect(t.contentLabel).GetPosition());
    // Outside attribute mode these two are hidden, and the form's layout moves the content label
    // up into their row.
    m_attributeCaption->Show(form.IsAttributeMode());
    m_attributeName->Show(form.IsAttributeMode());
    m_edit = new wxTextCtrl(this, CValueEditorForm::kIdEdit,
                            ToWxString(CValueEditorForm::ToControlText(form.EditText()).c_str()),
                            ToWxRect(t.edit).GetPosition(), ToWxRect(t.edit).GetSize(),
                            wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxHSCROLL);
    // The four buttons get no position here; the ArrangeControls call further down places them.
    m_copy = new wxButton(this, CValueEditorForm::kIdCopy, wxString::FromUTF8("全部复制(&Y)"));
    m_paste = new wxButton(this, CValueEditorForm::kIdPaste, wxString::FromUTF8("粘贴替换(&P)"));
    m_ok = new wxButton(this, 1, wxString::FromUTF8("确定(&O)"));
    m_cancel = new wxButton(this, 2, wxString::FromUTF8("取消(&C)"));
    m_ok->SetDefault();
    // Ids 1 and 2 are also the codes passed to EndModal. Naming 2 as the escape id sends the Esc
    // key through OnCancel and its question.
    SetAffirmativeId(1);
    SetEscapeId(2);
    Bind(wxEVT_BUTTON, &CValueEditorDialog::OnOK, this, 1);
    Bind(wxEVT_BUTTON, &CValueEditorDialog::OnCancel, this, 2);
    Bind(wxEVT_BUTTON, &CValueEditorDialog::OnCopy, this, CValueEditorForm::kIdCopy);
    Bind(wxEVT_BUTTON, &CValueEditorDialog::OnPaste, this, CValueEditorForm::kIdPaste);
    // The close box takes the cancel path too: after a No to the question EndModal is not reached
    // and the window stays open.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel;
        OnCancel(cancel);
    });
    // Bound after the controls are created, because ArrangeControls works through their pointers.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ArrangeControls();
        event.Skip();
    });
    const UiSize minimum = CValueEditorForm::MinimumSize(s);
    SetMinSize(wxSize(minimum.cx, minimum.cy));
    CWinPlacementHelper(scale).ShowScaled(this, history.value_editor_width, history.value_editor_height,
                                          CValueEditorForm::kMinWidth, CValueEditorForm::kMinHeight);
    ArrangeControls();
    m_edit->SetInsertionPoint(0);
    m_edit->SetFocus();
    // Clears the modified flag, so a cancel without any edit closes at once.
    m_edit->DiscardEdits();
}

CValueEditorDialog::~CValueEditorDialog() {
    // Runs after a confirm and a cancel alike, while the window still exists to be measured. It
    // fills the same two history fields the constructor passes to ShowScaled.
    CWinPlacementHelper(m_scale).GetNormalSize(this, m_history.value_editor_width, m_history.value_editor_height);
}

void CValueEditorDialog::ArrangeControls() {
    if (!m_edit) return;
    const wxSize client = GetClientSize();
    const ValueEditorLayout l = m_form.ArrangeControls(UiSize{client.x, client.y}, ScaleOf(m_scale));
    m_memberName->SetSize(ToWxRect(l.memberLabel));
    m_contentLabel->SetSize(ToWxRect(l.contentLabel));
    m_edit->SetSize(ToWxRect(l.edit));
    m_copy->SetSize(ToWxRect(l.copyButton));
    m_paste->SetSize(ToWxRect(l.pasteButton));
    m_ok->SetSize(ToWxRect(l.okButton));
    m_cancel->SetSize(ToWxRect(l.cancelButton));
}

void CValueEditorDialog::OnOK(wxCommandEvent&) {
    // Confirm works on text with a carriage return before each line feed, hence the conversion
    // first.
    m_form.Confirm(CValueEditorForm::FromControlText(FromWxString(m_edit->GetValue())));
    EndModal(1);
}

void CValueEditorDialog::OnCancel(wxCommandEvent&) {
    if (CValueEditorForm::MayCancel(m_edit->IsModified(), this)) EndModal(2);
}

void CValueEditorDialog::OnCopy(wxCommandEvent&) {
    // Takes the whole text, not the selection, with CR LF pairs as line ends.
    const std::u16string text = CValueEditorForm::FromControlText(FromWxString(m_edit->GetValue()));
    if (CopyTextToClipboard(text.c_str())) ShowFormattedMessageBox(this, u"将当前内容复制到剪贴板成功");
    else ErrorBoxFormat(this, u"将当前内容复制到剪贴板失败");
}

void CValueEditorDialog::OnPaste(wxCommandEvent&) {
    CWString text;
    GetClipboardText(text);
    m_edit->SetValue(ToWxString(CValueEditorForm::ToControlText(text.GetText()).c_str()));
    // SetValue resets the modified flag; without this line a cancel after a paste would drop the
    // pasted text without asking.
    m_edit->MarkDirty();
    m_edit->SetInsertionPoint(0);
    m_edit->SetFocus();
}

int RunValueEditorDialog(wxWindow* owner, CPrgElement& element, std::int64_t attributeIndex, INEDialogHost& host,
                         std::u16string& result) {
    CValueEditorForm form(element, attributeIndex, host);
    CNELookScale scale;
    const int end = RunEditorDialog(form, [&] {
        // Destroyed as the lambda returns, so the size is stored before the result is read. The
        // form and the scale are declared outside because the dialog refers to both.
        CValueEditorDialog dialog(owner, form, GetNEHistorySetting(), &scale);
        return EndCodeOf(dialog.ShowModal());
    });
    // With another end code the caller's string is left as it was.
    if (end == 1) result = form.Result();
    return end;
}
