// CPWComLibPlugin: the Windows plug-in's one component object: the interfaces the IDE binds (loading,
// the host test, the library record and option groups, the project type, compiler and debugger, the
// function processor with its commands and tool bar), what it registers with the editor (its command
// rows, its breakpoint marks and its value tips), and the build worker every build runs on.
#pragma once

#include <cstdint>
#include <memory>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/plugin/pw_debugger.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"
#include "system/m_thread.h"

class wxImage;
class wxImageList;

inline constexpr WCHAR kWinLibraryId[] = u"tovik.plugin.pc.win.1";
inline constexpr WCHAR kWinProjectTypeId[] = u"tovik.qproject.pc.win.1";
// The priority of the plug-in's value tips among the editor's tip getters.
inline constexpr std::int64_t kWinTipPriority = 30000;
// Element marks: the breakpoint of this plug-in and the statement the debugger stopped at.
inline constexpr std::int64_t kBreakpointMark = 0x0BB80001;
inline constexpr std::int64_t kCurrentStatementMark = 0x7FFF0001;
// The command of the target-platform combo box on the plug-in's tool bar.
inline constexpr std::int64_t kTargetPlatformCommand = 6;

// Whether a click on an element mark toggles the element's breakpoint: a left click on no mark or on
// the breakpoint mark.
bool IsBreakpointToggleClick(std::int64_t markId, int clickKind);

class CPWComLibPlugin : public CComObject,
                        public IComLibLoadAndUnLoad,
                        public IComVersion,
                        public IComLibInfo,
                        public IComWinProjectManager,
                        public IComWinProjectCompiler,
                        public IComFunctionProcessor,
                        public IExpressionTipGetter,
                        public IElementMarkProcessor {
public:
    CPWComLibPlugin();
    // Stops the worker before the rest goes.
    ~CPWComLibPlugin();

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // The seven interfaces the IDE asks for; the window processor comes with the library record's
    // interface, the tip getter and the mark processor go to the editor.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;
    CComObject* GetPluginObject() override { return this; }

    // IComLibLoadAndUnLoad
    const WCHAR* GetUnloadBlockReason() override;
    void OnUnloaded() override {}
    // Stops the worker, ends a debug session and lets go of the editor and the pinyin helper; a second
    // call finds nothing left to do.
    void PrepareUnload() override;
    BOOL Load(IInterfaceQuerier* host) override { return 1; }

    // IComVersion: a host of version 26 or lower, language 2052, edition 1.
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override;

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override;
    // Keeps the owner and the plug-in's data folder (empty for a null or empty text).
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override;
    // Registers with the editor and finds the pinyin helper.
    void OnPluginsLoaded() override;
    void OnIdleTick(std::uint32_t tick) override { m_debugger.OnIdle(tick); }
    const CComLibInfoRecord* GetLibInfo() override;
    int CreateDockWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                          CDockWindowDesc* descriptors, int capacity) override;

    // IComWinProjectManager
    const CProjectTypeRecord* GetProjectTypeInfo() override;

    // IComWinProjectCompiler. "x64" or "win32": the tool bar's choice, else the project template's option.
    const WCHAR* GetTargetPlatformName() override;
    // The names for a configuration (1 release, 0 debug) and the platform chosen as above; the array stays
    // valid until the next call.
    const WCHAR* const* GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                            std::int64_t* count) override;
    const WCHAR* GetCustomCommandLine(CTextPropertyTable* settings, int index) override;
    // Asks a running build to stop without waiting; 0 when nothing runs.
    BOOL StopCompile() override;
    BOOL IsCompiling() override { return m_compileThread.IsRunning(); }
    // Stops a running build, prepares the driver on this thread and starts the build on the worker;
    // 0 when the build does not start.
    BOOL Compile(CProjectCompileInfoObject* request) override;

    // IComFunctionProcessor: six commands, the target-platform combo box and seven bound debugger
    // commands (IDE command n runs as -(n + 1)).
    const CComToolbarRecord* GetToolbarInfo() override;
    const CCommandBinding* GetCommandBindings() override;
    // With a state only reports whether the command is available; 0 for a command not in the table.
    BOOL ExecuteCommand(std::int64_t command, CCommandState* state) override;

    // IExpressionTipGetter and IElementMarkProcessor
    const WCHAR* GetPluginId() override { return kWinLibraryId; }
    std::int64_t GetTipPriority() override { return kWinTipPriority; }
    void GetExpressionTip(const WCHAR* expression, CWString& tip) override;
    const WCHAR* GetProjectTypeId() override { return kWinProjectTypeId; }
    // Draws image 0 (breakpoint) or 1 (current statement) of the mark images; nothing for other marks.
    void DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) override;
    void OnElementMarkClicked(std::int64_t markId, wxWindow* window, int x, int y, INEDocViewer* viewer,
                              CPrgElement* element, int clickKind) override;
    BOOL GetElementMarkTip(std::int64_t, wxWindow*, INEDocViewer*, CPrgElement*, CWString&) override {
        return 0;
    }
    // The breakpoint mark for a statement, 0 for any other element.
    std::uint64_t GetElementMarkId(wxWindow* window, int x, int y, CPrgElement* element) override;

    IComPluginOwner* GetOwner() const { return m_owner; }
    bool ArePluginsLoaded() const { return m_pluginsLoaded; }
    const WCHAR* GetPluginFolder() const { return m_pluginFolder.GetText(); }
    IComNEPluginPublic* GetEditor() const { return m_editor; }
    IComPYHelper* GetPinyinHelper() const { return m_pinyin; }
    // The two 16-pixel mark images, made on first use once the toolkit runs; null when the picture strip
    // could not be read.
    wxImageList* GetMarkImages();
    // The thread every build of the plug-in runs on.
    CMThread& GetCompileThread() { return m_compileThread; }
    CPWCompiler& GetCompiler() { return m_compiler; }

private:
    void RegisterWithEditor();
    // The tool bar's choice of the target platform: -1 none, 0 x64, 1 win32.
    int GetTargetPlatformChoice();
    bool IsAvailable(std::int64_t command, CCommandState* state);
    void RunCommand(std::int64_t command);
    void StartComViewer();
    void RunComWrapper();
    void ReportUnavailable(const WCHAR* text);

    IComPluginOwner* m_owner = nullptr;
    bool m_pluginsLoaded = false;
    IComNEPluginPublic* m_editor = nullptr;
    std::unique_ptr<wxImage> m_markStrip;
    std::unique_ptr<wxImageList> m_markImages;
    IComPYHelper* m_pinyin = nullptr;
    CWString m_pluginFolder;
    CPWCompiler m_compiler;  // declared before the worker, which stops first
    CMThread m_compileThread;
    CUniqueStringArray m_macroNames;
    CPWDebugger m_debugger;
};

// The library's component object, alive from library load to unload.
CPWComLibPlugin& WinPlugin();
