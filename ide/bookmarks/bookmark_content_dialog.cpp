// The bookmark content dialog.
#include "ide/bookmarks/bookmark_content_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/bookmarks/bookmark_content.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "ui/wx_convert.h"

// Builds the entry form for one bookmark's name and remark, filled in from the record when there
// is one, and lets a content check decide what OK does. The record is read here alone; afterwards
// m_editing carries the difference between a new and an existing bookmark into OnOk. The result
// texts are set just before the dialog ends with wxID_OK, so the getters have something to give
// only after that result.
CBookmarkContentDialog::CBookmarkContentDialog(wxWindow* parent, CAppMessages& messages,
                                               const CQDocBookmarkRecord* record)
    : CMBaseDialog(parent, wxID_ANY,
                   ToWxString(GetIdeMessageText(record ? kMsgBookmarkEditCaption : kMsgBookmarkNewCaption)),
                   wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_messages(messages), m_editing(record != nullptr) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags wide = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"请输入书签名称(为空则无):")), wide);
    m_nameEdit = new wxTextCtrl(this, kIdName, record ? ToWxString(record->name) : wxString());
    column->Add(m_nameEdit, wide);
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"请输入书签备注(为空则无):")), wide);
    m_remarkEdit = new wxTextCtrl(this, kIdRemark, record ? ToWxString(record->remark) : wxString(),
                                  wxDefaultPosition, FromDIP(wxSize(320, 100)), wxTE_MULTILINE);
    // Proportion 1 gives the remark box the extra height when the user enlarges the dialog.
    column->Add(m_remarkEdit, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(8)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"确定(&O)")));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")), wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    column->Add(buttons, wxSizerFlags().Right().Border(wxALL, FromDIP(8)));
    SetSizerAndFit(column);
    // The event is not skipped, so the toolkit's own closing on OK does not run and OnOk can keep
    // the dialog open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // With the old name selected, typing replaces it at once.
    if (record) m_nameEdit->SelectAll();
    m_nameEdit->SetFocus();
}

void CBookmarkContentDialog::OnOk() {
    std::u16string name = FromWxString(m_nameEdit->GetValue());
    const std::u16string remark = FromWxString(m_remarkEdit->GetValue());
    switch (CheckBookmarkContent(m_editing, name, remark)) {
        case BookmarkContentCheck::kBadName:
            m_messages.ShowErrorBox(kMsgBookmarkBadName, name.c_str());
            m_nameEdit->SetFocus();
            m_nameEdit->SelectAll();
            return;
        // OK can still end as a cancel when the check finds nothing to carry out; m_name and
        // m_remark then stay empty.
        case BookmarkContentCheck::kCancelled:
            EndModal(wxID_CANCEL);
            return;
        case BookmarkContentCheck::kAccepted:
            m_name = name;
            m_remark = remark;
            EndModal(wxID_OK);
    }
}
