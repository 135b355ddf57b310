// The module steps of a server build on the compiler object: "@服务器.导入" items checked against the
// local modules by seek mode, named build steps running Go tools, and go.mod written and tidied by
// Debian's go offline, so that an unchanged module file keeps its time stamp.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/server_message_table.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// A file that cannot be opened reads as the empty text, so a missing go.mod shows up as a failed
// text comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The library is loaded on the first call and never closed, so the returned function pointer stays
// valid for the whole process. The result is null when the library or the symbol is not found.
ParseModFileFunction RealModScan() {
    static void* library = dlopen(QUARR_MODSCAN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<ParseModFileFunction>(dlsym(library, "ParseModFile")) : nullptr;
}

// A project in a scratch tree with Debian's go, prepared as a build prepares it.
class GoModulesBuild : public ::testing::Test {
protected:
    // The settings are one global object that Prepare changes; without the reset, a seek mode
    // would leak into the next test.
    void TearDown() override { g_psGlobalSetting.ResetToDefaults(); }

    // goimports is the given program; the target-source folder is "src" (missing when asked).
    void Prepare(int seekMode, const char* goimports = "/usr/bin/goimports", bool sourceFolder = true) {
        // Starts a new build and may run several times in one test. Settings, tool link and
        // folders have to be in place before PrepareCompile and PrepareGoEnvironment run. Messages
        // from the preparation are cleared at the end, so tests see only those of the step they
        // call.
        g_psGlobalSetting.go_module_seek_mode = seekMode;
        g_psGlobalSetting.proxy_server.Assign(u"off");
        const fs::path tools = scratch.OsFile("data/tools");
        fs::create_directories(tools);
        // create_symlink fails on an existing path, and tests that loop over cases call Prepare
        // again in the same scratch tree.
        fs::remove(tools / "goimports");
        fs::create_symlink(goimports, tools / "goimports");
        if (sourceFolder) fs::create_directories(scratch.OsFile("src"));
        folders[kBuildFolderPluginData] = scratch.File("data") + u"\\";
        folders[kBuildFolderProjectOutput] = scratch.File("src") + u"\\";
        folders[kBuildFolderProject] = scratch.File("prj") + u"\\";
        // The request holds bare pointers into the strings of folders, so they are taken again
        // after each assignment, and folders must not change while the build uses them. Folders
        // not set above become empty texts, not null.
        for (int i = 0; i < kBuildFolderCount; ++i) folderTexts[i] = folders[i].c_str();
        request.settings = &options;
        request.pathTexts = folderTexts;
        request.texts[0] = u"演示";
        request.texts[1] = u"demo";
        compiler.PrepareCompile(request, nullptr, &stop);
        ASSERT_TRUE(compiler.PrepareGoEnvironment());
        compiler.ReadProjectOptions();
        compiler.messages.clear();
    }

    // A module folder with a go.mod and a package file, added to the build's list.
    std::u16string AddLocalModule(const std::string& folder, const std::string& goMod) {
        const fs::path path = scratch.OsFile(folder);
        fs::create_directories(path);
        // The unnamed streams close at the end of their statements, so both files are complete on
        // disk before AddModule is called.
        std::ofstream(path / "go.mod") << goMod;
        std::ofstream(path / "a.go") << "package loc\n\nfunc Hello() string { return \"hi\" }\n";
        const std::u16string stored = scratch.File(folder);
        EXPECT_TRUE(compiler.GetLocalModules().AddModule(
            stored.c_str(), RealModScan(), folders[kBuildFolderPluginData].c_str(), &compiler, nullptr));
        return stored;
    }

    // The child environment of the go runs: offline, with the build tree's cache.
    EnvTable GoEnvironment() {
        // -mod=mod lets go update go.mod, and -modcacherw keeps the module cache writable so that
        // the scratch tree can be deleted. GOTOOLCHAIN=local stops go from fetching another
        // toolchain. GOPATH lies in the scratch tree, while the build cache is shared between runs
        // to save compile time.
        EnvTable environment = compiler.GetEnvironment();
        const std::string cache = QUARR_GO_CACHE, gopath = scratch.OsFile("gopath").string();
        environment.SetVariable(u"GOFLAGS", u"-mod=mod -modcacherw", false);
        environment.SetVariable(u"GOTOOLCHAIN", u"local", false);
        environment.SetVariable(u"GOCACHE", Utf8ToUtf16(cache.data(), cache.size()).c_str(), false);
        environment.SetVariable(u"GOPATH", Utf8ToUtf16(gopath.data(), gopath.size()).c_str(), false);
        return environment;
    }

    // "kind|text" of the messages, and those at one element.
    std::vector<std::string> Messages(const CPrgElement* at = nullptr, bool anyElement = true) const {
        // The element given in at counts only when anyElement is false; with the defaults all
        // messages are returned.
        std::vector<std::string> lines;
        for (const auto& m : compiler.messages)
            if (anyElement || m.element == at) lines.push_back(std::to_string(m.kind) + "|" + Utf8(m.text));
        return lines;
    }

    // The element is appended to the fixture's group. Passing null leaves the import attribute
    // off; a value holding several items is written in quotes.
    CPrgElement* NewElement(const WCHAR* imports) {
        CPrgElement* element = group.InsertNewElement(kPrgKindClass, group.GetCount());
        if (imports) element->AddAttribute(u"@服务器.导入", imports);
        return element;
    }

    // Members are destroyed in reverse order, so the compiler goes before the stop flag, request,
    // folder texts and options it was given pointers to, and the scratch tree goes last.
    ScratchFolder scratch;
    CUniqueTextPropertyTable options;
    std::u16string folders[kBuildFolderCount];
    const WCHAR* folderTexts[kBuildFolderCount] = {};
    ProjectCompileRequest request;
    std::atomic<std::intptr_t> stop{0};
    CRecordingPSCompiler compiler;
    CPrgElementGroup group{nullptr, nullptr};
};

std::string Entries(const GoImportSet& imports) {
    std::string text;
    for (const auto& entry : imports.Entries()) text += Utf8(entry.path) + ">" + Utf8(entry.alias) + ";";
    return text;
}

// Commas and line breaks separate items, blanks around > are trimmed and empty items are skipped.
// A bad item is reported and dropped alone: x.io/ok survives five bad paths. An alias may not be a
// dot, start with a digit or contain a hyphen. Full-width letters and digits pass, but a
// full-width space is not trimmed and spoils the alias. An alias of 65 characters is refused.
TEST_F(GoModulesBuild, ImportItemsPathsAndAliases) {
    const struct {
        std::u16string value;
        const char* imports;
        std::vector<std::string> messages;
    } cases[] = {
        {u"\"x.io/a, x.io/b > _\\n x.io/c>名字 ,, \"", "x.io/a>;x.io/b>_;x.io/c>名字;", {}},
        {u"x.io/a>.", "", {"3|无效的GO包参考名称\".\""}},
        {u"\"x.io/a>9a, x.io/b>a-b, x.io/c>\u3000a, x.io/d>\uFF41\uFF11\"",
         "x.io/d>\uFF41\uFF11;",
         {"3|无效的GO包参考名称\"9a\"", "3|无效的GO包参考名称\"a-b\"", "3|无效的GO包参考名称\"\u3000a\""}},
        {u"\"/a, a/, a//b, a:b, a\\\\b, x.io/ok\"",
         "x.io/ok>;",
         {"3|被导入的GO包路径\"/a\"格式无效", "3|被导入的GO包路径\"a/\"格式无效",
          "3|被导入的GO包路径\"a//b\"格式无效", "3|被导入的GO包路径\"a:b\"格式无效",
          "3|被导入的GO包路径\"a\\b\"格式无效"}},
        {u"x.io/a>" + std::u16string(65, u'a'), "", {"3|无效的GO包参考名称\"" + std::string(65, 'a') + "\""}},
    };
    Prepare(CPSGlobalSetting::kSeekNormal);
    for (const auto& c : cases) {
        compiler.messages.clear();
        GoImportSet imports;
        compiler.ProcessImportAttributes(NewElement(c.value.c_str()), imports);
        EXPECT_EQ(Entries(imports), c.imports) << Utf8(c.value);
        EXPECT_EQ(Messages(), c.messages) << Utf8(c.value);
    }
}

// The alias registered first wins, so the set keeps one. Only the differing item is reported, once
// at each element, and each message quotes the alias its own element wrote. The two later items
// that repeat one, with or without blanks, raise nothing.
TEST_F(GoModulesBuild, ConflictingAliasesNameBothElements) {
    Prepare(CPSGlobalSetting::kSeekNormal);
    CPrgElement* first = NewElement(u"x.io/a>one");
    CPrgElement* second = NewElement(u"\"x.io/a>two, x.io/a > one, x.io/a>one\"");
    GoImportSet imports;
    compiler.ProcessImportAttributes(first, imports);
    compiler.ProcessImportAttributes(second, imports);
    EXPECT_EQ(Entries(imports), "x.io/a>one;");
    EXPECT_EQ(Messages(second, false),
              (std::vector<std::string>{"3|GO包\"x.io/a\"在多个位置被导入,但是提供了不同的引用名称. "
                                        "第一个位置处的引用名称为: \"two\""}));
    EXPECT_EQ(Messages(first, false), (std::vector<std::string>{"3|第二个位置处的引用名称为: \"one\""}));
}

TEST_F(GoModulesBuild, SeekModesReportNonLocalImportsOncePerBuild) {
    const std::string remote = "所导入的GO包\"remote.io/p\"不位于本地模块中";
    const std::string indirect =
        "所导入GO包\"example.com/loc\"位于的模块\"example.com/loc\"间接依赖这些非本地模块: "
        "\"remote.io/dep@v1.2.0, remote.io/other\"";
    const struct {
        int mode;
        std::vector<std::string> messages;
    } cases[] = {
        {CPSGlobalSetting::kSeekNormal, {}},
        {CPSGlobalSetting::kSeekBriefRemoteWarning, {}},
        {CPSGlobalSetting::kSeekDetailedRemoteWarning, {"2|" + remote, "2|" + indirect}},
        {CPSGlobalSetting::kSeekRemoteAsError, {"3|" + remote, "3|" + indirect}},
        {CPSGlobalSetting::kSeekNoSharedModules, {}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh build: had the once-only record or the error count carried over,
        // the error mode would stay silent after the detailed mode, or the last mode would still
        // count 2 errors.
        Prepare(c.mode);
        AddLocalModule(
            "loc", "module example.com/loc\nrequire (\n remote.io/dep v1.2.0\n remote.io/other v0.0.0\n)\n");
        // Two files import the same packages; a standard package is never reported.
        for (int file = 0; file < 2; ++file) {
            GoImportSet imports;
            compiler.ProcessImportAttributes(
                NewElement(u"\"remote.io/p, fmt, encoding/json, example.com/loc\""), imports);
            // Reporting does not remove an import: all four stay in the set even in error mode.
            EXPECT_EQ(imports.Entries().size(), 4u);
        }
        EXPECT_EQ(Messages(), c.messages) << "seek mode " << c.mode;
        EXPECT_EQ(compiler.GetErrorCount(), c.mode == CPSGlobalSetting::kSeekRemoteAsError ? 2 : 0);
    }
}

// Linking goimports to true or false chooses the exit status without running the real tool. The
// third case runs the real go with an unknown command, so its failure message also carries the
// tool's own output, of which only the start is compared.
TEST_F(GoModulesBuild, StepsReportTheirRunAndTheirFailure) {
    const struct {
        const char* goimports;
        int tool;
        const WCHAR* arguments;
        bool ok;
        const char* failure;  // the start of the failure message
    } cases[] = {
        {"/usr/bin/true", kGoToolGoimports, u"-w .", true, nullptr},
        {"/usr/bin/false", kGoToolGoimports, u"-w .", false, "3|步骤\"步\"执行失败"},
        {"/usr/bin/true", kGoToolGo, u"no-such-command", false, "3|步骤\"步\"执行失败,具体错误信息为: go "},
    };
    for (const auto& c : cases) {
        Prepare(CPSGlobalSetting::kSeekNormal, c.goimports);
        EnvTable environment = GoEnvironment();
        EXPECT_EQ(compiler.RunStep(c.tool, u"步", c.tool == kGoToolGo ? u"细节" : nullptr, c.arguments,
                                   environment),
                  c.ok);
        const std::vector<std::string> lines = Messages();
        ASSERT_EQ(lines.size(), c.ok ? 1u : 2u) << c.goimports;
        EXPECT_EQ(lines[0], c.tool == kGoToolGo ? "0|正在执行步骤\"步\": 细节" : "0|正在执行步骤\"步\"");
        if (!c.ok) {
            EXPECT_EQ(lines[1].rfind(c.failure, 0), 0u) << lines[1];
        }
    }
}

TEST_F(GoModulesBuild, AnUnchangedModuleFileKeepsItsTimeStamp) {
    Prepare(CPSGlobalSetting::kSeekNormal);
    // The blank and the quotes in the folder name force the replace path to be quoted and escaped
    // in go.mod.
    const std::u16string loc = AddLocalModule("mods/loc \"q\"", "module example.com/loc\n\ngo 1.18\n");
    const fs::path src = scratch.OsFile("src");
    // main.go really uses the local package, which is why the tidied file must keep a require line
    // for it.
    std::ofstream(src / "main.go")
        << "package main\n\nimport \"example.com/loc\"\n\nfunc main() { println(loc.Hello()) }\n";
    EnvTable environment = GoEnvironment();
    compiler.WriteGoModAndTidy(environment);
    for (const std::string& line : Messages()) EXPECT_NE(line.substr(0, 2), "3|") << line;
    const std::string goMod = ReadFile(src / "go.mod");
    EXPECT_EQ(goMod.rfind("module example.com/quarrdev/userprj\n\ngo 1.19\n", 0), 0u) << goMod;
    const std::string quoted = "\"" + scratch.OsFile("mods").string() + "/loc \\\"q\\\"\"";
    EXPECT_NE(goMod.find("replace example.com/loc => " + quoted), std::string::npos) << goMod;
    EXPECT_NE(goMod.find("require example.com/loc v0.0.0"), std::string::npos) << goMod;
    EXPECT_FALSE(fs::exists(src / "go.mod.bak"));
    // This build generated no Go file: goimports has nothing to fix and does not run.
    EXPECT_EQ(Messages()[0].rfind("0|正在执行步骤\"修整GO模块信息\"", 0), 0u) << Messages()[0];

    // The same module file again: the old file stays with its time stamp, no backup is left.
    const auto past = fs::last_write_time(src / "go.mod") - std::chrono::hours(24);
    // Setting the time a day back makes any rewrite visible, however quickly the second run
    // follows the first.
    fs::last_write_time(src / "go.mod", past);
    compiler.WriteGoModAndTidy(environment);
    EXPECT_EQ(fs::last_write_time(src / "go.mod"), past);
    EXPECT_EQ(ReadFile(src / "go.mod"), goMod);
    EXPECT_FALSE(fs::exists(src / "go.mod.bak"));

    // Another local module: a new file, and the old one kept as the backup for the stale-file removal.
    AddLocalModule("mods/more", "module example.com/more\n");
    // No source imports this module, yet it gets a replace line, since the list of local modules
    // decides what is written. The backup holds the previous text in full.
    compiler.WriteGoModAndTidy(environment);
    EXPECT_NE(fs::last_write_time(src / "go.mod"), past);
    EXPECT_NE(ReadFile(src / "go.mod").find("replace example.com/more => "), std::string::npos);
    EXPECT_EQ(ReadFile(src / "go.mod.bak"), goMod);
}

// Prepare leaves the src folder out, so writing go.mod fails. The failure has to be the last
// message, and the tidy step's name may not appear in any line, which shows that the step was not
// even announced.
TEST_F(GoModulesBuild, AModuleFileThatCannotBeWrittenSkipsTheTidyStep) {
    Prepare(CPSGlobalSetting::kSeekNormal, "/usr/bin/true", false);
    EnvTable environment = GoEnvironment();
    compiler.WriteGoModAndTidy(environment);
    const std::vector<std::string> lines = Messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "3|写出GO模块文件\"" + scratch.OsFile("src").string() + "/go.mod\"失败");
    for (const std::string& line : lines) EXPECT_EQ(line.find("修整GO模块信息"), std::string::npos) << line;
}

}  // namespace
