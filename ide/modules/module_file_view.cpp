// The module file view dialog.
#include "ide/modules/module_file_view.h"

#include <wx/button.h>
#include <wx/filectrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/modules/module_description.h"
#include "port/os_path.h"
#include "ui/wx_convert.h"

namespace {

// The toolkit's filter: "text|pattern" pairs without the trailing "|".
wxString ToolkitFilter(const WCHAR* filter) {
    // A null filter becomes an empty one. All trailing bars go, so "Modules|*.qgrp||" ends as
    // "Modules|*.qgrp".
    std::u16string text(filter ? filter : u"");
    while (!text.empty() && text.back() == u'|') text.pop_back();
    return ToWxString(text.c_str());
}

}  // namespace

CQComViewDialog::CQComViewDialog(wxWindow* owner, const WCHAR* filter, const WCHAR* folder)
    : CMBaseDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_files = new wxFileCtrl(this, wxID_ANY, ToWxString(ToOsPathText(folder).c_str()), wxEmptyString,
                             ToolkitFilter(filter), wxFC_OPEN | wxFC_MULTIPLE, wxDefaultPosition, FromDIP(wxSize(560, 320)));
    m_description = new wxTextCtrl(this, kIdDescription, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(-1, 90)),
                                   wxTE_MULTILINE | wxTE_READONLY);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, kIdDescriptionLabel, ToWxString(u"当前Quarr模块文件信息:")),
             wxSizerFlags(1).CenterVertical());
    top->Add(new wxButton(this, kIdClassLibFolder, ToWxString(u"到当前项目类库根目录(&P)")));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"确定(&O)")), wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The file control alone has a vertical proportion, so it takes the extra height when the
    // dialog grows.
    column->Add(m_files, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(8)));
    column->Add(top, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(8)));
    column->Add(m_description, wxSizerFlags().Expand().Border(wxALL, FromDIP(8)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL & ~wxTOP, FromDIP(8)));
    SetSizerAndFit(column);

    m_files->Bind(wxEVT_FILECTRL_SELECTIONCHANGED, [this](wxFileCtrlEvent&) { ShowDescription(); });
    // Activating a file, for example by a double click, ends the dialog just as OK does.
    m_files->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { EndModal(wxID_OK); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The dialog ends with the cancel code here too, so a caller has to look at this flag
        // before it takes wxID_CANCEL as a plain cancel.
        m_classLibFolderAsked = true;
        EndModal(wxID_CANCEL);
    }, kIdClassLibFolder);
}

std::vector<std::u16string> CQComViewDialog::GetPaths() const {
    wxArrayString paths;
    m_files->GetPaths(paths);
    std::vector<std::u16string> out;
    // The control hands out paths in the platform's form; they go through UTF-8 into the stored
    // form that DescribeModuleFile takes.
    for (const wxString& path : paths) out.push_back(FromOsPath(path.utf8_string()));
    return out;
}

void CQComViewDialog::ShowDescription() {
    const std::vector<std::u16string> paths = GetPaths();
    // With several files selected, the last one in the control's list is described; with none
    // selected the panel is emptied.
    const std::u16string text = paths.empty() ? std::u16string() : DescribeModuleFile(paths.back().c_str());
    // ChangeValue sets the text without sending a text event.
    m_description->ChangeValue(ToWxString(text.c_str()));
    // Puts the caret at the start, so a long description is shown from its first line.
    m_description->SetInsertionPoint(0);
}
