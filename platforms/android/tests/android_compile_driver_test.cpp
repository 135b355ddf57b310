// The Android compile driver: the outcome of a build from a request in a scratch tree (messages, the
// state handed to the IDE, the debug-information file), its refusals, the translation table, the id
// values file, a stop during the front end, and a second build from the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/android/tests/android_build_fixture.h"

namespace fs = std::filesystem;

namespace {

// Sets the build's stop flag at the first error the front end reports.
class StoppingCompiler : public TestAndroidCompiler {
public:
    // When null, the class only forwards messages. The test points it at the flag that the
    // compiler itself watches.
    std::atomic<std::intptr_t>* stop = nullptr;
    // The flag is set before the message is passed on, and the message still goes through the base
    // class, so the error is counted as usual.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override {
        if (kind == 3 && stop) stop->store(1);
        return TestAndroidCompiler::OutputMessage(element, kind, text);
    }
};

}  // namespace

// The tests share one compiler, request and caller across several builds, so each case must clear
// away whatever the case before it left in the folders or in the document list.
class AndroidCompileDriver : public AndroidBuildFixture {
protected:
    AndroidCompileDriver() { SetOption(u"project.out_apk_file_pure_name", u"DemoApp"); }
    fs::path DebugInfoFile() const { return Folder(kBuildFolderDebugger) / "demo.dbg"; }
    // The count is limited to the number of messages received. Without that, asking for two
    // messages when one arrived would move the iterator before the start of the list.
    std::vector<std::string> LastMessages(std::size_t n) const {
        const std::vector<std::string> texts = caller.Texts();
        return std::vector<std::string>(texts.end() - static_cast<std::ptrdiff_t>(std::min(n, texts.size())),
                                        texts.end());
    }
};

TEST_F(AndroidCompileDriver, OutcomeOfABuild) {
    const std::u16string program = AndroidProgram();
    const std::string project = "演示";
    // The column last holds the closing messages in order. A debug-information file is expected in
    // the first row alone: it takes a debug build, a link, a successful APK stage and a path that
    // can be written.
    const struct {
        const char* name;
        // The sources-only row has apkSucceeds false and still succeeds, because a build without
        // linking does not depend on the APK stage.
        bool release, link, apkSucceeds, dbgBlocked;
        std::vector<std::string> last;
        int state;
        bool debugInfoFile;
    } cases[] = {
        {"debug link",
         false,
         true,
         true,
         false,
         {AndroidMessage(kPaMsgBuildLinked, u"演示", 0)},
         kCompileSucceeded,
         true},
        {"release link",
         true,
         true,
         true,
         false,
         {AndroidMessage(kPaMsgBuildLinked, u"演示", 0)},
         kCompileSucceeded,
         false},
        {"debug, sources only",
         false,
         false,
         false,
         false,
         {AndroidMessage(kPaMsgBuildCompiled, u"演示", 0)},
         kCompileSucceeded,
         false},
        {"no APK stage yet",
         false,
         true,
         false,
         false,
         {AndroidMessage(kPaMsgApkNotBuilt), AndroidMessage(kPaMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
        {".dbg not written",
         false,
         true,
         true,
         true,
         {AndroidMessage(
              kPaMsgDebugInfoNotSaved,
              Utf8ToUtf16(DebugInfoFile().string().data(), DebugInfoFile().string().size()).c_str()),
          AndroidMessage(kPaMsgBuildLinked, u"演示", 1)},
         kCompileSucceeded,
         false},
    };
    AddDocument("main.tsq", &program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file written by the debug link case would otherwise still be there when the later
        // cases check that none was made.
        fs::remove_all(DebugInfoFile());
        // A non-empty directory at the file's own path makes writing the file fail without
        // touching any permissions.
        if (c.dbgBlocked) fs::create_directories(DebugInfoFile() / "x");
        // In the request, a firstCount of 1 selects release and a finalCount of 1 asks for
        // linking.
        request.firstCount = c.release ? 1 : 0;
        request.finalCount = c.link ? 1 : 0;
        compiler.apkSucceeds = c.apkSucceeds;
        EXPECT_EQ(Build(), c.state == kCompileSucceeded);
        // For the blocked file the closing message carries the count 1 where the plain debug link
        // has 0, yet the state stays kCompileSucceeded: losing the debug information does not fail
        // the build.
        EXPECT_EQ(LastMessages(c.last.size()), c.last) << Messages();
        // The whole list is compared, so a second state handed over by the same build would fail
        // the test.
        EXPECT_EQ(caller.states, std::vector<int>{c.state});
        EXPECT_EQ(fs::is_regular_file(DebugInfoFile()), c.debugInfoFile);
        EXPECT_FALSE(caller.gotRecord);
    }
    // The last case leaves its blocking directory behind.
    fs::remove_all(DebugInfoFile());
}

TEST_F(AndroidCompileDriver, RefusalsEndTheBuild) {
    const std::u16string program = AndroidProgram();
    // This program reads without error but holds a single ordinary class, so the build gets past
    // the reader and is refused for the missing startup class.
    const std::u16string noStartup =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓\r\n\r\n类 甲 <公开>\r\n{\r\n}\r\n";
    const std::u16string broken = u"这不是程序 {{{";
    const fs::path project = Folder(kBuildFolderProject);
    // Paths reach the messages as UTF-16, so the expected texts need the same conversion. Both
    // temporary strings live until the end of the expression.
    const auto shown = [](const fs::path& path) {
        return Utf8ToUtf16(path.string().data(), path.string().size());
    };
    // The first two rows fail while the program file is read, the last one only after reading has
    // succeeded.
    const struct {
        const char* name;
        const std::u16string* text;  // null: the file is missing
        std::string expected;
        const char* reason;  // the reader's reason on the next line, or null
    } cases[] = {
        {"missing", nullptr, AndroidMessage(kPaMsgProgramFileMissing, shown(project / "doc.tsq").c_str()), nullptr},
        {"broken", &broken, AndroidMessage(kPaMsgProgramFileUnreadable, shown(project / "doc.tsq").c_str()),
         "第 1 行解析出错"},
        {"no startup class", &noStartup, AndroidMessage(kPaMsgStartupClassMissing), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds from exactly one document. Without clearing the list and the file, the
        // document of an earlier case would be built again.
        documentPaths.clear();
        fs::remove(project / "doc.tsq");
        AddDocument("doc.tsq", c.text);
        EXPECT_FALSE(Build());
        EXPECT_TRUE(caller.Has("3|" + c.expected)) << Messages();
        if (c.reason) {
            // The reason is looked for in the joined messages because it stands on a line of its
            // own, outside the expected text.
            EXPECT_NE(Messages().find(c.reason), std::string::npos) << Messages();
        }
        EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
        // The first 20 bytes are compared, so anything further on in the message does not matter.
        // A cut inside a Chinese character is harmless, as both sides are plain bytes.
        EXPECT_TRUE(caller.Has("0|" + AndroidMessage(kPaMsgBuildFailed, u"演示", 0, 1).substr(0, 20))) << Messages();
    }

    // No documents at all.
    documentPaths.clear();
    // An empty document list is refused with a message of its own and still hands the failed state
    // to the caller.
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has("3|" + AndroidMessage(kPaMsgNoProgramFiles))) << Messages();
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});

    // A work folder that cannot be made: a file stands where its parent would be.
    documentPaths.clear();
    AddDocument("doc.tsq", &program);
    fs::remove_all(folder.OsFile("int"));
    // The temporary stream closes at the end of the statement, so the plain file is in place
    // before the build tries to make folders below that name.
    std::ofstream(folder.OsFile("int")) << "a file";
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has(AndroidMessage(kPaMsgDataFolderNotCreated, u"演示",
                                          shown(Folder(kBuildFolderCompiler) / "").c_str())))
        << Messages();
    fs::remove(folder.OsFile("int"));
}

TEST_F(AndroidCompileDriver, TranslationTableAndSourcesMessage) {
    const std::u16string program = AndroidProgram();
    AddDocument("main.tsq", &program);
    request.finalCount = 0;
    // The two lines are two entries, which is the count expected in the message. The stream is a
    // temporary, so the text is on disk before the build starts.
    std::ofstream(Folder(kBuildFolderProject) / "names.txt") << "窗口 = Window\n启动类 = Main\n";
    // The option holds a bare name, and the table is found in the project folder, where it was
    // just written.
    SetOption(u"project.trans_lib", u"names.txt");
    EXPECT_TRUE(Build()) << Messages();
    EXPECT_TRUE(caller.Has("0|" + AndroidMessage(kPaMsgTranslationTableLoaded, u"names.txt", 2)))
        << Messages();
    const fs::path java = Folder(kBuildFolderProjectOutput) / "src";
    EXPECT_TRUE(caller.Has(AndroidMessage(kPaMsgJavaSourcesGenerated,
                                          Utf8ToUtf16(java.string().data(), java.string().size()).c_str())))
        << Messages();

    SetOption(u"project.trans_lib", u"missing.txt");
    EXPECT_TRUE(Build()) << "a table that cannot be loaded is only reported";
    // The prefix 2 marks a warning; the refusals above are reported with 3, the error kind.
    EXPECT_TRUE(caller.Has("2|" + AndroidMessage(kPaMsgTranslationTableFailed, u"missing.txt")))
        << Messages();
}

TEST_F(AndroidCompileDriver, StopDuringTheFrontEndReportsOnlyTheStop) {
    StoppingCompiler stopping;
    stopping.stop = &stop;
    // The added class names a base class that does not exist, which forces the front end to report
    // the error that sets the stop flag.
    const std::u16string program = AndroidProgram(u"\r\n类 坏类 <公开 基础类 = 不存在的类>\r\n{\r\n}\r\n");
    AddDocument("main.tsq", &program);
    Prepare();
    // This compiler is not the fixture's own, so the request, the caller and the stop flag have to
    // be connected by hand, after Prepare.
    stopping.SetBuildRequest(request, &caller, AndroidBuildServices{});
    stopping.SetStopFlag(&stop);
    EXPECT_FALSE(stopping.CompileProject());
    // Errors were counted, and still the closing message and the state speak of the stop: a stop
    // takes precedence over a failure.
    EXPECT_GT(stopping.GetErrorCount(), 0);
    EXPECT_EQ(LastMessages(1), std::vector<std::string>{AndroidMessage(kPaMsgBuildInterrupted, u"演示")});
    EXPECT_FALSE(caller.Has("编译或链接失败")) << Messages();  // message 108
    EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
}

TEST_F(AndroidCompileDriver, IdValuesFileHoldsTheSortedIds) {
    Prepare();
    const fs::path res = folder.OsFile("res");
    const std::u16string resFolder = folder.File("res/");
    compiler.WriteIdValuesFile(resFolder.c_str());
    // With no ids collected, no file is made at all, not even one with an empty resources element.
    EXPECT_FALSE(fs::exists(res / "values" / "quarr_app_ids.xml"));
    // The ids are added out of order so that the expected alpha, mid, zeta can only come from
    // sorting.
    for (const WCHAR* id : {u"zeta", u"alpha", u"mid"}) compiler.GetIdSet().Add(id);
    compiler.WriteIdValuesFile(resFolder.c_str());
    // The comparison is exact to the byte, including the CRLF line ends and the indentation.
    EXPECT_EQ(ReadFile(res / "values" / "quarr_app_ids.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<!-- Generated by Quarr Development Platform -  -->\r\n\r\n<resources>\r\n"
              "    <item type=\"id\" name=\"alpha\" />\r\n    <item type=\"id\" name=\"mid\" />\r\n"
              "    <item type=\"id\" name=\"zeta\" />\r\n</resources>\r\n");
}

TEST_F(AndroidCompileDriver, ASecondBuildStartsFromTheDefaults) {
    const std::u16string program = AndroidProgram();
    AddDocument("main.tsq", &program);
    request.finalCount = 0;
    // These three settings each leave a trace in the compiler (the Gradle switch, the level 19 and
    // the macro), and each trace is checked after the reset.
    SetOption(u"project.use_gradle", u"真");
    SetOption(u"project.min_runtime_adk_ver", u"19");
    SetOption(u"project.predefine_macros", u"A=1");
    Prepare();
    CPACompiler::CompileThreadProc(&compiler, &stop, nullptr);  // the build, then the reset
    EXPECT_EQ(caller.states, std::vector<int>{kCompileSucceeded}) << Messages();
    // The Gradle layout puts its output under app, which shows that the option was in force during
    // the build although IsUsingGradle is already false again.
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderProjectOutput) / "app"));
    EXPECT_FALSE(compiler.IsUsingGradle());
    EXPECT_TRUE(compiler.GetOutputFile().IsEmpty());
    // The level is back at its default of 1, not at the 19 the option gave.
    EXPECT_EQ(compiler.GetMinRuntimeApiLevel(), 1);
    EXPECT_EQ(compiler.GetMacroNames().GetCount(), 0);
    EXPECT_EQ(compiler.GetErrorCount(), 0);
    // With the options emptied, a build that still followed Gradle could only have taken it from
    // state left in the compiler.
    options.GetStore()->RemoveAll();
    EXPECT_TRUE(Build()) << Messages();
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderProjectOutput) / "src"));
    // The app folder was there after the first build, so the second one must have removed it, not
    // merely left it unused.
    EXPECT_FALSE(fs::exists(Folder(kBuildFolderProjectOutput) / "app")) << "Gradle's folders go with Gradle";
}
