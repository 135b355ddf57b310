// The module uninstall's window.
#include "ide/modules/module_uninstall_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ide/modules/installed_modules.h"
#include "ide/modules/module_check_list.h"
#include "ide/modules/module_dialog_sizes.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/caption_icons.h"
#include "ui/wx_convert.h"

namespace {

// Runs the uninstall window on top of a CModuleUninstallForm that is replaced each time a project
// type is chosen. Rows of the list and items of the form share one index, and the list gets its
// ticks from the form through callbacks, so the form has to be in place before rows are added. The
// constructor creates the controls, then fills the list, and binds the events last. The uninstall
// button leaves the work to the form and closes the window when that returns true.
constexpr int kDefaultListWidth = 220;

}  // namespace

CQComUninstallDialog::CQComUninstallDialog(wxWindow* owner, const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                                           IPackagePrompter& prompter)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"所安装模块卸载对话框"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_types(types),
      m_prompter(prompter) {
    SetSmallCaptionIcon(this, kIconSettings);
    m_type = new wxChoice(this, kIdProjectType);
    for (const auto& type : types) m_type->Append(ToWxString(type->typeRecord->caption));
    // Both callbacks go through m_form when they are called, so they follow the form that
    // FillModuleList puts in place. No form exists yet at this point.
    m_list = new CModuleCheckList(
        this, kIdList, [this](std::int64_t row) { return m_form->Items()[static_cast<std::size_t>(row)].ticked; },
        [this](std::int64_t row) {
            auto& item = m_form->Items()[static_cast<std::size_t>(row)];
            item.ticked = !item.ticked;
        });
    // Created before the layout because Arrange, further down, builds the pane row around the
    // module column.
    m_panes = std::make_unique<CModuleListPanes>(*this, kDefaultListWidth, kIdDivider,
                                                 [this](int width) { m_list->SetMinSize(wxSize(width, -1)); });

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, kIdTypeLabel, ToWxString(u"项目类型:")), wxSizerFlags().CenterVertical());
    typeRow->Add(m_type, wxSizerFlags(1).Border(wxLEFT, FromDIP(6)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kIdListLabel, ToWxString(u"请选中所需卸载模块:")));
    column->Add(m_list, wxSizerFlags(1).Expand().Border(wxTOP, FromDIP(4)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdTickAll, ToWxString(u"全选(&A)")));
    buttons->Add(new wxButton(this, kIdTickNone, ToWxString(u"全不选(&U)")), wxSizerFlags().Border(wxLEFT, FromDIP(20)));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"卸载(&U)"));
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(20)));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(typeRow, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    all->Add(m_panes->Arrange(column), wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    all->Add(new wxStaticText(this, kIdHoverText, wxEmptyString), wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    // No top border, since the hover text above already leaves 10 below itself.
    all->Add(buttons, wxSizerFlags().Expand().Border(wxALL & ~wxTOP, FromDIP(10)));
    SetSizer(all);
    ModuleDialogSizes().Restore(*this);
    // SetSelection sends no wxEVT_CHOICE, so the list is filled by the explicit call that follows.
    // With no types the selection stays at -1 and the list comes out empty.
    if (!types.empty()) m_type->SetSelection(0);
    FillModuleList();
    m_panes->Relayout();
    m_list->SetFocus();

    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillModuleList(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedModule(); });
    // Both handlers hold a copy, as this local ends with the constructor. The ticks change in the
    // form alone, so the list has to be repainted to show them.
    const auto tickAll = [this](bool ticked) {
        m_form->TickAll(ticked);
        m_list->Refresh();
    };
    Bind(wxEVT_BUTTON, [tickAll](wxCommandEvent&) { tickAll(true); }, kIdTickAll);
    Bind(wxEVT_BUTTON, [tickAll](wxCommandEvent&) { tickAll(false); }, kIdTickNone);
    // The event is not skipped, so wxWidgets' own OK handling does not close the dialog. After a
    // false result the window stays open with its ticks as they were.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxBusyCursor wait;
        if (m_form->UninstallCheckedModules())
            EndModal(wxID_OK);
        else
            m_list->SetFocus();
    }, wxID_OK);
}

void CQComUninstallDialog::FillModuleList() {
    wxBusyCursor wait;
    const int index = m_type->GetSelection();
    CWString classLib;
    // The choice has one entry per type in the order of m_types, so its index can be used
    // directly. m_types is a reference, so the vector must outlive the dialog.
    const CQComInfoArray* installed =
        index < 0 ? nullptr : CInstalledModules::ForType(m_types[static_cast<std::size_t>(index)].get(), classLib);
    // The new form comes before the new rows, because the row callbacks index its items. Ticks
    // made for the previous type are dropped with the old form.
    m_form = std::make_unique<CModuleUninstallForm>(installed, classLib.GetText(), m_prompter);
    m_list->GetEntries().Clear();
    m_list->SetItemCount(0);
    for (const UNINSTALL_ITEM& item : m_form->Items()) m_list->AddItem(item.record->name.GetText(), 0, 0);
    if (!m_form->Items().empty()) m_list->SetSelection(0);
    m_list->Refresh();
    // Called directly so that the description also follows when the new list is empty and no row
    // was selected.
    ShowSelectedModule();
}

void CQComUninstallDialog::ShowSelectedModule() {
    const int index = m_list->GetSelection();
    m_panes->ShowModule(index < 0 ? nullptr : m_form->Items()[static_cast<std::size_t>(index)].record);
}
