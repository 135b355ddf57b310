// The server compile driver on its own: the steps of a build from a request in a scratch tree through the
// front end to its outcome (messages, the state handed to the IDE, the debug-information file), the
// message path to the IDE, and the compile thread with stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/text_property_table.h"
#include "model/compile/project_build_request.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/ps_com_lib_plugin.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/server_message_table.h"
#include "plugin_api/owner_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/m_thread.h"
#include "tests/support/recording_caller.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
// A system path as messages show it.
std::u16string Shown(const std::string& osPath) { return Utf8ToUtf16(osPath.data(), osPath.size()); }

// The text of a numbered message as the build reports it.
template <typename... A>
std::string MessageText(int id, const A&... args) {
    CWString text;
    text.Format(GetServerMessageText(id), args...);
    return Utf8(text.GetText());
}

void CleanUpNothing() {}

// A program whose startup package is Go's main package, with the two runtime alias classes and Go's entry
// point.
std::u16string Program(const std::u16string& packageAttributes) {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.hello" + packageAttributes +
           u"\n\n类 对象 <公开 @别名 = \"quarr.CObject\" @默认基础类 = 真>\n{\n}\n\n"
           u"类 应用 <公开 @别名 = \"quarr.CUserApp\">\n{\n}\n\n"
           u"类 启动类 <公开 基础类 = 应用>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n        返回 "
           u"(7)\n    }\n}\n\n"
           u"# @ func main() {\n# @     quarr.Run((*@sn<startup_class>).@sn<startup_method>)\n# @ }\n";
}
const std::u16string kMainProgram = Program(u" <@输出名 = \"main\">");

// Sets process environment variables for the life of the object, for the go children a build starts.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A project in a scratch tree: the eleven folders, the options, the documents and the request. Go runs
// offline with the build tree's cache, and everything else of its own below the scratch tree.
class ServerCompileDriver : public ::testing::Test, protected ScratchBuildRequest {
protected:
    void SetUp() override {
        // The plug-in's data folder of the build tree: the runtime module, the tools.
        const char* names[kBuildFolderCount] = {
            "bin",          "sln",          "sln/prj",     "plugins",     QUARR_SERVER_DATA_DIR, "user/data",
            "user/project", "int/compiler", "int/debuger", "int/project", "int/linker"};
        SetFolders(folder, names, {kBuildFolderCompiler, kBuildFolderDebugger, kBuildFolderLinker});
        plugin.AttachHost(folders[kBuildFolderPluginData].c_str(), nullptr);
        plugin.OnPluginsLoaded();
        SetTexts(u"演示", u"demo");
        request.finalCount = 1;
    }
    void TearDown() override { g_psGlobalSetting.ResetToDefaults(); }

    fs::path DebugInfoFile() const { return Folder(kBuildFolderDebugger) / "demo.dbg"; }

    // A document of the project, or of a module folder when one is given (the IDE's folder object);
    // written to disk unless only its path is to be in the request.
    void AddDocument(const std::string& name, const std::u16string* text, void* moduleFolder = nullptr) {
        const fs::path path = Folder(kBuildFolderProject) / name;
        if (text) std::ofstream(path, std::ios::binary) << Utf8(*text);
        documentPaths.push_back(FromOsPath(path.string()));
        moduleFolders.push_back(moduleFolder);
    }

    // Fills the request and prepares the compiler as Compile does.
    void Prepare(bool withModScan = true) {
        pathPointers.clear();
        for (const std::u16string& path : documentPaths) pathPointers.push_back(path.c_str());
        request.documentCount = static_cast<std::int64_t>(pathPointers.size());
        request.documentPaths = pathPointers.empty() ? nullptr : pathPointers.data();
        holders.assign(pathPointers.size(), BuildDocumentHolder{});
        request.documents = moduleFolders.empty() ? nullptr : moduleFolders.data();
        request.documentHolders = holders.empty() ? nullptr : holders.data();
        compiler.PrepareCompile(request, &caller, &stop);
        if (withModScan)
            compiler.TakeComponentServices(plugin.GetParseModFile(), CleanUpNothing, nullptr,
                                           &plugin.GetSharedModules());
    }
    bool Build(bool withModScan = true) {
        Prepare(withModScan);
        return compiler.CompileProject();
    }

    void SetOption(const WCHAR* key, const WCHAR* value) { options.GetStore()->Set(key, value); }

    ScratchFolder folder;
    CPSComLibPlugin plugin;  // the module-file library and the shared modules of the data folder
    ScopedEnvironment goEnvironment{{"GOCACHE", QUARR_GO_CACHE},
                                    {"GOPROXY", "off"},
                                    {"GOFLAGS", "-mod=mod"},
                                    {"GOPATH", folder.OsFile("gopath").string()},
                                    {"HOME", folder.OsFile("home").string()},
                                    {"XDG_CONFIG_HOME", folder.OsFile("config").string()}};
    std::vector<std::u16string> documentPaths;
    std::vector<const WCHAR*> pathPointers;
    std::vector<void*> moduleFolders;
    std::vector<BuildDocumentHolder> holders;
    CRecordingCaller caller;
    std::atomic<std::intptr_t> stop{0};
    CPSCompiler compiler;
};

TEST_F(ServerCompileDriver, OutcomeOfABuild) {
    const std::string missing =
        (fs::path(ToOsPath(folders[kBuildFolderProject].c_str())) / "gone.tsq").string();
    const std::u16string notMain = Program(u"");
    const struct {
        const char* name;
        const std::u16string* program;  // null: the request names a file that does not exist; with none
        bool noDocuments;
        bool release;
        bool link;
        const WCHAR* afterLinkCommand;  // of the configuration, or null
        std::vector<std::string> lastMessages;
        int state;
        bool debugInfoFile;
    } cases[] = {
        {"missing document",
         nullptr,
         false,
         false,
         true,
         nullptr,
         {MessageText(kPsMsgProgramFileMissing, Shown(missing).c_str()),
          MessageText(kPsMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
        {"no documents",
         nullptr,
         true,
         false,
         true,
         nullptr,
         {MessageText(kPsMsgNoProgramFiles), MessageText(kPsMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
        {"debug build",
         &kMainProgram,
         false,
         false,
         true,
         nullptr,
         {MessageText(kPsMsgBuildLinked, u"演示", 0)},
         kCompileSucceeded,
         true},
        {"sources only",
         &kMainProgram,
         false,
         false,
         false,
         nullptr,
         {MessageText(kPsMsgBuildCompiled, u"演示", 0)},
         kCompileSucceeded,
         false},
        {"release build",
         &kMainProgram,
         false,
         true,
         true,
         nullptr,
         {MessageText(kPsMsgBuildLinked, u"演示", 0)},
         kCompileSucceeded,
         false},
        {"after-link command succeeds",
         &kMainProgram,
         false,
         false,
         true,
         u"/bin/true",
         {MessageText(kPsMsgBuildLinked, u"演示", 0)},
         kCompileSucceeded,
         true},
        {"after-link command fails",
         &kMainProgram,
         false,
         true,
         true,
         u"/bin/false",
         {MessageText(kPsMsgCommandLineFailed), MessageText(kPsMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
        {"startup package not main",
         &notMain,
         false,
         false,
         true,
         nullptr,
         {MessageText(kPsMsgStartupPackageNotMain, u"demo.hello", u"main"),
          MessageText(kPsMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caller.Reset();
        documentPaths.clear();
        moduleFolders.clear();
        fs::remove(DebugInfoFile());
        if (!c.noDocuments) AddDocument(c.program ? "hello.tsq" : "gone.tsq", c.program);
        request.firstCount = c.release ? 1 : 0;
        request.finalCount = c.link ? 1 : 0;
        SetOption(c.release ? u"project.release_cmd_line_after_link" : u"project.dbg_cmd_line_after_link",
                  c.afterLinkCommand ? c.afterLinkCommand : u"");
        EXPECT_EQ(Build(), c.state == kCompileSucceeded);
        const std::vector<std::string> texts = caller.Texts();
        ASSERT_GE(texts.size(), c.lastMessages.size()) << caller.All();
        const std::vector<std::string> last(texts.end() - static_cast<std::ptrdiff_t>(c.lastMessages.size()),
                                            texts.end());
        EXPECT_EQ(last, c.lastMessages) << caller.All();
        EXPECT_EQ(caller.states, std::vector<int>{c.state});
        EXPECT_EQ(fs::exists(DebugInfoFile()), c.debugInfoFile);
        EXPECT_EQ(compiler.GetErrorCount() == 0, c.state == kCompileSucceeded);
        EXPECT_FALSE(fs::exists(folder.OsFile("config/go/env"))) << "no Go environment file";
        fs::remove_all(Folder(kBuildFolderProject) / "hello.tsq");
    }
}

TEST_F(ServerCompileDriver, WithoutTheModuleFileLibraryNothingIsBuilt) {
    AddDocument("hello.tsq", &kMainProgram);
    EXPECT_FALSE(Build(false));
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{MessageText(kPsMsgModScanMissing),
                                                        MessageText(kPsMsgBuildFailed, u"演示", 0, 1)}));
    EXPECT_FALSE(fs::exists(Folder(kBuildFolderLinker))) << "no folder is made before the check";
}

TEST_F(ServerCompileDriver, AFolderThatCannotBeMadeEndsTheBuild) {
    fs::remove_all(folder.OsFile("int"));
    std::ofstream(folder.OsFile("int")) << "a file where the folders should go";
    AddDocument("hello.tsq", &kMainProgram);
    EXPECT_FALSE(Build());
    const std::vector<std::string> texts = caller.Texts();
    ASSERT_EQ(texts.size(), 2u) << caller.All();
    EXPECT_EQ(texts[0], MessageText(kPsMsgDataFolderNotCreated, u"演示",
                                    Shown(Folder(kBuildFolderCompiler).string()).c_str()));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

// Public classes of one group of documents share one package name; a module folder's documents form a
// group of their own, numbered by the folder.
TEST_F(ServerCompileDriver, ModuleFolderDocumentsFormTheirOwnGroup) {
    const std::u16string library =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.lib\n\n类 工具 <公开 基础类 = 对象>\n{\n}\n";
    const std::string differs = "必须位于同一名称的包里面";
    int moduleFolder = 0;
    for (void* folderObject : {static_cast<void*>(nullptr), static_cast<void*>(&moduleFolder)}) {
        SCOPED_TRACE(folderObject ? "in a module folder" : "in the project");
        caller.Reset();
        documentPaths.clear();
        moduleFolders.clear();
        AddDocument("hello.tsq", &kMainProgram);
        AddDocument("lib.tsq", &library, folderObject);
        EXPECT_EQ(Build(), folderObject != nullptr) << caller.All();
        EXPECT_EQ(caller.Has(differs), folderObject == nullptr) << caller.All();
    }
}

TEST_F(ServerCompileDriver, MessagesAreCountedButNotForwardedWhenSuppressed) {
    request.words[2] = 1;
    AddDocument("gone.tsq", nullptr);
    EXPECT_FALSE(Build());
    EXPECT_EQ(caller.Texts(), std::vector<std::string>{});
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

TEST_F(ServerCompileDriver, TheStateRecordGoesToTheIdeOnlyWhenDebuggingFollows) {
    AddDocument("hello.tsq", &kMainProgram);
    for (const bool debugRun : {false, true}) {
        SCOPED_TRACE(debugRun);
        caller.Reset();
        request.words[3] = debugRun ? 1 : 0;
        EXPECT_TRUE(Build()) << caller.All();
        EXPECT_EQ(caller.gotRecord, debugRun);
    }
}

TEST_F(ServerCompileDriver, AMessageOnAnElementNamesItsDocumentAndPosition) {
    const std::u16string notMain = Program(u"");
    AddDocument("hello.tsq", &notMain);
    EXPECT_FALSE(Build());
    const std::string expected = MessageText(kPsMsgStartupPackageNotMain, u"demo.hello", u"main");
    const CRecordingCaller::Message* found = nullptr;
    for (const auto& message : caller.messages)
        if (message.text == expected) found = &message;
    ASSERT_NE(found, nullptr) << caller.All();
    EXPECT_EQ(found->document, Utf8(documentPaths[0]));
    EXPECT_EQ(found->kind, 3);
    EXPECT_GT(found->line, 0) << "the package's row";
    EXPECT_GT(found->element, 0);
}

TEST_F(ServerCompileDriver, ARepeatedMessageOfOneElementIsShownAndCountedOnce) {
    Prepare();
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElement* package = document->GetTopGroup().GetAt(0);
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    const struct {
        CPrgElement* element;
        const WCHAR* text;
    } sent[] = {{package, u"一"}, {package, u"一"},   {cls, u"一"},     {nullptr, u"一"},
                {nullptr, u"一"}, {nullptr, nullptr}, {package, u"二"}, {package, u"一"}};
    for (const auto& s : sent) compiler.OutputMessage(s.element, 3, s.text);
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{"一", "一", "一", "二", "一"}));
    EXPECT_EQ(compiler.GetErrorCount(), 5);
    for (const auto& message : caller.messages) {
        EXPECT_EQ(message.document, "") << "a document that is not in the build";
        EXPECT_EQ(message.element, 0);
    }
    document->Release();
}

// Runs the build on a compile thread as the component does and stops it once a message shows that a
// step is running: a compile-time command line is ended at once, a go build of the first of two output
// types runs to its end and the second type is not built. The stop waits for that go build as long as a
// loaded machine may take for it, and for the command line only the thread's usual bound.
TEST_F(ServerCompileDriver, StoppingEndsTheBuildAsInterrupted) {
    const struct {
        const char* name;
        const WCHAR* key;
        const WCHAR* value;
        std::string runningMessage;
        bool firstOutputBuilt;
        std::uint32_t stopWaitMs;
    } cases[] = {
        {"during a command line", u"project.dbg_cmd_line_before_compile", u"/bin/sleep 30",
         MessageText(kPsMsgRunningCommandLine, u"/bin/sleep 30"), false, CMThread::kStopWaitMs},
        {"during go build", u"project.out_types", u"linux/amd64;windows/amd64",
         MessageText(kPsMsgCompilingFile, u"demo", u"操作系统: linux; CPU架构: amd64"), true, 120000},
    };
    AddDocument("hello.tsq", &kMainProgram);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caller.Reset();
        fs::remove_all(Folder(kBuildFolderLinker));
        SetOption(c.key, c.value);
        Prepare();
        CMThread thread;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(thread.Start(&CPSCompiler::CompileThreadProc, &compiler));
        while (!caller.Has(c.runningMessage) && thread.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(caller.Has(c.runningMessage)) << caller.All();
        thread.Stop(0);  // asks, as StopCompile does, without waiting
        EXPECT_EQ(thread.Stop(c.stopWaitMs), CMThread::kStopped);
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::milliseconds(c.stopWaitMs) + std::chrono::seconds(10));
        EXPECT_EQ(caller.Texts().back(), MessageText(kPsMsgBuildInterrupted, u"演示")) << caller.All();
        EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
        EXPECT_FALSE(caller.Has("--- 项目\"演示\"编译")) << caller.All();
        EXPECT_FALSE(caller.Has("操作系统: windows")) << caller.All();
        EXPECT_EQ(fs::exists(Folder(kBuildFolderLinker) / "demo"), c.firstOutputBuilt);
        EXPECT_FALSE(fs::exists(Folder(kBuildFolderLinker) / "demo_windows_amd64.exe"));
        EXPECT_FALSE(fs::exists(DebugInfoFile()));
        SetOption(c.key, u"");
    }
}

// A build of a process that ends after its builds (a console build) keeps its documents aside at its
// end instead of freeing them; the next build frees them and starts from nothing, and what is kept
// aside is let go when the library unloads. Builds in a row on the compile thread report the same
// either way.
TEST_F(ServerCompileDriver, BuildsOfAProcessEndingAfterThemReportAsOthers) {
    AddDocument("hello.tsq", &kMainProgram);
    const auto buildOnThread = [this] {
        caller.Reset();
        Prepare();
        CMThread thread;
        EXPECT_TRUE(thread.Start(&CPSCompiler::CompileThreadProc, &compiler));
        const auto started = std::chrono::steady_clock::now();
        while (thread.IsRunning() && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(thread.IsRunning());
        return std::make_pair(caller.Texts(), caller.states);
    };
    compiler.SetProcessEndsAfterBuilds(false);
    const auto freed = buildOnThread();
    ASSERT_EQ(freed.second, std::vector<int>{kCompileSucceeded}) << caller.All();
    compiler.SetProcessEndsAfterBuilds(true);
    for (const char* build : {"first kept aside", "second, after freeing the first"}) {
        SCOPED_TRACE(build);
        EXPECT_EQ(buildOnThread(), freed);
    }
    compiler.LeaveDocumentsToExit();
    SCOPED_TRACE("after the documents were let go");
    EXPECT_EQ(buildOnThread(), freed);
}

// The component's entry points: a build runs on the compile thread and reports its outcome from there;
// without the module-file library it stops at its first step.
TEST(ServerPluginCompile, CompileRunsTheBuildOnItsThread) {
    CPSComLibPlugin plugin;
    EXPECT_FALSE(plugin.StopCompile()) << "nothing to stop";
    CRecordingCaller caller;
    auto* info = new CProjectCompileInfoObject;
    CUniqueTextPropertyTable options;
    const WCHAR* folders[kBuildFolderCount] = {};
    for (const WCHAR*& folder : folders) folder = u"";
    info->request.requestWord = reinterpret_cast<std::uint64_t>(static_cast<ICompileCallerHelp*>(&caller));
    info->request.settings = &options;
    info->request.pathTexts = folders;
    info->request.texts[0] = u"演示";
    info->request.texts[1] = u"demo";
    ASSERT_TRUE(plugin.Compile(info));
    info->Release();  // the build works on its own copy
    const auto started = std::chrono::steady_clock::now();
    while (plugin.IsCompiling() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{MessageText(kPsMsgModScanMissing),
                                                        MessageText(kPsMsgBuildFailed, u"演示", 0, 1)}));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
    EXPECT_EQ(std::u16string(plugin.GetUnloadBlockReason()), u"");
}

}  // namespace
