// The plug-ins' bars in the main window: their tool bars (buttons and combo boxes), the windows they
// create as panes and output tabs, and showing both by the running and the active project.
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include <cmath>

#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/plugin_ui_wnd.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "ui/resource_images.h"
#include "ui/wx_convert.h"

namespace {

// Builds the main window's tool bars and panes from what the plug-ins describe, then shows or
// hides them as projects run or become active. CreatePluginToolbars must come first: it returns
// the next free window id, from which CreatePluginPanes goes on. Both append to m_extraBars, and
// m_pluginToolbarCount marks the border: wxAuiToolBar below it, CPluginUIWnd from it on. The
// update methods cast by that border alone, so nothing may be inserted across it.
bool IsEmpty(const WCHAR* text) { return !text || !*text; }

// The list is a run of zero-terminated strings closed by an empty one. For "A\0BC\0\0" p moves on
// by 2 and then by 3, and stops at the final zero. An empty item would therefore end the list
// early; null gives no items.
wxArrayString ComboItems(const WCHAR* list) {
    wxArrayString items;
    for (const WCHAR* p = list; p && *p; p += std::char_traits<char16_t>::length(p) + 1)
        items.Add(ToWxString(p));
    return items;
}

// Destroys every window a library described: none of them is hosted.
void DestroyDescribedWindows(CDockWindowDesc* descriptors, int count) {
    for (int i = 0; i < count; ++i)
        if (descriptors[i].window) descriptors[i].window->Destroy();
}

}  // namespace

bool CMainFrame::AddPluginToolbarButton(wxAuiToolBar& bar, const CComCommandRecord& button, int id,
                                        const wxBitmap& strip) {
    if (button.flags & kCommandFlagSeparatorBefore) bar.AddSeparator();
    const wxString text = ToWxString(GetLeadingName(button.caption).GetText());
    if (IsEmpty(button.comboItems)) {
        bar.AddTool(id, text, CutStripImage(strip, static_cast<int>(button.imageIndex)), text);
        return true;
    }
    const wxArrayString items = ComboItems(button.comboItems);
    // The box is as wide as its longest item plus a scaled margin. comboItems is not empty here,
    // so there is at least one item and selection 0 exists.
    int widest = 0;
    for (const wxString& item : items) widest = std::max(widest, GetTextExtent(item).x);
    auto* choice = new wxChoice(&bar, id, wxDefaultPosition, wxSize(widest + Scaled(35), -1), items);
    choice->SetSelection(0);
    choice->Bind(wxEVT_CHOICE, &CMainFrame::OnComboChoice, this);
    // SetSelection sends no choice event, so the starting index is recorded by hand.
    m_comboIndexes[id] = 0;
    bar.AddControl(choice, text);
    return true;
}

int CMainFrame::CreatePluginToolbars() {
    int nextId = kFirstExtraBarId;
    const std::vector<CToolbarProvider>& providers = m_host.GetPluginCommands().GetToolbarProviders();
    for (std::size_t k = 0; k < providers.size(); ++k) {
        const CToolbarProvider& provider = providers[k];
        wxAuiToolBar* bar = nullptr;
        wxBitmap strip;
        for (int j = 0; j < provider.buttonCount; ++j) {
            const CComCommandRecord& button = provider.toolbar->commands[j];
            const bool combo = !IsEmpty(button.comboItems);
            // An entry with neither a combo list nor a picture has nothing to put on a bar or
            // beside a menu item.
            if (!combo && button.imageIndex == -1) continue;
            // The strip is loaded once per provider, when a button first needs it. If it cannot be
            // had, the provider's remaining buttons are given up, but those already on the bar
            // stay.
            if (button.imageIndex != -1 && !strip.IsOk()) {
                if (provider.toolbar->bitmapId != 0)
                    strip = m_host.LoadResourceBitmap(provider.component, provider.toolbar->bitmapId);
                if (!strip.IsOk()) break;
            }
            // The id comes from the positions k and j, so skipped entries still count: the button
            // at j = 3 keeps its id even when the one at j = 1 was passed over.
            const int id = MakePluginCommandId(static_cast<int>(k), j);
            const bool onBar = !IsEmpty(provider.toolbar->name) && (button.flags & kCommandFlagOnToolbar) &&
                               !GetLeadingName(button.caption).IsEmpty();
            // A command kept off the bar can still lend its picture to its menu item. A provider
            // without a name gets no bar at all, only such pictures.
            if (!onBar) {
                wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr;
                const wxBitmap image = CutStripImage(strip, static_cast<int>(button.imageIndex));
                if (item && image.IsOk() && !item->IsCheckable()) item->SetBitmap(image);
                continue;
            }
            // The bar is made at its first button, so a provider with menu commands only leaves no
            // empty bar and uses up no id. When the ids run out, this provider is left and the
            // loop goes on with the next.
            if (!bar) {
                if (nextId > kLastExtraBarId) break;
                bar = new wxAuiToolBar(this, nextId++, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
                bar->SetName(ToWxString(provider.toolbar->name));
                m_extraBars.push_back(bar);
                m_toolbarOwners.push_back(provider.component);
            }
            AddPluginToolbarButton(*bar, button, id, strip);
        }
        // wxAuiToolBar lays out its tools only in Realize, so this has to follow the last button.
        if (bar) bar->Realize();
    }
    m_pluginToolbarCount = static_cast<int>(m_extraBars.size());
    return nextId;
}

void CMainFrame::CreatePluginPanes(int firstId) {
    // Whatever m_extraBars holds at this moment counts as a tool bar, so the border must be taken
    // before the first pane is added, and this method must not run again afterwards.
    m_pluginToolbarCount = static_cast<int>(m_extraBars.size());
    // With no id left, the libraries are not asked for windows at all, so their output tabs are
    // not created either.
    if (firstId > kLastExtraBarId) return;
    int nextId = firstId;
    for (CComObject* component : m_host.GetLibraryComponents())
        if (IComLibInfo* library = QueryComInterface<IComLibInfo>(component))
            HostDockWindows(component, *library, nextId);
}

// A window the frame cannot host is destroyed, never leaked; a library that describes more windows
// than the array holds gets none of them hosted.
void CMainFrame::HostDockWindows(CComObject* component, IComLibInfo& library, int& nextId) {
    CDockWindowDesc descriptors[kDockWindowCapacity] = {};
    const int count = library.CreateDockWindows(this, m_look.font ? &*m_look.font : nullptr,
                                                m_host.GetWindowColours(), descriptors, kDockWindowCapacity);
    // count is what the library reports and may exceed the array, so the clean-up is bounded by
    // the capacity. The array starts zeroed, which lets entries the library did not fill be
    // skipped as null windows.
    if (count > kDockWindowCapacity) {
        DestroyDescribedWindows(descriptors, kDockWindowCapacity);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const CDockWindowDesc& described = descriptors[i];
        wxWindow* window = described.window;
        // A window already being deleted must not be hosted or destroyed a second time.
        if (!window || window->IsBeingDeleted()) continue;
        if (IsEmpty(described.caption)) {
            window->Destroy();
            continue;
        }
        // An output tab needs neither an icon nor an id from the range, so it is settled before
        // both are looked at.
        if (described.kind == kDockWindowOutputTab) {
            if (!m_output->AddPluginTab(&library, window, described.caption, described.flags))
                window->Destroy();
            continue;
        }
        // An unknown kind, a zero icon id, a used-up id range and a picture that fails to load all
        // leave the icon invalid, and the one test below rejects them together.
        const wxBitmap icon =
            described.kind == kDockWindowPane && described.iconId != 0 && nextId <= kLastExtraBarId
                ? m_host.LoadResourceBitmap(component, described.iconId)
                : wxBitmap();
        if (!icon.IsOk()) {
            window->Destroy();
            continue;
        }
        // The id is taken only here, so refused windows use none up.
        auto* pane = new CPluginUIWnd(m_leftTabs, nextId++, &library, described.flags, icon);
        pane->SetName(ToWxString(described.caption));
        pane->SetHostedWindow(window);
        m_extraBars.push_back(pane);
        // A platform-bound pane starts hidden and without a page; UpdatePluginPanes brings it up
        // once a project of its library runs.
        if (described.flags & kDockWindowPlatformBound)
            pane->Hide();
        else
            m_leftTabs->AddPage(pane, pane->GetName(), false, icon);
    }
}

void CMainFrame::UpdatePluginPanes() {
    auto running = [this](IComLibInfo* library) {
        return library && m_host.IsRunningProjectOfLibrary(library);
    };
    m_output->UpdatePluginTabs(running);
    for (std::size_t i = m_pluginToolbarCount; i < m_extraBars.size(); ++i) {
        auto* pane = static_cast<CPluginUIWnd*>(m_extraBars[i]);
        // Panes without the platform-bound flag are passed over and keep the state they are in.
        if (pane->GetFlags() & kDockWindowPlatformBound) ShowExtraBar(i, running(pane->GetLibrary()));
    }
}

// A plug-in tool bar is shown while one of its buttons serves the active project's type.
void CMainFrame::UpdatePluginToolbars() {
    UpdatePluginPanes();
    const CPluginCommands& commands = m_host.GetPluginCommands();
    const CCommandProjectTypes types = m_host.GetProjectTypes();
    for (int i = 0; i < m_pluginToolbarCount; ++i) {
        auto* bar = static_cast<wxAuiToolBar*>(m_extraBars[i]);
        bool serves = false;
        for (std::size_t t = 0; t < bar->GetToolCount() && !serves; ++t) {
            const CComCommandRecord* button =
                commands.FindButton(bar->FindToolByIndex(static_cast<int>(t))->GetId());
            // A tool whose id finds no button record, as a separator may, does not count. An empty
            // filter serves whatever project is active, and the first button that serves ends the
            // search.
            serves = button && (IsEmpty(button->filter) || IsCompatibleType(types.active, button->filter));
        }
        ShowExtraBar(static_cast<std::size_t>(i), serves);
    }
}
