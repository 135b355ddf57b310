// The settings dialog: its controls and layout, pages and their working copies, apply and reset, and the
// scheme files.
#include "ide/settings/setting_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cmath>

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/settings/prop_grid.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "port/os_path.h"
#include "ui/caption_icons.h"
#include "ui/display_scale.h"
#include "ui/resource_images.h"
#include "ui/wx_convert.h"

namespace {

// The tree item data: the node an item stands for.
class CNodeData : public wxTreeItemData {
public:
    // The tree owns and deletes this object, but the node belongs to the caller's setting tree,
    // which must outlive the dialog.
    explicit CNodeData(CSettingDataItem* node) : node(node) {}
    CSettingDataItem* node;
};

// The right and bottom edges are exclusive: x 10 with width 100 gives right 110, whereas
// wxRect::GetRight would give 109.
UiRect ToUiRect(const wxRect& rect) { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }
// Below the minimum size the rules may leave a control no room: it then gets none.
wxRect ToWxRect(const UiRect& rect) {
    return {rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0)};
}

// The texts are UTF-8 and go through wxString::FromUTF8 when the buttons are made.
struct ButtonRow {
    int id;
    const char* text;
};

// The buttons by id with their texts; 1 and 2 are the dialog's OK and Cancel.
constexpr ButtonRow kButtons[] = {
    {wxID_OK, "确定(&O)"},
    {wxID_CANCEL, "取消(&C)"},
    {kSettingResetPage, "重置当前页(&D)"},
    {kSettingOwnSettings, "自定义(&M)..."},
    {kSettingApplyPage, "应用当前页(&A)"},
    {kSettingSaveUiScheme, "保存界面配置(&R)"},
    {kSettingLoadUiScheme, "载入界面配置(&T)"},
    {kSettingSaveAllScheme, "保存所有(&S)"},
    {kSettingLoadAllScheme, "载入所有(&L)"},
};

// The toolkit's OK and Cancel ids lie far outside m_buttons, so they are mapped to slots 1 and 2;
// the dialog's own ids 3 to 9 already are their slots.
int ButtonSlot(int id) {
    if (id == wxID_OK) return 1;
    if (id == wxID_CANCEL) return 2;
    return id;
}

}  // namespace

// Builds the window in a fixed order: scale, grid, other controls, event handlers, size, layout,
// and the first page last. A root without children needs no tree, so its page is shown directly;
// otherwise filling the tree selects the first node, and that selection shows its page.
CSettingDialog::CSettingDialog(wxWindow* owner, const WCHAR* baseFolder, CSettingDataItem& root,
                               const WCHAR* title, bool fullOptions, CSettingModifiedProcessor* processor,
                               const WCHAR* dataFolder)
    : m_root(root),
      m_processor(processor),
      m_singlePage(root.GetChildCount() == 0),
      m_fullOptions(fullOptions),
      m_windowPrompter(this),
      m_prompter(&m_windowPrompter) {
    CMBaseDialog::Create(owner, wxID_ANY, ToWxString(title), wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    // CreateControls and SizeFromSettings multiply by this scale, so it has to be set before
    // either runs.
    m_scale = GetSystemDpiScale();
    m_schemeFolder.Assign(dataFolder);
    // The subfolder is appended without a separator, so dataFolder must already end in one.
    if (!m_schemeFolder.IsEmpty()) m_schemeFolder.Append(u"ui\\");
    const wxBitmap icon = LoadResourceImage(ToOsPath(dataFolder ? dataFolder : u""), kIconSettings);
    if (icon.IsOk()) {
        wxIcon small;
        small.CopyFromBitmap(icon);
        SetIcon(small);
    }
    // The grid is made before CreateControls, which gives it its first place. The stored column
    // share is a percentage: 40 becomes 0.4.
    m_grid = new CPropGrid(this, kSettingGrid, baseFolder,
                           GetHistorySetting().settingWindowPropGridLeftColWidth / 100.0);
    const wxFont stock = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Keeps the system's interface typeface but fixes the size at 9 points.
    m_grid->SetFont(wxFont(wxFontInfo(9).FaceName(stock.GetFaceName())));
    m_grid->SetupLook();
    CreateControls();
    if (!m_fullOptions) {
        m_buttons[kSettingLoadUiScheme]->Hide();
        m_buttons[kSettingSaveUiScheme]->Hide();
    }
    // The handlers are bound once all controls exist, because OnSize lays out every button and
    // OnGridChanged enables one.
    Bind(wxEVT_PG_CHANGED, &CSettingDialog::OnGridChanged, this);
    Bind(wxEVT_SIZE, &CSettingDialog::OnSize, this);
    Bind(wxEVT_BUTTON, &CSettingDialog::OnButton, this);
    SizeFromSettings();
    LayoutControls();
    if (m_singlePage) {
        m_tree->Hide();
        ShowPage(&m_root);
    } else {
        FillTree();
    }
}

// The window state is read in the destructor's body, while the grid and its splitter still exist;
// the base class destroys the child windows later. Clearing the page data detaches the working
// copy from the node, which outlives the dialog.
CSettingDialog::~CSettingDialog() {
    StoreWindowState();
    if (m_current) m_current->SetPageData(nullptr);
}

void CSettingDialog::SetPrompter(ISettingPrompter* prompter) {
    // Null brings back the dialog's own prompter, so m_prompter is never null. The grid is given
    // the same one, so both ask through one place.
    m_prompter = prompter ? prompter : &m_windowPrompter;
    m_grid->SetPrompter(m_prompter);
}

// The controls at their first places (scaled pixels); the layout moves them with the size.
void CSettingDialog::CreateControls() {
    // Scales and rounds a design length: at a scale of 1.5, 10 becomes 15 and 15 becomes 23.
    const auto px = [this](int pixels) { return static_cast<int>(std::lround(pixels * m_scale)); };
    m_tree = new wxTreeCtrl(this, kSettingTree, wxPoint(px(10), px(10)), wxSize(px(220), px(400)),
                            wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    m_jumpLabel = new wxStaticText(this, kSettingJumpLabel, wxString::FromUTF8("跳到:"), wxPoint(px(240), px(15)));
    // The list starts after the label's real width, which depends on the font and the text.
    const int listLeft = m_jumpLabel->GetRect().GetRight() + px(6);
    m_jumpList = new wxChoice(this, kSettingJumpList, wxPoint(listLeft, px(10)), wxSize(px(200), px(28)));
    m_grid->SetSize(px(240), px(46), px(500), px(300));
    for (const ButtonRow& row : kButtons) {
        const bool wide = row.id != wxID_OK && row.id != wxID_CANCEL;
        const bool top = row.id == kSettingResetPage || row.id == kSettingApplyPage;
        const wxPoint place(row.id == kSettingOwnSettings ? px(10) : px(300), top ? px(10) : px(500));
        m_buttons[ButtonSlot(row.id)] =
            new wxButton(this, row.id, wxString::FromUTF8(row.text), place, wxSize(px(wide ? 110 : 90), px(30)));
    }
    m_buttons[1]->SetDefault();
    // Apply waits for a first change in the grid, and the own-settings button for a node whose
    // library offers such a dialog; ShowPage sets both again for each page.
    m_buttons[kSettingApplyPage]->Disable();
    m_buttons[kSettingOwnSettings]->Disable();
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &CSettingDialog::OnSelChanging, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CSettingDialog::OnSelChanged, this);
    m_jumpList->Bind(wxEVT_CHOICE, &CSettingDialog::OnJump, this);
}

// The remembered size (0 shows the window maximised), never below the minimum.
void CSettingDialog::SizeFromSettings() {
    const CQDHistorySetting& history = GetHistorySetting();
    const wxSize minimum(static_cast<int>(std::lround(830 * m_scale)), static_cast<int>(std::lround(600 * m_scale)));
    SetMinSize(minimum);
    // StoreWindowState writes 0 for both sizes when the window was maximised. The minimum is set
    // before maximising, so that restoring the window gives a usable size.
    if (history.settingWindowWidth == 0 || history.settingWindowHeight == 0) {
        SetSize(minimum);
        Maximize();
        return;
    }
    // Stored sizes are unscaled: 900 by 700 at a scale of 1.5 opens as 1350 by 1050.
    SetSize(static_cast<int>(std::lround(std::max(history.settingWindowWidth, 600) * m_scale)),
            static_cast<int>(std::lround(std::max(history.settingWindowHeight, 500) * m_scale)));
    CentreOnParent();
}

// The rectangles are listed by position, so their order must match the members of
// SettingDialogRects; a swapped pair would still compile and would move the wrong controls.
SettingDialogRects CSettingDialog::GetControlRects() const {
    const auto rect = [this](int slot) { return ToUiRect(m_buttons[slot]->GetRect()); };
    return {ToUiRect(m_tree->GetRect()), ToUiRect(m_jumpLabel->GetRect()), ToUiRect(m_jumpList->GetRect()),
            ToUiRect(m_grid->GetRect()), rect(kSettingResetPage), rect(kSettingApplyPage),
            rect(kSettingOwnSettings), rect(kSettingSaveUiScheme), rect(kSettingLoadUiScheme),
            rect(kSettingSaveAllScheme), rect(kSettingLoadAllScheme), rect(1), rect(2)};
}

// The new places are computed from the current rectangles and the client size, then applied, so
// the controls' present places and sizes are input to the next layout.
void CSettingDialog::LayoutControls() {
    const wxSize client = GetClientSize();
    const SettingDialogRects r =
        LayoutSettingDialog(GetControlRects(), {client.x, client.y}, m_singlePage, m_fullOptions);
    m_tree->SetSize(ToWxRect(r.tree));
    m_jumpLabel->SetSize(ToWxRect(r.jumpLabel));
    m_jumpList->SetSize(ToWxRect(r.jumpList));
    m_grid->SetSize(ToWxRect(r.grid));
    // Pairs each button slot with its rectangle in r; the pointers are good only while r lives.
    const std::pair<int, const UiRect*> buttons[] = {
        {kSettingResetPage, &r.reset},    {kSettingApplyPage, &r.apply},      {kSettingOwnSettings, &r.own},
        {kSettingSaveUiScheme, &r.saveUi}, {kSettingLoadUiScheme, &r.loadUi}, {kSettingSaveAllScheme, &r.saveAll},
        {kSettingLoadAllScheme, &r.loadAll}, {1, &r.ok},                       {2, &r.cancel}};
    for (const auto& [slot, rect] : buttons) m_buttons[slot]->SetSize(ToWxRect(*rect));
}

void CSettingDialog::OnSize(wxSizeEvent& event) {
    // Skipping lets the toolkit's own size handling run as well.
    event.Skip();
    if (m_grid) LayoutControls();
}

// Adds the node and then its children, depth first, so the tree shows them in the order of the
// setting tree. The " >" marks a node that has a catalogue and therefore a page of its own.
void CSettingDialog::AddTreeNodes(const wxTreeItemId& parent, CSettingDataItem& node) {
    CWString text(node.GetCaption());
    if (node.GetTable()) text.Append(u" >");
    const wxTreeItemId item = m_tree->AppendItem(parent, ToWxString(text.GetText()), -1, -1, new CNodeData(&node));
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) AddTreeNodes(item, *node.GetChild(i));
    // Expanding has to wait until the children have been added, since an item without children
    // cannot be expanded.
    if (m_tree->ItemHasChildren(item)) m_tree->Expand(item);
}

void CSettingDialog::FillTree() {
    // While the flag is set, the selection handlers and ShowPage return at once, so events raised
    // during filling build no page.
    m_filling = true;
    m_tree->Freeze();
    const wxTreeItemId hidden = m_tree->AddRoot(wxEmptyString);
    AddTreeNodes(hidden, m_root);
    m_tree->Thaw();
    // The flag must be cleared before the selection below, or the first page would not be shown.
    m_filling = false;
    wxTreeItemIdValue cookie;
    m_tree->SelectItem(m_tree->GetFirstChild(hidden, cookie));
}

// Makes node the current one and fills the grid from a fresh working copy of its catalogue, so
// edits stay out of the real catalogue until ApplyPage copies them over. A null node, or one
// without a catalogue, leaves page null, which gives the grid no data and disables Reset.
void CSettingDialog::ShowPage(CSettingDataItem* node) {
    if (m_filling) return;
    m_jumpList->Clear();
    m_current = node;
    CSimplePropGridData* page = nullptr;
    if (node) {
        node->SetPageData(nullptr);
        if (CEditingPropTable* catalogue = node->GetTable()) {
            CEditingPropTable* working = catalogue->Clone();
            // The copy starts from the catalogue's present values, whatever Clone itself carries
            // over.
            working->CopyFrom(*catalogue);
            page = new CSimplePropGridData(working, true);
            node->SetPageData(page);
            // Gives up the reference from creation after the node has received the page. The page
            // is still used below, so this must not come before SetPageData.
            page->Release();
            CPropItemTables tables;
            working->GetItemTables(tables);
            for (int t = 0; t < tables.GetCount(); ++t)
                for (const EDITING_PROP_ITEM* item = tables.GetAt(t); item && !IsEmptyText(item->key); ++item)
                    if (!IsEmptyText(item->category))
                        m_jumpList->Append(ToWxString(item->category), const_cast<EDITING_PROP_ITEM*>(item));
            if (m_jumpList->GetCount() > 0) m_jumpList->SetSelection(0);
        }
    }
    // The library is looked up separately from the catalogue, so a node without a page can still
    // enable the own-settings button.
    const CComLibInfoRecord* record = node && node->GetLibrary() ? node->GetLibrary()->GetLibInfo() : nullptr;
    m_buttons[kSettingOwnSettings]->Enable(record && record->ownSettingsDialog);
    m_grid->SetDataSource(page);
    m_grid->Fill();
    // Comes after the grid was filled, so a new page starts with nothing to apply.
    m_buttons[kSettingApplyPage]->Disable();
    m_buttons[kSettingResetPage]->Enable(page != nullptr);
}

void CSettingDialog::OnGridChanged(wxEvent& event) {
    event.Skip();
    // The button only shows that something was edited; ApplyPage asks the grid itself whether
    // there is anything to copy.
    m_buttons[kSettingApplyPage]->Enable();
}

// Runs before the selection moves, while m_current is still the page being left, so ApplyPage
// writes to the right catalogue. The move is not vetoed: after a "no", OnSelChanged drops the
// working copy and its edits.
void CSettingDialog::OnSelChanging(wxTreeEvent& event) {
    if (m_filling) return;
    // Closes an open cell editor first, so that a value still being typed counts in IsModified.
    m_grid->EndEdit();
    if (!m_singlePage && m_grid->IsModified() &&
        m_prompter->AskYesNo(GetIdeMessageText(kMsgSettingAskApplyPage), true))
        ApplyPage();
}

void CSettingDialog::OnSelChanged(wxTreeEvent& event) {
    if (m_filling) return;
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? static_cast<CNodeData*>(m_tree->GetItemData(item)) : nullptr;
    CSettingDataItem* node = data ? data->node : nullptr;
    // Selecting the current node again keeps its working copy and any edits not yet applied.
    if (node == m_current) return;
    m_grid->EndEdit();
    // Must happen before ShowPage, which replaces m_current and would leave the old node holding
    // its page.
    if (m_current) m_current->SetPageData(nullptr);
    ShowPage(node);
}

void CSettingDialog::OnJump(wxCommandEvent& event) {
    const int chosen = m_jumpList->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    auto* record = static_cast<const EDITING_PROP_ITEM*>(m_jumpList->GetClientData(chosen));
    // The grid item is found by the record's address, so the list must come from the same working
    // copy that fills the grid. A record without an item, such as a hidden one, is ignored.
    wxPGProperty* item = m_grid->FindItemByRecord(record);
    if (!item) return;
    m_grid->EnsureVisible(item);
    m_grid->GetGrid()->SelectProperty(item);
    m_grid->GetGrid()->SetFocus();
}

void CSettingDialog::Processed() {
    // Set before the processor is told and not cleared again, so one applied page is enough for
    // IsApplied even if the dialog is then cancelled.
    m_applied = true;
    if (m_processor) m_processor->ProcessModified();
}

// Copies the working copy into the real catalogue and then notifies, so the processor sees the new
// values. Without changes or without a page it does nothing, so pressing OK on an untouched page
// sends no notification.
void CSettingDialog::ApplyPage() {
    CSimplePropGridData* page = m_current ? m_current->GetPageData() : nullptr;
    if (!m_grid->IsModified() || !page) return;
    m_current->GetTable()->CopyFrom(*page->GetTable());
    Processed();
    m_grid->ClearModified();
    m_buttons[kSettingApplyPage]->Disable();
}

// Takes effect at once, after a confirmation: both the real catalogue and the working copy go back
// to defaults, so neither Apply is needed nor does Cancel undo it.
void CSettingDialog::ResetPage() {
    CSimplePropGridData* page = m_current ? m_current->GetPageData() : nullptr;
    if (!page || !m_prompter->AskYesNo(GetIdeMessageText(kMsgSettingAskResetPage), false)) return;
    m_current->GetTable()->ResetToDefaults();
    // The grid shows the working copy, so without this the refresh below would bring back the old
    // values.
    page->GetTable()->ResetToDefaults();
    m_grid->RefreshValues();
    m_grid->ClearModified();
    m_buttons[kSettingApplyPage]->Disable();
    Processed();
}

void CSettingDialog::SaveScheme(bool onlyUi) {
    m_grid->EndEdit();
    CUniqueTextPropertyTable table;
    // The last argument gives the direction: false collects option values from the setting tree
    // into the table, true in LoadScheme takes them from the table.
    ExchangePluginColorSettings(onlyUi, m_root, table, false);
    // Checked before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (table.GetStore()->GetCount() == 0) {
        m_prompter->ShowError(GetIdeMessageText(kMsgSettingNothingToSave));
        return;
    }
    CWString path, text;
    if (!m_prompter->ChooseFile(true, GetIdeMessageText(onlyUi ? kMsgSettingUiFilter : kMsgSettingAllFilter),
                                onlyUi ? u".qui" : u".qds", kEmptyText, path))
        return;
    if (table.SaveFile(path.GetText()))
        m_prompter->ShowInfo(FormatIdeMessage(text, kMsgSettingSchemeSaved, path.GetText()));
    else
        m_prompter->ShowError(FormatIdeMessage(text, kMsgSettingSchemeNotSaved, path.GetText()));
}

void CSettingDialog::LoadScheme(bool onlyUi) {
    m_grid->EndEdit();
    CWString path, text;
    if (!m_prompter->ChooseFile(false, GetIdeMessageText(onlyUi ? kMsgSettingUiFilter : kMsgSettingAllFilter),
                                onlyUi ? u".qui" : u".qds", m_schemeFolder.GetText(), path))
        return;
    CUniqueTextPropertyTable table;
    // A file that cannot be read ends here, before the exchange, so no option changes.
    if (!table.LoadFile(path.GetText())) {
        m_prompter->ShowError(FormatIdeMessage(
            text, onlyUi ? kMsgSettingUiSchemeNotLoaded : kMsgSettingAllSchemeNotLoaded, path.GetText()));
        return;
    }
    // The grid is refreshed and the processor told only when the exchange returns true; the
    // closing message appears in either case.
    if (ExchangePluginColorSettings(onlyUi, m_root, table, true)) {
        m_grid->RefreshValues();
        Processed();
    }
    m_prompter->ShowInfo(FormatIdeMessage(text, kMsgSettingSchemeLoaded, path.GetText()));
}

void CSettingDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kSettingApplyPage:
            ApplyPage();
            // ApplyPage may have just disabled the button that had the focus, so the focus goes
            // back to the grid.
            m_grid->SetFocus();
            break;
        case kSettingResetPage:
            ResetPage();
            break;
        case kSettingSaveUiScheme:
        case kSettingSaveAllScheme:
            SaveScheme(event.GetId() == kSettingSaveUiScheme);
            break;
        case kSettingLoadUiScheme:
        case kSettingLoadAllScheme:
            LoadScheme(event.GetId() == kSettingLoadUiScheme);
            break;
        case wxID_OK:
            // Only the current page can still hold edits: those of other pages were applied or
            // dropped when the user left them.
            ApplyPage();
            EndModal(wxID_OK);
            break;
        case wxID_CANCEL:
            // Drops the edits of the current page; pages already applied or reset keep their new
            // values.
            EndModal(wxID_CANCEL);
            break;
        default:
            event.Skip();
    }
}

// The size without the scale (0 and 0 when maximised), and the name column's share when it moved by
// more than 10 per cent.
void CSettingDialog::StoreWindowState() {
    CQDHistorySetting& history = GetHistorySetting();
    if (IsMaximized()) {
        history.settingWindowWidth = history.settingWindowHeight = 0;
    } else {
        const wxSize size = GetSize();
        // Dividing by the scale reverses SizeFromSettings: 1350 pixels at 1.5 are stored as 900,
        // so the size carries over to another display scale.
        history.settingWindowWidth = static_cast<std::int32_t>(std::lround(size.x / m_scale));
        history.settingWindowHeight = static_cast<std::int32_t>(std::lround(size.y / m_scale));
    }
    int share = 0;
    if (ColumnShareToStore(m_grid->GetGrid()->GetSplitterPosition(), m_grid->GetGrid()->GetClientSize().x,
                           history.settingWindowPropGridLeftColWidth, share))
        history.settingWindowPropGridLeftColWidth = share;
}
