// The library manual's pane: its controls, pages and layout, the mirrored catalogue tree, the module
// search with the input method's list, the find page and the context menu.
#include "ide/docs/lib_manual_dialog.h"

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "base/event_listener.h"
#include "ide/docs/lib_manual_search.h"
#include "ide/shell/menu_model.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_filter.h"
#include "plugin_api/input_method_comparator.h"
#include "plugin_api/platform_interfaces.h"
#include "ui/image_list_box.h"
#include "ui/message_beep.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kGap = 10;
constexpr int kToolWidth = 16, kToolHeight = 15;

// The catalogue item a tree control item shows.
class CHandleData : public wxTreeItemData {
public:
    // The tree control owns this object and deletes it together with its item.
    explicit CHandleData(CCatalogueTree::Handle handle) : handle(handle) {}
    CCatalogueTree::Handle handle;
};

struct ToolRow {
    int id;
    int message;  // "status text\ntool tip"
};
// The order is also that of the pictures in the tool bar's strip, so a row moved here needs its
// picture moved too.
constexpr ToolRow kTools[] = {{CLibManualDialog::kIdToolContents, kMsgLibToolContents},
                              {CLibManualDialog::kIdToolFind, kMsgLibToolFind},
                              {CLibManualDialog::kIdToolRefresh, kMsgLibToolRefresh}};

// The part of a tool message before (status) or after (tip) its line break.
wxString ToolText(int message, bool tip) {
    // A message without a line break is status text as a whole and gives an empty tip.
    const wxString text = ToWxString(GetIdeMessageText(message));
    return tip ? text.AfterFirst('\n') : text.BeforeFirst('\n');
}

// A transparent button picture for a missing resource.
wxBitmap BlankToolImage() {
    // InitAlpha has to come before GetAlpha, which is null without an alpha channel. The fill then
    // writes 16 * 15 = 240 zero bytes, one for each pixel.
    wxImage image(kToolWidth, kToolHeight);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), kToolWidth * kToolHeight, 0);
    return wxBitmap(image);
}

std::u16string TextOf(const wxTextCtrl* box) {
    CWString text;
    FromWxString(box->GetValue(), text);
    return text.GetText();
}

wxStaticText* Label(wxWindow* parent, int id, const WCHAR* text) {
    return new wxStaticText(parent, id, ToWxString(text));
}

}  // namespace

CLibManualDialog::CLibManualDialog() = default;

// The selected project type is selected again by the next restoring rebuild.
CLibManualDialog::~CLibManualDialog() {
    // The list reports its choice to this object and is anchored at the module box, so it goes
    // before either of them. The catalogue is null when Create did not succeed.
    CloseTipList();
    if (m_catalogue) m_catalogue->RememberSelection();
}

bool CLibManualDialog::Create(wxWindow* parent, CLibManualCatalogue& catalogue, wxImageList* images,
                              ILibManualHost& host) {
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS))
        return false;
    // Both are kept as pointers and must outlive the pane, whose destructor still uses the
    // catalogue. The host has to be set before MakeToolBar, which loads its pictures through it.
    m_catalogue = &catalogue;
    m_host = &host;
    MakeControls();
    MakeToolBar();
    // SetImageList leaves the ownership with the caller, so the images must live as long as the
    // tree shows them.
    m_tree->SetImageList(images);
    // The line number in this list is the index into GetMemberKindRows, which RunSearch relies on;
    // the rows must be added unsorted and without gaps.
    for (const CMemberKindRow& row : GetMemberKindRows()) m_kindList->Append(ToWxString(row.text));
    m_kindList->SetSelection(0);
    // The match list's lines: the GUI font at 9 points, each line 5 pixels (at scale 1) higher.
    wxFont listFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    listFont.SetPointSize(9);
    m_matchList->SetFont(listFont);
    // Rounded to whole pixels: at scale 1.5 the 7.5 pixels become 8.
    m_matchList->SetExtraHeight(std::int32_t(std::lround(5 * GetDPIScaleFactor())));
    m_matchList->AddItem(u"", -1, 0);
    // Forced because new controls are visible, so the find page already counts as shown and the
    // call would otherwise return without hiding the tree.
    ShowFindPage(true, true);
    // A null font keeps the list font that was set above.
    ApplyColors(nullptr);

    // The handlers are bound after the controls are filled, so that they cannot run on a
    // half-built pane.
    Bind(wxEVT_SIZE, &CLibManualDialog::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CLibManualDialog::OnCharHook, this);
    for (const ToolRow& tool : kTools) {
        Bind(wxEVT_TOOL, &CLibManualDialog::OnTool, this, tool.id);
        Bind(wxEVT_UPDATE_UI, &CLibManualDialog::OnToolUpdate, this, tool.id);
    }
    m_toolBar->Bind(wxEVT_TOOL_ENTER, &CLibManualDialog::OnToolEnter, this);
    for (const CLibCommandRow& row : GetLibCommandRows())
        Bind(wxEVT_MENU, &CLibManualDialog::OnMenuCommand, this, ToMenuId(row.id));
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CLibManualDialog::OnTreeSelChanged, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CLibManualDialog::OnTreeActivated, this);
    m_tree->Bind(wxEVT_LEFT_UP, &CLibManualDialog::OnTreeClick, this);
    m_tree->Bind(wxEVT_CONTEXT_MENU, &CLibManualDialog::OnTreeContextMenu, this);
    m_matchList->Bind(wxEVT_LISTBOX_DCLICK, &CLibManualDialog::OnMatchActivated, this);
    m_moduleBox->Bind(wxEVT_TEXT, &CLibManualDialog::OnModuleTextChanged, this);
    m_moduleBox->Bind(wxEVT_KILL_FOCUS, &CLibManualDialog::OnModuleBoxKillFocus, this);
    m_typeList->Bind(wxEVT_CHOICE, &CLibManualDialog::OnProjectTypeChosen, this);
    m_moduleList->Bind(wxEVT_CHOICE, &CLibManualDialog::OnFilterChosen, this);
    m_kindList->Bind(wxEVT_CHOICE, &CLibManualDialog::OnFilterChosen, this);
    return true;
}

void CLibManualDialog::MakeControls() {
    m_moduleLabel = Label(this, kIdModuleSearchLabel, u"模块查找(支持拼音,回车查下一个):");
    m_moduleBox = new wxTextCtrl(this, kIdModuleSearchBox);
    // The root is hidden because the catalogue has no item for it; FillTree adds an empty one to
    // hang the top level on.
    m_tree = new wxTreeCtrl(this, kIdTree, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT |
                                wxTR_SINGLE | wxHSCROLL | wxBORDER_SIMPLE);
    m_typeList = new wxChoice(this, kIdProjectTypeList);
    m_moduleList = new wxChoice(this, kIdModuleList);
    m_kindList = new wxChoice(this, kIdKindList);
    m_findBox = new wxTextCtrl(this, kIdFindBox);
    m_matchList = new CImageListBox(this, kIdMatchList, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    // The order is the layout from top to bottom. The match list must stay last, since Relayout
    // stops at it and gives it the remaining height.
    m_findPage = {Label(this, kIdProjectTypeLabel, u"欲查找项目类型:"),
                  m_typeList,
                  Label(this, kIdModuleLabel, u"欲查找模块:"),
                  m_moduleList,
                  Label(this, kIdKindLabel, u"欲查找成员类型:"),
                  m_kindList,
                  Label(this, kIdFindLabel, u"查找(编辑框上回车查询):"),
                  m_findBox,
                  m_matchList};
}

void CLibManualDialog::MakeToolBar() {
    m_toolBar = new wxToolBar(this, kIdToolBar, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_toolBar->SetToolBitmapSize(wxSize(kToolWidth, kToolHeight));
    const wxBitmap strip = m_host->LoadResourceBitmap(kIdToolBar);
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        // Tool i takes the 16 pixels from i * 16. A strip 40 pixels wide serves tools 0 and 1,
        // which end at 16 and 32; tool 2 would end at 48 and gets the blank picture.
        const int left = int(i) * kToolWidth;
        const bool drawn = strip.IsOk() && strip.GetWidth() >= left + kToolWidth && strip.GetHeight() >= kToolHeight;
        const wxBitmap image =
            drawn ? strip.GetSubBitmap(wxRect(left, 0, kToolWidth, kToolHeight)) : BlankToolImage();
        const ToolRow& tool = kTools[i];
        // Contents and find are check tools because they show which page is open, a state that
        // OnToolUpdate keeps current. Refresh is a plain button.
        if (tool.id == kIdToolRefresh)
            m_toolBar->AddTool(tool.id, ToolText(tool.message, true), image, ToolText(tool.message, true));
        else
            m_toolBar->AddCheckTool(tool.id, ToolText(tool.message, true), image, wxNullBitmap,
                                    ToolText(tool.message, true), ToolText(tool.message, false));
        // The AddTool form used for refresh takes no long help, so it is set here for every tool.
        m_toolBar->SetToolLongHelp(tool.id, ToolText(tool.message, false));
    }
    // Tools added to a wxToolBar appear after Realize, so it has to follow the loop.
    m_toolBar->Realize();
}

// Places the controls by hand, with no sizer. With a tool bar 30 pixels high the first control
// starts at y 40, and a client width of 200 leaves the controls 180. The sizes left over are held
// at 0 or more, for a pane smaller than its controls.
void CLibManualDialog::Relayout() {
    const wxSize client = GetClientSize();
    const int top = m_toolBar->GetBestSize().y;
    m_toolBar->SetSize(0, 0, client.x, top);
    int y = top + kGap;
    const int width = std::max(0, client.x - 2 * kGap);
    if (IsFindPageShown()) {
        for (wxWindow* control : m_findPage) {
            if (control == m_matchList) break;
            const int height = control->GetBestSize().y;
            control->SetSize(kGap, y, width, height);
            y += height + kGap;
        }
        m_matchList->SetSize(kGap, y, width, std::max(0, client.y - y));
        return;
    }
    for (wxWindow* control : {static_cast<wxWindow*>(m_moduleLabel), static_cast<wxWindow*>(m_moduleBox)}) {
        const int height = control->GetBestSize().y;
        control->SetSize(kGap, y, width, height);
        y += height + kGap;
    }
    // The tree uses the full width without the side gaps and takes the height that is left.
    m_tree->SetSize(0, y, client.x, std::max(0, client.y - y));
}

void CLibManualDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_toolBar) Relayout();
}

// The colours go to the tree alone, while a valid font goes to both the tree and the match list.
// With null or an invalid font both keep the one they have.
void CLibManualDialog::ApplyColors(const wxFont* font) {
    const CQDGlobalSetting& options = GetGlobalSetting();
    m_tree->SetForegroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kTextNormal)));
    m_tree->SetBackgroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kBackNormal)));
    if (font && font->IsOk()) {
        m_tree->SetFont(*font);
        m_matchList->SetFont(*font);
    }
    m_tree->Refresh();
    m_matchList->Refresh();
    Refresh();
}

// The find box's own visible flag serves as the record of the open page. It does not depend on the
// parent, so the answer also holds while the whole pane is hidden.
bool CLibManualDialog::IsFindPageShown() const { return m_findBox->IsShown(); }

// Does nothing when the page is already open, unless forced. The visibility has to change before
// Relayout, which reads it to choose the page to lay out; the focus is set last, on a control that
// is then visible and in place.
void CLibManualDialog::ShowFindPage(bool find, bool force) {
    if (!force && find == IsFindPageShown()) return;
    // The list belongs to the module box, which may be about to disappear.
    CloseTipList();
    for (wxWindow* control : m_findPage) control->Show(find);
    m_moduleLabel->Show(!find);
    m_moduleBox->Show(!find);
    m_tree->Show(!find);
    Relayout();
    if (find) {
        SelectFindText();
    } else {
        m_moduleBox->SelectAll();
        m_moduleBox->SetFocus();
    }
}

void CLibManualDialog::SelectFindText() {
    m_findBox->SelectAll();
    m_findBox->SetFocus();
}

// ---- the catalogue in the tree ----

void CLibManualDialog::ReloadLibraries(bool restore) {
    // The list was made from the module names of the catalogue that is about to be replaced.
    CloseTipList();
    // Until ShowCatalogue has run, the tree control still holds handles of the former catalogue;
    // the two calls belong together.
    m_catalogue->ReloadLibraries(restore);
    ShowCatalogue();
}

// Brings the tree, the project type list and the match list in line with the catalogue. It has to
// run after each rebuild, before the user can act on old lines.
void CLibManualDialog::ShowCatalogue() {
    FillTree();
    FillProjectTypeList();
    // The listed matches pointed into the records that the rebuild freed.
    m_matchList->GetEntries().Clear();
    m_matchList->SetItemCount(0);
    m_matchList->AddItem(u"", -1, 0);
    // With no listed library, OnMatchActivated ignores the empty line just added.
    m_listedLibrary = -1;
}

void CLibManualDialog::FillTree() {
    // Deleting and selecting items can raise selection events; the flag makes OnTreeSelChanged
    // ignore them, so that filling neither shows help nor changes the selected library.
    m_filling = true;
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    // One slot for each catalogue item, with handle h at h - 1. It has to be sized before
    // AddTreeChildren, which writes into it by index.
    m_treeItems.assign(std::size_t(m_catalogue->Tree().GetCount()), wxTreeItemId());
    // Handle 0 stands for the catalogue's top level, whose children go under the hidden root.
    AddTreeChildren(0, m_tree->AddRoot(wxString()));
    // The selection may be -1 or lie beyond the libraries now loaded; the tree is then left
    // without one.
    const std::int64_t selected = m_catalogue->GetSelectedLibrary();
    if (selected >= 0 && selected < m_catalogue->GetLibraryCount())
        SelectTreeItem(m_catalogue->GetLibrary(selected)->treeItem);
    m_tree->Thaw();
    m_filling = false;
}

// Copies the subtree depth first. Handles must lie between 1 and the catalogue's count, or the
// write to m_treeItems leaves the vector.
void CLibManualDialog::AddTreeChildren(CCatalogueTree::Handle handle, const wxTreeItemId& parent) {
    const CCatalogueTree& tree = m_catalogue->Tree();
    for (CCatalogueTree::Handle child : tree.GetChildren(handle)) {
        const CCatalogueTree::Item& entry = tree.Get(child);
        const wxTreeItemId item = m_tree->AppendItem(parent, ToWxString(entry.text.c_str()), entry.image,
                                                     entry.selectedImage, new CHandleData(child));
        if (entry.bold) m_tree->SetItemBold(item);
        m_treeItems[std::size_t(child - 1)] = item;
        AddTreeChildren(child, item);
        // Expanded after the recursion, because an item without children has nothing to expand.
        if (entry.expanded) m_tree->Expand(item);
    }
}

// Gives 0 for an invalid item and also for the hidden root, which carries no data. Callers treat 0
// as no selection.
CCatalogueTree::Handle CLibManualDialog::HandleOf(const wxTreeItemId& item) const {
    const auto* data = item.IsOk() ? static_cast<const CHandleData*>(m_tree->GetItemData(item)) : nullptr;
    return data ? data->handle : 0;
}

// The reverse of HandleOf: handle 3 is found in slot 2. Handle 0 and handles past the end give an
// invalid item, which SelectTreeItem ignores.
wxTreeItemId CLibManualDialog::ItemOf(CCatalogueTree::Handle handle) const {
    return handle > 0 && std::size_t(handle) <= m_treeItems.size() ? m_treeItems[std::size_t(handle - 1)]
                                                                    : wxTreeItemId();
}

CCatalogueTree::Handle CLibManualDialog::GetSelectedHandle() const { return HandleOf(m_tree->GetSelection()); }

// Selecting raises OnTreeSelChanged when the item changes, which asks for help as well. Callers
// that do not want this set m_filling around the call.
void CLibManualDialog::SelectTreeItem(CCatalogueTree::Handle handle) {
    const wxTreeItemId item = ItemOf(handle);
    if (!item.IsOk()) return;
    m_tree->SelectItem(item);
    m_tree->EnsureVisible(item);
}

// ---- help of items ----

bool CLibManualDialog::ShowTreeItemHelp(const CLoadedLibraryInfo* library, std::int64_t value, bool open) {
    CDocLinkTarget target;
    if (!library || !GetTreeItemTarget(value, target)) return false;
    return m_host->ShowElementHelp(nullptr, library, std::int64_t(target.docKey), std::int64_t(target.value), open);
}

// Moving the selection or clicking passes false; Enter and activating the item pass true.
bool CLibManualDialog::ShowSelectedItemHelp(bool open) {
    const CCatalogueTree::Handle handle = GetSelectedHandle();
    if (!handle) return false;
    return ShowTreeItemHelp(m_catalogue->LibraryOfTreeItem(handle), m_catalogue->Tree().Get(handle).value, open);
}

void CLibManualDialog::OnTreeSelChanged(wxTreeEvent& event) {
    event.Skip();
    // Skips the events caused by filling, by a rebuild of the catalogue and by selecting the same
    // item again.
    if (m_filling || m_catalogue->IsBuilding() || event.GetItem() == event.GetOldItem()) return;
    // The catalogue is told the index of the library that owns the item, found by comparing
    // pointers. FillTree and FillProjectTypeList start from it the next time.
    if (const CLoadedLibraryInfo* library = m_catalogue->LibraryOfTreeItem(GetSelectedHandle()))
        for (std::int64_t i = 0; i < m_catalogue->GetLibraryCount(); ++i)
            if (m_catalogue->GetLibrary(i) == library) m_catalogue->SelectLibrary(i);
    ShowSelectedItemHelp(false);
}

void CLibManualDialog::OnTreeActivated(wxTreeEvent&) { ShowSelectedItemHelp(true); }

// A click on the item already selected shows its help too; the selection settles first.
void CLibManualDialog::OnTreeClick(wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] { ShowSelectedItemHelp(false); });
}

// A line's value is the address of the matched item, stored as a number by ListSearchResults. It
// is meaningful just together with m_listedLibrary, so an index outside the catalogue ends the
// call.
void CLibManualDialog::OnMatchActivated(wxCommandEvent&) {
    const int line = m_matchList->GetSelection();
    if (line == wxNOT_FOUND || m_listedLibrary < 0 || m_listedLibrary >= m_catalogue->GetLibraryCount()) return;
    ShowTreeItemHelp(m_catalogue->GetLibrary(m_listedLibrary), std::int64_t(m_matchList->GetItemValue(line)), true);
}

// ---- keys ----

void CLibManualDialog::OnCharHook(wxKeyEvent& event) {
    if (m_tipList.GetWindow()) {
        // The list receives a copy marked as a key-down, so the hook event itself stays unchanged
        // for the code below when the list does not take the key.
        wxKeyEvent down(event);
        down.SetEventType(wxEVT_KEY_DOWN);
        if (m_tipList.HandleKeyMessage(down)) return;
    }
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE) return;  // the pane stays
    // Enter with a modifier is not treated as a command and goes on to the control.
    if ((code != WXK_RETURN && code != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const wxWindow* focus = FindFocus();
    if (focus == m_moduleBox) {
        FindNextModule(true);
    } else if (focus == m_tree) {
        ShowSelectedItemHelp(true);
    } else if (focus == m_findBox) {
        RunSearch();
    } else if (focus == m_matchList) {
        // The handler does not read its event, so an empty one is enough to make Enter act like a
        // double click.
        wxCommandEvent activate;
        OnMatchActivated(activate);
    } else {
        event.Skip();
    }
}

// ---- module search ----

void CLibManualDialog::FindNextModule(bool fromSelection) {
    const std::u16string text = TextOf(m_moduleBox);
    if (text.empty()) return;
    const CModuleFindResult found =
        FindModuleItemByText(*m_catalogue, text.c_str(), fromSelection ? GetSelectedHandle() : 0);
    // Passing the end of the list is reported on its own, whether or not a module was found
    // afterwards.
    if (found.wrapped) {
        MessageBeep(kBeepInformation);
        m_host->SetStateText(GetIdeMessageText(kMsgLibModuleListEnd));
    }
    if (!found.item) {
        CWString message;
        m_host->ShowErrorText(FormatIdeMessage(message, kMsgLibModuleNotFound, text.c_str()));
    } else {
        ShowFindPage(false, false);
        m_filling = true;  // the module's page is shown below, opened when needed
        // Without the flag the selection event would ask for the same help a first time, with
        // opening not allowed.
        SelectTreeItem(found.item);
        m_filling = false;
        ShowTreeItemHelp(m_catalogue->LibraryOfTreeItem(found.item), m_catalogue->Tree().Get(found.item).value,
                         true);
    }
    // With the text selected again, typing replaces it, while Enter goes on to the next match.
    m_moduleBox->SelectAll();
    m_moduleBox->SetFocus();
}

// The toolkit moves the caret only after it reported the change: the list follows once it has.
void CLibManualDialog::OnModuleTextChanged(wxCommandEvent& event) {
    event.Skip();
    // The flag marks text that OnModuleChosen writes itself, which must not bring the list up
    // again.
    if (!m_writing) CallAfter(&CLibManualDialog::UpdateModuleList);
}

// The input method's list: only while typing at the end of the text with nothing selected.
void CLibManualDialog::UpdateModuleList() {
    long from = 0, to = 0;
    m_moduleBox->GetSelection(&from, &to);
    // A selection or a caret inside the text means the user is editing, not typing on, so an open
    // list is closed.
    if (from != to || m_moduleBox->GetInsertionPoint() != m_moduleBox->GetLastPosition()) {
        CloseTipList();
        return;
    }
    const std::u16string text = TextOf(m_moduleBox);
    // The host hands over a reference that is released here after matching. Without a comparator
    // there are no matches, and the list closes.
    CInputMethodComparator* comparator = m_host->GetInputMethodComparator();
    std::vector<CModuleNameMatch> matches;
    if (comparator) {
        matches = MatchModuleNames(*m_catalogue, *comparator, text.c_str());
        comparator->Release();
    }
    if (matches.empty()) {
        CloseTipList();
        return;
    }
    // The score passes through 32 unsigned bits before it is widened, so a negative one keeps its
    // upper half zero: -1 becomes 4294967295.
    std::vector<CChooseItem> items;
    items.reserve(matches.size());
    for (const CModuleNameMatch& match : matches)
        items.push_back({match.name, std::uint64_t(std::uint32_t(match.score)), -1, 0, 0});
    const wxRect box = m_moduleBox->GetScreenRect();
    // The right and bottom of a wxRect are the last pixels inside it; adding 1 gives the outer
    // edge. A box at x 100 with width 50 has right 149 and yields 150.
    const UiRect anchor{box.GetLeft(), box.GetTop(), box.GetRight() + 1, box.GetBottom() + 1};
    m_moduleBox->Freeze();
    m_tipList.ShowList(anchor, nullptr, items.data(), std::int64_t(items.size()), kListSort | kListRefuseEmpty,
                       CMethodEventListener3<CLibManualDialog, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
                           this, &CLibManualDialog::OnModuleChosen, 0),
                       0, nullptr, m_moduleBox);
    // Typing has to go on in the box. The caret must be at the end, or the check at the top of
    // this method would close the list at the next key.
    m_moduleBox->SetFocus();
    m_moduleBox->SetInsertionPointEnd();
    m_moduleBox->Thaw();
}

// Takes over the name picked in the list and goes to its module. The search starts at the top, so
// the current tree selection has no influence on which module is found.
void CLibManualDialog::OnModuleChosen(const WCHAR* text, std::uint64_t, std::uint64_t, std::uint64_t) {
    m_writing = true;
    m_moduleBox->ChangeValue(ToWxString(text));
    m_moduleBox->SetFocus();
    m_moduleBox->SelectAll();
    m_writing = false;
    FindNextModule(false);
}

// The list stays while the focus goes to the list itself or elsewhere in the dialog, but not the tree.
void CLibManualDialog::OnModuleBoxKillFocus(wxFocusEvent& event) {
    event.Skip();
    // Null when the focus goes to no window of this program, in which case the list closes.
    // Otherwise the parents are followed upwards, so a control inside the popup or the pane also
    // keeps the list open.
    const wxWindow* next = event.GetWindow();
    const wxWindow* popup = m_tipList.GetWindow();
    if (next && next != m_tree)
        for (const wxWindow* window = next; window; window = window->GetParent())
            if (window == popup || window == this) return;
    CloseTipList();
}

// ---- the find page ----

void CLibManualDialog::FillProjectTypeList() {
    // Line i must stay library i, because RunSearch and FillModuleCombo use the line number as the
    // library's index. A library without a caption therefore gets an empty line instead of being
    // left out.
    m_typeList->Clear();
    for (std::int64_t i = 0; i < m_catalogue->GetLibraryCount(); ++i) {
        const CLoadedLibraryInfo* library = m_catalogue->GetLibrary(i);
        const CProjectTypeRecord* type = library->instance ? library->instance->GetProjectType() : nullptr;
        m_typeList->Append(ToWxString(type && type->caption ? type->caption : u""));
    }
    const std::int64_t selected = m_catalogue->GetSelectedLibrary();
    // Without a selected library the first is taken. Setting the selection in code raises no
    // choice event, so the module list is filled directly afterwards.
    if (m_typeList->GetCount() > 0) m_typeList->SetSelection(selected >= 0 ? int(selected) : 0);
    FillModuleCombo();
}

// Refills the modules for the chosen project type. Each line carries its module index as client
// data, so a search does not depend on the order of the lines; -1 on the first line stands for all
// modules.
void CLibManualDialog::FillModuleCombo() {
    m_moduleList->Clear();
    const int type = m_typeList->GetSelection();
    if (type == wxNOT_FOUND || type >= m_catalogue->GetLibraryCount()) return;
    const CLoadedLibraryInfo& library = *m_catalogue->GetLibrary(type);
    // The list then stays empty without a selection, which RunSearch reads as -1.
    if (library.modules.GetCount() == 0) return;
    m_moduleList->Append(ToWxString(GetIdeMessageText(kMsgLibAllModules)), reinterpret_cast<void*>(-1));
    for (const CModuleListEntry& entry : GetModuleListEntries(library))
        m_moduleList->Append(ToWxString(entry.name), reinterpret_cast<void*>(entry.index));
    m_moduleList->SetSelection(0);
}

void CLibManualDialog::OnProjectTypeChosen(wxCommandEvent&) {
    FillModuleCombo();
    SelectFindText();
}

void CLibManualDialog::OnFilterChosen(wxCommandEvent&) { SelectFindText(); }

// Gathers text, project type, module and member kind from the find page. Empty text is reported to
// the user, whereas a missing project type ends the call silently.
void CLibManualDialog::RunSearch() {
    const std::u16string text = TextOf(m_findBox);
    if (text.empty()) {
        m_host->ShowErrorText(GetIdeMessageText(kMsgLibEmptyFindText));
        m_findBox->SetFocus();
        return;
    }
    const int type = m_typeList->GetSelection();
    if (type == wxNOT_FOUND) return;
    const int module = m_moduleList->GetSelection();
    const int kind = m_kindList->GetSelection();
    // The client data is an integer kept in a pointer and is cast back the same way. No selected
    // module means -1, and no selected kind means kAllKinds.
    ListSearchResults(type,
                      module == wxNOT_FOUND ? -1 : std::int64_t(reinterpret_cast<std::intptr_t>(m_moduleList->GetClientData(module))),
                      kind == wxNOT_FOUND ? kAllKinds : GetMemberKindRows()[std::size_t(kind)].value, text.c_str());
}

// Fills the match list and shows the help of the first match. An index outside the catalogue
// leaves the former results in place.
void CLibManualDialog::ListSearchResults(std::int64_t library, std::int64_t module, std::int32_t kind,
                                         const WCHAR* text) {
    if (library < 0 || library >= m_catalogue->GetLibraryCount()) return;
    wxBusyCursor busy;
    m_matchList->Freeze();
    m_matchList->GetEntries().Clear();
    m_matchList->SetItemCount(0);
    // Remembered because the lines hold just the items; OnMatchActivated needs the library they
    // came from.
    m_listedLibrary = library;
    const CLoadedLibraryInfo* record = m_catalogue->GetLibrary(library);
    // The leading :: calls the free function, which this method's own name would otherwise hide.
    const std::vector<CLibSearchMatch> matches = ::ListSearchResults(*record, module, kind, text);
    for (const CLibSearchMatch& match : matches)
        m_matchList->AddItem(match.text.c_str(), -1, std::uint64_t(reinterpret_cast<std::uintptr_t>(match.item)));
    // The message takes a line of its own with value 0, since no item stands behind it.
    if (matches.empty()) m_matchList->AddItem(GetIdeMessageText(kMsgLibNothingFound), -1, 0);
    m_matchList->Thaw();
    if (matches.empty()) return;
    m_matchList->SetFocus();
    // Selecting in code does not activate the line, so the help of the first match is asked for
    // explicitly.
    m_matchList->SetSelection(0);
    ShowTreeItemHelp(record, std::int64_t(m_matchList->GetItemValue(0)), true);
}

// ---- on behalf of others ----

bool CLibManualDialog::SelectLinkTarget(const CLoadedLibraryInfo* library, const CDocLinkTarget& target) {
    const CCatalogueTree::Handle item = library ? FindTreeItemOfLink(*m_catalogue, *library, target) : 0;
    if (!item) return false;
    m_host->ShowManualPane();
    ShowFindPage(false, false);
    SelectTreeItem(item);
    m_tree->SetFocus();
    return true;
}

// Shows the find page filled in as if the user had searched there. Text and library are checked
// first, so a false result leaves the pane as it was. True means that the search ran, not that it
// found something.
bool CLibManualDialog::SearchLibrary(const WCHAR* text, const WCHAR* projectTypeId) {
    if (IsEmptyText(text)) return false;
    const std::int64_t library = FindLibraryOfProjectType(*m_catalogue, projectTypeId);
    if (library < 0) return false;
    m_host->ShowManualPane();
    ShowFindPage(true, false);
    // The module list depends on the project type, so it is refilled when the type changes;
    // otherwise the user's choice there stays.
    if (m_typeList->GetSelection() != int(library)) {
        m_typeList->SetSelection(int(library));
        FillModuleCombo();
    }
    m_findBox->ChangeValue(ToWxString(text));
    SelectFindText();
    // Passes -1 and kAllKinds itself, so the choices in the module and kind lists do not narrow
    // this search.
    ListSearchResults(library, -1, kAllKinds, text);
    return true;
}

const CQComInfo* CLibManualDialog::FindModuleOfFile(const WCHAR* path) const {
    // The :: avoids a call of this method by itself, as both share the name.
    return ::FindModuleOfFile(*m_catalogue, path);
}

// Finds the module, selects its item and then shows its help; the first step that fails ends it
// with false.
bool CLibManualDialog::SelectInstalledModule(const WCHAR* projectTypeId, const WCHAR* path) {
    const CLoadedLibraryInfo* library = nullptr;
    std::int64_t module = -1;
    if (!FindInstalledModule(*m_catalogue, projectTypeId, path, &library, &module)) return false;
    // The target is built like a tree value: document key 0 and the module's index added to
    // kFirstModuleValue.
    if (!SelectLinkTarget(library, {0, kFirstModuleValue + std::uint64_t(module), 0, 0})) return false;
    // Selecting alone asks for the help without opening it, and not at all when the item was
    // selected before, so it is requested here with opening allowed.
    return ShowSelectedItemHelp(true);
}

// ---- tool bar and commands ----

void CLibManualDialog::OnTool(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kIdToolContents:
            ShowFindPage(false, false);
            break;
        case kIdToolFind:
            // The first press opens the find page; with the page already open the button runs the
            // search.
            if (!IsFindPageShown()) {
                ShowFindPage(true, false);
                break;
            }
            RunSearch();
            SelectFindText();
            break;
        case kIdToolRefresh:
            // False is handed on to the catalogue, so this reload does not ask it to restore the
            // former state.
            ReloadLibraries(false);
            break;
        default:
            break;
    }
}

void CLibManualDialog::OnToolUpdate(wxUpdateUIEvent& event) {
    // Update events with these ids from another source are passed on, so the check marks are set
    // for this tool bar alone.
    if (event.GetEventObject() != m_toolBar) {
        event.Skip();
        return;
    }
    if (event.GetId() == kIdToolContents) event.Check(!IsFindPageShown());
    if (event.GetId() == kIdToolFind) event.Check(IsFindPageShown());
}

// The fly-by text of the tool under the mouse goes to the status bar.
void CLibManualDialog::OnToolEnter(wxCommandEvent& event) {
    // For this event the selection is the tool's id, or -1 when the mouse leaves the tools. No row
    // has -1, so the loop ends and the status text is cleared.
    const int id = event.GetSelection();
    for (const ToolRow& tool : kTools)
        if (tool.id == id) {
            CWString text;
            FromWxString(ToolText(tool.message, false), text);
            m_host->SetStateText(text.GetText());
            return;
        }
    m_host->SetStateText(u"");
}

// Made afresh for the menu and again when a command runs, so a command is judged by the selection
// and project of that moment, not by those the menu was built with.
CLibCommandSubject CLibManualDialog::DescribeSelection() const {
    CQFilter* project = m_host->GetActiveProject();
    CLibCommandSubject subject =
        DescribeTreeItem(*m_catalogue, GetSelectedHandle(), project, project ? project->GetName() : nullptr);
    subject.canMakeHtmlHelpDoc = m_host->CanMakeHtmlHelpDoc();
    return subject;
}

// False when the command is disabled for the current selection or unknown.
bool CLibManualDialog::HandleLibCommand(int id) { return RunLibCommand(id, DescribeSelection(), *m_host); }

// Built new for every opening, because texts and states depend on the selected item and the active
// project.
std::unique_ptr<wxMenu> CLibManualDialog::MakeContextMenu() const {
    const CLibCommandSubject subject = DescribeSelection();
    auto menu = std::make_unique<wxMenu>();
    for (const CLibCommandRow& row : GetLibCommandRows()) {
        const CLibCommandState state = GetLibCommandState(row.id, subject);
        menu->Append(ToMenuId(row.id), ToWxString(state.text.c_str()));
        menu->Enable(ToMenuId(row.id), state.enabled);
    }
    return menu;
}

// Only for the mouse: the item under it is selected first.
void CLibManualDialog::OnTreeContextMenu(wxContextMenuEvent& event) {
    m_tree->SetFocus();
    const wxPoint screen = event.GetPosition();
    if (screen == wxDefaultPosition) return;
    int flags = 0;
    const wxTreeItemId item = m_tree->HitTest(m_tree->ScreenToClient(screen), flags);
    // The selection has to change before MakeContextMenu, which describes the selected item. A
    // click beside the items keeps the old selection.
    if (item.IsOk() && item != m_tree->GetSelection()) m_tree->SelectItem(item);
    const std::unique_ptr<wxMenu> menu = MakeContextMenu();
    // PopupMenu returns after the menu has closed, so the local pointer keeps it alive long
    // enough. The point is converted for the pane, not the tree, because the pane opens the menu
    // and has the command handlers.
    PopupMenu(menu.get(), ScreenToClient(screen));
}

// The menu uses ids mapped by ToMenuId; they are mapped back before the command is looked up.
void CLibManualDialog::OnMenuCommand(wxCommandEvent& event) { HandleLibCommand(FromMenuId(event.GetId())); }
