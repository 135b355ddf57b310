// The program-structure viewer's window: its controls, layout, keys, tabs, history and links over the
// window-free model and pages.
#include "ide/docs/structure_viewer/prg_struct_view_dialog.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <cmath>
#include <limits>

#include "base/system_shell.h"
#include "ide/docs/help_page_wnd.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "ui/color_edit.h"
#include "ui/display_scale.h"
#include "ui/hot_key.h"
#include "ui/image_list_box.h"
#include "ui/message_beep.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

// One flag for the whole process, not a count: the dialog's constructor sets it, its destructor
// clears it, and IsOpen reports it. It covers the object's lifetime, so a dialog that EndModal has
// only hidden still counts as open.
bool g_viewerOpen = false;

constexpr int kHotKeyEnter = 13;
constexpr int kHotKeyBack = 0x4025;     // Alt+Left
constexpr int kHotKeyForward = 0x4027;  // Alt+Right
// The least size given to the placement helper when the window is first shown. Later resizing is
// limited separately, by the 800 by 600 that Create sets with SetMinSize.
constexpr std::int32_t kMinWidth = 600, kMinHeight = 500;

// Keeps a model item in the control's item.
class CModelItemData : public wxTreeItemData {
public:
    explicit CModelItemData(CPrgStructTree::Handle item) : m_item(item) {}
    CPrgStructTree::Handle GetItem() const { return m_item; }

private:
    // The way back from control to model; m_treeItems, indexed by the same handle, maps the other
    // way.
    CPrgStructTree::Handle m_item;
};

}  // namespace

// The dialog gets the first chance. Only a target for which HandleLink returns false goes on to
// the host as a URL, so HandleLink must return true for everything it has dealt with, even when no
// page was opened.
bool CPrgItemViewWnd::OnLinkClicked(const WCHAR* target) {
    return m_dialog.HandleLink(target) || m_host.OpenUrl(target);
}

// Null clears the field. ChangeValue is used because, unlike SetValue, it raises no text event.
void CPrgItemViewWnd::ShowHoverText(const WCHAR* text) {
    m_dialog.GetStatusEdit()->ChangeValue(ToWxString(text ? text : u""));
}

wxDC* CPrgItemViewWnd::GetPaintBuffer(std::int32_t width, std::int32_t height) {
    return m_host.GetScratchDC(width, height);
}

CPrgStructViewDialog::CPrgStructViewDialog(IPrgStructViewHost& host,
                                           CProjectInstanceInfoSimpleImpl& documents, CQFilter* project,
                                           const WCHAR* title)
    : m_host(host),
      m_documents(documents),
      m_project(project),
      m_title(title ? title : u""),
      m_model(host, host.GetTreeImages()),
      m_pages(m_model, &documents) {
    g_viewerOpen = true;
}

// Without a tree control Create did not get as far as CreateControls, and there is no state to
// read. After an EndModal the save has already been made and SaveOnClose returns at once.
CPrgStructViewDialog::~CPrgStructViewDialog() {
    if (m_tree) SaveOnClose();
    g_viewerOpen = false;
}

bool CPrgStructViewDialog::IsOpen() { return g_viewerOpen; }

double CPrgStructViewDialog::Scale() const {
    IDpiScaleHost* scale = m_host.GetScaleHost();
    return scale ? scale->GetDpiScale() : 1.0;
}

std::int32_t CPrgStructViewDialog::Scaled(double value) const {
    return std::int32_t(std::lround(value * Scale()));
}

bool CPrgStructViewDialog::Create(wxWindow* owner) {
    if (!CMBaseDialog::Create(owner, wxID_ANY, ToWxString(m_title.GetText()), wxDefaultPosition,
                              wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX))
        return false;
    // While this is set OnTreeSelChanged ignores selection events, so filling the tree and
    // restoring its selection don't open pages of their own. RestoreViewState picks the one page
    // to show.
    m_initialising = true;
    const wxIcon icon = m_host.GetViewerIcon();
    if (icon.IsOk()) SetIcon(icon);
    CreateControls();
    const CQDHistorySetting& history = GetHistorySetting();
    // The stored width is independent of the display scale: SaveOnClose divides by the scale and
    // this multiplies by it. A panel 300 pixels wide at scale 1.5 is kept as 200 and opens 200
    // wide at 1.0. Relayout brings the value into the window's limits.
    m_leftPanelWidth = Scaled(history.prgViewWindowLeftPanelWidth);
    CWinPlacementHelper(m_host.GetScaleHost())
        .ShowScaled(this, history.prgViewWindowWidth, history.prgViewWindowHeight, kMinWidth, kMinHeight);
    SetMinSize(wxSize(Scaled(800), Scaled(600)));
    m_tree->Freeze();
    Relayout();  // the detail view has its size before the remembered page scrolls
    BuildTree();
    Relayout();
    m_tree->Thaw();
    m_tree->Refresh();
    m_searchEdit->ChangeValue(ToWxString(history.prgViewWindowLastFind.GetText()));
    // Forced, because the search controls start hidden: asking for the content tab would otherwise
    // look already done, and its button would stay unpressed.
    ShowSearchTab(history.prgViewWindowLastSel != 0, true);
    m_initialising = false;
    // Comes last, since ShowSearchTab has just given the focus to the tree or the search field.
    m_detail->SetFocus();
    return true;
}

void CPrgStructViewDialog::CreateControls() {
    const CQDGlobalSetting& options = m_host.GetOptions();
    m_tree = new wxTreeCtrl(this, kIdTree, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT |
                                wxTR_SINGLE | wxBORDER_SUNKEN);
    m_tree->SetForegroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kTextNormal)));
    m_tree->SetBackgroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kBackNormal)));
    m_searchLabel = new wxStaticText(this, kIdSearchLabel, ToWxString(u"查找(编辑框上回车查询):"));
    m_searchEdit = new wxTextCtrl(this, kIdSearchEdit);
    m_results = new CImageListBox(this, kIdResultList, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_results->SetForegroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kTextNormal)));
    m_results->SetBackgroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kBackNormal)));
    wxFont listFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A width of 0 lets the system choose the one that goes with the height.
    listFont.SetPixelSize(wxSize(0, PointsToPixels(9)));
    m_results->SetFont(listFont);
    m_results->SetExtraHeight(std::int32_t(std::lround(5 * Scale())));
    m_contentTab = new wxToggleButton(this, kIdContentTab, ToWxString(u"内容(&N)"));
    m_searchTab = new wxToggleButton(this, kIdSearchTab, ToWxString(u"查找(&F)"));

    m_detail = new CPrgItemViewWnd(*this, m_host);
    m_detail->Create(this);
    ApplyHtmlViewSettings(*m_detail, options, m_host.GetDocFolder());
    m_status = new CMColorEdit(this, kIdStatusEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_MULTILINE | wxVSCROLL);
    m_divider =
        new CTrackBar(this, wxID_ANY);  // the toolkit's ids end below 32767: the id is the bar's value
    m_divider->SetListener(this);
    // OnTrackBarMoved recognises the divider by this value, not by its window id.
    m_divider->SetUserValue(kIdDivider);
    const wxCursor cursor = m_host.GetDividerCursor();
    m_divider->SetBarCursor(cursor.IsOk() ? cursor : wxCursor(wxCURSOR_SIZEWE));
    m_divider->SetBackgroundColour(
        ToWxColour(ScaleColor(FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)), 0.7)));

    m_back = new wxButton(this, kIdBack, ToWxString(u"后退(&P)"));
    m_forward = new wxButton(this, kIdForward, ToWxString(u"前进(&P)"));
    m_goto = new wxButton(this, wxID_OK, ToWxString(u"跳往(&G)"));
    m_close = new wxButton(this, wxID_CANCEL, ToWxString(u"关闭(&C)"));
    m_goto->SetDefault();
    // IsSearchTabShown reads the visibility of the search field, so hiding these makes the content
    // tab the starting state.
    m_searchLabel->Hide();
    m_searchEdit->Hide();
    m_results->Hide();
    m_back->Disable();
    m_forward->Disable();
    m_goto->Disable();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CPrgStructViewDialog::OnTreeSelChanged, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CPrgStructViewDialog::OnTreeActivated, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CPrgStructViewDialog::OnTreeExpanding, this);
    m_tree->Bind(wxEVT_LEFT_UP, &CPrgStructViewDialog::OnTreeLeftUp, this);
    m_results->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OpenSelectedResult(); });
    // Button and toggle events are command events and travel up from the controls to the dialog,
    // so one handler for each kind tells them apart by id.
    Bind(wxEVT_BUTTON, &CPrgStructViewDialog::OnButton, this);
    Bind(wxEVT_TOGGLEBUTTON, &CPrgStructViewDialog::OnTabButton, this);
    Bind(wxEVT_CHAR_HOOK, &CPrgStructViewDialog::OnCharHook, this);
    Bind(wxEVT_SIZE, &CPrgStructViewDialog::OnSize, this);
}

// Fills the model, copies it into the control and then restores the remembered state. The order
// matters: restoring looks up control items through m_treeItems, which is complete only after the
// copy. The inner block ends the busy cursor before the restore begins.
void CPrgStructViewDialog::BuildTree() {
    {
        wxBusyCursor wait;
        m_tree->SetImageList(m_host.GetTreeImageList());
        m_model.Build(m_documents);
        const CCatalogueTree& model = m_model.Tree();
        // Handles start at 1 and serve directly as indexes, hence one entry more than the item
        // count; entry 0 stays an invalid id. MirrorInsertedChildren also takes the size of this
        // vector as the mark of how far the model has been copied.
        m_treeItems.assign(std::size_t(model.GetCount() + 1), wxTreeItemId());
        const CPrgStructTree::Handle root = m_model.GetRootItem();
        const CCatalogueTree::Item& rootRecord = model.Get(root);
        const wxTreeItemId rootId = m_tree->AddRoot(ToWxString(rootRecord.text.c_str()), rootRecord.image,
                                                    rootRecord.selectedImage, new CModelItemData(root));
        m_tree->SetItemBold(rootId, true);
        m_treeItems[std::size_t(root)] = rootId;
        for (CPrgStructTree::Handle child : model.GetChildren(root)) MirrorTree(child, rootId);
    }
    RestoreViewState(GetHistorySetting().prgStructViewState);
    UpdateButtons();
}

// Copies an item and everything below it, depth first, and enters each new id in m_treeItems,
// which must already be long enough for the handles. The position is used for the top item of the
// copied branch, to put it among siblings that are already shown. The control takes ownership of
// the data object.
void CPrgStructViewDialog::MirrorTree(CPrgStructTree::Handle item, const wxTreeItemId& parent,
                                      std::size_t at) {
    const CCatalogueTree& model = m_model.Tree();
    const CCatalogueTree::Item& record = model.Get(item);
    const wxString text = ToWxString(record.text.c_str());
    auto* data = new CModelItemData(item);
    const wxTreeItemId id =
        at == kAppend ? m_tree->AppendItem(parent, text, record.image, record.selectedImage, data)
                      : m_tree->InsertItem(parent, at, text, record.image, record.selectedImage, data);
    m_treeItems[std::size_t(item)] = id;
    // Gives the item an expand button although its children are not in the model yet. Opening it
    // raises the expanding event, where OnTreeExpanding fetches them.
    if (m_model.HasDeferredChildren(item)) m_tree->SetItemHasChildren(id, true);
    for (CPrgStructTree::Handle child : record.children) MirrorTree(child, id);
}

// Brings the control up to date after the model has inserted waiting children. It must run after
// each model call that can do so (InsertDeferredChildren, FindTreeItem, RestoreTreeState), because
// TreeItemOf gives an invalid id for items not yet copied. It does nothing when the model has not
// grown.
void CPrgStructViewDialog::MirrorInsertedChildren() {
    const CCatalogueTree& model = m_model.Tree();
    const std::size_t mirrored = m_treeItems.size();
    if (std::int64_t(mirrored) > model.GetCount()) return;
    m_treeItems.resize(std::size_t(model.GetCount() + 1));
    // New items come after the mirrored ones; those whose parent is mirrored are the children of an item
    // that waited for them, and go among its mirrored children (a folder's inner folders) at their places.
    for (CPrgStructTree::Handle item = CPrgStructTree::Handle(mirrored); item <= model.GetCount(); ++item) {
        const CPrgStructTree::Handle parent = model.GetParent(item);
        // Skips items whose parent is new too, since MirrorTree reaches them through that parent,
        // and items already copied together with an earlier sibling.
        if (std::size_t(parent) >= mirrored || m_treeItems[std::size_t(item)].IsOk()) continue;
        const wxTreeItemId parentId = TreeItemOf(parent);
        const CCatalogueChildList& children = model.GetChildren(parent);
        // Going through the children in order keeps each index valid, as everything before it is
        // already in the control. With 12 items mirrored up to handle 11 and the children 4, 12,
        // 5, 13, item 12 goes in at position 1 and item 13 at position 3.
        for (std::size_t i = 0; i < children.size(); ++i)
            if (std::size_t(children[i]) >= mirrored) MirrorTree(children[i], parentId, i);
    }
}

// Gives an invalid id for 0, for a handle beyond the mirrored range and for an item not yet
// copied, so callers test IsOk.
wxTreeItemId CPrgStructViewDialog::TreeItemOf(CPrgStructTree::Handle item) const {
    return item > 0 && std::size_t(item) < m_treeItems.size() ? m_treeItems[std::size_t(item)]
                                                              : wxTreeItemId();
}

// Gives 0 for an invalid id or an item without data. The cast relies on BuildTree and MirrorTree,
// which create the control's items, attaching a CModelItemData to each.
CPrgStructTree::Handle CPrgStructViewDialog::ModelItemOf(const wxTreeItemId& item) const {
    const auto* data = item.IsOk() ? static_cast<const CModelItemData*>(m_tree->GetItemData(item)) : nullptr;
    return data ? data->GetItem() : 0;
}

// Restores expansion first, then selection, then scrolling, since the place of an item in the view
// depends on what is expanded above it. The page comes last, with two fallbacks: the remembered
// page, else the page of the selected item, else the page of the own documents.
void CPrgStructViewDialog::RestoreViewState(const CPrgStructViewState& state) {
    const CPrgStructTreePlace place = RestoreTreeState(m_model, state);
    // Restoring can insert waiting children in the model; they need control items before the loop
    // below can expand them.
    MirrorInsertedChildren();
    const CCatalogueTree& model = m_model.Tree();
    // The count is read again on each pass because Expand raises the expanding event, which may
    // insert further items.
    for (CPrgStructTree::Handle item = 1; item <= model.GetCount(); ++item)
        if (model.Get(item).expanded) m_tree->Expand(TreeItemOf(item));
    SelectTreeItem(place.selected, false);
    MakeFirstVisible(place.firstVisible);
    if ((state.currentPage.docKey != 0 || state.currentPage.value != 0) &&
        ShowItem(state.currentPage, state.currentScroll, -1))
        return;
    if (ShowSelectedItem()) return;
    ShowItem({0, kOwnDocumentsPage, 0, 0}, 0, -1);
}

// Leaves the scroll position alone when the item has no counterpart in the control.
void CPrgStructViewDialog::MakeFirstVisible(CPrgStructTree::Handle item) {
    const wxTreeItemId id = TreeItemOf(item);
    if (!id.IsOk()) return;
    // Scrolling up to an item puts it at the top: go to the last visible item first (the model's
    // expansion is the control's while the view is restored).
    const wxTreeItemId last = TreeItemOf(m_model.GetVisibleItemAt(std::numeric_limits<std::int64_t>::max()));
    if (last.IsOk()) m_tree->ScrollTo(last);
    m_tree->ScrollTo(id);
}

// Selecting raises the selection event within the call. Without showPage the event is silenced by
// borrowing m_initialising. The earlier value is put back rather than false, so a call made while
// Create is still running doesn't end its silence early.
void CPrgStructViewDialog::SelectTreeItem(CPrgStructTree::Handle item, bool showPage) {
    const wxTreeItemId id = TreeItemOf(item);
    if (!id.IsOk()) return;
    const bool keptInitialising = m_initialising;
    if (!showPage) m_initialising = true;
    m_tree->SelectItem(id);
    m_initialising = keptInitialising;
}

// Copies the control's expansion into the model first, because the user's opening and closing of
// items is otherwise known only to the control. Items without a control item count as collapsed.
// The free function of the same name then writes the state from the model, the place in the tree
// and the page with its scroll position.
void CPrgStructViewDialog::SaveViewState(CPrgStructViewState& state) {
    CCatalogueTree& model = m_model.Tree();
    for (CPrgStructTree::Handle item = 1; item <= model.GetCount(); ++item) {
        const wxTreeItemId id = TreeItemOf(item);
        model.SetExpanded(item, id.IsOk() && m_tree->ItemHasChildren(id) && m_tree->IsExpanded(id));
    }
    CPrgStructTreePlace place;
    place.selected = ModelItemOf(m_tree->GetSelection());
    place.firstVisible = ModelItemOf(m_tree->GetFirstVisibleItem());
    const CPrgStructHistoryEntry* current = m_history.Current();
    ::SaveViewState(m_model, place, current ? &current->target : nullptr,
                    std::int32_t(m_detail->GetScrollAxis(wxVERTICAL).position), state);
}

// Runs once, from EndModal or from the destructor, whichever comes first; the controls must still
// exist, as most values are read from them.
void CPrgStructViewDialog::SaveOnClose() {
    if (m_saved) return;
    m_saved = true;
    CQDHistorySetting& history = GetHistorySetting();
    SaveViewState(history.prgStructViewState);
    // Relayout sizes the tree even while the search tab hides it, so its width is the panel's on
    // either tab.
    history.prgViewWindowLeftPanelWidth = std::int32_t(std::lround(m_tree->GetSize().GetWidth() / Scale()));
    CWinPlacementHelper(m_host.GetScaleHost())
        .GetNormalSize(this, history.prgViewWindowWidth, history.prgViewWindowHeight);
    history.prgViewWindowLastFind.Assign(FromWxString(m_searchEdit->GetValue()).c_str());
    history.prgViewWindowLastSel = m_searchTab->GetValue() ? 1 : 0;
}

// Saves before closing in both modes. A dialog that is not modal is only hidden and stays in
// existence, so its owner still has to destroy it.
void CPrgStructViewDialog::EndModal(int code) {
    SaveOnClose();
    if (IsModal())
        CMBaseDialog::EndModal(code);
    else {
        SetReturnCode(code);
        Hide();
    }
}

void CPrgStructViewDialog::UpdateButtons() {
    m_back->Enable(m_history.CanGoBack());
    m_forward->Enable(m_history.CanGoForward());
    const CPrgStructHistoryEntry* current = m_history.Current();
    // Pages with a document key of 0, such as the list of own documents, have no source to go to.
    m_goto->Enable(current && current->target.docKey != 0);
}

// Success closes the viewer; after a failure it stays open with an error message, and the page and
// history are unchanged.
bool CPrgStructViewDialog::RunGoto(std::int64_t docKey, std::int64_t elementId) {
    if (m_host.GotoComDocument(m_project, docKey, elementId)) {
        EndModal(wxID_OK);
        return true;
    }
    m_host.ShowErrorText(GetIdeMessageText(kMsgPrgElementNotOpened));
    return false;
}

// The one way to a page, used by links, tree, search results and history. Some link kinds are
// actions that show no page and leave the history alone. The result tells whether the target was
// dealt with, which RestoreViewState uses to try its next choice. A history index of -1 goes with
// a new visit; GoToHistory passes the index of the entry it returns to.
bool CPrgStructViewDialog::ShowItem(const CDocLinkTarget& target, std::int64_t scrollPosition,
                                    std::int64_t historyIndex) {
    switch (target.kind) {
        case kLinkOpenSource:
            return RunGoto(std::int64_t(target.docKey), std::int64_t(target.value));
        case kLinkLocateInManual: {
            const CPrgStructTree::Handle item =
                m_model.FindTreeItem(m_model.GetRootItem(), target.docKey, target.value);
            // Needed even when nothing was found, as the search may have inserted waiting children
            // on its way.
            MirrorInsertedChildren();
            if (item) {
                // The tree is hidden on the search tab and must be shown before it can take the
                // focus.
                if (IsSearchTabShown()) ShowSearchTab(false, true);
                SelectTreeItem(item, true);
                m_tree->SetFocus();
            }
            // Counts as dealt with even when the item isn't in the tree.
            return true;
        }
        case kLinkHelpManual:
            m_host.OpenHelpManual();
            return true;
        default:
            break;
    }
    // Without a document key the value decides: 0 is no target, values up to kLastBookmarkValue
    // are places in the page now shown, and larger ones go on to the page maker. A jump to a
    // bookmark adds nothing to the history.
    if (target.docKey == 0) {
        if (target.value == 0) return false;
        if (target.value <= kLastBookmarkValue) return m_detail->GotoBookmark(std::int64_t(target.value));
    }
    if (const CPrgStructHistoryEntry* current = m_history.Current())
        if (current->target == target) return true;
    CWString page;
    // The page is made before anything is changed, so a failure leaves the shown page and the
    // history as they were.
    if (!m_pages.MakePageHtml(target, page)) return false;
    // Must come before the new text is set and the new entry recorded: until then the view still
    // has the old page's scroll position and the history's current entry is still the old page.
    m_history.StoreScrollPosition(m_detail->GetScrollAxis(wxVERTICAL).position);
    CWString shown(GetIdeMessageText(kMsgHelpPagePrologue));
    shown.AppendBuffer(page);
    shown.Append(GetIdeMessageText(kMsgHelpPageEpilogue));
    m_detail->SetPageText(shown.GetText());
    // Only after the text is set, since the position belongs to the new page.
    if (scrollPosition > 0) m_detail->SetVScrollPos(std::int32_t(scrollPosition));
    m_history.Record({target, 0}, historyIndex);
    m_status->ChangeValue(wxEmptyString);
    UpdateButtons();
    return true;
}

// Returns false without touching the page when nothing is selected or the item has no key, as with
// a folder. The root item stands for the page of own documents.
bool CPrgStructViewDialog::ShowSelectedItem() {
    const CPrgStructTree::Handle item = ModelItemOf(m_tree->GetSelection());
    if (!item) return false;
    if (item == m_model.GetRootItem()) return ShowItem({0, kOwnDocumentsPage, 0, 0}, 0, -1);
    CPrgStructItemInfo key;
    if (!m_model.GetOutlineItemKey(CPrgStructTree::ItemOf(m_model.Tree().Get(item)), key))
        return false;
    return ShowItem({key.docKey, key.elementId, 0, 0}, 0, -1);
}

// Returns false to pass the text on to the host's OpenUrl: for an empty text and for an address
// that is not a document link. Text that is no address at all is reported in the status field and
// counts as handled.
bool CPrgStructViewDialog::HandleLink(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    if (!IsLinkAddress(text)) {
        CWString message;
        m_status->ChangeValue(ToWxString(FormatIdeMessage(message, kMsgPrgStructNotAnAddress, text)));
        return true;
    }
    CDocLinkTarget target;
    if (!ParseDocLink(text, target)) return false;
    // The result is dropped on purpose of the return value: a document link is handled here even
    // if it leads to no page, and so never reaches OpenUrl.
    ShowItem(target, 0, -1);
    return true;
}

bool CPrgStructViewDialog::GoToHistory(std::int64_t index) {
    if (!m_history.HasCurrent()) {
        MessageBeep(kBeepInformation);
        return false;
    }
    if (!m_history.IsValidIndex(index)) return false;
    // A copy, because ShowItem changes the history while it still needs the target and the scroll
    // position.
    const CPrgStructHistoryEntry entry = m_history.GetAt(index);
    return ShowItem(entry.target, entry.scrollPosition, index);
}

bool CPrgStructViewDialog::IsSearchTabShown() const { return m_searchEdit->IsShown(); }

// Switches the left panel between tree and search controls, sets both toggle buttons to match and
// moves the focus. With force it does so even when the tab is already shown.
void CPrgStructViewDialog::ShowSearchTab(bool search, bool force) {
    if (!force && IsSearchTabShown() == search) return;
    m_contentTab->SetValue(!search);
    m_searchTab->SetValue(search);
    m_tree->Show(!search);
    m_searchLabel->Show(search);
    m_searchEdit->Show(search);
    m_results->Show(search);
    if (search) {
        m_searchEdit->SelectAll();
        m_searchEdit->ShowPosition(m_searchEdit->GetInsertionPoint());
        m_searchEdit->SetFocus();
    } else {
        m_tree->SetFocus();
    }
}

// Empties list and matches first, so an empty search text just clears the results.
void CPrgStructViewDialog::Search() {
    m_results->GetEntries().Clear();
    m_results->SetItemCount(0);
    m_matches.clear();
    const std::u16string text = FromWxString(m_searchEdit->GetValue());
    if (!text.empty()) {
        wxBusyCursor wait;
        m_matches = m_model.Search(text.c_str());
        // Each entry's value is its match index plus one, which leaves 0 for the line saying
        // nothing matched. The second match gets 2 and is read back as m_matches[1];
        // OpenSelectedResult ignores 0.
        for (std::size_t i = 0; i < m_matches.size(); ++i)
            m_results->AddItem(m_matches[i].text, -1, m_matches[i].item ? std::uint64_t(i + 1) : 0);
    }
    m_results->Refresh();
}

void CPrgStructViewDialog::OpenSelectedResult() {
    const int selected = m_results->GetSelection();
    if (selected == wxNOT_FOUND) return;
    const std::uint64_t value = m_results->GetItemValue(selected);
    if (value == 0 || value > m_matches.size()) return;
    CPrgStructItemInfo key;
    if (m_model.GetOutlineItemKey(m_matches[std::size_t(value - 1)].item, key))
        ShowItem({key.docKey, key.elementId, 0, 0}, 0, -1);
}

// Serves Enter, the default button and activation of a tree item. On the search tab the focus
// decides between searching and opening a result; on the content tab the document of the current
// page is opened, which is the page shown and not necessarily the selected tree item.
void CPrgStructViewDialog::OnOK() {
    if (IsSearchTabShown()) {
        const wxWindow* focus = FindFocus();
        if (focus == m_searchEdit)
            Search();
        else if (focus == m_results)
            OpenSelectedResult();
        return;
    }
    const CPrgStructHistoryEntry* current = m_history.Current();
    if (current && current->target.docKey != 0)
        RunGoto(std::int64_t(current->target.docKey), std::int64_t(current->target.value));
}

// Keeps at least 100 scaled pixels on the left and the same distance to the right edge. In a
// client area 1000 wide at scale 1.0, a width of 50 becomes 100, 950 becomes 900 and 300 stays.
void CPrgStructViewDialog::SetLeftPanelWidth(std::int32_t width) {
    const std::int32_t least = Scaled(100);
    const std::int32_t clientWidth = GetClientSize().GetWidth();
    m_leftPanelWidth = width < least ? least : std::min(width, clientWidth - least);
}

void CPrgStructViewDialog::Relayout() {
    // Until the detail view has its window there is nothing to lay out.
    if (!m_detail || !m_detail->GetHandle()) return;
    const std::int32_t m = Scaled(10), g = Scaled(3);
    const wxRect c = GetClientRect();
    const wxSize button = m_close->GetBestSize();
    const std::int32_t w = button.GetWidth(), h = button.GetHeight();
    const std::int32_t e = m_status->GetBestSize().GetHeight();
    // Applied on each layout, so a panel that was wide enough before is narrowed when the window
    // shrinks.
    SetLeftPanelWidth(m_leftPanelWidth);
    const std::int32_t p = m_leftPanelWidth;
    const std::int32_t x = c.GetLeft() + m;
    const std::int32_t top = c.GetTop() + m;
    const std::int32_t bottom = c.GetBottom() + 1;  // the client rectangle's bottom edge

    const std::int32_t labelHeight = m_searchLabel->GetBestSize().GetHeight();
    m_searchLabel->SetSize(x, top, p, labelHeight);
    const std::int32_t editTop = top + labelHeight + m;
    const std::int32_t editHeight = m_searchEdit->GetBestSize().GetHeight();
    m_searchEdit->SetSize(x, editTop, p, editHeight);
    const std::int32_t listTop = editTop + editHeight + m;
    m_results->SetSize(x, listTop, p, std::max(0, bottom - 3 * m - h - listTop));
    const std::int32_t treeBottom = bottom - 2 * m - h;
    m_tree->SetSize(x, top, p, std::max(0, treeBottom - top));

    // At scale 1.0 with a client area 1000 wide starting at 0 and a panel of 200, the panel starts
    // at 10, the divider at 213 with a width of 5, and the detail view at 221 with a width of 769.
    const std::int32_t barLeft = x + p + g;
    m_divider->SetSize(barLeft, top, m / 2, std::max(0, treeBottom - top));
    const std::int32_t detailLeft = barLeft + m / 2 + g;
    const std::int32_t detailWidth = std::max(0, c.GetRight() + 1 - m - detailLeft);
    // Leaves room for the status field and a gap of one pixel, so that the field ends level with
    // the tree.
    const std::int32_t detailHeight = std::max(0, treeBottom - e - 1 - top);
    m_detail->SetSize(detailLeft, top, detailWidth, detailHeight);
    m_status->SetSize(detailLeft, top + detailHeight + 1, detailWidth, e);

    const std::int32_t buttonTop = bottom - m - h;
    const std::int32_t tabWidth = m_contentTab->GetBestSize().GetWidth();
    m_contentTab->SetSize(x, buttonTop, tabWidth, h);
    m_searchTab->SetSize(x + tabWidth + m, buttonTop, tabWidth, h);
    // The right-hand buttons are placed from the right edge inwards. GetRight is the last pixel
    // inside the rectangle, hence the added 1.
    const std::int32_t closeLeft = c.GetRight() + 1 - m - w;
    m_close->SetSize(closeLeft, buttonTop, w, h);
    const std::int32_t gotoLeft = closeLeft - 2 * m - w;
    m_goto->SetSize(gotoLeft, buttonTop, w, h);
    m_forward->SetSize(gotoLeft - m - w, buttonTop, w, h);
    m_back->SetSize(gotoLeft - 2 * m - 2 * w, buttonTop, w, h);
    Refresh();
}

// Applies the distance moved, not the position: a drag from 100 to 130 widens a panel of 200 to
// 230, within the limits of SetLeftPanelWidth.
void CPrgStructViewDialog::OnTrackBarMoved(bool, int oldPosition, int newPosition, std::int64_t userValue) {
    if (userValue != kIdDivider) return;
    SetLeftPanelWidth(m_leftPanelWidth + newPosition - oldPosition);
    Relayout();
}

void CPrgStructViewDialog::OnTreeSelChanged(wxTreeEvent& event) {
    if (m_initialising || event.GetItem() == event.GetOldItem()) return;
    ShowSelectedItem();
}

void CPrgStructViewDialog::OnTreeActivated(wxTreeEvent&) { OnOK(); }

// Runs before the control opens the item, so the children are in place when it does.
void CPrgStructViewDialog::OnTreeExpanding(wxTreeEvent& event) {
    if (m_model.InsertDeferredChildren(ModelItemOf(event.GetItem()))) MirrorInsertedChildren();
}

// A click on the item already selected raises no selection event, yet should bring its page back
// after the user has followed links elsewhere. CallAfter waits until the control has processed the
// click and its selection is settled.
void CPrgStructViewDialog::OnTreeLeftUp(wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] { ShowSelectedItem(); });
}

// Sees keys before the focused control does. The code includes the modifiers, so Enter matches
// only when pressed alone. Enter and the two history keys are consumed here, the latter even when
// there is no history yet.
void CPrgStructViewDialog::OnCharHook(wxKeyEvent& event) {
    const int hotKey = MakeHotKeyCodeWith(WxKeyToVirtualKey(event.GetKeyCode()), event.ControlDown(),
                                          event.ShiftDown(), event.AltDown());
    if (hotKey == kHotKeyEnter) {
        OnOK();
        return;
    }
    if (hotKey == kHotKeyBack || hotKey == kHotKeyForward) {
        if (m_history.HasCurrent())
            GoToHistory(m_history.GetCurrentIndex() + (hotKey == kHotKeyBack ? -1 : 1));
        return;
    }
    // Lets other keys go on to the control and the dialog; without it no typing would reach the
    // search field.
    event.Skip();
}

void CPrgStructViewDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    Relayout();
}

void CPrgStructViewDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kIdBack:
        case kIdForward:
            if (m_history.HasCurrent())
                GoToHistory(m_history.GetCurrentIndex() + (event.GetId() == kIdBack ? -1 : 1));
            // The pressed button may just have been disabled by UpdateButtons, so the focus moves
            // to the page.
            m_detail->SetFocus();
            return;
        case wxID_OK:
            OnOK();
            return;
        case wxID_CANCEL:
            EndModal(wxID_CANCEL);
            return;
        default:
            event.Skip();
    }
}

// A toggle button flips itself when clicked, so a click on the tab already shown would release it;
// setting the value again keeps it pressed. The search button has a second use: while its tab is
// shown, it runs the search.
void CPrgStructViewDialog::OnTabButton(wxCommandEvent& event) {
    if (event.GetId() == kIdContentTab) {
        if (IsSearchTabShown()) ShowSearchTab(false, false);
        m_contentTab->SetValue(true);
        m_tree->SetFocus();
        return;
    }
    if (IsSearchTabShown())
        Search();
    else
        ShowSearchTab(true, false);
    m_searchTab->SetValue(true);
    m_searchEdit->SelectAll();
    m_searchEdit->SetFocus();
}
