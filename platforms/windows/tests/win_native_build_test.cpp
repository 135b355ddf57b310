// The native build through the driver, with a compiler script that puts a scripted nmake on PATH: the
// missing nmake, the rebuild-all of a changed environment, a failing run's messages, and a stop while
// nmake sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "compiler/build_message_mapping.h"
#include "compiler/debug_info_object.h"
#include "compiler/debug_info_records.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/windows/build/win_build_messages.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/recording_sink.h"

namespace fs = std::filesystem;

namespace {

class WinNativeBuild : public WinBuildFixture {
protected:
    WinNativeBuild() {
        compiler.realNativeBuild = true;
        request.firstCount = 0;
        SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
        program = WinProgram();
        AddDocument("main.tsq", &program);
    }
    fs::path Root() const { return Folder(kBuildFolderProgram); }
    fs::path Target() const { return Folder(kBuildFolderProject) / "../bin/demo.exe"; }

    // The compiler script puts the scripted nmake first on PATH (unless withNmake is false); nmake
    // records its arguments, then fails printing the file "fail", sleeps or makes the target as the
    // files "fail" and "sleep" say.
    void UseScriptedNmake(bool withNmake = true) {
        const fs::path tools = Root() / "nmake-bin";
        WriteFile(DataFolder() / "sdk/compiler/normal/vcvarsall.bat",
                  std::string(kStubCompilerScript) + "QUARR_ARCH=$1\nexport QUARR_ARCH\n" +
                      (withNmake ? "PATH='" + tools.string() + "':$PATH\nexport PATH\n" : ""));
        WriteFile(tools / "nmake",
                  "#!/bin/sh\necho \"$*\" >> '" + (Root() / "nmake.record").string() + "'\n"
                  "if [ -e '" + (Root() / "fail").string() + "' ]; then cat '" + (Root() / "fail").string() +
                  "'; exit 2; fi\n"
                  "if [ -e '" + (Root() / "sleep").string() + "' ]; then sleep 30; fi\n"
                  "mkdir -p '" + Target().parent_path().string() + "' && touch '" + Target().string() + "'\n");
        fs::permissions(tools / "nmake", fs::perms::owner_all);
    }
    std::vector<std::string> NmakeRuns() const {
        std::ifstream in(Root() / "nmake.record");
        std::vector<std::string> runs;
        for (std::string line; std::getline(in, line);) runs.push_back(line);
        return runs;
    }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Every message with its element id and program line.
    std::string Placements() const {
        std::string all;
        for (const CRecordingCaller::Message& m : caller.messages)
            all += std::to_string(m.kind) + "|" + std::to_string(m.element) + "|" + std::to_string(m.reserved) + "|" + m.text + "\n";
        return all;
    }

    std::u16string program;
};

TEST_F(WinNativeBuild, WithoutNmakeNothingRuns) {
    UseScriptedNmake(false);
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNmakeNotFound))) << Messages();
    EXPECT_FALSE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

// The first build and a build with another environment rebuild everything; a build with the
// environment of the last successful one does not.
TEST_F(WinNativeBuild, ChangedEnvironmentRebuildsAllOnce) {
    UseScriptedNmake();
    ASSERT_TRUE(Build()) << Messages();
    ASSERT_TRUE(Build()) << Messages();
    SetOption(u"project.target_platform", u"1");
    ASSERT_TRUE(Build()) << Messages();
    EXPECT_EQ(NmakeRuns(), (std::vector<std::string>{"/S /C /NOLOGO /ERRORREPORT:NONE /A", "/S /C /NOLOGO /ERRORREPORT:NONE",
                                                     "/S /C /NOLOGO /ERRORREPORT:NONE /A"}));
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNativeBuildRunning))) << Messages();
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderLinker) / "out/make_env.dat"));
}

// A failing run reports 344, then its output as an error; with ignore_not_error_line the warning goes.
TEST_F(WinNativeBuild, FailingRunReportsItsErrorLines) {
    UseScriptedNmake();
    WriteFile(Root() / "fail", "compiling main.cpp\nmain.cpp(3): warning C4101: unused\nmain.cpp(4): error C2065: boom\n");
    globalOptions.ignore_not_error_line = 1;
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_TRUE(caller.Has("main.cpp(4): error C2065: boom")) << Messages();
    EXPECT_FALSE(caller.Has("unused")) << Messages();
    EXPECT_FALSE(fs::exists(Folder(kBuildFolderLinker) / "out/make_env.dat"));
}

// Embedded C++ lines that g++ refuses, in methods the start method calls: two undefined names on one
// line after a #warning, and a text given to a byte.
const std::u16string kRefusedLines =
    u"\r\n类 Calc <公开 @强制输出 = 真>\r\n{\r\n"
    u"    方法 Twice <公开 类型 = 整数>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
    u"        @ #warning check the sum\r\n"
    u"        @ return undefined_name + other_undefined + n;\r\n"
    u"        返回 (n)\r\n    }\r\n"
    u"    方法 Small <公开 类型 = 字节>\r\n    {\r\n"
    u"        @ S_BYTE b = \"text\";\r\n"
    u"        返回 (0)\r\n    }\r\n}\r\n";

// The messages of a failed build mapped to program elements. A debug build that succeeds writes the
// sources and saves the line maps; the real mingw-w64 then compiles the package source through the
// stand-in cl, and nmake reports that output with its own closing lines under each option.
TEST_F(WinNativeBuild, CompilerMessagesLandOnTheirElements) {
    if (std::system("command -v x86_64-w64-mingw32-g++ > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "mingw-w64 is not installed: scripts/install-deps installs g++-mingw-w64-x86-64";
    program = WinProgram(u"CQuarrObject", u"CQuarrUserApp", kRefusedLines);
    program.replace(program.find(u"        返回 (0)"), 16,
                    u"        变量 a <类型 = 整数>\r\n        变量 c <类型 = Calc>\r\n        a = c.Twice (1) + c.Small ()\r\n"
                    u"        返回 (a)\r\n");
    WriteFile(Folder(kBuildFolderProject) / "main.tsq", Utf8(program));
    UseScriptedNmake();
    ASSERT_TRUE(Build()) << Messages();

    // A generated file whose first lines have no element: a line there, and one past its end, lead to the
    // element of its mapped line (the embedded line's), and the two give one message.
    auto* debugInfo = new CPrgGroupDebugInfoObject;
    ASSERT_TRUE(debugInfo->LoadFromFile(FromOsPath((Folder(kBuildFolderDebugger) / "demo.dbg").string()).c_str()));
    const CResultSourceFileDebugInfo* map = debugInfo->FindResultSourceFile(nullptr, u"qpkg_main.cpp");
    ASSERT_NE(map, nullptr);
    const std::string generated = ReadAll(Folder(kBuildFolderProjectOutput) / "qpkg_main.cpp");
    const auto generatedLine = std::count(generated.begin(), generated.begin() + static_cast<std::ptrdiff_t>(generated.find("undefined_name")), '\n');
    const std::uint64_t embeddedId = map->GetLineElementId(generatedLine);
    ASSERT_NE(embeddedId, 0u);
    CResultSourceFileDebugInfo* gap = debugInfo->AddResultSourceFile(u"demo", u"gap.cpp", documentPaths[0].c_str(), false);
    for (std::uint64_t id : {std::uint64_t{0}, std::uint64_t{0}, embeddedId}) gap->AddLine(id, 0);
    CRecordingSink sink;
    MapWinBuildOutput(CBuildOutputLookup(debugInfo, compiler.GetDocuments()), globalOptions,
                      u"gap.cpp(1): error: first\r\n..\\gap.cpp(9999) : error: past the end\r\n", sink);
    debugInfo->Release();
    ASSERT_EQ(sink.messages.size(), 1u);
    ASSERT_NE(sink.messages[0].element, nullptr);
    EXPECT_EQ(sink.messages[0].element->GetId(), embeddedId);
    EXPECT_EQ(Utf8(sink.messages[0].text), "error: first\r\nerror: past the end");

    // The real compiler's messages, as the stand-in cl passes them on.
    const fs::path sources = Folder(kBuildFolderProjectOutput), runtime = fs::path(QUARR_WIN_DATA_DIR) / "classlib/sys/basic/runtime";
    const std::string cl = "cd '" + sources.string() + "' && '" + QUARR_WIN_TOOLS_DIR + "/cl' /c /nologo /D UNICODE /D _UNICODE"
                           " /D _QUARR_CONSOLE_EXE /I '" + (fs::path(QUARR_WIN_DATA_DIR) / "sdk/compiler/normal/include").string() +
                           "' /I '" + runtime.string() + "' /FIquarr_runtime.h /Fo'" + Root().string() + "/' qpkg_main.cpp > '" +
                           (Root() / "cl.txt").string() + "' 2>&1";
    ASSERT_NE(std::system(cl.c_str()), 0);
    const std::string compilerOutput = ReadAll(Root() / "cl.txt");
    ASSERT_NE(compilerOutput.find("qpkg_main.cpp("), std::string::npos) << compilerOutput;
    const std::string output = compilerOutput + "NMAKE : fatal error U1077: 'cl' : return code '0x2'\r\nStop.\r\n";

    // The program line (from 1) of the first line holding the text.
    const std::string programText = Utf8(program);
    auto programLine = [&](const std::string& text) {
        const std::size_t at = programText.find(text);
        return 1 + static_cast<std::int64_t>(std::count(programText.begin(), programText.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };

    struct Placed {
        std::int64_t line;  // -1: a message without element
        std::vector<std::string> parts;
    };
    struct Case {
        const char* label;
        bool translate, errorLinesOnly;
        std::vector<Placed> placed;       // each part in one error placed there
        std::vector<std::string> absent;  // in no message
    };
    const std::int64_t undefinedLine = programLine("undefined_name"), warningLine = programLine("#warning"),
                       byteLine = programLine("S_BYTE b");
    const Case cases[] = {
        // The compiler's line about the function leads its next message; the names in it are the program's.
        {"mapped and translated", true, false,
         {{undefinedLine, {"undefined_name", "other_undefined", "return undefined_name + other_undefined + n;"}},
          {warningLine, {"check the sum", "Calc::Twice(整数)"}},
          {byteLine, {"字节"}}},
         {"S_BYTE", "rg_Calc", "rg_Twice", "U1077", "Stop."}},
        {"error lines only", true, true,
         {{undefinedLine, {"undefined_name", "other_undefined"}}, {byteLine, {"字节"}}},
         {"check the sum", "return undefined_name + other_undefined + n;", "U1077"}},
        {"untranslated", false, false,
         {{-1, {"qpkg_main.cpp(", "undefined_name", "check the sum", "S_BYTE", "rg_Twice", "U1077", "Stop."}}},
         {"字节"}},
        {"untranslated error lines", false, true,
         {{-1, {"undefined_name", "S_BYTE", "U1077"}}},
         {"check the sum", "return undefined_name + other_undefined + n;"}},
    };
    WriteFile(Root() / "fail", output);
    for (const Case& c : cases) {
        globalOptions.translate_cpp_error = c.translate;
        globalOptions.ignore_not_error_line = c.errorLinesOnly;
        EXPECT_FALSE(Build());
        for (const Placed& placed : c.placed) {
            const auto holds = [&](const CRecordingCaller::Message& m) {
                for (const std::string& part : placed.parts)
                    if (m.text.find(part) == std::string::npos) return false;
                return m.kind == 3 && (placed.line < 0 ? m.element == 0 : m.element != 0 && m.reserved == placed.line);
            };
            EXPECT_TRUE(std::any_of(caller.messages.begin(), caller.messages.end(), holds))
                << c.label << ": " << placed.parts[0] << " at " << placed.line << "\n" << Placements();
        }
        for (const std::string& part : c.absent) EXPECT_FALSE(caller.Has(part)) << c.label << ": " << part << "\n" << Messages();
        // cl's echo of the source's name is no message of its own.
        const std::vector<std::string> texts = caller.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "qpkg_main.cpp"), 0) << c.label;
    }
}

TEST_F(WinNativeBuild, StopWhileNmakeRunsEndsStopped) {
    UseScriptedNmake();
    WriteFile(Root() / "sleep", "");
    std::thread stopper([this] {
        while (!fs::exists(Root() / "nmake.record")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = 1;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Build());
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
    EXPECT_FALSE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_FALSE(caller.Has("失败,耗费时间")) << Messages();
}

// Attached files and folders go beside the target: a file under its name, "folder>sub" into a
// sub-folder made first; a missing source gives 275 and a sub-folder that cannot be made 267, and the
// other items are still copied.
TEST_F(WinNativeBuild, CopyExtraFilesPlacesItemsBesideTheTarget) {
    Configure();
    const fs::path from = Root() / "from";
    WriteFile(from / "a.txt", "a");
    WriteFile(from / "assets/img/b.png", "b");
    WriteFile(Root() / "to/blocked", "a file where a folder should go");
    auto stored = [](const fs::path& path) { return FromOsPath(path.string()); };
    compiler.GetGenerationLists().attachedFiles = {
        {stored(from / "missing.txt"), nullptr},
        {stored(from / "a.txt"), nullptr},
        {stored(from / "assets") + u">res\\pics", nullptr},
        {stored(from / "a.txt") + u">blocked\\inner", nullptr},
    };
    EXPECT_FALSE(compiler.CopyExtraFiles(stored(Root() / "to")));
    EXPECT_EQ(ReadAll(Root() / "to/a.txt"), "a");
    EXPECT_EQ(ReadAll(Root() / "to/res/pics/img/b.png"), "b");
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgPathNotFound, Shown(from / "missing.txt").c_str()))) << Messages();
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgFolderNotCreated, Shown(Root() / "to/blocked/inner").c_str()))) << Messages();
    // A second copy of unchanged files succeeds without complaint.
    compiler.GetGenerationLists().attachedFiles.resize(3);
    compiler.GetGenerationLists().attachedFiles.erase(compiler.GetGenerationLists().attachedFiles.begin());
    caller.Reset();
    EXPECT_TRUE(compiler.CopyExtraFiles(stored(Root() / "to"))) << Messages();
}

}  // namespace
