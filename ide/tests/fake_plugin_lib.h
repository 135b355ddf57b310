// A library for the main-window tests that offers commands and creates dock windows: the windows it
// describes, the count it answers and the looks it was asked to apply are set and kept by the test.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <vector>

#include "ide/tests/fake_command_lib.h"
#include "plugin_api/lib_interfaces.h"

class CFakePluginLib : public CFakeCommandLib, public IComLibInfo {
public:
    struct Window {
        std::int64_t flags;
        std::int32_t kind;
        std::int64_t iconId;
        const WCHAR* caption;
    };

    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComFunctionProcessor, IComLibInfo>(this, id);
    }
    BOOL AttachHost(const WCHAR*, IComPluginOwner*) override { return 1; }
    const CComLibInfoRecord* GetLibInfo() override { return nullptr; }
    const CSettingGroupEntry* GetSettingGroups() override { return nullptr; }
    int CreateDockWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                          CDockWindowDesc* descriptors, int capacity) override {
        capacityGiven = capacity;
        createdWith = {nullptr, font ? font->lfHeight : 0, colours};
        for (std::size_t i = 0; i < windows.size() && static_cast<int>(i) < capacity; ++i) {
            auto* window = new wxPanel(parent);
            made.emplace_back(window);
            descriptors[i] = {windows[i].flags, windows[i].kind, windows[i].iconId, windows[i].caption,
                              window};
        }
        return answer >= 0 ? answer : static_cast<int>(windows.size());
    }
    void ApplyWindowLook(wxWindow* window, const LOGFONTW* font, IUIWindowColorProvider* colours) override {
        looks.push_back({window, font ? font->lfHeight : 0, colours});
    }

    // The font height (0 without a font) and the colours a look was given with.
    struct Look {
        wxWindow* window;
        std::int32_t fontHeight;
        IUIWindowColorProvider* colours;
    };

    std::vector<Window> windows;
    int answer = -1;  // -1: the number of windows
    int capacityGiven = 0;
    Look createdWith{};
    std::vector<Look> looks;
    std::vector<wxWeakRef<wxWindow>> made;
};
