// Menus as data: the frame's menu and popups are built as item trees (from the IDE's menu table and the
// plug-ins' commands) before any window shows them, so the merge rules work without a display.
#pragma once

#include <string>
#include <vector>

#include "base/mem.h"

class CPluginCommands;
class IPluginCommandContext;
struct CDocCommandEntry;
struct CProjectTypeRecord;
class IComFunctionProcessor;
class wxMenu;
class wxMenuBar;

struct CMenuItem {
    std::u16string text;  // empty for a separator
    int id = 0;           // 0 for a separator or a popup
    bool popup = false;
    std::vector<CMenuItem> items;  // of a popup
    bool checkable = false;        // a state may check it (the plug-ins' items)

    bool IsSeparator() const { return !popup && id == 0 && text.empty(); }
    static CMenuItem Separator() { return {}; }
    static CMenuItem Command(std::u16string text, int id, bool checkable = false) {
        return {std::move(text), id, false, {}, checkable};
    }
    static CMenuItem Popup(std::u16string text, std::vector<CMenuItem> items) {
        return {std::move(text), 0, true, std::move(items), false};
    }
};

// The plug-ins' buttons with the menu flag become items at each popup's "#" place (or its end). The
// menu must be the 14 popups of the frame menu, else nothing happens. In the frame menu (documentMenu
// false) document commands and the "窗口(&W)" popup stay out; empty popups go in both. With a
// collector, the hot keys (plug-in ones not taken by the IDE, then the IDE's own) are gathered for the
// accelerator tables.
void MergePluginCommandsIntoMenu(std::vector<CMenuItem>& menu, bool documentMenu, CMMem* collector,
                                 const CPluginCommands& commands);

// The command menu of a document: entries limited to a library identifier need the project type's
// library to be compatible; buttons come from tool-bar providers only and leave out those a running
// build blocks or whose project type the document's does not serve. Items with a sub-menu caption go to
// a popup made for each change of caption. type is the document's project type (null: none) and
// documentProcessor the processor of entries that name none.
std::vector<CMenuItem> BuildDocumentCommandMenu(const CPluginCommands& commands,
                                                IPluginCommandContext& context,
                                                const CProjectTypeRecord* type,
                                                IComFunctionProcessor* documentProcessor,
                                                const CDocCommandEntry* entries);

// The toolkit takes menu and tool ids below 0x7FFF only: the commands 0x8000-0x8FFF and 0xE000-0xEFFF
// are moved to 0x2000-0x2FFF and 0x3000-0x3FFF (no command of the IDE lies there); others stay.
int ToMenuId(int command);
int FromMenuId(int menuId);

// The toolkit's menus of the trees.
wxMenu* MakeWxMenu(const std::vector<CMenuItem>& items);
wxMenuBar* MakeWxMenuBar(const std::vector<CMenuItem>& menu);
