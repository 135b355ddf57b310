// CPAComLibPlugin: the Android plug-in's one component object: the interfaces the IDE binds (loading,
// the host test, the library record and option groups, the project type, compiler and debugger, the
// function processor), the built-in design helpers and the list of all helpers, the JDK and SDK tool
// paths, and what it registers with the editor (its element marks and value tips).
#pragma once

#include <cstdint>
#include <memory>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "platforms/android/android_message_box.h"
#include "platforms/android/android_tool_paths.h"
#include "platforms/android/control_helper_list.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/pa_debugger.h"
#include "platforms/android/wc_helpers.h"
#include "plugin_api/control_helper.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"
#include "system/m_thread.h"

class wxImage;
class wxImageList;

inline constexpr WCHAR kAndroidLibraryId[] = u"tovik.plugin.mobile.android.1";
inline constexpr WCHAR kAndroidProjectTypeId[] = u"tovik.qproject.mobile.android.1";
// The debug session's ports: the app's forwarded debug port, then the bridge's command and event ports.
inline constexpr int kDebugPortBase = 11170;
inline constexpr int kDebugPortsPerInstance = 3;
// The priority of the plug-in's value tips among the editor's tip getters.
inline constexpr std::int64_t kAndroidTipPriority = 30000;

class CPAComLibPlugin : public CComObject,
                        public IComLibLoadAndUnLoad,
                        public IComVersion,
                        public IComLibInfo,
                        public IComAndroidProjectManager,
                        public IComAndroidProjectCompiler,
                        public IComFunctionProcessor,
                        public IComWinControlHelperGroup,
                        public IExpressionTipGetter,
                        public IElementMarkProcessor {
public:
    CPAComLibPlugin();
    ~CPAComLibPlugin();

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // The eight interfaces the IDE asks for; the window processor comes with the library record's
    // interface, the tip getter and the mark processor go to the editor.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;
    CComObject* GetPluginObject() override { return this; }

    // IComLibLoadAndUnLoad
    const WCHAR* GetUnloadBlockReason() override;
    void OnUnloaded() override {}
    // Stops the compile thread, ends a debug session, lets go of the editor, the pinyin helper and
    // the helper list; a second call finds nothing left to do.
    void PrepareUnload() override;
    BOOL Load(IInterfaceQuerier* host) override { return 1; }

    // IComVersion: a host of version 26 or lower, language 2052, edition 1.
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override;

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override;
    // Keeps the owner, the IDE's installation root and the plug-in's data folder; the debug ports
    // follow the IDE's instance number.
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override;
    // Loads the mark pictures, finds the tools, registers with the editor, finds the pinyin helper and
    // collects the design helpers of every library.
    void OnPluginsLoaded() override;
    void OnIdleTick(std::uint32_t tick) override { m_debugger.OnIdle(tick); }
    const CComLibInfoRecord* GetLibInfo() override;
    int CreateDockWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                          CDockWindowDesc* descriptors, int capacity) override;

    // IComAndroidProjectManager
    const CProjectTypeRecord* GetProjectTypeInfo() override;

    // IComAndroidProjectCompiler. The names for a configuration (1 release, 0 debug); the array stays
    // valid until the next call.
    const WCHAR* GetTargetPlatformName() override { return kEmptyText; }
    const WCHAR* const* GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                            std::int64_t* count) override;
    const WCHAR* GetCustomCommandLine(CTextPropertyTable* settings, int index) override;
    // Waits for a running build to end, copies the request, the options and the tool folders into the
    // compiler on this thread and starts the compile thread; non-zero when it runs.
    BOOL Compile(CProjectCompileInfoObject* request) override;
    BOOL IsCompiling() override { return m_compileThread.IsRunning(); }
    // Asks a running build to stop without waiting; 0 when nothing runs.
    BOOL StopCompile() override;

    // IComFunctionProcessor: no tool records, bindings or editor rows yet.
    const CComToolbarRecord* GetToolbarInfo() override { return nullptr; }
    const CCommandBinding* GetCommandBindings() override { return nullptr; }
    BOOL ExecuteCommand(std::int64_t command, CCommandState* state) override { return 0; }

    // IComWinControlHelperGroup: the five built-in helpers.
    std::int64_t GetHelperCount() override { return kBuiltInHelperCount; }
    IComWinControlHelper* GetHelper(std::int64_t index) override {
        return index >= 0 && index < kBuiltInHelperCount ? m_builtInHelpers[index] : nullptr;
    }

    // IExpressionTipGetter and IElementMarkProcessor
    const WCHAR* GetPluginId() override { return kAndroidLibraryId; }
    std::int64_t GetTipPriority() override { return kAndroidTipPriority; }
    void GetExpressionTip(const WCHAR* expression, CWString& tip) override;
    const WCHAR* GetProjectTypeId() override { return kAndroidProjectTypeId; }
    void DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) override;
    void OnElementMarkClicked(std::int64_t, wxWindow*, int, int, INEDocViewer*, CPrgElement*, int) override {}
    BOOL GetElementMarkTip(std::int64_t, wxWindow*, INEDocViewer*, CPrgElement*, CWString&) override {
        return 0;
    }
    std::uint64_t GetElementMarkId(wxWindow*, int, int, CPrgElement*) override { return 0; }

    // The refusal box of the plug-in's dialogs: the entry of the message table with the values, shown
    // as an error box over the parent (the active window when null).
    template <typename... A>
    void OutTableMessage(wxWindow* parent, int id, const A&... values) {
        const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
        ShowTableMessageBoxV(parent, id, FormatArgs(list, sizeof...(A)));
    }

    IComPluginOwner* GetOwner() const { return m_owner; }
    bool ArePluginsLoaded() const { return m_pluginsLoaded; }
    const WCHAR* GetIdeFolder() const { return m_ideFolder.GetText(); }
    const WCHAR* GetPluginFolder() const { return m_pluginFolder.GetText(); }
    int GetDebugPortBase() const { return m_debugPortBase; }
    IComNEPluginPublic* GetEditor() const { return m_editor; }
    IComPYHelper* GetPinyinHelper() const { return m_pinyin; }
    const CAndroidToolPaths& GetToolPaths() const { return m_toolPaths; }
    const CControlHelperList& GetHelpers() const { return m_helpers; }
    // The four 16-pixel mark pictures (breakpoint, current line, ...), made on first use once the
    // toolkit runs; null when the picture strip could not be read.
    wxImageList* GetMarkImages();
    // The thread every build of the plug-in runs on, and the compiler it runs.
    CMThread& GetCompileThread() { return m_compileThread; }
    CPACompiler& GetCompiler() { return m_compiler; }

private:
    void RegisterWithEditor();
    void CollectControlHelpers();

    IComPluginOwner* m_owner = nullptr;
    bool m_pluginsLoaded = false;
    std::unique_ptr<wxImage> m_markStrip;
    std::unique_ptr<wxImageList> m_markImages;
    IComNEPluginPublic* m_editor = nullptr;
    IComPYHelper* m_pinyin = nullptr;
    CWString m_ideFolder;
    CWString m_pluginFolder;
    CAndroidToolPaths m_toolPaths;
    CControlHelperList m_helpers;
    CWCHelper_View m_viewHelper;
    CWCHelper_ViewGroup m_viewGroupHelper;
    CWCHelper_TextView m_textViewHelper;
    CWCHelper_LinearLayout m_linearLayoutHelper;
    CWCHelper_FrameLayout m_frameLayoutHelper;
    IComWinControlHelper* const m_builtInHelpers[kBuiltInHelperCount];
    CPADebugger m_debugger;
    int m_debugPortBase = kDebugPortBase;
    CUniqueStringArray m_macroNames;
    CPACompiler m_compiler;
    CMThread m_compileThread;  // declared after the compiler: it stops before the compiler goes
};

// The library's component object, alive from library load to unload.
CPAComLibPlugin& AndroidPlugin();
