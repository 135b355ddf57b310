// CPSComLibPlugin: the server plug-in's one component object: the interfaces the IDE binds (library
// record and option groups, loading, the host test, the project type, the compiler and debugger, the
// function processor), its own message sink, the module-file library and the pinyin helper it finds, and
// what it registers with the editor (its editor function rows and its element marks).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "model/compile/compile_helper.h"
#include "platforms/server/local_module_list.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_debugger.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"
#include "port/library.h"
#include "system/m_thread.h"

inline constexpr WCHAR kServerLibraryId[] = u"tovik.plugin.pc.server.1";
inline constexpr WCHAR kServerProjectTypeId[] = u"tovik.qproject.pc.server.1";
// The element marks the plug-in draws: a breakpoint and the current execution position.
inline constexpr std::int64_t kServerBreakpointMark = 0x0BB80001;
inline constexpr std::int64_t kServerExecutionMark = 0x7FFF0001;

class wxImage;
class wxImageList;

class CPSComLibPlugin : public CComObject,
                        public IComLibInfo,
                        public IComLibLoadAndUnLoad,
                        public IComVersion,
                        public IComServerProjectManager,
                        public IComServerProjectCompiler,
                        public IComFunctionProcessor,
                        public IElementMarkProcessor,
                        public IMessageOuter {
public:
    CPSComLibPlugin();
    ~CPSComLibPlugin();

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // The seven interfaces the IDE asks for; the element-mark processor and the message sink are
    // handed out by the plug-in itself, never by query.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;
    CComObject* GetPluginObject() override { return this; }

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override;
    BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) override;
    void OnPluginsLoaded() override;
    // The IDE rebuilt its class-library information: the shared local modules are scanned again and
    // their load problems shown in the IDE's output.
    void OnLibraryManualRebuild() override;
    // A debug run whose loop has ended is finished here, on the user-interface thread.
    void OnIdleTick(std::uint32_t tick) override;
    const CComLibInfoRecord* GetLibInfo() override;

    // IComLibLoadAndUnLoad
    const WCHAR* GetUnloadBlockReason() override;
    void OnUnloaded() override {}
    void PrepareUnload() override;
    BOOL Load(IInterfaceQuerier* host) override { return 1; }

    // IComVersion: a host of version 26 or lower, language 2052, edition 1.
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override;

    // IComServerProjectManager
    const CProjectTypeRecord* GetProjectTypeInfo() override;

    // IComServerProjectCompiler
    const WCHAR* GetTargetPlatformName() override { return kEmptyText; }
    // The names for a configuration (1 release, 0 debug) as CollectPredefinedMacroNames gives them.
    const WCHAR* const* GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                            std::int64_t* count) override;
    const WCHAR* GetCustomCommandLine(CTextPropertyTable* settings, int index) override;
    BOOL IsCompiling() override { return m_compileThread.IsRunning(); }
    // Stops a running build, takes the snapshot of the request and the options on this thread and
    // starts the compile thread; non-zero when it started.
    BOOL Compile(CProjectCompileInfoObject* request) override;
    // Asks a running build to stop without waiting for it; the build ends as interrupted.
    BOOL StopCompile() override;

    // IComFunctionProcessor: no tool bar and no bindings of its own yet.
    const CComToolbarRecord* GetToolbarInfo() override { return nullptr; }
    const CCommandBinding* GetCommandBindings() override { return nullptr; }
    BOOL ExecuteCommand(std::int64_t command, CCommandState* state) override { return 0; }

    // IElementMarkProcessor: the two marks are drawn from the mark pictures; the plug-in sets no marks
    // on elements itself.
    const WCHAR* GetPluginId() override { return kServerLibraryId; }
    const WCHAR* GetProjectTypeId() override { return kServerProjectTypeId; }
    void DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) override;
    void OnElementMarkClicked(std::int64_t, wxWindow*, int, int, INEDocViewer*, CPrgElement*, int) override {}
    BOOL GetElementMarkTip(std::int64_t, wxWindow*, INEDocViewer*, CPrgElement*, CWString&) override {
        return 0;
    }
    std::uint64_t GetElementMarkId(wxWindow*, int, int, CPrgElement*) override { return 0; }

    // IMessageOuter: messages that belong to no build go to the IDE's build output.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    IComPluginOwner* GetOwner() const { return m_owner; }
    const WCHAR* GetPluginFolder() const { return m_pluginFolder.GetText(); }
    IComPYHelper* GetPinyinHelper() const { return m_pinyin; }
    IComNEPluginPublic* GetEditor() const { return m_editor; }
    // The four 16-pixel mark pictures, made on first use once the toolkit runs; null when the picture
    // strip could not be read.
    wxImageList* GetMarkImages();
    ParseModFileFunction GetParseModFile() const { return m_parseModFile; }
    bool ArePluginsLoaded() const { return m_pluginsLoaded; }
    // The local modules of the data folder's classlib\shared\pkg\mod and classlib\user\shared\mod; a
    // build starts from a copy of them.
    const LocalModuleList& GetSharedModules() const { return m_sharedModules; }
    IComServerProjectDebugger* GetDebugger() { return &m_debugger; }

private:
    // The editor's public interface, when the editor plug-in is there: the editor function rows and the
    // element-mark processor go to it.
    void RegisterWithEditor();
    void LoadModScan();
    void FreeModScan();
    // Message 105 while the module-file library or its parser is missing.
    void ReportMissingModScan();
    // Rebuilds the shared module list once all plug-ins are loaded; load problems go to the sink.
    void ScanSharedModules(IMessageOuter* sink);

    IComPluginOwner* m_owner = nullptr;
    bool m_pluginsLoaded = false;
    IComPYHelper* m_pinyin = nullptr;
    IComNEPluginPublic* m_editor = nullptr;
    std::unique_ptr<wxImage> m_markStrip;
    std::unique_ptr<wxImageList> m_markImages;
    CWString m_pluginFolder;
    CPSDebugger m_debugger;
    CUniqueStringArray m_macroNames;
    CPSCompiler m_compiler;
    CMThread m_compileThread;  // declared after the compiler: it stops before the compiler goes
    HMODULE m_modScan = nullptr;
    ParseModFileFunction m_parseModFile = nullptr;
    ModScanCleanupFunction m_modScanCleanup = nullptr;
    LocalModuleList m_sharedModules;
};

// The library's component object, alive from library load to unload.
CPSComLibPlugin& ServerPlugin();
