// The main window's popups and keys beyond the menu bar: the command menu of a document, the popup of
// the bars and panes, the status-bar prompts of commands and the accelerator tables per project type.
#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <functional>

#include "ide/documents/document_command_table.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/menu_model.h"
#include "ide/shell/state_bar.h"
#include "ide/solution_view/pane_commands.h"
#include "port/wide_crt.h"
#include "ui/wx_convert.h"

namespace {

// The toolkit draws a box beside every check item: only items whose state can show a check stay one.
void KeepCheckItemsThatCheck(std::vector<CMenuItem>& items, const std::function<bool(int)>& checks) {
    // Popups are entered at every depth, and a popup's own flag is left as it is. An item that is
    // not checkable never becomes so here.
    for (CMenuItem& item : items) {
        if (item.popup)
            KeepCheckItemsThatCheck(item.items, checks);
        else if (item.checkable)
            item.checkable = checks(item.id);
    }
}

}  // namespace

bool CMainFrame::RunAcceleratorCommand(int code) {
    const int id = m_accelTables.FindCommand(m_host.GetProjectTypes().active, code);
    if (id == 0) return false;
    CCommandState state;
    // A disabled command counts as handled: the key is used up without running anything. A command
    // whose state cannot be had is still handed to ExecuteCommand, whose answer then decides.
    if (QueryCommandState(id, state) && (state.flags & kCommandStateDisabled)) return true;
    return ExecuteCommand(id);
}

std::unique_ptr<wxMenu> CMainFrame::MakeDocumentCommandMenu(const CProjectTypeRecord* type,
                                                            IComFunctionProcessor* processor,
                                                            const CDocCommandEntry* entries) {
    std::vector<CMenuItem> items =
        BuildDocumentCommandMenu(m_host.GetPluginCommands(), m_host, type, processor, entries);
    if (items.empty()) return nullptr;
    KeepCheckItemsThatCheck(items, [this](int id) {
        CCommandState state;
        // An unchecked toggle sets its own flag, so it keeps the box even while it is off; a plain
        // command sets neither flag and loses it.
        return QueryCommandState(id, state) && (state.flags & (kCommandStateChecked | kCommandStateUnchecked));
    });
    return std::unique_ptr<wxMenu>(MakeWxMenu(items));
}

// Takes screen coordinates. PopupMenu returns once the menu is closed and does not take it over,
// so the pointer may free it here.
void CMainFrame::ShowDocumentCommandMenu(const CProjectTypeRecord* type, IComFunctionProcessor* processor,
                                         int x, int y, const CDocCommandEntry* entries) {
    if (std::unique_ptr<wxMenu> menu = MakeDocumentCommandMenu(type, processor, entries))
        PopupMenu(menu.get(), ScreenToClient(wxPoint(x, y)));
}

// The bars menu is stored as one popup; its items become the top level, and the list of bars is
// brought up to date on each call.
std::unique_ptr<wxMenu> CMainFrame::MakeBarsMenu() {
    std::unique_ptr<wxMenu> menu(MakeWxMenu(LoadIdeMenu(kMenuBars).front().items));
    UpdateBarList(*menu);
    return menu;
}

void CMainFrame::BindBarsMenu(wxWindow* bar) { bar->Bind(wxEVT_RIGHT_UP, &CMainFrame::OnBarsRightUp, this); }

void CMainFrame::OnBarsRightUp(wxMouseEvent& event) {
    // Skipped so that the bar's own handling of the right button still follows this handler.
    event.Skip();
    std::unique_ptr<wxMenu> menu = MakeBarsMenu();
    PopupMenu(menu.get());
}

// The frame's fixed prompts come first, then the document commands, and last the plug-in's button.
// An id that none of them knows gives an empty text.
wxString CMainFrame::GetCommandPrompt(int id) const {
    if (id == kCmdWindowsDialog) return ToWxString(GetIdeMessageText(kMsgPromptWindowsDialog));
    if (id >= kFirstExtraBarId && id <= kLastExtraBarId)
        return ToWxString(GetIdeMessageText(kMsgPromptBarList));
    const WCHAR* prompt =
        id == kCmdPaneModules ? GetIdeMessageText(kMsgPromptModuleSelection) : GetDocumentCommandPrompt(id);
    if (prompt) {
        // Only the part before the first line break is the prompt: of "Save it\nSave" the status
        // bar gets "Save it".
        const WCHAR* end = wcschr(prompt, u'\n');
        return ToWxString(prompt, end ? end - prompt : static_cast<std::int64_t>(wcslen(prompt)));
    }
    const CComCommandRecord* button = m_host.GetPluginCommands().FindButton(id);
    return button && button->prompt ? ToWxString(button->prompt) : wxString();
}

void CMainFrame::OnMenuHighlight(wxMenuEvent& event) {
    const int id = event.GetMenuId();
    // Neither a separator nor a highlight without an item has a command to describe.
    if (id == wxID_SEPARATOR || id == wxID_NONE) return;
    // The event carries the toolkit's menu id, which must be turned back into the command id
    // before the lookup.
    DoGiveHelp(GetCommandPrompt(FromMenuId(id)), true);
}
