// Dialog 409 over its form.
#include "ide/doctools/format_conversion_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/doctools/format_conversion.h"
#include "ide/doctools/format_conversion_form.h"
#include "ide/doctools/tool_dialog_parts.h"
#include "ide/shell/ide_messages.h"
#include "ui/browse_for_folder.h"
#include "ui/caption_icons.h"
#include "ui/file_dialogs.h"
#include "ui/wx_convert.h"

namespace {
// Puts wxWidgets controls over a CFormatConversionForm, which holds the documents, their check
// marks and the method. Handlers pass each user action to the form and then call Refill, which
// rebuilds the visible list from it, so the form stays the one source of truth. List positions
// equal form indexes, and choice positions equal method numbers. OnGenerate lets the form judge
// the input and closes the dialog only when no control needs attention.
constexpr int kIconConversion = 395;
}  // namespace

// Keeps a reference to form, which must outlive the dialog. The controls are created with this as
// parent, so wxWidgets destroys them together with the window.
CConvertPrgDocFormatDialog::CConvertPrgDocFormatDialog(wxWindow* owner, CFormatConversionForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"程序格式转换:"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetSmallCaptionIcon(this, kIconConversion);
    m_list = CreateToolCheckList(this, CFormatConversionForm::kListControl);
    m_method = new wxChoice(this, CFormatConversionForm::kMethodBox);
    // Appended in method order, so that GetSelection can be handed to SetMethod without
    // translation.
    for (int method = 0; method < kConversionMethodCount; ++method)
        m_method->Append(ToWxString(GetIdeMessageText(GetMethodCaptionId(method))));
    // A method outside 0 to 3 shows as no selection; passing it to SetSelection directly would be
    // an invalid index.
    m_method->SetSelection(
        form.GetMethod() >= 0 && form.GetMethod() < kConversionMethodCount ? form.GetMethod() : wxNOT_FOUND);
    m_folder =
        new wxTextCtrl(this, kIdFolder, ToWxString(CFormatConversionForm::RememberedFolder().GetText()));
    // Selected so that typing replaces the remembered folder at once.
    m_folder->SelectAll();

    auto* side = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char16_t* caption;
    } buttons[] = {{kIdAddFolder, u"加入目录(&D)"},
                   {kIdAddFiles, u"加入文件(&F)"},
                   {kIdCheckAll, u"全选(&A)"},
                   {kIdUncheckAll, u"全不选(&U)"},
                   {kIdClear, u"清空(&R)"}};
    for (const auto& button : buttons)
        side->Add(new wxButton(this, button.id, ToWxString(button.caption)),
                  wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(8)));
    top->Add(side);
    wxSizer* folderRow = CreateFolderRow(this, m_folder, kIdBrowse);
    auto* methodRow = new wxBoxSizer(wxHORIZONTAL);
    methodRow->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"转换方式:")),
                   wxSizerFlags().CenterVertical());
    methodRow->Add(m_method, wxSizerFlags(1).Border(wxLEFT, FromDIP(6)));
    methodRow->Add(new wxButton(this, wxID_OK, ToWxString(u"生成(&O)")),
                   wxSizerFlags().Border(wxLEFT, FromDIP(12)));
    methodRow->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")),
                   wxSizerFlags().Border(wxLEFT, FromDIP(6)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"生成目录位置(默认为原文档所处目录):")),
                wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(folderRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    column->Add(methodRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    SetSizerAndFit(column);
    // The form got its documents before the dialog existed, so the list has to be filled once
    // here.
    Refill();
    m_list->SetFocus();

    // Sent when the user toggles a box, not when Refill calls Check, so filling the list does not
    // write back into the form.
    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        m_form.SetChecked(event.GetInt(), m_list->IsChecked(event.GetInt()));
    });
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent&) {
            // SetMethod recomputes all check marks, including ones the user set by hand, hence the
            // refill.
            m_form.SetMethod(m_method->GetSelection());
            Refill();
        },
        CFormatConversionForm::kMethodBox);
    // The comma runs both calls in order: the form changes first, then the list is drawn from it.
    // The id at the end limits the handler to one button.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.CheckMatching(), Refill(); }, kIdCheckAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.UncheckAll(), Refill(); }, kIdUncheckAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.Clear(), Refill(); }, kIdClear);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // CanAdd has already shown its box when it returns false; the focus then moves to the
            // missing choice.
            if (!m_form.CanAdd()) return m_method->SetFocus();
            CWString folder;
            // Refilled only when something was added. A cancelled browse, or a folder whose files
            // are all listed already, leaves the list with its scroll position and selection.
            if (BrowseForFolder(this, nullptr, folder) && m_form.AddFolder(folder.GetText()) > 0) Refill();
        },
        kIdAddFolder);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!m_form.CanAdd()) return m_method->SetFocus();
            FileDialogRequest request;
            request.filter = GetIdeMessageText(kMsgConvFilesFilter);
            // Several files may be picked at once; AddFiles then sorts out those already listed.
            request.multiple = true;
            std::vector<std::u16string> paths;
            if (ChooseFiles(this, request, paths) && m_form.AddFiles(paths) > 0) Refill();
        },
        kIdAddFiles);
    // Takes the place of wxDialog's own handling of OK: the event is not skipped, so the dialog
    // stays open until OnGenerate calls EndModal. Cancel keeps the default handling.
    Bind(wxEVT_BUTTON, &CConvertPrgDocFormatDialog::OnGenerate, this, wxID_OK);
}

// Rebuilds the whole list, so the highlighted row is lost; callers that need the focus somewhere
// set it afterwards.
void CConvertPrgDocFormatDialog::Refill() {
    // Freeze and Thaw must stay paired around the loop; they hold back repainting while rows are
    // added one by one.
    m_list->Freeze();
    m_list->Clear();
    for (std::int64_t i = 0; i < m_form.GetCount(); ++i) {
        m_list->Append(ToWxString(m_form.GetItemText(i).c_str()));
        // The row must exist before it can be checked, so Append comes first.
        m_list->Check(static_cast<unsigned>(i), m_form.IsChecked(i));
    }
    m_list->Thaw();
}

void CConvertPrgDocFormatDialog::OnGenerate(wxCommandEvent&) {
    const std::u16string folder = FromWxString(m_folder->GetValue());
    const int focus = m_form.Generate(folder.c_str());
    // Generate may have unchecked documents that do not match the method, so the list is refreshed
    // before the outcome is looked at, whether the dialog closes or not.
    Refill();
    if (focus == CFormatConversionForm::kListControl) return m_list->SetFocus();
    if (focus == CFormatConversionForm::kMethodBox) {
        m_method->SetSelection(wxNOT_FOUND);
        return m_method->SetFocus();
    }
    EndModal(wxID_OK);
}
