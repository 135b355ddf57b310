// A library component that offers commands, for the tests of the plug-in commands and the main frame:
// its tool-bar record, bindings and bitmap size are set by the test, and it records what it is asked.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ide/shell/plugin_commands.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/function_processor.h"

class CFakeCommandLib : public CComObject, public IComFunctionProcessor {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComFunctionProcessor>(this, id);
    }
    CComObject* GetPluginObject() override { return this; }
    const CComToolbarRecord* GetToolbarInfo() override { return hasToolbar ? &toolbar : nullptr; }
    const CCommandBinding* GetCommandBindings() override {
        return bindings.empty() ? nullptr : bindings.data();
    }
    BOOL ExecuteCommand(std::int64_t command, CCommandState* state) override {
        (state ? queried : executed).push_back(command);
        if (state) {
            state->flags = stateFlags;
            for (std::size_t i = 0; i < stateText.size(); ++i) state->text[i] = stateText[i];
        }
        return answer;
    }
    void OnCommandNotify(std::int64_t command, std::int64_t index) override {
        notified.emplace_back(command, index);
    }

    // Buttons in order; the end record is added by SetButtons.
    void SetButtons(std::vector<CComCommandRecord> records, std::int64_t bitmapId = 0,
                    const WCHAR* caption = u"插件") {
        buttons = std::move(records);
        buttons.push_back(CComCommandRecord{0, u"", 0, u"", u"", -1, u"", -1, 0, nullptr});
        toolbar = CComToolbarRecord{buttons.data(), bitmapId, caption};
        hasToolbar = true;
    }
    void SetBindings(std::vector<CCommandBinding> rows) {
        bindings = std::move(rows);
        bindings.push_back(CCommandBinding{-1, 0, u""});
    }

    std::vector<CComCommandRecord> buttons;
    CComToolbarRecord toolbar{};
    bool hasToolbar = false;
    std::vector<CCommandBinding> bindings;
    BOOL answer = 1;
    std::int64_t stateFlags = 0;
    std::u16string stateText;
    std::vector<std::int64_t> executed, queried;
    std::vector<std::pair<std::int64_t, std::int64_t>> notified;
};

// A menu button: command number, flags, caption, menu index; the rest as given.
inline CComCommandRecord MenuButton(std::int64_t number, std::int64_t flags, const WCHAR* caption,
                                    std::int64_t menuIndex = 1, const WCHAR* submenu = u"",
                                    std::int64_t image = -1, std::int64_t hotKey = 0,
                                    const WCHAR* filter = u"", const WCHAR* combo = nullptr) {
    return CComCommandRecord{number,    filter,  flags, caption, u"说明",
                             menuIndex, submenu, image, hotKey,  combo};
}

// Bitmap sizes by component; a missing one cannot be loaded.
class CFakeBitmapSource : public IToolbarBitmapSource {
public:
    bool GetToolbarBitmapSize(CComObject* component, std::int64_t, int& width, int& height) override {
        auto found = sizes.find(component);
        if (found == sizes.end()) return false;
        width = found->second.first;
        height = found->second.second;
        return true;
    }
    std::map<CComObject*, std::pair<int, int>> sizes;
};

// The build state and project types the routing sees.
class CFakeCommandContext : public IPluginCommandContext {
public:
    bool IsBuilding() override { return building; }
    CCommandProjectTypes GetProjectTypes() override { return types; }
    bool IsDialogActive() override { return dialog; }

    bool building = false;
    bool dialog = false;
    CCommandProjectTypes types;
};
