// The stand-in nmake over small makefiles whose commands are recording tools.
#include <gtest/gtest.h>

#include "platforms/windows/toolchain/tests/tool_test_support.h"

namespace {

// Runs nmake on one small makefile per table row and compares what its commands did with what the
// row expects. The parameterised test writes the row's makefile and files into the fixture's
// scratch folder, spreads the file times, starts the tool through Run, then checks exit code,
// recorded command lines and output. Recording scripts take the place of the compilers, so a row
// shows which commands ran, in which order and with what inline file content. Rows with refused
// input expect exit code 2, an empty record and the error text. A separate test interrupts nmake
// while a command sleeps.
struct NmakeCase {
    const char* name;
    const char* makefile;
    std::vector<const char*> files;      // created before the run (empty content), oldest first
    const char* options;
    int exitCode;
    std::vector<std::string> record;     // the recording tools' lines, in order
    const char* outputHolds;             // a text the output must hold ("" for none)
};

// The order of the files decides which side is newer. In header_rule_makes_the_source_newer,
// a.cpp, out/a.obj and a.h are 30, 20 and 10 seconds old: the object is newer than its source, but
// the header is newer than both, so cl has to run. In up_to_date_target_runs_nothing, a.obj is 20
// and out.exe 10 seconds old, so the record stays empty; the next row swaps them and expects the
// link.
const NmakeCase kCases[] = {
    {"escapes", "A = x$$y ^# z ^^ # comment\r\nbuild :\r\n    tool $(A)\r\n", {}, "/S", 0, {"tool x$y # z ^"}, ""},
    {"nested_and_undefined_macros", "B = $(C)b\r\nC = c\r\nbuild :\r\n    $(CPP) $(B) $(UNDEFINED)x $(CXX) $(RC)\r\n",
     {}, "/S", 0, {"cl cb x cl rc"}, ""},
    {"continued_dependency_line", "build : \\\r\n    a.h \\\r\n    b.h\r\n    tool made\r\n", {"a.h", "b.h"}, "/S", 0,
     {"tool made"}, ""},
    {"batch_rule_and_inline_files",
     "OUT_DIR = out\r\nOBJS = $(OUT_DIR)\\a.obj $(OUT_DIR)\\b.obj\r\nbuild : $(OBJS)\r\n    link @<<\r\n$(OBJS)\r\n<<NOKEEP\r\n"
     "\r\n{}.cpp{$(OUT_DIR)\\}.obj::\r\n    $(CPP) /c @<<\r\n$<\r\n<<NOKEEP\r\n",
     {"a.cpp", "b.cpp"}, "/S /C /NOLOGO /ERRORREPORT:NONE", 0, {"cl /c @[a.cpp b.cpp]", "link @[out\\a.obj out\\b.obj]"}, ""},
    {"resource_rule_with_base_name", "OUT_DIR = out\r\nbuild : $(OUT_DIR)\\app.res\r\n\r\n{}.rc{$(OUT_DIR)\\}.res:\r\n"
     "    $(RC) /fo$(OUT_DIR)\\$(<B).res $<\r\n", {"app.rc"}, "/S", 0, {"rc /foout\\app.res app.rc"}, ""},
    {"suffix_rule", "build : x.obj\r\n.asm.obj:\r\n    ml64 /Fo$(<B).obj $<\r\n", {"x.asm"}, "/S", 0, {"ml64 /Fox.obj x.asm"}, ""},
    {"up_to_date_target_runs_nothing", "build : out.exe\r\nout.exe : a.obj\r\n    link a.obj\r\n", {"a.obj", "out.exe"},
     "/S", 0, {}, ""},
    {"newer_dependent_runs_the_block", "build : out.exe\r\nout.exe : a.obj\r\n    link a.obj\r\n", {"out.exe", "a.obj"},
     "/S", 0, {"link a.obj"}, ""},
    {"build_all_runs_up_to_date_blocks", "build : out.exe\r\nout.exe : a.obj\r\n    link a.obj\r\n", {"a.obj", "out.exe"},
     "/S /A", 0, {"link a.obj"}, ""},
    {"header_rule_makes_the_source_newer", "build : out\\a.obj\r\na.cpp : \\\r\n    a.h\r\n{}.cpp{out\\}.obj::\r\n    cl @<<\r\n$<\r\n<<NOKEEP\r\n",
     {"a.cpp", "out/a.obj", "a.h"}, "/S", 0, {"cl @[a.cpp]"}, ""},
    {"block_of_two_targets_runs_once", "build : a b\r\na b : dep\r\n    tool once\r\n", {"dep"}, "/S", 0, {"tool once"}, ""},
    {"commands_are_echoed_without_s", "build :\r\n    tool \"two words\"\r\n", {}, "/NOLOGO", 0, {"tool two words"},
     "\ttool \"two words\"\n"},
    {"failing_command_stops", "build :\r\n    fail x\r\n    tool after\r\n", {}, "/S", 2, {"fail x"},
     "failing\nNMAKE : fatal error U1077: 'fail' : return code '0x3'\nStop.\n"},
    {"unknown_target", "build : missing.h\r\n    tool x\r\n", {}, "/S", 2, {},
     "NMAKE : fatal error U1073: don't know how to make 'missing.h'\nStop.\n"},
    {"directive_refused", "A = 1\r\n\r\n!IF 1\r\nbuild :\r\n    tool x\r\n", {}, "/S", 2, {}, "makefile(3) : fatal error U1035"},
    {"macro_substitution_refused", "A = a\r\nbuild :\r\n    tool $(A:a=b)\r\n", {}, "/S", 2, {}, "makefile(3) : fatal error"},
    {"command_modifier_refused", "build :\r\n    @tool x\r\n", {}, "/S", 2, {}, "makefile(2) : fatal error"},
    {"double_colon_block_refused", "build :: x\r\n    tool x\r\n", {}, "/S", 2, {}, "makefile(1) : fatal error"},
    {"line_without_separator_refused", "build\r\n", {}, "/S", 2, {}, "makefile(1) : fatal error U1034"},
    {"unknown_option_refused", "build :\r\n    tool x\r\n", {}, "/X", 2, {}, "U1065: invalid option '/X'"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one ToolFolder already derives from.
class NmakeTest : public ToolFolder, public ::testing::WithParamInterface<NmakeCase> {};

TEST_P(NmakeTest, RunsTheSubsetAndRefusesTheRest) {
    const NmakeCase& c = GetParam();
    // The scripts only write to the record and create no targets, so a target missing before its
    // block is still missing after it.
    for (const char* tool : {"cl", "link", "rc", "ml64", "tool", "fail"}) AddRecordingTool(tool);
    WriteFile("makefile", c.makefile);
    // Three files get the ages 30, 20 and 10. The steps of ten seconds keep the order clear even
    // where file times are coarse, and every file stays in the past.
    int age = static_cast<int>(c.files.size()) * 10;
    for (const char* file : c.files) {
        WriteFile(file, "");
        AgeFile(file, age);
        age -= 10;
    }
    const ToolRun run = Run((kToolsFolder / "nmake").string() + " " + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(run.record, c.record) << run.output;
    // A row without an expected text passes here, since find returns 0 for an empty text and not
    // npos.
    EXPECT_NE(run.output.find(c.outputHolds), std::string::npos) << run.output;
    // Inline files are gone after their command.
    EXPECT_TRUE(std::filesystem::is_empty(Temp()));
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Makefiles, NmakeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NmakeCase>& info) { return std::string(info.param.name); });

// A stop (SIGINT, as the build's stop sends) ends a sleeping command at once, with nmake's failure.
TEST_F(ToolFolder, NmakeStopEndsTheRunningCommand) {
    // No recording tool is added here, so the system's real sleep runs.
    WriteFile("makefile", "build :\r\n    sleep 30\r\n");
    const auto start = std::chrono::steady_clock::now();
    // timeout sends SIGINT after one second. With --preserve-status it returns nmake's own exit
    // code; otherwise it would give 124 and hide the 2 checked below.
    const ToolRun run = Run("timeout --preserve-status -s INT 1 " + (kToolsFolder / "nmake").string() + " /S");
    // The second before the signal counts too, which leaves about four for the stop; waiting for
    // the sleep to finish would take 30.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("Stop."), std::string::npos) << run.output;
}

}  // namespace
