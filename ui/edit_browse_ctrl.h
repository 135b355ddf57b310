// CMyEditBrowseCtrl: an edit field with a browse button. In folder mode the button opens the folder
// picker at the field's folder; in file mode a file picker; without a mode there is no button.
#pragma once

#include <wx/panel.h>

#include "base/wstring.h"

class wxButton;
class wxTextCtrl;

class CMyEditBrowseCtrl : public wxPanel {
public:
    enum class BrowseMode { None, File, Folder };

    CMyEditBrowseCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // fileFilter: the file picker's wildcard (empty: every file).
    void SetBrowseMode(BrowseMode mode, const wxString& fileFilter = wxString());
    BrowseMode GetBrowseMode() const { return m_mode; }
    wxTextCtrl* GetEdit() const { return m_edit; }
    wxButton* GetBrowseButton() const { return m_button; }

    // A folder the picker returned: when it differs from the field's text (exactly) it becomes the text,
    // the field is marked modified and OnAfterUpdate runs. The field takes the focus in every case.
    void TakeChosenFolder(const WCHAR* folder);

protected:
    // After the browse button changed the text.
    virtual void OnAfterUpdate() {}

private:
    void OnBrowse(wxCommandEvent& event);

    wxTextCtrl* m_edit;
    wxButton* m_button;
    BrowseMode m_mode = BrowseMode::None;
    wxString m_fileFilter;
};
