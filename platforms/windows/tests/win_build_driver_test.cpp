// The Windows build driver: the outcome of a build from a request in a scratch tree (messages, the state
// handed to the IDE, the debug-information file), its refusals, the checks of the front end's output,
// the preparation with its compiler question, and the C++ answers to the front end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "plugin_api/service_interfaces.h"
#include "tests/support/fake_plugin_peers.h"

namespace fs = std::filesystem;

// Each test puts documents, options and request fields in place, runs Build or Prepare, and
// compares what the recording caller and the compiler hold afterwards. A request with finalCount 0
// stops after generation; with 1 it goes on to the native step, whose outcome nativeSucceeds sets
// and whose runs nativeCalls counts. A finished build is judged by its return value, its messages
// and the single state it hands over, which have to agree. Compiler questions and their errors are
// collected apart from the build messages.
class WinBuildDriver : public WinBuildFixture {
protected:
    fs::path DebugInfoFile() const { return Folder(kBuildFolderDebugger) / "demo.dbg"; }
    // Returns the tail of the messages, or all of them when there are fewer than n: with five
    // messages and n = 2 it gives the last two, with one message and n = 2 just that one.
    std::vector<std::string> LastMessages(std::size_t n) const {
        // Both iterators below must come from one vector, so the texts are held in a local first.
        const std::vector<std::string> texts = caller.Texts();
        return std::vector<std::string>(texts.end() - static_cast<std::ptrdiff_t>(std::min(n, texts.size())),
                                        texts.end());
    }
};

TEST_F(WinBuildDriver, OutcomeOfABuild) {
    const std::u16string program = WinProgram();
    const struct {
        const char* name;
        // link chooses between generation alone and the native step; nativeSucceeds matters only
        // when link is set.
        bool release, link, nativeSucceeds;
        // Only the closing messages are compared, because those before them tell of the progress
        // of the build.
        std::vector<std::string> last;
        int state;
        // The file is expected only after a debug build that linked: not for a release, not
        // without a link and not when the link made no program.
        bool debugInfoFile;
    } cases[] = {
        {"generation only", false, false, false, {WinMessage(kPwMsgBuildCompiled, u"演示", 0)}, kCompileSucceeded,
         false},
        {"debug link", false, true, true, {WinMessage(kPwMsgBuildLinked, u"演示", 0)}, kCompileSucceeded, true},
        {"release link", true, true, true, {WinMessage(kPwMsgBuildLinked, u"演示", 0)}, kCompileSucceeded, false},
        {"no program made",
         false,
         true,
         false,
         {WinMessage(kPwMsgOutputNotCreated), WinMessage(kPwMsgBuildFailed, u"演示", 0, 1)},
         kCompileFailed,
         false},
    };
    // Added once, outside the loop, so that all cases build the same program and differ only in
    // the request.
    AddDocument("main.tsq", &program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the release case would still find the file that the debug case before it
        // wrote.
        fs::remove_all(DebugInfoFile());
        request.firstCount = c.release ? 1 : 0;
        request.finalCount = c.link ? 1 : 0;
        compiler.nativeSucceeds = c.nativeSucceeds;
        EXPECT_EQ(Build(), c.state == kCompileSucceeded);
        EXPECT_EQ(LastMessages(c.last.size()), c.last) << Messages();
        // One element in the vector means that each build hands over its state exactly once.
        EXPECT_EQ(caller.states, std::vector<int>{c.state});
        EXPECT_EQ(fs::is_regular_file(DebugInfoFile()), c.debugInfoFile);
        EXPECT_EQ(Utf8(compiler.GetTagText().GetText()), "rw_1");
        // Only the first 12 bytes of the message are looked for, so the rest of its text does not
        // have to match.
        EXPECT_TRUE(caller.Has(WinMessage(kPwMsgSourcesGenerated, Shown(Folder(kBuildFolderProjectOutput)).c_str())
                                   .substr(0, 12)))
            << Messages();
    }
}

TEST_F(WinBuildDriver, MissingOnlyDocumentFailsWithOneError) {
    // A null program lists the path without writing the file.
    AddDocument("gone.tsq", nullptr);
    EXPECT_FALSE(Build());
    const std::string path = Utf8(Shown(Folder(kBuildFolderProject) / "gone.tsq"));
    // The whole list is compared: the missing file is the one error counted, and the build ends
    // without follow-up errors about an empty program.
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{WinMessage(kPwMsgProgramFileMissing, path.c_str()),
                                                         WinMessage(kPwMsgBuildFailed, u"演示", 0, 1)}));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

TEST_F(WinBuildDriver, StopWhileLoadingEndsStopped) {
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    // Set before the build starts, so the request to stop is already there when loading begins.
    // The only message is the one that says so, with no error count, and the state is stopped
    // rather than failed.
    stop = 1;
    EXPECT_FALSE(Build());
    EXPECT_EQ(caller.Texts(), std::vector<std::string>{WinMessage(kPwMsgBuildStopped, u"演示")});
    EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
}

TEST_F(WinBuildDriver, WorkFolderThatCannotBeMadeEndsTheBuild) {
    // A regular file stands where a parent folder would be needed, so creating int/file/compiler
    // has to fail on any system.
    WriteFile(folder.OsFile("int/file"), "x");
    folders[kBuildFolderCompiler] = folder.File("int/file/compiler") + u"\\";
    // The request sees the folder through this pointer. The assignment above may have moved the
    // string's buffer, so the pointer has to be taken again.
    folderTexts[kBuildFolderCompiler] = folders[kBuildFolderCompiler].c_str();
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    EXPECT_FALSE(Build());
    EXPECT_EQ(caller.Texts().front(),
              WinMessage(kPwMsgDataFolderNotCreated, u"演示", Shown(folder.OsFile("int/file/compiler")).c_str()));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

TEST_F(WinBuildDriver, DictionaryKeepsOnlyValidEntries) {
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    // Neither value can be a C++ identifier: 9y starts with a digit and a-b contains a hyphen. The
    // file therefore loads with a count of 0, as plain information and not as a warning.
    WriteFile(Folder(kBuildFolderProject) / "names.txt", "窗口 = \"9y\"\n启动类 = \"a-b\"\n");
    SetOption(u"project.trans_lib", u"names.txt");
    request.finalCount = 0;
    EXPECT_TRUE(Build()) << Messages();
    EXPECT_TRUE(caller.Has("0|" + WinMessage(kPwMsgDictionaryLoaded, u"names.txt", 0))) << Messages();

    SetOption(u"project.trans_lib", u"missing.txt");
    // A dictionary that cannot be read is a warning, kind 2, and the build still succeeds.
    EXPECT_TRUE(Build());
    EXPECT_TRUE(caller.Has("2|" + WinMessage(kPwMsgDictionaryNotLoaded,
                                             Shown(Folder(kBuildFolderProject) / "missing.txt").c_str())))
        << Messages();
}

TEST_F(WinBuildDriver, FrontEndOutputIsChecked) {
    const std::u16string noMethod =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.视窗\r\n\r\n"
        u"类 对象 <公开 @输出名 = \"CQuarrObject\" @默认基础类 = 真>\r\n{\r\n}\r\n\r\n"
        u"类 应用 <公开 @输出名 = \"CQuarrUserApp\">\r\n{\r\n}\r\n\r\n类 启动类 <公开 基础类 = 应用>\r\n{\r\n}\r\n";
    // Has a startup method, but no class carries @默认基础类, so only the missing default base class is
    // left to report.
    const std::u16string noDefaultBase =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.视窗\r\n\r\n"
        u"类 应用 <公开 @输出名 = \"CQuarrUserApp\">\r\n{\r\n}\r\n\r\n"
        u"类 启动类 <公开 基础类 = 应用>\r\n{\r\n    方法 启动方法 <公开 类型 = 整数>\r\n    {\r\n"
        u"        返回 (0)\r\n    }\r\n}\r\n";
    // The first argument is the output name of the default base class and the second that of the
    // application class; each of these two programs changes one of them.
    const std::u16string wrongApp = WinProgram(u"CQuarrObject", u"CMyApp");
    const std::u16string wrongObject = WinProgram(u"CMyObject");
    const struct {
        const char* name;
        const std::u16string* program;
        std::string expected;
        // True when an offending class exists to point at. A method or class that is missing
        // altogether has no element, so its message carries no document.
        bool atElement;
    } cases[] = {
        {"startup class of another base", &wrongApp, WinMessage(kPwMsgStartupClassBase, u"CQuarrUserApp"), true},
        {"no startup method", &noMethod, WinMessage(kPwMsgNoStartupMethod), false},
        {"no default base class", &noDefaultBase, WinMessage(kPwMsgNoDefaultBaseClass), false},
        {"default base class of another name", &wrongObject, WinMessage(kPwMsgInvalidDefaultBaseClass), true},
    };
    // Asks for the native step, so that a count of zero below shows it was held back by the errors
    // and not by the request.
    request.finalCount = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // AddDocument adds to the list, so the program of the case before has to go first.
        documentPaths.clear();
        AddDocument("doc.tsq", c.program);
        compiler.nativeCalls = 0;
        EXPECT_FALSE(Build());
        bool found = false;
        for (const CRecordingCaller::Message& message : caller.messages) {
            if (message.text != c.expected) continue;
            found = true;
            EXPECT_EQ(message.kind, 3);
            EXPECT_EQ(!message.document.empty(), c.atElement);
        }
        EXPECT_TRUE(found) << Messages();
        // A generation with errors never reaches the native build.
        EXPECT_EQ(compiler.nativeCalls, 0);
        EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
    }
}

TEST_F(WinBuildDriver, PrepareAsksForAReplacementCompiler) {
    // The path does not exist, which is what makes Prepare ask for a replacement.
    globalOptions.native_compiler.Assign(folder.File("nowhere").c_str());
    const std::string question =
        WinMessage(kPwMsgReplaceCompiler, folder.File("nowhere").c_str(), GetWinMessageText(kPwMsgOwnCompilerName));

    answerYes = true;
    EXPECT_EQ(Prepare(), 1);
    EXPECT_EQ(questions, std::vector<std::string>{question});
    // Accepting clears the option instead of writing the new path into it; the path of the
    // supplied compiler is found in the compiler object alone.
    EXPECT_TRUE(globalOptions.native_compiler.IsEmpty());
    EXPECT_EQ(Utf8(compiler.GetNativeCompilerPath().GetText()),
              Utf8(FromOsPath((DataFolder() / "sdk/compiler/normal/vcvarsall.bat").string())));

    // The accepted answer emptied the option, so the bad path is set again for the refusal.
    globalOptions.native_compiler.Assign(folder.File("nowhere").c_str());
    questions.clear();
    answerYes = false;
    EXPECT_EQ(Prepare(), 0);
    EXPECT_EQ(questions.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Utf8(folder.File("nowhere"))), std::string::npos);
    // A refusal leaves the user's setting as it was, and the error names that path.
    EXPECT_EQ(Utf8(globalOptions.native_compiler.GetText()), Utf8(folder.File("nowhere")));

    // The rebuild flag comes from the request or the option.
    globalOptions.native_compiler.Free();
    // With an empty option there is nothing to replace, so Prepare succeeds without a question
    // although answerYes is still false.
    EXPECT_EQ(Prepare(), 1);
    EXPECT_FALSE(compiler.IsRebuildAll());
    request.words[0] = 1;
    EXPECT_EQ(Prepare(), 1);
    EXPECT_TRUE(compiler.IsRebuildAll());
    // Taken back so that the next rebuild flag can come only from the option.
    request.words[0] = 0;
    globalOptions.force_recompile = 1;
    EXPECT_EQ(Prepare(), 1);
    EXPECT_TRUE(compiler.IsRebuildAll());

    // In console mode nobody is asked and the build does not start.
    globalOptions.native_compiler.Assign(folder.File("nowhere").c_str());
    questions.clear();
    errors.clear();
    services.consoleMode = true;
    // A yes is ready, so the 0 below cannot come from a refused question.
    answerYes = true;
    EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Utf8(globalOptions.native_compiler.GetText()), Utf8(folder.File("nowhere")));
}

TEST_F(WinBuildDriver, RepeatedMessageOfAnElementCountsOnce) {
    CPrgDocData document(kPrgDocKindText);
    CPrgElement* first = document.GetTopGroup().InsertNewElement(kPrgKindPackage, 0);
    CPrgElement* second = first->GetChildGroup(1)->InsertNewElement(kPrgKindClass, 0);
    ASSERT_EQ(Prepare(), 1);
    compiler.OutputMessage(first, 3, u"坏");
    // The same text on the same element is neither counted nor forwarded a second time. On another
    // element it is a new error, which gives two errors in all.
    compiler.OutputMessage(first, 3, u"坏");
    compiler.OutputMessage(second, 3, u"坏");
    compiler.OutputMessage(second, 2, u"另");
    // A null text is dropped: it adds no warning and no message.
    compiler.OutputMessage(second, 2, nullptr);
    EXPECT_EQ(compiler.GetErrorCount(), 2);
    EXPECT_EQ(compiler.GetWarningCount(), 1);
    EXPECT_EQ(caller.Texts(), (std::vector<std::string>{"坏", "坏", "另"}));

    // A quiet request counts without forwarding.
    request.words[2] = 1;
    // Preparing again starts the count afresh, so the same message on the same element counts once
    // more, giving 1 and not 3.
    ASSERT_EQ(Prepare(), 1);
    compiler.OutputMessage(first, 3, u"坏");
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    EXPECT_TRUE(caller.messages.empty());
}

TEST(WinBuildDriverHelper, LiteralsTypeNamesAndArgumentCounts) {
    CPWCompiler compiler;
    CWString out;
    // Type 6 shows why the suffix depends on the literal: 3.5 becomes 3.5f, while 3 stays plain
    // because 3f is not valid C++. Types 2 and 3 accept a quoted character, which gets _T, and
    // type 3 also a number, which stays as it is. Blanks around a truth value are ignored.
    const struct {
        int type;
        const WCHAR* literal;
        const char* expected;
    } literals[] = {
        {5, u"12", "12ll"},          {6, u"3", "3"},         {6, u"3.5", "3.5f"}, {3, u"'a'", "_T ('a')"},
        {3, u"7", "7"},              {2, u"'b'", "_T ('b')"}, {9, u"\"x\"", "_T (\"x\")"},
        {8, u" 真 ", "TRUE"},         {8, u"假", "FALSE"},     {7, u"1.5", "1.5"},
    };
    for (const auto& c : literals)
        EXPECT_EQ(Utf8(compiler.FormatLiteral(c.type, c.literal, out)), c.expected) << Utf8(c.literal);

    // A type of -1 goes by the name. Stripping takes one pointer spelling away, LP_ or P in front
    // or * behind, so three names give ITEM; without it LP_ITEM stays whole. Dots become ::. The
    // other codes need no name, and 12 yields an empty text.
    const struct {
        int type;
        const WCHAR* name;
        bool strip;
        const char* expected;
    } types[] = {
        {-1, u"LP_ITEM", true, "ITEM"}, {-1, u"PITEM", true, "ITEM"}, {-1, u"ITEM*", true, "ITEM"},
        {-1, u"a.b.c", false, "a::b::c"}, {-1, u"LP_ITEM", false, "LP_ITEM"}, {0, nullptr, false, "S_BYTE"},
        {9, nullptr, false, "CQuarrString"}, {12, nullptr, false, ""},
    };
    for (const auto& c : types)
        EXPECT_EQ(Utf8(compiler.GetNativeTypeName(c.type, c.name, false, nullptr, c.strip, out)), c.expected);

    // Commas count only at the outer level and outside quotes: (a, (b, c)) has 2 arguments, and so
    // has ("x,y", 'z'). Blank parentheses hold 0. The result is -1 when the parentheses are
    // absent, a semicolon stands between the arguments or a bracket is not closed.
    const struct {
        const WCHAR* text;
        std::int64_t count;
    } counts[] = {{u"( )", 0}, {u"(a)", 1}, {u"(a, (b, c))", 2}, {u"(a; b)", -1}, {u"a, b", -1},
                  {u"(\"x,y\", 'z')", 2}, {u"(a, [b, c]", -1}};
    for (const auto& c : counts) EXPECT_EQ(compiler.CountCallArguments(c.text), c.count) << Utf8(c.text);
}

namespace {

// Spells 甲 as "Jia" and records the modes asked for; any other character gives nothing.
class SpellingPinyin : public CFakePinyin {
public:
    int AppendPinyin(unsigned ch, CWString& out, int mode) override {
        // Recorded before the character is checked, so a character without a spelling leaves its
        // mode too.
        modes.push_back(mode);
        if (ch != u'甲') return 0;
        out.Append(u"Jia");
        return 1;
    }
    std::vector<int> modes;
};

}  // namespace

TEST_F(WinBuildDriver, AsciiIdentifiersThroughThePinyinHelper) {
    CWString out;
    EXPECT_EQ(Utf8(compiler.MakeAsciiIdentifier(u"甲乙", out)), "甲乙");  // no pinyin helper: unchanged

    SpellingPinyin pinyin;
    // The helper is in place before Prepare runs, and it has to outlive the calls below because
    // the services hold only its address.
    services.pinyin = &pinyin;
    ASSERT_EQ(Prepare(), 1);
    // A character without pinyin is left out, so 甲a乙 gives Jiaa; if nothing remains, as with 乙乙,
    // the name is UnknownName. The é is offered to the helper but comes through unchanged. The
    // name of 20 characters is asked for with mode 3, the short ones with mode 2.
    const struct {
        const WCHAR* name;
        const char* expected;
        int mode;
    } cases[] = {
        {u"x", "x", -1},
        {u"甲a乙", "Jiaa", 2},
        {u"乙乙", "UnknownName", 2},
        {u"é", "\xC3\xA9", 2},
        {u"甲0123456789012345678", "Jia0123456789012345678", 3},
    };
    for (const auto& c : cases) {
        pinyin.modes.clear();
        EXPECT_EQ(Utf8(compiler.MakeAsciiIdentifier(c.name, out)), c.expected);
        // A plain ASCII name need not consult the helper, and front() on an empty vector is
        // undefined, so -1 skips the check.
        if (c.mode >= 0) {
            EXPECT_EQ(pinyin.modes.front(), c.mode);
        }
    }
}

TEST_F(WinBuildDriver, CompileRunsTheBuildOnTheWorker) {
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    request.finalCount = 0;
    ASSERT_EQ(Prepare(), 1);  // fills the request's lists
    CPWComLibPlugin plugin;
    CProjectCompileInfoObject info;
    info.request = request;
    // The request carries the caller as an integer. The cast to the interface comes first, because
    // the address of that base may differ from the address of the whole object.
    info.request.requestWord = reinterpret_cast<std::uint64_t>(static_cast<ICompileCallerHelp*>(&caller));
    // Drops what Prepare recorded, so the states and messages below belong to the worker's build.
    caller.Reset();
    ASSERT_EQ(plugin.Compile(&info), 1);
    // Compile returns while the worker may still be running. The loop waits at most 1000 times 10
    // ms, about 10 seconds, and the check after it ends the test before the caller's records are
    // read during a build.
    for (int i = 0; i < 1000 && plugin.IsCompiling(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(caller.states, std::vector<int>{kCompileSucceeded}) << Messages();
    EXPECT_EQ(caller.Texts().back(), WinMessage(kPwMsgBuildCompiled, u"演示", 0));
}
