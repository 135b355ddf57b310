// COutputWnd: the output pane. Five tabs of output edits (messages, build, debug, two find-result
// lists) at the bottom of a notebook, plus the tabs plug-ins add; platform-bound plug-in tabs are shown
// only while a project of their library is run or debugged.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ui/output_edit.h"

class IComLibInfo;
class IUIWindowColorProvider;
struct LOGFONTW;
class wxAuiNotebook;
class wxFont;
class wxMenu;

inline constexpr int kOutputTabCount = 5;
// Window ids of the five edits (the toolkit takes ids below 0x7FFF only; plug-in commands end at 0x7F47).
inline constexpr int kFirstOutputEditId = 0x7F80;

// The tab of an output channel: 0 → 0, 2 → 2, 3 → 3 (4 with the second find list chosen), the rest → 1.
int OutputTabOfChannel(int channel, bool secondFindList);
// The message font: the interface font itself at 100 %, else its height scaled (truncated).
wxFont MakeMessageFont(const wxFont& interfaceFont, int percent);

class COutputWnd : public wxPanel {
public:
    // maxLines: the most lines an edit keeps (at least 1).
    COutputWnd(wxWindow* parent, wxWindowID id, int maxLines);
    ~COutputWnd() override;

    CMOuputEdit* GetEdit(int index) const {
        return index >= 0 && index < kOutputTabCount ? m_edits[index] : nullptr;
    }
    wxAuiNotebook* GetNotebook() const { return m_tabs; }
    // The most lines each of the five edits keeps (at least 1).
    void SetLineLimit(int maxLines);
    // The tab position that shows the edit of index 0-4; 0 when not found.
    int GetTabOfEdit(int index) const;
    void SelectEdit(int index);

    // Hosts a plug-in's window as a tab (not shown yet when platform-bound); false for a null window.
    bool AddPluginTab(IComLibInfo* library, wxWindow* window, const WCHAR* caption, std::int64_t flags);
    // Shows the platform-bound tabs whose library runs, hides the others.
    void UpdatePluginTabs(const std::function<bool(IComLibInfo*)>& isRunningLibrary);
    std::size_t GetPluginTabCount() const { return m_pluginTabs.size(); }
    bool IsPluginTabShown(std::size_t i) const;
    // Forgets the plug-in tabs; their windows are the plug-ins' and are ended by the window tree.
    void FreePluginTabs();

    // The message font (from the interface font and the scale in percent) for the five edits; the
    // interface font and the plug-in's look (its font record and the IDE's colours) for the plug-in tabs.
    void ApplyFont(const wxFont& interfaceFont, int percent, const LOGFONTW* font = nullptr,
                   IUIWindowColorProvider* colours = nullptr);
    // The viewers' status tips: line feeds become CR LF; the text is replaced only when it differs.
    void SetStatusTip(const WCHAR* text);

    // The context menu of edit index with the line at the character position: "复制(&C)" grey without a
    // selection, "跳转(&G)" grey when the line cannot act.
    std::unique_ptr<wxMenu> MakeEditMenu(int index, long position);
    // Runs a command of that menu on the edit.
    void RunEditCommand(int index, int command, long position);

private:
    struct CPluginTab {
        IComLibInfo* library;
        wxWindow* window;
        CWString caption;
        std::int64_t flags;
    };
    void OnEditContextMenu(wxContextMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxAuiNotebook* m_tabs;
    CMOuputEdit* m_edits[kOutputTabCount] = {};
    std::vector<CPluginTab> m_pluginTabs;
};
