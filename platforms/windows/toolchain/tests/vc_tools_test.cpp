// The stand-in cl, link, rc and ml64: their switches as the recorded mingw-w64 command lines, and a
// small program built over the real mingw-w64 whose Chinese string resource windres reads back.
#include <gtest/gtest.h>

#include <regex>

#include "platforms/windows/toolchain/tests/tool_test_support.h"

namespace {

// Checks the Visual C++ style tools in two ways. The table-driven test sets the cross prefix to
// "rec", so the tools call recording scripts, and compares the resulting command lines with the
// expected ones; it needs no compiler. The VcMingwTest cases go through the real mingw-w64 and are
// skipped where it is not installed: they compile, link and then inspect the results with windres
// and objdump. In those cases each step uses the files of the step before, so a failed step ends
// the test.
std::string Tool(const char* name) { return (kToolsFolder / name).string(); }

// Record lines with the tools' temporary folders as "<tmp>".
std::vector<std::string> WithoutTempFolders(const std::vector<std::string>& record) {
    // The last six characters of the folder's name differ from run to run, so they cannot stand in
    // a table. The match starts after the last blank: "-i /a/tmp/quarr-vc-Ab12Cd/app.rc" becomes
    // "-i <tmp>/app.rc".
    static const std::regex kTemp(R"([^ ]*/quarr-vc-[A-Za-z0-9]{6})");
    std::vector<std::string> out;
    for (const std::string& line : record) out.push_back(std::regex_replace(line, kTemp, "<tmp>"));
    return out;
}

// One command line and what must come of it. The first word of commandLine is the tool's bare
// name, followed by a blank; the test puts the tools' folder in front of it.
struct TranslationCase {
    const char* name;
    std::string commandLine;
    int exitCode;
    std::vector<std::string> record;
    const char* outputHolds;
};

// One command line may give several records: cl_sources_by_language sends a.cpp to rec-g++ with
// the C++ switches and b.c to rec-gcc without them. The recorder joins arguments with blanks and
// no quotes, so "-Iinc dir" is a single argument. Unknown switches to cl and link give a warning
// and keep exit code 0, while one object name for two sources ends with 2 before any compiler is
// started.
const TranslationCase kTranslations[] = {
    {"cl_sources_by_language",
     "cl /c /nologo /GS /W3 /Zc:wchar_t /EHa /MTd /RTC1 /Od /Zi /I \"inc dir\" /D A=1 /DUNICODE /FIpre.h /Fdout\\ "
     "/Foout\\ a.cpp b.c",
     0,
     {"rec-g++ -std=c++17 -municode -O0 -g -Iinc dir -DA=1 -DUNICODE -include pre.h -idirafter/sdk/inc -c a.cpp -o out/a.obj",
      "rec-gcc -O0 -g -Iinc dir -DA=1 -DUNICODE -include pre.h -idirafter/sdk/inc -c b.c -o out/b.obj"},
     "a.cpp\nb.c\n"},
    {"cl_response_file", "cl @resp.txt", 0,
     {"rec-g++ -std=c++17 -municode -O2 -idirafter/sdk/inc -c x y.cpp -o x y.obj"}, "x y.cpp\n"},
    {"cl_unknown_switch", "cl /c /Qfoo a.cpp", 0, {"rec-g++ -std=c++17 -municode -idirafter/sdk/inc -c a.cpp -o a.obj"},
     "cl : Command line warning D9002 : ignoring unknown option '/Qfoo'"},
    {"cl_one_object_for_two_sources", "cl /c /Foout\\one.obj a.cpp b.cpp", 2, {}, "D8036"},
    {"link_console_program",
     "link /ERRORREPORT:NONE /NOLOGO /OUT:\"bin\\x.exe\" /PDB:\"d\\x.pdb\" /SUBSYSTEM:CONSOLE /DEBUG /INCREMENTAL:NO "
     "/NODEFAULTLIB:libc.lib /MACHINE:X64 /LIBPATH:\"my libs\" /MANIFESTUAC:\"level='asInvoker' uiAccess='false'\" "
     "out\\a.obj out\\app.res kernel32.lib",
     0,
     {"rec-windres -O coff -i <tmp>/manifest.rc -o <tmp>/manifest.o",
      "rec-g++ -static -o bin/x.exe -municode -mconsole out/a.obj out/app.res <tmp>/manifest.o -Lmy libs -L/sdk/lib -lkernel32"},
     ""},
    {"link_dll", "link /DLL /IMPLIB:\"out\\x.lib\" /DEF:x.def /OUT:x.dll /SUBSYSTEM:WINDOWS,\"5.02\" /Qbad out\\a.obj", 0,
     {"rec-windres -O coff -i <tmp>/manifest.rc -o <tmp>/manifest.o",
      "rec-g++ -static -o x.dll -shared -Wl,--out-implib,out/x.lib out/a.obj <tmp>/manifest.o x.def -L/sdk/lib"},
     "LINK : warning LNK4044: unrecognized option '/Qbad'; ignored"},
    {"rc_script", "rc /nologo /r /n /I \"inc\" /D _DEBUG /l 0x0804 /foout\\app.res app.rc", 0,
     {"rec-windres --codepage=65001 --include-dir=. --include-dir=inc -D_DEBUG --language=0x0804 --include-dir=/sdk/inc "
      "-O coff -i <tmp>/app.rc -o out/app.res"},
     ""},
    {"ml64_has_no_assembler", "ml64 /c /nologo /I \"inc\" /Foout\\x.obj x.asm", 1, {}, "x.asm : error A1000"},
};

class VcTranslationTest : public ToolFolder, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(VcTranslationTest, TranslatesToTheCrossTools) {
    const TranslationCase& c = GetParam();
    // The names are the prefix "rec", set through QUARR_CROSS_PREFIX below, with the usual endings
    // of the cross tools. A different prefix there needs different names here.
    for (const char* tool : {"rec-g++", "rec-gcc", "rec-windres"}) AddRecordingTool(tool);
    // Both files are written for every case, though only the cl_response_file and rc_script cases
    // name them. The two lines here hold three arguments: /c, /O2 and "x y.cpp", the last with a
    // blank inside its quotes.
    WriteFile("resp.txt", "/c\r\n/O2 \"x y.cpp\"\r\n");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The four bytes are the UTF-16LE mark and one '#'.
    WriteFile("app.rc", std::string("\xFF\xFE#\0", 4));
    // For "cl /c a.cpp" the blank is at 2: the name is "cl" and the rest, " /c a.cpp", keeps its
    // leading blank, so the two parts join again without adding one.
    const std::string name = c.commandLine.substr(0, c.commandLine.find(' '));
    const ToolRun run = Run(Tool(name.c_str()) + c.commandLine.substr(name.size()),
                            "QUARR_CROSS_PREFIX=rec INCLUDE=/sdk/inc LIB=/sdk/lib");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(WithoutTempFolders(run.record), c.record) << run.output;
    EXPECT_NE(run.output.find(c.outputHolds), std::string::npos) << run.output;
    // The tools' temporary folders are gone.
    EXPECT_TRUE(std::filesystem::is_empty(Temp()));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, VcTranslationTest, ::testing::ValuesIn(kTranslations),
                         [](const ::testing::TestParamInfo<TranslationCase>& info) { return std::string(info.param.name); });

// /Yc with /Fp leaves the precompiled header's marker where the makefile's rule looks for it.
TEST_F(ToolFolder, ClCreatesThePrecompiledHeaderMarker) {
    // The recording compiler writes nothing but its record, so the marker found below was made by
    // cl itself.
    AddRecordingTool("rec-g++");
    std::filesystem::create_directories(Work() / "out");
    const ToolRun run = Run(Tool("cl") + " /Ycstdafx.h /Fpout\\stdafx.pch /Fdout\\ /Foout\\ /c stdafx.cpp", "QUARR_CROSS_PREFIX=rec");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Work() / "out/stdafx.pch"));
}

// The real mingw-w64: a console program with a UTF-16 resource script in code page 936, a compiler
// error in cl's message form, and a DLL with its import library and module-definition file.
class VcMingwTest : public ToolFolder {
protected:
    void SetUp() override {
        // The base class comes first, because Work() lies under the root it sets.
        ToolFolder::SetUp();
        // GTEST_SKIP leaves SetUp and the test's body is not run; TearDown still removes the
        // scratch folder.
        if (std::system("command -v x86_64-w64-mingw32-g++ > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "mingw-w64 is not installed: scripts/install-deps installs g++-mingw-w64-x86-64";
        std::filesystem::create_directories(Work() / "out");
        std::filesystem::create_directories(Work() / "bin");
    }
};

TEST_F(VcMingwTest, BuildsAProgramWithItsChineseStringResource) {
    WriteFile("hello.cpp",
              "#include <windows.h>\n"
              "int wmain() {\n"
              "    wchar_t text[64];\n"
              "    return LoadStringW(GetModuleHandleW(nullptr), 1, text, 64) == 11 ? 7 : 1;\n"
              "}\n");
    const std::u16string script = u"#pragma code_page(936)\r\nSTRINGTABLE\r\nBEGIN\r\n  1 \"你好, Quarr\"\r\nEND\r\n";
    std::string bytes = "\xFF\xFE";
    // Each UTF-16 unit is written low byte first, to fit the mark above: U+4F60 becomes the bytes
    // 60 4F.
    for (char16_t ch : script) bytes += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    WriteFile("app.rc", bytes);
    ToolRun run = Run(Tool("cl") + " /c /nologo /EHa /Od /Zi /D UNICODE /D _UNICODE /Fdout\\ /Foout\\ hello.cpp");
    // ASSERT and not EXPECT, since the link below needs this step's object.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Run(Tool("rc") + " /nologo /r /n /l 0x0804 /foout\\app.res app.rc");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Run(Tool("link") + " /NOLOGO /OUT:\"bin\\hello.exe\" /SUBSYSTEM:CONSOLE out\\hello.obj out\\app.res kernel32.lib user32.lib");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Work() / "bin/hello.exe"));
    // The input format is named because the file ends in .res but holds a COFF object, as the "-O
    // coff" of the rc_script case shows; windres would otherwise judge it by its ending.
    run = Run("x86_64-w64-mingw32-windres -J coff -i out/app.res -O rc");
    // windres prints the two Chinese characters as their code units, 4f60 and 597d. Text converted
    // through the wrong code page would show other numbers.
    EXPECT_NE(run.output.find("L\"\\x4f60\\x597d, Quarr\""), std::string::npos) << run.output;
}

TEST_F(VcMingwTest, CompilerErrorsTakeTheFileLineForm) {
    WriteFile("bad.cpp", "int main() {\n    undefined_name();\n}\n");
    const ToolRun run = Run(Tool("cl") + " /c /nologo bad.cpp");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.cpp(2): error: "), std::string::npos) << run.output;
}

TEST_F(VcMingwTest, BuildsADllWithImportLibrary) {
    // extern "C" keeps the symbol's name as plain Twice, the name the module-definition file
    // exports.
    WriteFile("twice.cpp", "extern \"C\" int Twice(int value) { return 2 * value; }\n");
    WriteFile("twice.def", "LIBRARY \"twice\"\r\n\r\nEXPORTS\r\n    Twice\r\n");
    ToolRun run = Run(Tool("cl") + " /c /nologo /Foout\\ twice.cpp");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Run(Tool("link") + " /NOLOGO /DLL /IMPLIB:\"out\\twice.lib\" /DEF:twice.def /OUT:\"bin\\twice.dll\" "
                             "/SUBSYSTEM:WINDOWS out\\twice.obj");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Work() / "bin/twice.dll"));
    EXPECT_TRUE(std::filesystem::exists(Work() / "out/twice.lib"));
    run = Run("x86_64-w64-mingw32-objdump -p bin/twice.dll");
    // objdump -p lists the export table. The capital T matters: the DLL's own name is lower case,
    // so only the exported function can match.
    EXPECT_NE(run.output.find("Twice"), std::string::npos) << run.output;
}

}  // namespace
