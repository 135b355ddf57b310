// The makefile writer: makefile values and export names, golden makefiles and module-definition files,
// the run-time switch of the extra parameters, and which objects and outputs a run deletes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platforms/windows/build/win_makefile_text.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "platforms/windows/tests/win_generation_fixture.h"
#include "tests/support/golden_file.h"

namespace {

// A dollar sign is doubled unless it opens a macro reference such as $(OUT_DIR), which must still
// expand. A hash sign would start a comment and a final backslash would continue the line, so both
// get a caret, while the backslash inside C:\folder stays as it is. A CR LF pair counts as one
// line break and gets one caret.
TEST(WinMakefileText, EscapesMakeValues) {
    const struct {
        std::u16string text, escaped;
    } cases[] = {
        {u"plain /D A=1 $(OUT_DIR)", u"plain /D A=1 $(OUT_DIR)"},
        {u"cost $5 and $", u"cost $$5 and $$"},
        {u"a#b", u"a^#b"},
        {u"one\r\ntwo\nthree\rfour", u"one^\r\ntwo^\nthree^\rfour"},
        {u"C:\\folder\\", u"C:\\folder^\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeMakeValue(c.text), c.escaped) << Utf8(c.text);
}

// A name ending in underscore, digits and underscore carries an export ordinal, and an n after the
// digits adds NONAME. The last such group counts, so a_b_7_ gives a_b @7. Names stay unchanged
// when the part before the group is empty (_3_), the digits are missing (Func_n_) or the first
// underscore is missing (Func3_).
TEST(WinMakefileText, DecoratesExportOrdinals) {
    const struct {
        std::u16string name, written;
    } cases[] = {
        {u"Func_3_", u"Func @3"}, {u"Func_12n_", u"Func @12 NONAME"}, {u"Func_", u"Func_"},   {u"Func__", u"Func__"},
        {u"_3_", u"_3_"},         {u"Func_n_", u"Func_n_"},           {u"Func3_", u"Func3_"}, {u"a_b_7_", u"a_b @7"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecorateExportName(c.name), c.written) << Utf8(c.name);
}

// Calls the makefile writer on hand-made sources, with no generation before it. The tests share
// one order: options and request first, then Configure, then the sources, and last WriteMakefile,
// which works from the registered lists.
class WinMakefileTest : public WinBuildFixture {
protected:
    std::filesystem::path SourceFolder() const { return Folder(kBuildFolderProjectOutput); }
    // Holds the objects, the compiled resource and the precompiled header, and also the parameter
    // record that a later run is compared with.
    std::filesystem::path OutFolder() const { return Folder(kBuildFolderLinker) / "out"; }

    // A generated source registered as the generation steps register theirs; an existing file keeps
    // its time, as the generated-file writer keeps an unchanged file's.
    void AddSource(const std::string& name, const std::string& text) {
        // The text is written when the file does not exist yet; a second call with another text
        // leaves the first one in place. The name is registered in both cases, because each run
        // starts from the lists and not from the folder.
        if (!std::filesystem::exists(SourceFolder() / name)) WriteFile(SourceFolder() / name, text);
        compiler.GetGenerationLists().generatedFiles.Add(FromOsPath((SourceFolder() / name).string()).c_str());
    }
    // The smallest set that gives each kind of rule something to work on: the precompiled header
    // pair, one ordinary source and one resource script.
    void AddSampleSources() {
        AddSource("stdafx.h", "#include \"targetver.h\"\n");
        AddSource("targetver.h", "");
        AddSource("stdafx.cpp", "#include \"stdafx.h\"\n");
        AddSource("main.cpp", "#include \"stdafx.h\"\n");
        AddSource("demo.rc", "");
    }
    // The file's text with the scratch folder shown as "<scratch>".
    std::string Text(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The scratch folder is obtained as the parent of a file name inside it. Its path is not
        // part of what the goldens should compare, so it must not reach them.
        const std::string root = Utf8(FromOsPath(folder.OsFile("x").parent_path().string()));
        // The search restarts from the beginning after each replacement. It ends because the
        // placeholder does not contain the folder's path.
        for (std::size_t at; (at = text.find(root)) != std::string::npos;) text.replace(at, root.size(), "<scratch>");
        return text;
    }
    std::filesystem::file_time_type Time(const std::filesystem::path& path) const {
        return std::filesystem::last_write_time(path);
    }
};

TEST_F(WinMakefileTest, DebugConsoleProgramMatchesItsGolden) {
    SetOption(u"project.result_type", u"2");
    SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
    // In this class firstCount 0 gives the debug settings and 1 the release settings, as the
    // golden names and the /Od /RTC1 switches checked further down show.
    request.firstCount = 0;
    Configure();
    AddSampleSources();
    compiler.WriteMakefile();
    EXPECT_EQ(Messages(), "");
    const std::string text = Text(SourceFolder() / "makefile");
    EXPECT_EQ(text, ReadGolden(kWinTestsFolder / "golden/makefile_debug_x64_console.txt", text));
    EXPECT_FALSE(std::filesystem::exists(SourceFolder() / "demo.def"));
}

// The output name has two dots, so dropping the last extension must still leave demo.lib. The
// compile parameters hold a hash sign and a dollar sign, which take the makefile escaping through
// a whole run.
TEST_F(WinMakefileTest, ReleaseWin32DllMatchesItsGoldens) {
    SetOption(u"project.result_type", u"1");
    SetOption(u"project.target_platform", u"1");
    SetOption(u"project.out_file_name", u"..\\bin\\demo.lib.dll");
    SetOption(u"project.cpp_compile_params", u"/D NAME=\"a#b\" /D PRICE=$5");
    request.firstCount = 1;
    Configure();
    AddSampleSources();
    auto& exports = compiler.GetGenerationLists().dllExports;
    // Covers an ordinal with NONAME, a plain ordinal and two names that only look decorated and
    // must reach the module-definition file unchanged.
    exports = {{u"Func_12n_", u""}, {u"Func_3_", u"rw_1"}, {u"Func_", u""}, {u"Func__", u""}};
    compiler.WriteMakefile();
    EXPECT_EQ(Messages(), "");
    const std::string makefile = Text(SourceFolder() / "makefile");
    EXPECT_EQ(makefile, ReadGolden(kWinTestsFolder / "golden/makefile_release_win32_dll.txt", makefile));
    const std::string definitions = Text(SourceFolder() / "demo.def");
    EXPECT_EQ(definitions, ReadGolden(kWinTestsFolder / "golden/makefile_release_win32_dll_def.txt", definitions));
}

// The project option asks for the static run time, but /MDd among the extra parameters wins. The
// static switch and its macro must both disappear, and the linker must exclude libcmtd.lib, the
// static debug run time, which would otherwise clash with the dynamic one.
TEST_F(WinMakefileTest, UserRuntimeSwitchMakesAStaticProjectDynamic) {
    SetOption(u"project.static_runtime_lib", u"1");
    SetOption(u"project.cpp_compile_params", u"/MDd");
    request.firstCount = 0;
    Configure();
    AddSampleSources();
    compiler.WriteMakefile();
    const std::string text = Text(SourceFolder() / "makefile");
    EXPECT_EQ(text.find("/MTd"), std::string::npos);
    EXPECT_EQ(text.find("_QUARR_STATIC_RUNTIME"), std::string::npos);
    EXPECT_NE(text.find("/Od /RTC1 /Zi /MDd\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("/NODEFAULTLIB:libcd.lib /NODEFAULTLIB:libcmtd.lib /MACHINE:X64"), std::string::npos) << text;
}

// What a second run deletes: nothing but the debug database when nothing changed; every object when
// an include folder or a macro's case changed; only the output when the linker text changed or an
// external source went.
TEST_F(WinMakefileTest, RunsDeleteOnlyWhatChanged) {
    WriteFile(Folder(kBuildFolderProject) / "inc/x.h", "");
    WriteFile(Folder(kBuildFolderProject) / "extern.c", "");
    SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
    // The output option is relative to the project folder, so the test builds the same path from
    // there.
    const std::filesystem::path output = Folder(kBuildFolderProject) / "../bin/demo.exe";
    const std::filesystem::path pdb = Folder(kBuildFolderDebugger) / "demo.pdb";
    const std::filesystem::path mainObject = OutFolder() / "main.obj";
    // The object of an external source lies in a subfolder of its own, apart from those of the
    // generated sources.
    const std::filesystem::path externObject = OutFolder() / "extern/extern.obj";
    // Performs one complete makefile run. Options set by an earlier call stay in force, so an
    // empty list means the same settings as before. The generation lists are cleared first, or
    // each run would register the sources once more.
    auto run = [&](const std::vector<std::pair<const WCHAR*, const WCHAR*>>& options, bool withExtern) {
        for (const auto& [key, value] : options) SetOption(key, value);
        request.firstCount = 0;
        compiler.GetGenerationLists().Clear();
        Configure();
        AddSampleSources();
        if (withExtern)
            compiler.GetGenerationLists().externalSources.push_back({FromOsPath((Folder(kBuildFolderProject) / "extern.c").string()), nullptr});
        compiler.WriteMakefile();
        EXPECT_EQ(Messages(), "");
    };
    // Nothing is compiled here, so empty files play the build results. They are written again
    // before each run under test, and a file missing afterwards was deleted by that run.
    auto makeOutputs = [&]() {
        for (const auto& path : {output, pdb, mainObject, externObject}) WriteFile(path, "");
    };

    // The first run has nothing to compare with; it leaves make_params.txt, the record from which
    // the next run finds out what changed.
    run({{u"project.link_params", u""}}, true);
    const std::string params = Text(OutFolder() / "make_params.txt");
    for (const char* key : {"include_path", "predefine_macros", "cpp", "asm", "rc_include_path", "rc", "link", "link_files"})
        EXPECT_NE(params.find(key), std::string::npos) << key << "\n" << params;
    makeOutputs();
    const auto makefileTime = Time(SourceFolder() / "makefile");
    // The pause makes a rewritten makefile show a different time, so an equal time means that the
    // file was left alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run({}, true);
    EXPECT_EQ(Time(SourceFolder() / "makefile"), makefileTime);
    EXPECT_TRUE(std::filesystem::exists(output));
    EXPECT_TRUE(std::filesystem::exists(mainObject));
    EXPECT_TRUE(std::filesystem::exists(externObject));
    EXPECT_FALSE(std::filesystem::exists(pdb));

    makeOutputs();
    // Linker text does not affect compilation, so the output goes and the objects stay.
    run({{u"project.link_params", u"/STACK:65536"}}, true);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(std::filesystem::exists(mainObject));

    makeOutputs();
    // No remaining source is newer than the output when an external source is dropped, so the
    // output has to be deleted to make the program link again without it.
    run({}, false);
    EXPECT_FALSE(std::filesystem::exists(output)) << "an external source went";
    EXPECT_TRUE(std::filesystem::exists(mainObject));

    makeOutputs();
    const std::u16string includeFolder = FromOsPath((Folder(kBuildFolderProject) / "inc").string());
    // A new include folder can change which header a source finds, so the objects of generated and
    // external sources both go. The external source also returns in this run.
    run({{u"project.include_path", includeFolder.c_str()}}, true);
    EXPECT_FALSE(std::filesystem::exists(mainObject));
    EXPECT_FALSE(std::filesystem::exists(externObject));

    makeOutputs();
    // This run only records MODE=a. The outputs are then made again, so the check below sees the
    // effect of the change from a to A alone.
    run({{u"project.cpp_compile_params", u"/D MODE=a"}}, true);
    makeOutputs();
    run({{u"project.cpp_compile_params", u"/D MODE=A"}}, true);
    EXPECT_FALSE(std::filesystem::exists(mainObject)) << "parameters compare exactly";
}

// A rebuild-all writes no dependency rules and no explicit resource rules; a library that is not found
// keeps its name and gets an empty rule.
TEST_F(WinMakefileTest, RebuildAllAndUnfoundLibraries) {
    request.firstCount = 0;
    // This word of the request turns on rebuild-all, which the assertion after Configure confirms
    // before the makefile is examined.
    request.words[0] = 1;
    Configure();
    ASSERT_TRUE(compiler.IsRebuildAll());
    AddSampleSources();
    compiler.GetGenerationLists().libraries.Add(u"nowhere.lib");
    compiler.WriteMakefile();
    const std::string text = Text(SourceFolder() / "makefile");
    EXPECT_EQ(text.find("stdafx.cpp : "), std::string::npos) << text;
    EXPECT_EQ(text.find("$(OUT_DIR)\\demo.res : demo.rc"), std::string::npos) << text;
    EXPECT_NE(text.find("EXTERN_LIBS = \"nowhere.lib\"\r\n"), std::string::npos) << text;
    // The library is listed as a dependency, and a rule without commands keeps nmake from stopping
    // because it does not know how to make that file.
    EXPECT_NE(text.find("\r\n\"nowhere.lib\" :\r\n"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(OutFolder() / "dep_cache.dat"));
}

// The makefile runs in the stand-in nmake, which refuses what it does not know: the precompiled header
// is made first with /Yc, the other sources share its /Fp with /Yu in one batch, the DLL links with
// /DLL /IMPLIB /DEF.
TEST_F(WinMakefileTest, MakefilesRunInTheStandInNmake) {
    const std::filesystem::path tools = Folder(kBuildFolderProgram) / "recording";
    // Each tool is replaced by a script that compiles nothing and appends its name and arguments
    // as one line to the file named by RECORD. A response file is shown by its content: one that
    // holds main.cpp and a line break is recorded as @[main.cpp].
    for (const char* tool : {"cl", "link", "rc"}) {
        WriteFile(tools / tool,
                  "#!/bin/sh\nline=$(basename \"$0\")\nfor a in \"$@\"; do\n  case \"$a\" in\n"
                  "    @*) line=\"$line @[$(tr -d '\\r' < \"${a#@}\" | tr '\\n' ' ' | sed 's/ *$//')]\" ;;\n"
                  "    *) line=\"$line $a\" ;;\n  esac\ndone\nprintf '%s\\n' \"$line\" >> \"$RECORD\"\n");
        std::filesystem::permissions(tools / tool, std::filesystem::perms::owner_all);
    }
    SetOption(u"project.result_type", u"1");
    SetOption(u"project.out_file_name", u"..\\bin\\demo.dll");
    request.firstCount = 0;
    Configure();
    AddSampleSources();
    compiler.WriteMakefile();
    const std::filesystem::path record = Folder(kBuildFolderProgram) / "record.txt";
    // The recording folder comes first in PATH, so its cl, link and rc are found before others.
    // The command changes to the source folder because the makefile uses relative paths, and
    // nmake's output is kept for the failure message.
    const std::string command = "cd '" + SourceFolder().string() + "' && env PATH='" + tools.string() + "':\"$PATH\" RECORD='" +
                                record.string() + "' '" + QUARR_WIN_TOOLS_DIR + "/nmake' /S /C /NOLOGO /ERRORREPORT:NONE > '" +
                                (Folder(kBuildFolderProgram) / "nmake.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Text(Folder(kBuildFolderProgram) / "nmake.txt");
    std::istringstream lines(Text(record));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    // Four calls are expected in this order: the precompiled header, the resource script, one
    // batch with the remaining sources, and the link. A separate cl call per source would break
    // the count as soon as a source is added.
    ASSERT_EQ(calls.size(), 4u) << Text(record);
    const std::string pch = "/Fp..\\linker\\out\\stdafx.pch /Fd..\\linker\\out\\ /Fo..\\linker\\out\\ /c /nologo";
    EXPECT_EQ(calls[0].rfind("cl /Ycstdafx.h " + pch, 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find(" stdafx.cpp"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("rc /nologo /r /n", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(" /fo..\\linker\\out\\demo.res demo.rc"), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2].rfind("cl /Yustdafx.h " + pch, 0), 0u) << calls[2];
    EXPECT_NE(calls[2].find(" @[main.cpp]"), std::string::npos) << calls[2];
    EXPECT_EQ(calls[3].rfind("link /ERRORREPORT:NONE", 0), 0u) << calls[3];
    // The linker receives its input through a response file, and the object of stdafx.cpp must be
    // in it along with main.obj.
    for (const char* part : {" /DLL /IMPLIB:..\\..\\sln\\bin\\demo.lib /DEF:demo.def", " kernel32.lib ",
                             "@[..\\linker\\out\\demo.res ..\\linker\\out\\main.obj ..\\linker\\out\\stdafx.obj]"})
        EXPECT_NE(calls[3].find(part), std::string::npos) << part << "\n" << calls[3];
}

// The makefile of a release console program built by the stand-in nmake and tools over the real
// mingw-w64; a second run compiles and links nothing.
TEST_F(WinMakefileTest, GeneratedMakefileBuildsAProgramWithMingw) {
    // The shell is asked whether the cross compiler can be found, and the test is skipped on
    // machines without it.
    if (std::system("command -v x86_64-w64-mingw32-g++ > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "mingw-w64 is not installed: scripts/install-deps installs g++-mingw-w64-x86-64";
    SetOption(u"project.result_type", u"2");
    SetOption(u"project.icon_file_name", u"@none");
    SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
    request.firstCount = 1;
    Configure();
    // These sources really are compiled, so unlike the sample set they include windows.h, define
    // wmain and give the resource compiler a string table.
    AddSource("targetver.h", "");
    AddSource("stdafx.h", "#include \"targetver.h\"\n#include <windows.h>\n");
    AddSource("stdafx.cpp", "#include \"stdafx.h\"\n");
    AddSource("main.cpp", "#include \"stdafx.h\"\nint wmain() { return 7; }\n");
    AddSource("demo.rc", "STRINGTABLE\r\nBEGIN\r\n  1 \"demo\"\r\nEND\r\n");
    compiler.WriteMakefile();
    const std::filesystem::path program = Folder(kBuildFolderProject) / "../bin/demo.exe";
    // The output folder is created here so that the linker has somewhere to write the program.
    std::filesystem::create_directories(program.parent_path());
    const std::string command = "cd '" + SourceFolder().string() + "' && env PATH='" + QUARR_WIN_TOOLS_DIR + "':\"$PATH\" '" +
                                QUARR_WIN_TOOLS_DIR + "/nmake' /S /C /NOLOGO /ERRORREPORT:NONE > '" +
                                (Folder(kBuildFolderProgram) / "nmake.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Text(Folder(kBuildFolderProgram) / "nmake.txt");
    ASSERT_TRUE(std::filesystem::exists(program)) << Text(Folder(kBuildFolderProgram) / "nmake.txt");
    const auto programTime = Time(program), objectTime = Time(OutFolder() / "main.obj");
    // Without the pause, a rebuilt file could get the same time as the first one and the
    // comparison would miss it. Equal times after the second run show that neither main.obj nor
    // the program was written again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(std::system(command.c_str()), 0) << Text(Folder(kBuildFolderProgram) / "nmake.txt");
    EXPECT_EQ(Time(program), programTime);
    EXPECT_EQ(Time(OutFolder() / "main.obj"), objectTime);
}

}  // namespace
