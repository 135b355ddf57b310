// The document tools' shared dialog parts.
#include "ide/doctools/tool_dialog_parts.h"

#include <wx/button.h>
#include <wx/settings.h>

#include "base/wstring.h"
#include "ui/browse_for_folder.h"
#include "ui/wx_convert.h"

wxCheckListBox* CreateToolCheckList(wxWindow* parent, wxWindowID id) {
    auto* list = new wxCheckListBox(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(460, 220)), 0,
                                    nullptr, wxLB_EXTENDED | wxLB_HSCROLL | wxLB_NEEDED_SB);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(9);
    list->SetFont(font);
    return list;
}

wxSizer* CreateFolderRow(wxWindow* dialog, wxTextCtrl* field, int browseId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(field, wxSizerFlags(1).CenterVertical());
    row->Add(new wxButton(dialog, browseId, "...", wxDefaultPosition, wxSize(dialog->FromDIP(30), -1)),
             wxSizerFlags().Border(wxLEFT, dialog->FromDIP(4)));
    dialog->Bind(
        wxEVT_BUTTON,
        [dialog, field](wxCommandEvent&) {
            CWString folder;
            if (!BrowseForFolder(dialog, nullptr, folder)) return;
            field->SetValue(ToWxString(folder.GetText()));
            field->SelectAll();
            field->SetFocus();
        },
        browseId);
    return row;
}
