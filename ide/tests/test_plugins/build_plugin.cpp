// A platform plug-in for the build tests: a server project type whose compiler builds on a worker
// thread of its own, steered by the project's settings: "build_result" ("ok", "fail" or "wait" until
// stopped), "build_ms" (how long the build takes before its result), "result_file" (handed back in the state record), "custom_cmd0" to "custom_cmd5" (custom
// command lines; "create:<path>" makes that file when the line runs), "package_param_file" (a package
// parameter file made through the host's package slot, from the worker thread) and "debug_start" ("fail"
// makes the debugger refuse). Each build writes "测试编译: <project>" and, when it fails, an error line.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/text_property_table.h"
#include "base/wstring.h"
#include "model/com_object.h"
#include "model/compile/project_build_request.h"
#include "plugin_api/build_folders.h"
#include "plugin_api/com_query.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"
#include "port/os_path.h"

namespace {

constexpr WCHAR kLibraryId[] = u"test.plugin.build.1";
constexpr WCHAR kCreatePrefix[] = u"create:";

const CProjectTypeRecord kProjectTypes[] = {
    {kLibraryId,
     u"test.qproject.build.1",
     u"build",
     u"测试生成",
     u"1.0",
     nullptr,
     0,
     0,
     u"测试/生成/空白",
     u"",
     u"q",
     3000,
     {}},
    {},
};

const CComLibInfoRecord kRecord{kLibraryId,        u"1.0", 2, 0, 26, 2052, 1, kPlatformServer, u"生成测试",
                                u"测试生成插件库", u"",    0};

const WCHAR* Setting(const ProjectCompileRequest& request, const WCHAR* key) {
    return request.settings ? request.settings->GetValue(key, u"") : u"";
}

// Runs a custom command line: the only command of this plug-in makes a file.
void RunCommandLine(const WCHAR* line) {
    const std::size_t prefix = sizeof(kCreatePrefix) / sizeof(WCHAR) - 1;
    if (std::u16string_view(line).substr(0, prefix) != kCreatePrefix) return;
    std::ofstream(ToOsPath(line + prefix)) << "ran\n";
}

class CBuildCompiler : public IComServerProjectCompiler {
public:
    ~CBuildCompiler() { Join(); }

    const WCHAR* GetTargetPlatformName() override { return u"x64"; }
    const WCHAR* const* GetPredefinedMacros(int, CTextPropertyTable*, std::int64_t* count) override {
        if (count) *count = 0;
        return nullptr;
    }
    const WCHAR* GetCustomCommandLine(CTextPropertyTable* settings, int index) override {
        static const WCHAR* const kKeys[] = {u"custom_cmd0", u"custom_cmd1", u"custom_cmd2",
                                             u"custom_cmd3", u"custom_cmd4", u"custom_cmd5"};
        return settings && index >= 0 && index < 6 ? settings->GetValue(kKeys[index], u"") : u"";
    }
    BOOL IsCompiling() override { return m_running.load(); }
    BOOL Compile(CProjectCompileInfoObject* object) override {
        if (!object || m_running.load()) return 0;
        Join();
        object->AddRef();
        m_stop = false;
        m_running = true;
        m_worker = std::thread([this, object] {
            auto* caller = reinterpret_cast<ICompileCallerHelp*>(object->request.requestWord);
            CCompileStateInfo info;
            const int state = Build(*object, info);
            // The IDE starts the series' next build as soon as it learns this one's result: the compiler
            // takes it from then on (Compile waits for this thread's last steps).
            m_running = false;
            caller->SetCompileState(state, &info);
            object->Release();
        });
        return 1;
    }
    BOOL StopCompile() override {
        m_stop = true;
        return 1;
    }
    // Waits for the worker to end.
    void Join() {
        if (m_worker.joinable()) m_worker.join();
    }

private:
    // The build's result, its state record in info.
    int Build(const CProjectCompileInfoObject& object, CCompileStateInfo& info) {
        const ProjectCompileRequest& request = object.request;
        auto* caller = reinterpret_cast<ICompileCallerHelp*>(request.requestWord);
        const WCHAR* name = request.texts[0];
        const bool debug = request.firstCount == 0;
        const int first = debug ? 3 : 0;
        for (int i = first; i < first + (request.finalCount ? 3 : 2); ++i) {
            CWString key;
            key.Format(u"custom_cmd%d", i);
            RunCommandLine(Setting(request, key.GetText()));
        }
        CWString text;
        text.Format(u"测试编译: %s (%s)", name, request.pathTexts[kBuildFolderCompiler]);
        caller->QueueCompileMessage(u"", kOutputInfo, text.GetText(), 0, 0, 0);
        const std::u16string_view result = Setting(request, u"build_result");
        const std::u16string milliseconds(Setting(request, u"build_ms"));
        if (!milliseconds.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(std::string(milliseconds.begin(), milliseconds.end()))));
        int state = kCompileSucceeded;
        if (!MakePackage(*caller, Setting(request, u"package_param_file"))) {
            state = kCompileFailed;
        } else if (result == u"fail") {
            text.Format(u"测试错误: %s 编译失败", name);
            caller->QueueCompileMessage(u"a.q", kOutputError, text.GetText(), 3, 0, 7);
            state = kCompileFailed;
        } else if (result == u"wait") {
            while (!m_stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state = kCompileStopped;
        }
        const WCHAR* resultFile = Setting(request, u"result_file");
        for (int i = 0; resultFile[i] && i < CCompileStateInfo::kResultFileUnits - 1; ++i)
            info.resultFile[i] = resultFile[i];
        return state;
    }

    // Makes the package a parameter file describes, as a real platform's build does after compiling;
    // a failure is written as an error line with the maker's reason.
    static bool MakePackage(ICompileCallerHelp& caller, const WCHAR* paramFile) {
        if (!*paramFile) return true;
        CWString error;
        if (caller.MakePackageFromParamFile(paramFile, &error)) return true;
        CWString text;
        text.Format(u"测试打包失败: %s", error.GetText());
        caller.QueueCompileMessage(u"", kOutputError, text.GetText(), 0, 0, 0);
        return false;
    }

    std::thread m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
};

class CBuildDebugger : public IComServerProjectDebugger {
public:
    BOOL ContinueDebug(CComObject*) override { return 0; }
    int GetDebugState() override { return kDebugIdle; }
    BOOL StartDebug(CProjectCompileInfoObject* object, INT_PTR stateInfo, INT_PTR) override {
        const auto* info = reinterpret_cast<const CCompileStateInfo*>(stateInfo);
        if (!object || !info || info->IsEmpty()) return 0;
        return std::u16string_view(Setting(object->request, u"debug_start")) != u"fail";
    }
    BOOL IsStoppedAtBreak() override { return 0; }
    IDebugCallBack* GetDebugCallBack() override { return m_callback; }
    void SetDebugCallBack(IDebugCallBack* callback) override { m_callback = callback; }
    BOOL StopDebug() override { return 0; }

private:
    IDebugCallBack* m_callback = nullptr;
};

class CBuildPlugin;

class CBuildManager : public IComServerProjectManager {
public:
    explicit CBuildManager(CBuildPlugin& plugin) : m_plugin(plugin) {}
    CComObject* GetPluginObject() override;
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        if (IsSameComTypeId(*id, IComServerProjectCompiler::kInterfaceId))
            return static_cast<IComServerProjectCompiler*>(&compiler);
        if (IsSameComTypeId(*id, IComServerProjectDebugger::kInterfaceId))
            return static_cast<IComServerProjectDebugger*>(&m_debugger);
        return nullptr;
    }
    const CProjectTypeRecord* GetProjectTypeInfo() override { return kProjectTypes; }

    CBuildCompiler compiler;

private:
    CBuildPlugin& m_plugin;
    CBuildDebugger m_debugger;
};

class CBuildPlugin : public CComObject, public IComLibLoadAndUnLoad, public IComVersion, public IComLibInfo {
public:
    CBuildPlugin() : m_manager(*this) {}

    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        if (IComInterfaceBase* found =
                AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo>(this, id))
            return found;
        return AnswerComInterfaces<IComServerProjectManager>(&m_manager, id);
    }

    // IComLibLoadAndUnLoad
    const WCHAR* GetUnloadBlockReason() override { return u""; }
    void OnUnloaded() override { m_manager.compiler.Join(); }
    void PrepareUnload() override {
        m_manager.compiler.StopCompile();
        m_manager.compiler.Join();
    }
    BOOL Load(IInterfaceQuerier*) override { return 1; }

    // IComVersion
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override {
        return languageId == 2052 && ideVersion <= 26 && editionId == 1;
    }

    // IComLibInfo
    const CSettingGroupEntry* GetSettingGroups() override { return nullptr; }
    BOOL AttachHost(const WCHAR*, IComPluginOwner*) override { return 1; }
    void OnPluginsLoaded() override {}
    void OnIdleTick(std::uint32_t) override {}
    void OnLibraryManualRebuild() override {}
    const CComLibInfoRecord* GetLibInfo() override { return &kRecord; }

private:
    CBuildManager m_manager;
};

CComObject* CBuildManager::GetPluginObject() { return &m_plugin; }

CBuildPlugin g_plugin;

}  // namespace

QUARR_PLUGIN_EXPORT {
    *protocol = 1;
    return &g_plugin;
}
