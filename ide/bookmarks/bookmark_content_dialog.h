// CBookmarkContentDialog: the name and the remark of one bookmark, for a new bookmark or an existing
// one; OK keeps the dialog open with an error box while the name is not valid.
#pragma once

#include <string>

#include "ui/base_dialog.h"

class CAppMessages;
class wxTextCtrl;
struct CQDocBookmarkRecord;

class CBookmarkContentDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdName = 2112, kIdRemark = 1003 };

    // record: the bookmark being edited, or null for a new one.
    CBookmarkContentDialog(wxWindow* parent, CAppMessages& messages, const CQDocBookmarkRecord* record);

    const std::u16string& GetBookmarkName() const { return m_name; }
    const std::u16string& GetRemark() const { return m_remark; }

private:
    void OnOk();

    CAppMessages& m_messages;
    bool m_editing;
    wxTextCtrl* m_nameEdit = nullptr;
    wxTextCtrl* m_remarkEdit = nullptr;
    std::u16string m_name, m_remark;
};
