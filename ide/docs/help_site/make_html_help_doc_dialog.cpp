// Dialog 421 over its form.
#include "ide/docs/help_site/make_html_help_doc_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ide/docs/help_site/help_site_form.h"
#include "ide/doctools/tool_dialog_parts.h"
#include "ide/shell/ide_messages.h"
#include "ui/caption_icons.h"
#include "ui/edit_log_buffer.h"
#include "ui/wx_convert.h"
#include "ui/wx_log_edit.h"

namespace {
constexpr int kIconHelpSite = 368;
}  // namespace

// Creates and lays out the controls, then binds the handlers and calls UpdateState, so no handler
// runs before the controls it reads exist. The form is kept by reference and must outlive the
// dialog.
CMakeHtmlHelpDocDialog::CMakeHtmlHelpDocDialog(wxWindow* owner, CHelpSiteForm& form)
    : CMBaseDialog(owner, 421, ToWxString(u"生成类库接口HTML帮助文档"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetSmallCaptionIcon(this, kIconHelpSite);
    m_projectType = new wxChoice(this, kIdProjectType);
    // Entries go in library order, so an entry's index is the one GetSelection and
    // ChooseProjectType use.
    for (const CLoadedLibraryInfo* library : form.GetLibraries())
        m_projectType->Append(ToWxString(CHelpSiteForm::CaptionOf(library)));
    if (form.GetSelection() >= 0) m_projectType->SetSelection(int(form.GetSelection()));
    m_scope = new wxStaticText(this, kIdScope, ToWxString(form.GetScopeText().c_str()));
    // Starts empty whatever root the form holds; the UpdateState at the end of the constructor
    // writes that empty root back into the form.
    m_root = new wxTextCtrl(this, kIdRootFolder, wxEmptyString);
    m_subFolder = new wxTextCtrl(this, kIdSubFolder, ToWxString(form.GetSubFolder().GetText()));
    m_log = new wxTextCtrl(this, kIdLog, ToWxString(GetIdeMessageText(kMsgSiteIntroduction)), wxDefaultPosition,
                           FromDIP(wxSize(560, 200)), wxTE_MULTILINE | wxTE_READONLY);
    m_openFolder = new wxButton(this, kIdOpenFolder, ToWxString(u"打开生成目的目录(&P)"));
    m_generate = new wxButton(this, kIdGenerate, ToWxString(u"生成(&B)"));
    auto* close = new wxButton(this, kIdClose, ToWxString(u"关闭(&C)"));

    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1);
    // Fills both cells of one grid row. A non-null row sizer wins over field, so callers pass one
    // of them and null for the other.
    const auto addRow = [this, grid](const char16_t* label, wxWindow* field, wxSizer* row) {
        grid->Add(new wxStaticText(this, wxID_ANY, ToWxString(label)), wxSizerFlags().CenterVertical());
        if (row)
            grid->Add(row, wxSizerFlags().Expand());
        else
            grid->Add(field, wxSizerFlags().Expand());
    };
    addRow(u"子平台类型:", m_projectType, nullptr);
    // An empty label cell; without it the scope text would land in the label column and shift the
    // later cells by one.
    grid->AddSpacer(0);
    grid->Add(m_scope);
    addRow(u"目的生成根目录:", nullptr, CreateFolderRow(this, m_root, kIdBrowse));
    addRow(u"页面生成子目录名:", m_subFolder, nullptr);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY,
                               ToWxString(u"所生成的HTML文件将存放到目的根目录的此子目录下,必须为有效英文名称且不以下划线开头.")));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_openFolder);
    buttons->AddStretchSpacer();
    buttons->Add(m_generate, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(close);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    column->Add(m_log, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    SetSizerAndFit(column);
    m_logView = std::make_unique<CWxLogEdit>(m_log);

    m_projectType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnProjectTypeChosen(); });
    m_root->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateState(); });
    m_subFolder->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateState(); });
    m_openFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.OpenFolder(); });
    m_generate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGenerate(); });
    // Ends with wxID_CANCEL even after a successful run, so the modal result says nothing about
    // generation.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    UpdateState();
}

// Defined here, where the log classes are complete types, as the unique_ptr members need. The
// buffer is declared after the view it was given and so is destroyed first.
CMakeHtmlHelpDocDialog::~CMakeHtmlHelpDocDialog() = default;

void CMakeHtmlHelpDocDialog::OnProjectTypeChosen() {
    const CWString before(m_form.GetSubFolder().GetText());
    m_form.ChooseProjectType(m_projectType->GetSelection());
    m_scope->SetLabel(ToWxString(m_form.GetScopeText().c_str()));
    // Compares the texts, not the pointers. The field is rewritten only if the form changed the
    // name, for example from lib to lib3; a name the form kept leaves the field and its caret
    // alone.
    if (std::u16string_view(before.GetText()) != m_form.GetSubFolder().GetText()) {
        // ChangeValue sends no wxEVT_TEXT, so UpdateState runs once, below, and not in the middle
        // of the change.
        m_subFolder->ChangeValue(ToWxString(m_form.GetSubFolder().GetText()));
        m_subFolder->SelectAll();
    }
    UpdateState();
}

void CMakeHtmlHelpDocDialog::UpdateState() {
    // Both texts go to the form first, because CanOpenFolder and CanGenerate answer from what it
    // holds.
    m_form.SetRootFolder(FromWxString(m_root->GetValue()).c_str());
    m_form.SetSubFolder(FromWxString(m_subFolder->GetValue()).c_str());
    m_openFolder->Enable(m_form.CanOpenFolder());
    m_generate->Enable(m_form.CanGenerate());
}

void CMakeHtmlHelpDocDialog::OnGenerate() {
    UpdateState();
    CHelpSiteForm::Result result;
    {
        wxBusyCursor busy;
        // The buffer is made only when the form asks for it, so a refused run leaves the log of
        // the previous one on view.
        result = m_form.Generate([this] {
            m_logBuffer = std::make_unique<CEditLogBuffer>(true, m_logView.get(), 0);
            return m_logBuffer.get();
        });
    }
    // Only these two results touch the buffer; after a refused first press m_logBuffer is still
    // null.
    if (result == CHelpSiteForm::kGenerated || result == CHelpSiteForm::kFailed) m_logBuffer->Refresh(true);
    if (result == CHelpSiteForm::kFocusRoot) {
        m_root->SetFocus();
        m_root->SelectAll();
    } else if (result == CHelpSiteForm::kFocusSubFolder) {
        m_subFolder->SetFocus();
        m_subFolder->SelectAll();
    }
}
