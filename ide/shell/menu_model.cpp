// Menus as data: the plug-in command merge and the toolkit menus made from the item trees.
#include "ide/shell/menu_model.h"

#include <wx/menu.h>

#include "ide/shell/plugin_commands.h"
#include "plugin_api/platform_interfaces.h"
#include "ui/hot_key.h"
#include "ui/wx_convert.h"

namespace {

constexpr std::size_t kFrameMenuPopups = 14;
constexpr std::size_t kWindowPopup = 11;  // "窗口(&W)": not in the frame menu

bool IsEmpty(const WCHAR* text) { return !text || !*text; }

// Tells the frame menu by its shape alone: exactly 14 entries, all popups. A popup added to or
// taken from the menu resource must be matched in kFrameMenuPopups, or the merge silently does
// nothing.
bool IsFrameMenu(const std::vector<CMenuItem>& menu) {
    if (menu.size() != kFrameMenuPopups) return false;
    for (const CMenuItem& item : menu)
        if (!item.popup) return false;
    return true;
}

// Removes the first "#" of a popup and returns its place (the end when there is none).
std::size_t TakeInsertionPoint(CMenuItem& popup) {
    for (std::size_t i = 0; i < popup.items.size(); ++i)
        if (popup.items[i].text == u"#" && !popup.items[i].popup) {
            // After the erase, index i names the item that followed the marker, so inserting at i
            // puts the new items where the marker stood.
            popup.items.erase(popup.items.begin() + static_cast<std::ptrdiff_t>(i));
            return i;
        }
    return popup.items.size();
}

std::u16string MakeItemText(const CComCommandRecord& button, int hotKey) {
    std::u16string text(button.caption);
    if (hotKey == 0) return text;
    CWString keyText;
    // The low byte of a hot key is the key itself; the whole value goes to the formatter as well.
    // The tab parts the caption from the key text in the menu.
    const int key = hotKey & 0xFF;
    text += u'\t';
    text += FormatHotKeyText(hotKey, keyText, key, GetKeyName(key));
    return text;
}

// Puts one item at the popup's insertion point, in a sub-menu when the button names one.
void PlaceItem(CMenuItem& popup, std::size_t& at, const CComCommandRecord& button, CMenuItem item) {
    // The place moves past whatever is inserted, so buttons keep their order. With the place at 2
    // and a separator wanted, the separator goes to 2, the item to 3, and the next button starts
    // at 4.
    const bool separatorBefore = (button.flags & kCommandFlagSeparatorBefore) != 0;
    std::vector<CMenuItem>& items = popup.items;
    if (!IsEmpty(button.submenu)) {
        // A sub-menu is reused only when it stands directly before the insertion point. Buttons
        // sharing one must therefore come one after another; another item in between starts a
        // second sub-menu of the same name.
        if (at > 0 && items[at - 1].popup && items[at - 1].text == button.submenu) {
            std::vector<CMenuItem>& sub = items[at - 1].items;
            if (separatorBefore && !sub.empty() && !sub.back().IsSeparator())
                sub.push_back(CMenuItem::Separator());
            sub.push_back(std::move(item));
            return;
        }
        item = CMenuItem::Popup(button.submenu, {std::move(item)});
    }
    // No separator is put at the very top of a popup or directly after another one.
    if (separatorBefore && at > 0 && !items[at - 1].IsSeparator())
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at++), CMenuItem::Separator());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at++), std::move(item));
}

}  // namespace

void MergePluginCommandsIntoMenu(std::vector<CMenuItem>& menu, bool documentMenu, CMMem* collector,
                                 const CPluginCommands& commands) {
    if (!IsFrameMenu(menu)) return;
    std::vector<std::size_t> places;
    // All markers are taken out before anything is inserted, so places runs parallel to menu.
    // Nothing may be erased from menu until the last button is placed.
    for (CMenuItem& popup : menu) places.push_back(TakeInsertionPoint(popup));
    const std::vector<CToolbarProvider>& providers = commands.GetToolbarProviders();
    for (std::size_t k = 0; k < providers.size(); ++k) {
        for (int j = 0; j < providers[k].buttonCount; ++j) {
            const CComCommandRecord& button = providers[k].toolbar->commands[j];
            const int id = MakePluginCommandId(static_cast<int>(k), j);
            int hotKey = static_cast<int>(button.shortcut);
            // A built-in hot key wins: the plug-in's button loses the key in its menu text as well
            // as in the accelerators.
            if (hotKey != 0 && FindBuiltInHotKey(hotKey) != 0) hotKey = 0;
            // Collected before the menu tests below, so a button that gets no menu item still
            // keeps its key.
            if (collector && hotKey != 0 && !IsEmpty(GetKeyName(hotKey & 0xFF)))
                AddAccelEntry(*collector, id, hotKey, button.filter);
            if (!(button.flags & kCommandFlagInMainMenu) || button.menuIndex < 0 ||
                button.menuIndex >= static_cast<std::int64_t>(kFrameMenuPopups))
                continue;
            const auto index = static_cast<std::size_t>(button.menuIndex);
            // Without a document the library commands are left out, and so is all that would go
            // into the window popup, which is removed below.
            if (!documentMenu && ((button.flags & kCommandFlagLibraryCommand) || index == kWindowPopup))
                continue;
            PlaceItem(menu[index], places[index], button,
                      CMenuItem::Command(MakeItemText(button, hotKey), id, true));
        }
    }
    // Runs from the back so that an erase does not shift the popups still to be visited;
    // kWindowPopup would otherwise name the wrong one.
    for (std::size_t i = kFrameMenuPopups; i-- > 0;) {
        std::vector<CMenuItem>& items = menu[i].items;
        if ((!documentMenu && i == kWindowPopup) || items.empty()) {
            menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        while (!items.empty() && items.back().IsSeparator()) items.pop_back();
    }
    if (collector)
        for (const CBuiltInHotKey& row : kBuiltInHotKeys)
            AddAccelEntry(*collector, row.command, row.code, u"");
}

namespace {

// The item of one document-menu entry; false when the entry gives none.
bool MakeDocumentItem(const CPluginCommands& commands, IPluginCommandContext& context,
                      const CProjectTypeRecord* type, IComFunctionProcessor* documentProcessor,
                      const CDocCommandEntry& entry, CMenuItem& item) {
    if (entry.command < 0) {
        // Negative numbers count rows of the built-in table from one: -1 is row 0 and -3 is row 2.
        // A number past the end gives no item.
        const std::int64_t n = -entry.command - 1;
        if (n >= kBindableCommandCount) return false;
        item = CMenuItem::Command(kBindableCommands[n].menuText, kBindableCommands[n].id);
        return true;
    }
    // An entry may name its own processor; otherwise the document's is used, and with neither a
    // plug-in entry gives no item.
    IComFunctionProcessor* processor = entry.processor ? entry.processor : documentProcessor;
    const std::vector<CToolbarProvider>& providers = commands.GetToolbarProviders();
    for (std::size_t k = 0; k < providers.size(); ++k) {
        if (!processor || providers[k].processor != processor) continue;
        for (int j = 0; j < providers[k].buttonCount; ++j) {
            const CComCommandRecord& button = providers[k].toolbar->commands[j];
            if (button.commandId != entry.command) continue;
            if ((button.flags & kCommandFlagNotWhileBuilding) && context.IsBuilding()) return false;
            if (!IsEmpty(button.filter) && !IsCompatibleType(type ? type->projectTypeId : u"", button.filter))
                return false;
            item = CMenuItem::Command(MakeItemText(button, static_cast<int>(button.shortcut)),
                                      MakePluginCommandId(static_cast<int>(k), j), true);
            return true;
        }
        // The first provider with this processor decides: later ones are not searched even when it
        // lacks the command.
        return false;
    }
    return false;
}

}  // namespace

std::vector<CMenuItem> BuildDocumentCommandMenu(const CPluginCommands& commands,
                                                IPluginCommandContext& context,
                                                const CProjectTypeRecord* type,
                                                IComFunctionProcessor* documentProcessor,
                                                const CDocCommandEntry* entries) {
    std::vector<CMenuItem> menu;
    std::u16string caption;
    // An index and not a pointer, because adding to menu may move its items in memory.
    std::ptrdiff_t popup = -1;  // the popup items go to; -1: the top level
    bool separator = false;
    for (const CDocCommandEntry* entry = entries; entry && entry->command != 0; ++entry) {
        if (entry->command == kDocCommandSeparator) {
            separator = true;
            continue;
        }
        if (!IsEmpty(entry->filter) && !IsCompatibleType(entry->filter, type ? type->libraryId : u""))
            continue;
        CMenuItem item;
        // An entry that gives no item changes neither the current popup nor a waiting separator,
        // so no popup is opened for nothing.
        if (!MakeDocumentItem(commands, context, type, documentProcessor, *entry, item)) continue;
        const std::u16string wanted = entry->submenu ? entry->submenu : u"";
        // Each change of name starts anew: entries named A, none, A give two popups A with a
        // top-level item between them. A separator waiting at the change is dropped.
        if (wanted != caption) {
            caption = wanted;
            separator = false;
            popup = -1;
            if (!caption.empty()) {
                menu.push_back(CMenuItem::Popup(caption, {}));
                popup = static_cast<std::ptrdiff_t>(menu.size()) - 1;
            }
        }
        std::vector<CMenuItem>& items = popup < 0 ? menu : menu[popup].items;
        // Added only once an item follows, so several separators in a row become one and a
        // trailing one never shows.
        if (separator) items.push_back(CMenuItem::Separator());
        separator = false;
        items.push_back(std::move(item));
    }
    return menu;
}

// wxWidgets expects menu ids to fit a signed 16-bit number, so two command ranges are moved down:
// 0x8003 becomes 0x2003 and 0xE101 becomes 0x3101. Commands must not themselves lie in 0x2000 to
// 0x3FFF, since FromMenuId would turn them into others.
int ToMenuId(int command) {
    if (command >= 0x8000 && command < 0x9000) return command - 0x6000;
    if (command >= 0xE000 && command < 0xF000) return command - 0xB000;
    return command;
}

// Must stay the exact reverse of ToMenuId; change the ranges and offsets in both together.
int FromMenuId(int menuId) {
    if (menuId >= 0x2000 && menuId < 0x3000) return menuId + 0x6000;
    if (menuId >= 0x3000 && menuId < 0x4000) return menuId + 0xB000;
    return menuId;
}

// The caller owns the returned menu; a sub-menu belongs to the menu it is appended to, so only the
// outermost one is to be freed.
wxMenu* MakeWxMenu(const std::vector<CMenuItem>& items) {
    auto* menu = new wxMenu;
    for (const CMenuItem& item : items) {
        if (item.popup)
            menu->AppendSubMenu(MakeWxMenu(item.items), ToWxString(item.text.c_str()));
        else if (item.IsSeparator())
            menu->AppendSeparator();
        else if (item.checkable)
            menu->AppendCheckItem(ToMenuId(item.id), ToWxString(item.text.c_str()));
        else
            menu->Append(ToMenuId(item.id), ToWxString(item.text.c_str()));
    }
    return menu;
}

// Takes each top-level entry as a popup without checking. The menus belong to the bar, and the bar
// to the caller until a frame takes it.
wxMenuBar* MakeWxMenuBar(const std::vector<CMenuItem>& menu) {
    auto* bar = new wxMenuBar;
    for (const CMenuItem& popup : menu) bar->Append(MakeWxMenu(popup.items), ToWxString(popup.text.c_str()));
    return bar;
}
