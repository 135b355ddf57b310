// The module selection's window.
#include "ide/modules/module_selection_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/modules/module_check_list.h"
#include "ide/modules/module_dialog_sizes.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_filter.h"
#include "plugin_api/input_method_comparator.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/tip_windows.h"
#include "ui/choose_items.h"
#include "ui/wx_convert.h"

namespace {

// Runs the module selection window on top of m_form, which holds the items and their ticks; the
// list control draws from it and reports clicks back to it. A search can start from Enter or from
// a name chosen in the tip list, and both end in FindModule, which moves the selection and updates
// the description. Typing feeds the tip list through a deferred call. m_settingSearch keeps the
// search edit's handlers quiet while the dialog itself changes the text.
constexpr int kDefaultListWidth = 260;

}  // namespace

CPrgQComSetupDialog::CPrgQComSetupDialog(wxWindow* owner, CQFilter& project, const CQComInfoArray* installed,
                                         const WCHAR* classLibFolder, IModuleChangesHost& host,
                                         IComPluginOwner* services)
    : CMBaseDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_form(project, installed, classLibFolder, host),
      m_host(host),
      m_services(services) {
    CWString caption;
    SetTitle(ToWxString(FormatIdeMessage(caption, kMsgModulesSelectionCaption, project.GetName())));
    m_search = new wxTextCtrl(this, kIdSearch, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    // The list keeps no ticks of its own: it asks the form for a row's state and toggles it there.
    // That is why the bulk buttons need no more than a Refresh after changing the form.
    m_list = new CModuleCheckList(
        this, kIdList, [this](std::int64_t row) { return m_form.Items()[static_cast<std::size_t>(row)].ticked; },
        [this](std::int64_t row) {
            m_form.SetTicked(static_cast<std::size_t>(row), !m_form.Items()[static_cast<std::size_t>(row)].ticked);
        });
    // Rows are added in the order of Items(), so a row number is also the item's index. The
    // callbacks and ShowSelectedModule rely on this.
    for (const MODULE_ITEM& item : m_form.Items()) m_list->AddItem(item.text.c_str(), 0, 0);
    // The callback uses m_list and m_search, so both must exist before Relayout first calls it.
    m_panes = std::make_unique<CModuleListPanes>(*this, kDefaultListWidth, kIdDivider, [this](int width) {
        m_list->SetMinSize(wxSize(width, -1));
        m_search->SetMinSize(wxSize(width, -1));
    });
    m_hover = new wxStaticText(this, kIdHoverText, wxEmptyString);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kIdSearchLabel, ToWxString(u"模块查找(支持拼音,回车查下一个):")));
    column->Add(m_search, wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM, FromDIP(4)));
    column->Add(new wxStaticText(this, kIdListLabel, ToWxString(u"请选中所需模块:")));
    column->Add(m_list, wxSizerFlags(1).Expand().Border(wxTOP, FromDIP(4)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdSelectAll, ToWxString(u"全选(&A)")));
    buttons->Add(new wxButton(this, kIdUntickNonBasic, ToWxString(u"除基本模块外全不选(&U)")),
                 wxSizerFlags().Border(wxLEFT, FromDIP(20)));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"确定(&O)")), wxSizerFlags().Border(wxRIGHT, FromDIP(20)));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_panes->Arrange(column), wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    all->Add(m_hover, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    all->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    SetSizer(all);
    // The size must be set before Relayout, which limits the list width by the dialog's client
    // width.
    ModuleDialogSizes().Restore(*this);
    m_panes->Relayout();
    if (!m_form.Items().empty()) m_list->SetSelection(0);
    ShowSelectedModule();
    m_search->SetFocus();
    // The tip list gives the focus back to the search edit while it shows.
    CComTipListWindow* tipList = nullptr;
    // Without services, or when no window is created, m_tipList stays empty and the dialog works
    // without suggestions. A set m_tipList therefore also means that m_services is not null.
    if (m_services && m_services->CreateTipListWindow(m_search, 0, &tipList)) m_tipList.reset(tipList);

    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedModule(); });
    m_search->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FindModule(true); });
    // The toolkit moves the caret after it reports the change: the list looks at the text afterwards.
    m_search->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_settingSearch) CallAfter(&CPrgQComSetupDialog::OnSearchChange);
    });
    m_search->Bind(wxEVT_KILL_FOCUS, &CPrgQComSetupDialog::OnSearchKillFocus, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The tip list is placed by the edit's screen rectangle at the time it opens, so a resize
        // would leave it in the wrong place.
        CloseTipList();
        // Skipping lets the window's own size handling lay out the sizers.
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_form.SelectAll();
        m_list->Refresh();
    }, kIdSelectAll);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CloseTipList();
        m_form.UntickAllButBasic();
        m_list->Refresh();
    }, kIdUntickNonBasic);
    Bind(wxEVT_BUTTON, &CPrgQComSetupDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CPrgQComSetupDialog::OnCharHook, this);
}

void CPrgQComSetupDialog::TipListReleaser::operator()(CComTipListWindow* list) const {
    list->CloseList();
    list->Release();
}

// Releases the tip list while the search edit still exists; the base class destroys the child
// windows later.
CPrgQComSetupDialog::~CPrgQComSetupDialog() { m_tipList.reset(); }

void CPrgQComSetupDialog::ShowSelectedModule() {
    CloseTipList();
    const int index = m_list->GetSelection();
    // With no selection the index is negative, and a null record empties the view.
    m_panes->ShowModule(index < 0 ? nullptr : m_form.Items()[static_cast<std::size_t>(index)].record);
}

void CPrgQComSetupDialog::FindModule(bool afterSelection) {
    CWString text;
    FromWxString(m_search->GetValue(), text);
    std::int64_t found = -1;
    // Enter goes on after the current row: row 4 selected starts at 5, and no selection (-1)
    // starts at 0.
    const std::int64_t start = afterSelection ? m_list->GetSelection() + 1 : 0;
    const auto result = m_form.FindModule(text.GetText(), start, found);
    if (result == CModuleSelectionForm::FindResult::kNothingToFind) return;
    // A wrapped search is still a hit, so after the status text the code goes on to select the
    // row.
    if (result == CModuleSelectionForm::FindResult::kFoundAfterWrap)
        m_host.SetStatusText(GetIdeMessageText(kMsgModulesPassedListEnd));
    if (found >= 0) {
        m_list->SetSelection(static_cast<int>(found));
        // Enter is also handled while the list has the focus, so pressing it again finds the next
        // match.
        m_list->SetFocus();
        ShowSelectedModule();
        return;
    }
    // Trimmed for the message alone; the search above got the text as typed.
    text.Trim();
    CWString message;
    m_host.Prompter().ShowError(FormatIdeMessage(message, kMsgModulesNotFound, text.GetText()));
    m_search->SetFocus();
    m_search->SelectAll();
}

void CPrgQComSetupDialog::OnOk(wxCommandEvent&) {
    CloseTipList();
    // When the form refuses the selection the dialog stays open, and the refresh below redraws the
    // ticks from the form.
    if (m_form.ApplySelection()) EndModal(wxID_OK);
    m_list->Refresh();
}

void CPrgQComSetupDialog::OnCharHook(wxKeyEvent& event) {
    // An open tip list takes every key first: Esc closes it, not the dialog.
    if (m_tipList && m_tipList->GetWindowHandle()) {
        // The hook event has its own type, so the tip list gets a copy marked as a key-down. A key
        // it does not handle goes on to the checks below.
        wxKeyEvent down(event);
        down.SetEventType(wxEVT_KEY_DOWN);
        if (m_tipList->HandleKeyMessage(down)) return;
    }
    const bool plain = !event.HasAnyModifiers();
    wxWindow* focus = FindFocus();
    // Taken here so that Enter searches instead of pressing a default button. Without Skip the key
    // goes no further, so the edit does not start a second search.
    if (plain && event.GetKeyCode() == WXK_RETURN && (focus == m_search || focus == m_list)) {
        FindModule(true);
        return;
    }
    event.Skip();
}

void CPrgQComSetupDialog::CloseTipList() {
    // Closes the list but keeps the object, which ShowList can use again for the next text.
    if (m_tipList) m_tipList->CloseList();
}

// The pinyin list: only when typing at the end of the search text with nothing selected.
void CPrgQComSetupDialog::OnSearchChange() {
    // The state is tested again because this call runs some time after the change that queued it.
    if (!m_tipList || m_settingSearch || !m_form.HasInstalledList()) return;
    long from = 0, to = 0;
    m_search->GetSelection(&from, &to);
    // Equal ends mean that nothing is selected; the caret must also stand behind the last
    // character.
    if (from != to || m_search->GetInsertionPoint() != m_search->GetLastPosition()) return;
    CWString text;
    FromWxString(m_search->GetValue(), text);
    CInputMethodComparator* comparator = m_services->GetInputMethodComparator(nullptr);
    const std::vector<MODULE_MATCH> matches = m_form.MatchModuleNames(*comparator, text.GetText());
    comparator->Release();
    if (matches.empty()) {
        CloseTipList();
        return;
    }
    std::vector<CChooseItem> items;
    items.reserve(matches.size());
    // The score passes through 32 unsigned bits to avoid sign extension: -1 is stored as
    // 4294967295, not as a value with all 64 bits set.
    for (const MODULE_MATCH& match : matches)
        items.push_back({match.name, static_cast<std::uint64_t>(static_cast<std::uint32_t>(match.score)), -1, 0, 0});
    const wxRect edit = m_search->GetScreenRect();
    // wxRect's right and bottom are inclusive, RECT's are exclusive: left 100 and width 200 give
    // GetRight() 299 and a right edge of 300.
    const RECT anchor{edit.GetLeft(), edit.GetTop(), edit.GetRight() + 1, edit.GetBottom() + 1};
    m_tipList->ShowList(&anchor, nullptr, items.data(), static_cast<std::int64_t>(items.size()),
                        kListSort | kListRefuseEmpty,
                        CMethodEventListener3<CPrgQComSetupDialog, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
                            this, &CPrgQComSetupDialog::OnSearchListChoice, 0),
                        0, nullptr);
    m_search->SetFocus();
    // Typing goes on at the end of the text, which the caret test above requires for the next
    // list.
    m_search->SetInsertionPointEnd();
}

void CPrgQComSetupDialog::OnSearchListChoice(const WCHAR* name, std::uint64_t, std::uint64_t, std::uint64_t) {
    // While this is set, OnSearchKillFocus and the text handler do nothing, so the focus and text
    // changes below neither close nor reopen the list.
    m_settingSearch = true;
    m_search->ChangeValue(ToWxString(name));
    m_search->SelectAll();
    m_search->SetFocus();
    m_settingSearch = false;
    // Searches from row 0, so a chosen module above the current selection is found without a wrap.
    FindModule(false);
}

// The list closes when the focus leaves for anything but the list itself or the dialog.
void CPrgQComSetupDialog::OnSearchKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (!m_tipList || m_settingSearch) return;
    const wxWindow* next = event.GetWindow();
    const wxWindow* popup = m_tipList->GetWindowHandle();
    // Walks up the parents, so a control inside the popup counts as the popup. When the focus
    // leaves the program next is null, the loop does not run and the list closes.
    for (const wxWindow* w = next; w && popup; w = w->GetParent())
        if (w == popup) return;
    if (next == this) return;
    CloseTipList();
}
