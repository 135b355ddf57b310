// The output pane: five output edits and the plug-ins' tabs in a notebook with tabs at the bottom.
#include "ide/shell/output_wnd.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/lib_interfaces.h"
#include "ui/clipboard_text.h"
#include "ui/plain_tab_labels.h"
#include "ui/wx_convert.h"

namespace {

// Builds the output pane, a notebook holding the IDE's five output edits and windows supplied by
// plug-ins. Plug-in windows are kept in m_pluginTabs whether or not they are pages at the moment,
// and UpdatePluginTabs adds or removes the platform-bound ones as the running library changes. A
// right click on an edit builds a menu for the clicked position, and the chosen command runs on
// that same edit and position.
constexpr int kChannelFindResults = 3;
const int kTabLabels[kOutputTabCount] = {kMsgOutputMessages, kMsgOutputBuild, kMsgOutputDebug,
                                         kMsgOutputFind1, kMsgOutputFind2};

}  // namespace

// Channels 0 and 2 keep their number, find results go to 3 or 4, and any other channel, 1
// included, lands on tab 1.
int OutputTabOfChannel(int channel, bool secondFindList) {
    switch (channel) {
        case 0:
        case 2:
            return channel;
        case kChannelFindResults:
            return secondFindList ? 4 : 3;
        default:
            return 1;
    }
}

wxFont MakeMessageFont(const wxFont& interfaceFont, int percent) {
    // An invalid font is handed back as it is, so callers test IsOk before using the result.
    // Otherwise 9 points at 150 percent become 13.5.
    if (percent == 100 || !interfaceFont.IsOk()) return interfaceFont;
    wxFont font(interfaceFont);
    font.SetFractionalPointSize(interfaceFont.GetFractionalPointSize() * percent / 100.0);
    return font;
}

COutputWnd::COutputWnd(wxWindow* parent, wxWindowID id, int maxLines) : wxPanel(parent, id) {
    m_tabs =
        new wxAuiNotebook(this, 1, wxDefaultPosition, wxDefaultSize, wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE);
    // The notebook takes ownership of the art provider.
    m_tabs->SetArtProvider(new CPlainTabLabels<wxAuiDefaultTabArt>);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    for (int i = 0; i < kOutputTabCount; ++i) {
        // The ids run on from kFirstOutputEditId in index order, because OnEditContextMenu gets
        // the index back by subtraction.
        m_edits[i] = new CMOuputEdit(m_tabs, kFirstOutputEditId + i, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL | wxVSCROLL);
        m_edits[i]->Bind(wxEVT_CONTEXT_MENU, &COutputWnd::OnEditContextMenu, this);
        m_tabs->AddPage(m_edits[i], ToWxString(GetIdeMessageText(kTabLabels[i])));
    }
    SetLineLimit(maxLines);
    Bind(wxEVT_CHAR_HOOK, &COutputWnd::OnCharHook, this);
}

// Runs while the notebook still exists, since child windows are destroyed later, by the base
// class.
COutputWnd::~COutputWnd() { FreePluginTabs(); }

void COutputWnd::SetLineLimit(int maxLines) {
    for (CMOuputEdit* edit : m_edits) edit->GetLog().SetLineLimit(std::max(1, maxLines));
}

int COutputWnd::GetTabOfEdit(int index) const {
    const CMOuputEdit* edit = GetEdit(index);
    // Tabs can be dragged to another place, so the page is looked up by window and not taken from
    // the index. An edit that is not found gives page 0.
    const int page = edit ? m_tabs->GetPageIndex(const_cast<CMOuputEdit*>(edit)) : wxNOT_FOUND;
    return page == wxNOT_FOUND ? 0 : page;
}

void COutputWnd::SelectEdit(int index) { m_tabs->SetSelection(GetTabOfEdit(index)); }

bool COutputWnd::AddPluginTab(IComLibInfo* library, wxWindow* window, const WCHAR* caption,
                              std::int64_t flags) {
    // On false nothing is recorded and the window keeps its parent.
    if (!window || window->IsBeingDeleted()) return false;
    m_pluginTabs.push_back({library, window, CWString(caption ? caption : u""), flags});
    window->Hide();
    window->Reparent(m_tabs);
    // A platform-bound window stays hidden under the notebook until UpdatePluginTabs finds its
    // library running.
    if (!(flags & kDockWindowPlatformBound)) m_tabs->AddPage(window, ToWxString(caption));
    return true;
}

bool COutputWnd::IsPluginTabShown(std::size_t i) const {
    return i < m_pluginTabs.size() && m_tabs->GetPageIndex(m_pluginTabs[i].window) != wxNOT_FOUND;
}

void COutputWnd::UpdatePluginTabs(const std::function<bool(IComLibInfo*)>& isRunningLibrary) {
    for (std::size_t i = 0; i < m_pluginTabs.size(); ++i) {
        const CPluginTab& tab = m_pluginTabs[i];
        // Tabs without the flag are left alone, whatever library runs.
        if (!(tab.flags & kDockWindowPlatformBound)) continue;
        // Knowing whether it is a page already keeps a window from being added twice or removed
        // when absent.
        const bool shown = IsPluginTabShown(i);
        if (isRunningLibrary(tab.library)) {
            if (shown) continue;
            tab.window->Hide();
            m_tabs->AddPage(tab.window, ToWxString(tab.caption.GetText()));
        } else if (shown) {
            tab.window->Hide();
            // RemovePage takes the page out without destroying the window, so it can be added
            // again later.
            m_tabs->RemovePage(m_tabs->GetPageIndex(tab.window));
        }
    }
}

// A hidden platform-bound window is not a page: it is handed back to the pane so the window tree ends it.
void COutputWnd::FreePluginTabs() {
    for (const CPluginTab& tab : m_pluginTabs)
        if (m_tabs->GetPageIndex(tab.window) == wxNOT_FOUND) tab.window->Reparent(this);
    // With the list empty, a second call, such as the destructor's, does nothing.
    m_pluginTabs.clear();
}

void COutputWnd::ApplyFont(const wxFont& interfaceFont, int percent, const LOGFONTW* font,
                           IUIWindowColorProvider* colours) {
    // The percentage applies to the IDE's own edits only; plug-in windows get the unscaled
    // interface font.
    const wxFont message = MakeMessageFont(interfaceFont, percent);
    for (CMOuputEdit* edit : m_edits) {
        if (message.IsOk()) edit->SetFont(message);
        edit->Refresh();
    }
    for (const CPluginTab& tab : m_pluginTabs) {
        if (interfaceFont.IsOk()) tab.window->SetFont(interfaceFont);
        // Comes after SetFont, so the library has the last word on its window's look.
        if (tab.library) tab.library->ApplyWindowLook(tab.window, font, colours);
        tab.window->Refresh();
    }
}

void COutputWnd::SetStatusTip(const WCHAR* text) {
    wxString tip;
    for (const WCHAR* p = text ? text : u""; *p; ++p) {
        // A line feed without a carriage return gets one, so \"a\\nb\" becomes \"a\\r\\nb\" and an
        // existing pair stays as it is. The test p == text keeps p[-1] from reading before the
        // text.
        if (*p == u'\n' && (p == text || p[-1] != u'\r')) tip += wxT('\r');
        tip += ToWxString(p, 1);
    }
    if (GetLabel() != tip) SetLabel(tip);
}

std::unique_ptr<wxMenu> COutputWnd::MakeEditMenu(int index, long position) {
    // The menu table speaks in command numbers but the toolkit's menu in moved ids, hence ToMenuId
    // in the Enable calls below.
    std::unique_ptr<wxMenu> menu(MakeWxMenu(LoadIdeMenu(kMenuOutput).front().items));
    CMOuputEdit* edit = GetEdit(index);
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    menu->Enable(ToMenuId(kCmdCopy), from != to);
    // The same call as in RunEditCommand, with true in place of false; a nonzero answer enables
    // the item.
    menu->Enable(ToMenuId(kCmdGotoLine), edit->ActivateLine(position, true) != 0);
    return menu;
}

void COutputWnd::RunEditCommand(int index, int command, long position) {
    // The edit is used without a null test, so index must be valid; OnEditContextMenu checks the
    // range first.
    CMOuputEdit* edit = GetEdit(index);
    switch (command) {
        case kCmdCopy:
            edit->Copy();
            break;
        case kCmdCopyAll:
            CopyTextToClipboard(edit->GetLog().GetText());
            break;
        case kCmdClear:
            edit->GetLog().Clear();
            break;
        case kCmdGotoLine:
            edit->ActivateLine(position, false);
            break;
    }
}

// The edit's own menu never shows.
void COutputWnd::OnEditContextMenu(wxContextMenuEvent& event) {
    auto* edit = dynamic_cast<CMOuputEdit*>(event.GetEventObject());
    // An event from another window gives -1 and is dropped by the range test.
    const int index = edit ? edit->GetId() - kFirstOutputEditId : -1;
    if (index < 0 || index >= kOutputTabCount) return;
    const wxPoint point = edit->ScreenToClient(wxGetMousePosition());
    long position = 0;
    edit->HitTest(point, &position);
    std::unique_ptr<wxMenu> menu = MakeEditMenu(index, position);
    const int command = edit->GetPopupMenuSelectionFromUser(*menu, point + wxPoint(2, 2));
    // A dismissed menu gives wxID_NONE. Other ids are moved back first, for example 0x2000 to
    // 0x8000, since the switch compares command numbers.
    if (command != wxID_NONE) RunEditCommand(index, FromMenuId(command), position);
}

void COutputWnd::OnCharHook(wxKeyEvent& event) {
    // Escape is not skipped, so it ends here and reaches neither the edits nor the plug-ins'
    // windows.
    if (event.GetKeyCode() != WXK_ESCAPE) event.Skip();
}
