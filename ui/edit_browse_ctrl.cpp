// The edit field with a browse button.
#include "ui/edit_browse_ctrl.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "port/os_path.h"
#include "ui/browse_for_folder.h"
#include "ui/wx_convert.h"

CMyEditBrowseCtrl::CMyEditBrowseCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE) {
    m_edit = new wxTextCtrl(this, wxID_ANY, value);
    m_button = new wxButton(this, wxID_ANY, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // No browse mode is set yet; the sizer gives a hidden button no room, so the field fills the
    // row.
    m_button->Hide();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(m_button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    SetSizer(row);
    m_button->Bind(wxEVT_BUTTON, &CMyEditBrowseCtrl::OnBrowse, this);
}

void CMyEditBrowseCtrl::SetBrowseMode(BrowseMode mode, const wxString& fileFilter) {
    m_mode = mode;
    m_fileFilter = fileFilter;
    m_button->Show(mode != BrowseMode::None);
    // Showing or hiding the button does not move the controls by itself; the layout shares out the
    // row again.
    Layout();
}

void CMyEditBrowseCtrl::TakeChosenFolder(const WCHAR* folder) {
    const wxString chosen = ToWxString(folder);
    // The comparison is of plain text, so /a and /a/ count as different.
    if (chosen != m_edit->GetValue()) {
        m_edit->SetValue(chosen);
        // SetValue clears the modified flag, so the mark has to follow it, and both precede
        // OnAfterUpdate so an override finds the field in its final state.
        m_edit->MarkDirty();
        OnAfterUpdate();
    }
    m_edit->SetFocus();
}

void CMyEditBrowseCtrl::OnBrowse(wxCommandEvent&) {
    if (m_mode == BrowseMode::Folder) {
        const std::u16string current = FromWxString(m_edit->GetValue());
        CWString chosen;
        if (BrowseForFolder(this, current.c_str(), chosen)) {
            TakeChosenFolder(chosen.GetText());
        } else {
            // A cancelled picker leaves the text and the modified flag alone.
            m_edit->SetFocus();
        }
        return;
    }
    const std::u16string current = FromWxString(m_edit->GetValue());
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString,
                        wxString::FromUTF8(ToOsPath(current.c_str())),
                        m_fileFilter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : m_fileFilter);
    if (dialog.ShowModal() == wxID_OK) {
        // Unlike a folder, an accepted file counts as an update even when its path equals the text
        // already there.
        m_edit->SetValue(ToWxString(FromOsPath(dialog.GetPath().utf8_string()).c_str()));
        m_edit->MarkDirty();
        OnAfterUpdate();
    }
    m_edit->SetFocus();
}
