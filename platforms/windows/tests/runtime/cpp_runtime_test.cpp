// Generated C++ against the runtime class library: the goldens' programs pass mingw-w64's syntax check,
// the runtime's own check program runs under wine, and console programs are generated, compiled,
// linked and run under wine with their output and exit code checked.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/tests/runtime/mingw_wine.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

namespace fs = std::filesystem;

// The class library of the console programs: the runtime's root and application classes and a console
// class whose methods are runtime calls.
constexpr char16_t kConsoleLibrary[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.控制台\r\n\r\n"
    u"类 对象 <公开 @输出名 = \"CQuarrObject\" @别名 = \"CQuarrObject\" @默认基础类 = 真>\r\n{\r\n}\r\n\r\n"
    u"类 应用 <公开 @输出名 = \"CQuarrUserApp\" @别名 = \"CQuarrUserApp\">\r\n{\r\n}\r\n\r\n"
    u"类 控制台 <公开 @输出名 = \"CConsole\">\r\n{\r\n"
    u"    方法 输出 <公开 静态 @嵌入式方法 = \"req_str_param_text_pointer = 真\">\r\n    参数 值 <类型 = 文本型>\r\n"
    u"    {\r\n        @ QuarrConsoleWriteLine (@<值>)\r\n    }\r\n"
    u"    方法 到文本 <公开 静态 类型 = 文本型 @嵌入式方法 = \"\">\r\n    参数 值 <类型 = 整数>\r\n"
    u"    {\r\n        @ CQuarrString::sFromInt (@<值>)\r\n    }\r\n}\r\n";

// The start document's last lines: the entry point made from the start class and method.
constexpr char16_t kEntryLines[] =
    u"\r\n# @ <global>\r\n# @ QUARR_APP_ENTRY (@sn<startup_package>::@sn<startup_class>, @sn<startup_method>)\r\n"
    u"# @ </global>\r\n";

class CppRuntime : public WinGenerationFixture {
protected:
    ScratchFolder work;
    MingwCompiler mingw{work.OsFile("mingw")};

    void SetUp() override { ASSERT_EQ(mingw.Prepare(), ""); }

    std::vector<fs::path> GeneratedSources() const {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(SourceFolder()))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        return sources;
    }
    std::string GeneratedIncludes() const { return "-I" + Quoted(SourceFolder()); }

    // The generated sources compiled and linked with the runtime into the program; the compiler's
    // messages when that fails.
    std::string BuildProgram(const fs::path& program, const std::string& linkOptions = "") {
        std::vector<fs::path> objects;
        std::string failure = mingw.CompileRuntime();
        if (failure.empty()) failure = mingw.Compile(GeneratedSources(), GeneratedIncludes(), objects);
        if (failure.empty()) failure = mingw.Link(objects, program, linkOptions);
        return failure;
    }
};

// The programs whose generated files are this folder's goldens, generated as their tests do: every
// source, with the golden headers it includes, passes the syntax check.
TEST_F(CppRuntime, GoldenProgramsPassTheSyntaxCheck) {
    const struct {
        const char* name;
        std::function<bool()> generate;
        std::vector<std::pair<std::string, std::string>> goldens;  // generated file, golden
    } programs[] = {
        {"classes in myapp", [this] { return GenerateInMyApp(ReadProgram("classes.tsq")); },
         {{"qcls_Form1.h", "classes_qcls_Form1.h"}, {"qcls_Dlg.h", "classes_qcls_Dlg.h"}, {"qcls_Point.h", "classes_qcls_Point.h"},
          {"qcls_Box.h", "classes_qcls_Box.h"}, {"qpkg_main.cpp", "classes_qpkg_main.cpp"}}},
        {"a laid-out window container", [this] { return GenerateInMyApp(ReadProgram("layout.tsq")); },
         {{"qcls_CTest.h", "layout_qcls_CTest.h"}, {"qpkg_main.cpp", "layout_qpkg_main.cpp"}}},
        {"classes with the project files", [this] { return GenerateProgram(ReadProgram("classes.tsq")); },
         {{"stdafx.h", "classes_stdafx.h"}, {"stdafx.cpp", "classes_stdafx.cpp"}, {"targetver.h", "classes_targetver.h"},
          {"quarr_user_app.h", "classes_quarr_user_app.h"}, {"quarr_user_app_info.h", "classes_quarr_user_app_info.h"},
          {"quarr_app_static_data.cpp", "classes_quarr_app_static_data.cpp"}}},
        {"embedded lines routed", [this] {
             return Generate({{"main.tsq", WinProgram()}, {"_main.tsq", ReadProgram("routing.tsq")}});
         },
         {{"qpkg__main.h", "routing_qpkg__main.h"}, {"qpkg__main.cpp", "routing_qpkg__main.cpp"}}},
    };
    for (const auto& program : programs) {
        ASSERT_TRUE(program.generate()) << program.name << Messages();
        for (const auto& [file, golden] : program.goldens) ExpectGolden(file, golden);
        for (const fs::path& source : GeneratedSources())
            EXPECT_EQ(mingw.CheckSyntax(source, GeneratedIncludes()), "") << program.name;
    }
}

// The runtime's own check program, with resources of each kind, under wine.
TEST_F(CppRuntime, RuntimeChecksPassUnderWine) {
    ASSERT_EQ(EnsureWinePrefix(), "");
    const fs::path folder = work.OsFile("check");
    fs::create_directories(folder);
    std::ofstream(folder / "bytes.bin", std::ios::binary) << std::string("\x00\x01\x02\xff", 4);
    std::ofstream(folder / "utf8.txt", std::ios::binary) << "\xEF\xBB\xBF" "中文 utf-8";
    const std::u16string utf16 = u"\xFEFF中文 utf-16";
    std::ofstream(folder / "utf16.txt", std::ios::binary)
        << std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    ASSERT_EQ(mingw.Run("x86_64-w64-mingw32-windres -I" + Quoted(folder) + " " + Quoted(kWinTestsFolder / "runtime/runtime_check.rc") +
                        " -O coff -o " + Quoted(folder / "resources.o")),
              "");
    std::vector<fs::path> objects{folder / "resources.o"};
    ASSERT_EQ(mingw.CompileRuntime(), "");
    ASSERT_EQ(mingw.Compile({kWinTestsFolder / "runtime/runtime_check.cpp"}, "", objects), "");
    ASSERT_EQ(mingw.Link(objects, folder / "check.exe"), "");
    const WineResult result = RunUnderWine(folder / "check.exe");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.rfind("checks passed: ", 0), 0u) << result.output;
}

struct ConsoleCase {
    const char* program;  // in tests/programs/console
    std::string output;
    int exitCode;
    const char* dll = nullptr;        // a DLL built beside the program, when the program imports from one
    const char* dllSource = nullptr;  // its C source
};

// Console programs, each generated from its fixture, compiled, linked and run under wine.
TEST_F(CppRuntime, ConsoleProgramsRunUnderWine) {
    const ConsoleCase cases[] = {
        {"loops.tsq", "和 50\r\n10\r\n7\r\n4\r\n1\r\ni 35\r\n6! = 720\r\n", 24},
        {"texts.tsq", "你好, 世界\r\n相等\r\n不等\r\n", 0},
        {"virtuals.tsq", "形状 0\r\n三角形 3\r\n三角形 4\r\n正方形属于三角形\r\n", 4},
        {"events.tsq", "20\r\n0\r\n35\r\n0\r\n", 5},
        {"copies.tsq", "相同\r\n不同\r\n甲点3甲点4\r\n空\r\n", 3},
        {"static_init.tsq", "静态初始化\r\n42\r\n", 42},
        {"import.tsq", "2 + 40 = 42\r\n", 3, "adder.dll",
         "__declspec(dllexport) int __stdcall add_numbers (int a, int b) { return a + b; }\n"},
    };
    ASSERT_EQ(EnsureWinePrefix(), "");
    for (const ConsoleCase& c : cases) {
        ASSERT_TRUE(Generate({{"main.tsq", std::u16string(kConsoleLibrary) + ReadProgram(std::string("console/") + c.program) +
                                               kEntryLines}}))
            << c.program << Messages();
        const fs::path folder = work.OsFile(fs::path(c.program).stem().string());
        fs::create_directories(folder);
        if (c.dll) {
            std::ofstream(folder / "dll.c") << c.dllSource;
            ASSERT_EQ(mingw.Run("x86_64-w64-mingw32-gcc -shared " + Quoted(folder / "dll.c") + " -o " + Quoted(folder / c.dll)), "");
        }
        ASSERT_EQ(BuildProgram(folder / "program.exe"), "") << c.program;
        const WineResult result = RunUnderWine(folder / "program.exe");
        EXPECT_EQ(result.output, c.output) << c.program << "\n" << Text("qpkg_main.cpp");
        EXPECT_EQ(result.exitCode, c.exitCode) << c.program;
    }
}

}  // namespace
