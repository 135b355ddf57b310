// The plug-ins' commands: which libraries provide tool bars and bindings, the ids of their buttons,
// the IDE commands they may take over, the built-in hot keys, and routing a command or its state query
// to the library that owns it. Nothing here opens a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "plugin_api/function_processor.h"

class CComObject;

inline constexpr int kMaxToolbarProviders = 80;
inline constexpr int kMaxProviderButtons = 200;
inline constexpr int kPluginCommandFlag = 0x4000;
inline constexpr int kToolbarImageSize = 16;
// Window ids of the frame's extra bars (plug-in tool bars, then plug-in panes) and of their entries in
// the bar list.
inline constexpr int kFirstExtraBarId = 1059;
inline constexpr int kLastExtraBarId = 2100;

// Button j of the k-th accepted tool-bar provider.
constexpr int MakePluginCommandId(int k, int j) {
    return kPluginCommandFlag | (kMaxProviderButtons * (k + 1) + j);
}
constexpr bool IsPluginCommandId(int id) { return (static_cast<std::uint32_t>(id) & 0xFFFFC000u) == 0x4000u; }
// False when id is no plug-in id or its provider is not among the first providerCount.
bool DecodePluginCommandId(int id, int providerCount, int& k, int& j);

// The IDE commands a library may bind: binding number n is passed as command number -(n + 1).
inline constexpr int kBindableCommandCount = 17;
struct CBindableCommand {
    int id;
    const WCHAR* menuText;
};
extern const CBindableCommand kBindableCommands[kBindableCommandCount];
// The binding number of an IDE command id, -1 for none.
int FindBindableCommand(int id);

// The IDE's own hot keys in table order (code, command id).
struct CBuiltInHotKey {
    int code;
    int command;
};
extern const CBuiltInHotKey kBuiltInHotKeys[48];
// The command of the first row with that code, 0 for none.
int FindBuiltInHotKey(int code);

// Binding kinds: what must be compatible with the row's project type.
inline constexpr int kBindingActiveDocumentProject = 1;
inline constexpr int kBindingRunningProject = 2;
inline constexpr int kBindingRunningElseActiveProject = 3;
// The project types the routing compares bindings and buttons with; empty when there is no such project.
struct CCommandProjectTypes {
    const WCHAR* running = u"";
    const WCHAR* activeDocument = u"";
    const WCHAR* active = u"";
};
// Whether a current type is compatible with a row's: both non-empty, same name, version at least the row's.
bool IsCompatibleType(const WCHAR* current, const WCHAR* row);
bool BindingApplies(const CCommandBinding& row, const CCommandProjectTypes& types);

// The text of bar i (0-based) in the bar list: "(&1)" … "(&9)", "(1&0)", then plain.
CWString MakeBarListText(const WCHAR* barText, int i);
// The leading name of a caption ("COM接口封装器(&P)" gives "COM接口封装器"); empty when it does not
// begin with a name character.
CWString GetLeadingName(const WCHAR* caption);

// What the routing asks of the IDE: the build state and the project types.
class IPluginCommandContext {
public:
    virtual bool IsBuilding() = 0;
    virtual CCommandProjectTypes GetProjectTypes() = 0;
    // A dialog is the foreground window: no key is a hot key then.
    virtual bool IsDialogActive() = 0;

protected:
    ~IPluginCommandContext() = default;
};

// Loads a tool bar's bitmap to learn its size; false when the module or the bitmap cannot be had.
class IToolbarBitmapSource {
public:
    virtual bool GetToolbarBitmapSize(CComObject* component, std::int64_t bitmapId, int& width,
                                      int& height) = 0;

protected:
    ~IToolbarBitmapSource() = default;
};

struct CToolbarProvider {
    CComObject* component = nullptr;
    IComFunctionProcessor* processor = nullptr;
    const CComToolbarRecord* toolbar = nullptr;
    int buttonCount = 0;  // up to the first empty caption or number below 1, at most 200
};

class CPluginCommands {
public:
    // Rebuilds both lists from the libraries in load order; the 80th accepted tool-bar provider ends
    // the walk.
    void Collect(const std::vector<CComObject*>& components, IToolbarBitmapSource& bitmaps);

    const std::vector<CToolbarProvider>& GetToolbarProviders() const { return m_toolbarProviders; }
    const std::vector<IComFunctionProcessor*>& GetBindingProviders() const { return m_bindingProviders; }
    // The button of a plug-in command id and its provider; null when the id names none.
    const CComCommandRecord* FindButton(int id, const CToolbarProvider** provider = nullptr) const;
    // The provider whose library component is the given one, null when none.
    const CToolbarProvider* FindProvider(const CComObject* component) const;

    // Whether a plug-in button may run now: not blocked by a build, and its project type (when it has
    // one) compatible with the active project's.
    static bool IsButtonAvailable(const CComCommandRecord& button, IPluginCommandContext& context);
    // Runs a command (state null) or fills its state; true when a library handled it. An unavailable
    // plug-in button counts as handled (disabled); a document command is left to the document.
    bool Route(int id, CCommandState* state, IPluginCommandContext& context) const;
    // The command of a hot-key code: a plug-in button first, then the built-in table; 0 for none.
    int FindHotKeyCommand(int code, IPluginCommandContext& context) const;

private:
    std::vector<CToolbarProvider> m_toolbarProviders;
    std::vector<IComFunctionProcessor*> m_bindingProviders;
};
