// Local Go modules with the real modscan32: loading go.mod records (folder versions, kinds, replace
// lines, unusable files), duplicates, SDK requirements and requirement resolution, folder scans that
// follow no link, the module that provides a package, and the non-local dependencies of a module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/server/local_module_list.h"
#include "platforms/server/server_message_table.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Failure output and the substring searches below work on std::string, so UTF-16 texts pass
// through here first; the size comes from the string, not from a terminator.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
// Joins the three parts with dots, so a failed comparison prints 1.10.0 against 1.2.0 and not raw
// fields. A part that a version leaves out shows up as 0.
std::string Version(const GoVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// The static handle is opened on the first call and never closed, which keeps the returned
// function valid for the whole test run. A library that can't be opened, or one without the
// symbol, gives null, and SetUp turns that into a failure.
ParseModFileFunction RealModScan() {
    static void* library = dlopen(QUARR_MODSCAN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<ParseModFileFunction>(dlsym(library, "ParseModFile")) : nullptr;
}

// Keeps "kind|text" of every message.
class RecordingSink : public IMessageOuter {
public:
    // The element argument is dropped. The kind becomes a number in front of the bar, so tests can
    // check it by comparing the first two characters of a line, such as "2|".
    std::int64_t OutputMessage(CPrgElement*, int kind, const WCHAR* text) override {
        lines.push_back(std::to_string(kind) + "|" + Utf8(text));
        return 0;
    }
    // Matches any part of any recorded line, the kind prefix included, so the order and number of
    // messages need checks of their own.
    bool Has(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// GoogleTest builds a new fixture for each test, so scratch folder and sink start fresh per test
// but are shared by the rows of a table inside one test. Rows that must not see each other's
// folders therefore use different names, and some tests create a sink per row.
class LocalModules : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can pass parse on
    // without checking it for null.
    void SetUp() override { ASSERT_NE(parse, nullptr) << QUARR_MODSCAN_LIBRARY; }

    // A folder below the scratch folder with the go.mod text (none when null) and, when asked, a .go
    // file; the stored folder path without a trailing backslash.
    std::u16string Module(const std::string& folder, const char* goMod, bool goFile = false) {
        // OsFile gives the path that std::filesystem works with, while File, returned at the end,
        // gives the stored form that Load and the lists take. Missing parent folders are created
        // too, and an existing folder is no error.
        const fs::path path = scratch.OsFile(folder);
        fs::create_directories(path);
        // Opening the stream truncates an old go.mod, so a loop may call this again for the same
        // folder with other text. Binary mode writes the line ends as they stand in the literal.
        if (goMod) std::ofstream(path / "go.mod", std::ios::binary) << goMod;
        if (goFile) std::ofstream(path / "a.go") << "package a\n";
        return scratch.File(folder);
    }
    // Ends in a backslash, unlike the paths that Module returns. The folder itself comes into
    // being only when a test creates a module below it.
    std::u16string DataFolder() { return scratch.File("data") + u"\\"; }

    ScratchFolder scratch;
    ParseModFileFunction parse = RealModScan();
    RecordingSink sink;
};

// A dot path, a rooted path or a drive letter with colon and backslash counts as local. "C:m"
// fails for want of the backslash, "1:\m" because a digit is no drive letter, and a bare "m" reads
// as a module path.
TEST(LocalModulePaths, LocalDirectoryPaths) {
    const struct {
        const WCHAR* text;
        bool local;
    } cases[] = {
        {u".", true}, {u"..\\x", true}, {u".\\x", true},           {u"\\srv\\m", true}, {u"C:\\m", true},
        {u"", false}, {u"C:m", false},  {u"example.com/m", false}, {u"m", false},       {u"1:\\m", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLocalDirectoryPath(c.text), c.local) << Utf8(c.text);
}

TEST_F(LocalModules, LoadReadsTheFolderVersionAndTheKind) {
    // The version follows "@v" in either case, and missing parts read 0: "@V1.2" gives 1.2.0.
    // "@latest" counts as no version and still loads, but "@vnext" and "@v1.2rc1" start like a
    // version and break off wrongly, so they are refused; the tail of "v1.2.3-pre" is dropped. The
    // kind depends on where the folder lies below the data folder, compared without regard to
    // case, and anything else is a user module.
    const struct {
        const char* folder;
        bool loads;
        const char* version;
        int kind;
    } cases[] = {
        {"user/m@v2.4.0", true, "2.4.0", kUserModule},
        {"user/m@V1.2", true, "1.2.0", kUserModule},
        {"user/m@latest", true, "0.0.0", kUserModule},
        {"user/m@vnext", false, "0.0.0", kLocalModuleCleared},
        {"user/m@v1.2rc1", false, "0.0.0", kLocalModuleCleared},
        {"user/m@v1.2.3-pre", true, "1.2.3", kUserModule},
        {"user/plain", true, "0.0.0", kUserModule},
        {"data/classlib/shared/pkg/mod/a", true, "0.0.0", kSharedSystemModule},
        {"data/ClassLib/Shared/Pkg/Mod/b@v1.0.0", true, "1.0.0", kSharedSystemModule},
        {"data/classlib/user/shared/mod/c", true, "0.0.0", kSharedUserModule},
        {"data/classlib/sys/d", true, "0.0.0", kSystemModule},
        {"data/elsewhere/e", true, "0.0.0", kUserModule},
    };
    for (const auto& c : cases) {
        const std::u16string folder = Module(c.folder, "module example.com/m\n\ngo 1.18\n");
        LocalGoModule module;
        // Starting with text in the error proves that Load empties it, on success as well as when
        // a folder version is refused without a message.
        CWString error(u"stale");
        EXPECT_EQ(module.Load(folder.c_str(), parse, DataFolder().c_str(), error), c.loads) << c.folder;
        EXPECT_TRUE(error.IsEmpty()) << c.folder;
        // Checked for refused folders too: they must leave version 0.0.0 and the cleared kind
        // behind, not half-read values.
        EXPECT_EQ(Version(module.folderVersion), c.version) << c.folder;
        EXPECT_EQ(module.kind, c.kind) << c.folder;
        if (c.loads) {
            EXPECT_EQ(Utf8(module.folder.GetText()), Utf8(folder)) << c.folder;
            EXPECT_EQ(Version(module.requiredVersion), "1.18.0") << c.folder;
        }
    }
    // Without a go.mod, or with a relative folder, nothing loads and nothing is said.
    LocalGoModule module;
    CWString error;
    EXPECT_FALSE(module.Load(Module("empty", nullptr).c_str(), parse, DataFolder().c_str(), error));
    // The loop above did create user/plain in the scratch folder, so it is the relative form of
    // the path that gets refused here.
    EXPECT_FALSE(module.Load(u"user\\plain", parse, DataFolder().c_str(), error));
    EXPECT_TRUE(error.IsEmpty());
}

TEST_F(LocalModules, LoadReportsUnusableModuleFiles) {
    // The pairs mark the borders of a valid module path. CON is refused as the first element even
    // with an extension, yet accepted as the last one here; a tilde followed by digits alone is
    // refused, while "~b1" passes.
    const struct {
        const char* goMod;
        const char* error;  // empty: the module loads
    } cases[] = {
        {"module example.com/m\nbogus\n", "解析失败,具体错误信息为: line 2: unknown directive: bogus"},
        {"go 1.19\n", "解析失败"},
        {"module CON.example/m\n", "内的模块路径\"CON.example/m\"无效"},
        {"module example.com/CON\n", ""},
        {"module example.com/x.a~1\n", "内的模块路径\"example.com/x.a~1\"无效"},
        {"module example.com/x.a~b1\n", ""},
    };
    for (const auto& c : cases) {
        LocalGoModule module;
        CWString error;
        const bool loaded = module.Load(Module("m", c.goMod).c_str(), parse, DataFolder().c_str(), error);
        // An empty error text in the table means success, so this one column gives both the
        // expected result and the expected message.
        EXPECT_EQ(loaded, !*c.error) << c.goMod;
        // Only a part of the message is compared. An empty text is found at position 0 in any
        // string, so this line has its effect on the failing rows.
        EXPECT_NE(Utf8(error.GetText()).find(c.error), std::string::npos) << Utf8(error.GetText());
        if (*c.error) {
            EXPECT_EQ(module.kind, kLocalModuleCleared);
        }
    }
}

// A parser whose answer the test chooses, for line-format results the real one never gives.
thread_local std::string t_cannedResult;
// Ignores the go.mod text it is given. The pointer refers to the thread's own string, so the test
// must set that string before Load, and Load must call the parser on the same thread to see it.
const char* CannedParse(const char*) { return t_cannedResult.c_str(); }

TEST_F(LocalModules, LoadRefusesMalformedResultLines) {
    // The lines after the first are the module path, the required Go version, a count with that
    // many "path,version" lines, then a second count with its lines. A count that is negative, too
    // large or higher than the lines that follow makes the whole result invalid. The lists may be
    // missing altogether, and an empty version line is accepted.
    const struct {
        const char* result;
        const char* error;  // empty: the module loads
    } cases[] = {
        {"1", "中的内容无效"},
        {"1\nexample.com/m", "中的内容无效"},
        {"1\nexample.com/m\n", ""},
        {"1\nexample.com/m\n1.x", "中指定的需求GO版本号\"1.x\"无效"},
        {"1\nexample.com/m\n\n-1", "中的内容无效"},
        {"1\nexample.com/m\n\n2\na.io/b,v1.0.0", "中的内容无效"},
        {"1\nexample.com/m\n\n999999999999", "中的内容无效"},
        {"1\nexample.com/m\n\n1\na.io/b,v1.0.0\n3\nx|y", "中的内容无效"},
        {"1\nexample.com/m\n\n2\nbad path,v1\na.io/b\n0", ""},
    };
    // The real go.mod is still needed, since Load gives up on a folder without one; its content
    // plays no part with the canned parser.
    const std::u16string folder = Module("m", "module example.com/m\n");
    for (const auto& c : cases) {
        t_cannedResult = c.result;
        LocalGoModule module;
        CWString error;
        EXPECT_EQ(module.Load(folder.c_str(), CannedParse, DataFolder().c_str(), error), !*c.error)
            << c.result;
        EXPECT_NE(Utf8(error.GetText()).find(c.error), std::string::npos) << Utf8(error.GetText());
    }
    // Invalid requirement paths are dropped; a missing version reads 0.0.0.
    t_cannedResult = "1\nexample.com/m\n\n2\nbad path,v1\na.io/b\n0";
    LocalGoModule module;
    CWString error;
    ASSERT_TRUE(module.Load(folder.c_str(), CannedParse, DataFolder().c_str(), error));
    // The count line says 2, but "bad path" contains a space and is skipped without failing the
    // load, which leaves a.io/b alone at index 0.
    ASSERT_EQ(module.requirements.size(), 1u);
    EXPECT_EQ(Utf8(module.requirements[0]->modulePath.GetText()), "a.io/b");
    EXPECT_EQ(Version(module.requirements[0]->version), "0.0.0");
}

TEST_F(LocalModules, LoadAppliesReplaceLinesToRequirements) {
    // Both replacement folders must exist before Load runs on module a, because a folder is taken
    // over only if it holds a go.mod. That is why x.io/c, pointed at nomod, ends up with an empty
    // replacement folder.
    Module("b", "module x.io/b\n");
    Module("nomod", nullptr);
    const std::u16string a =
        Module("a",
               "module x.io/a\nrequire (\n\tx.io/b v1.0.0\n\tx.io/c v1.1.0\n\tx.io/d v1.2.3\n)\n"
               "replace x.io/b v9.9.9 => ../b\nreplace x.io/c => ../nomod\n"
               "replace x.io/d => y.io/d v1.4.0\nreplace x.io/zz => ../b\n");
    // The replace line for x.io/b names v9.9.9 while v1.0.0 is required, and still applies: the
    // version on the left is not compared. A folder target keeps the required path and version,
    // whereas y.io/d v1.4.0 takes the place of both. The line for x.io/zz matches no requirement
    // and adds none.
    LocalGoModule module;
    CWString error;
    ASSERT_TRUE(module.Load(a.c_str(), parse, DataFolder().c_str(), error)) << Utf8(error.GetText());
    ASSERT_EQ(module.requirements.size(), 3u);
    const struct {
        const char* path;
        const char* version;
        std::u16string replacement;
    } expected[] = {
        {"x.io/b", "1.0.0", scratch.File("b")},
        {"x.io/c", "1.1.0", u""},
        {"y.io/d", "1.4.0", u""},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const ModuleRequirement& r = *module.requirements[i];
        EXPECT_EQ(Utf8(r.modulePath.GetText()), expected[i].path);
        EXPECT_EQ(Version(r.version), expected[i].version);
        EXPECT_EQ(Utf8(r.replacementFolder.GetText()), Utf8(expected[i].replacement)) << expected[i].path;
        // Load only records what go.mod says; links to other modules appear when a list's Resolve
        // runs.
        EXPECT_EQ(r.resolved, nullptr);
    }
}

TEST_F(LocalModules, DuplicatesKeepTheBetterRecord) {
    // Versions compare by number, so 1.10.0 beats 1.2.0 although it sorts lower as text, and the
    // order of adding doesn't matter. The kind decides only between equal versions, and with equal
    // kinds as well the first module stays. A message comes only when both copies are user
    // modules.
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* kept;
        bool reported;
    } cases[] = {
        {"shared copies 1.2.0 and 1.10.0", "data/classlib/shared/pkg/mod/m@v1.2.0",
         "data/classlib/shared/pkg/mod/m@v1.10.0", "data/classlib/shared/pkg/mod/m@v1.10.0", false},
        {"shared copies, the newer first", "data/classlib/shared/pkg/mod/n@v1.10.0",
         "data/classlib/shared/pkg/mod/n@v1.2.0", "data/classlib/shared/pkg/mod/n@v1.10.0", false},
        {"user modules, higher version wins", "u1/m@v1.0.0", "u2/m@v2.0.0", "u2/m@v2.0.0", true},
        {"user modules, equal versions keep the first", "u3/m", "u4/m", "u3/m", true},
        {"equal versions prefer the higher kind", "data/classlib/user/shared/mod/k",
         "data/classlib/shared/pkg/mod/k", "data/classlib/shared/pkg/mod/k", false},
        {"a lower kind does not replace", "data/classlib/shared/pkg/mod/j", "data/classlib/user/shared/mod/j",
         "data/classlib/shared/pkg/mod/j", false},
    };
    for (const auto& c : cases) {
        LocalModuleList list;
        RecordingSink messages;
        for (const char* folder : {c.first, c.second}) {
            const std::u16string stored = Module(folder, "module example.com/m\n");
            // True is expected for the losing duplicate as well, so the return value doesn't tell
            // whether the list grew; the count and the kept folder show that.
            EXPECT_TRUE(list.AddModule(stored.c_str(), parse, DataFolder().c_str(), &messages, nullptr))
                << c.name;
        }
        ASSERT_EQ(list.GetCount(), 1) << c.name;
        EXPECT_EQ(Utf8(list.GetAt(0)->folder.GetText()), Utf8(scratch.File(c.kept))) << c.name;
        EXPECT_EQ(messages.Has("具有相同的模块路径\"example.com/m\""), c.reported) << c.name;
        if (c.reported) {
            EXPECT_EQ(messages.lines[0].substr(0, 2), "2|") << c.name;
        }
    }
}

TEST_F(LocalModules, ResolveDropsModulesTheSdkIsTooOldFor) {
    LocalModuleList list;
    const std::u16string user = Module("u", "module example.com/user\ngo 1.30\n");
    const std::u16string shared =
        Module("data/classlib/shared/pkg/mod/s", "module example.com/shared\ngo 1.30\n");
    const std::u16string fine = Module("f", "module example.com/fine\ngo 1.23.0\n");
    for (const std::u16string& folder : {user, shared, fine})
        list.AddModule(folder.c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
    ASSERT_EQ(list.GetCount(), 3);
    // The SDK is 1.23.0. A module asking for exactly 1.23.0 stays, since equal is enough, and the
    // two asking for 1.30 go, each with one message.
    list.Resolve(GoVersion{1, 23, 0}, &sink);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Utf8(list.GetAt(0)->modulePath.GetText()), "example.com/fine");
    ASSERT_EQ(sink.lines.size(), 2u);
    // From the last module to the first: the shared one (12) before the user one (53).
    EXPECT_EQ(sink.lines[0],
              "0|共享系统本地模块\"example.com/shared\"(位于\"" + Utf8(ShownPath(shared.c_str())) +
                  "\"目录)需求版本大于等于\"1.30.0\"的GO系统,当前GO系统版本为\"1.23.0\",无法满足.");
    // Dropping a user module is reported with kind 2, dropping a shared one with kind 0, though
    // the reason is the same.
    EXPECT_EQ(sink.lines[1].substr(0, 2), "2|");
    EXPECT_NE(sink.lines[1].find("用户本地模块\"example.com/user\""), std::string::npos);
    EXPECT_NE(sink.lines[1].find("该GO模块将被忽略不使用"), std::string::npos);
}

TEST_F(LocalModules, ResolveMatchesRequirementsAgainstFolderVersions) {
    // The required version is 1.5.0 in each row. Only the folder name supplies the version to
    // compare, so a folder without one, which reads 0.0.0, is accepted and not treated as too old.
    const struct {
        const char* name;
        const char* dependency;  // the folder of example.com/dep
        bool resolved;
    } cases[] = {
        {"folder 1.4.0 is too old for 1.5.0", "old/dep@v1.4.0", false},
        {"folder 1.5.0 satisfies 1.5.0", "same/dep@v1.5.0", true},
        {"a folder without a version satisfies anything", "any/dep", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        LocalModuleList list;
        RecordingSink messages;
        const std::u16string dep = Module(c.dependency, "module example.com/dep\n");
        // The running index gives each row its own user folder. The module also requires itself,
        // to show that Resolve skips a module's own path although the list contains it.
        const std::u16string user = Module("user" + std::to_string(index++),
                                           "module example.com/user\nrequire example.com/dep v1.5.0\n"
                                           "require example.com/user v1.0.0\n");
        list.AddModule(user.c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
        list.AddModule(dep.c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
        list.Resolve(GoVersion{1, 19, 0}, &messages);
        LocalGoModule* module = nullptr;
        // The user module was added first, so index 0 is expected; the call also hands back the
        // module itself.
        ASSERT_EQ(list.FindByPath(u"example.com/user", &module), 0);
        const ModuleRequirement& onDep = *module->requirements[0];
        EXPECT_EQ(onDep.resolved != nullptr, c.resolved) << c.name;
        // Resolving fills the replacement folder with the folder of the module found, even though
        // this go.mod has no replace line. An unmet requirement keeps it empty and causes no
        // message.
        EXPECT_EQ(Utf8(onDep.replacementFolder.GetText()), c.resolved ? Utf8(dep) : "") << c.name;
        EXPECT_EQ(module->requirements[1]->resolved, nullptr) << "a module never resolves to itself";
        EXPECT_TRUE(messages.lines.empty()) << c.name;
    }
}

TEST_F(LocalModules, ResolveClearsReplaceFoldersOutsideTheList) {
    // This module exists on disk but is never added to the list, which is the whole point of the
    // test.
    Module("elsewhere", "module example.com/dep\n");
    const std::u16string user = Module(
        "u",
        "module example.com/user\nrequire example.com/dep v1.5.0\nreplace example.com/dep => ../elsewhere\n");
    LocalModuleList list;
    list.AddModule(user.c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
    // Load has accepted the replacement, as the folder holds a go.mod. Without this check, the
    // empty folder after Resolve could just as well mean that it was never set.
    ASSERT_FALSE(list.GetAt(0)->requirements[0]->replacementFolder.IsEmpty());
    list.Resolve(GoVersion{1, 19, 0}, &sink);
    EXPECT_TRUE(list.GetAt(0)->requirements[0]->replacementFolder.IsEmpty());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].find("\"replace\"指令 example.com/dep v1.5.0 => \"" +
                                 Utf8(ShownPath(scratch.File("elsewhere").c_str())) + "\""),
              std::string::npos)
        << sink.lines[0];
}

TEST_F(LocalModules, ScansVisitEachRealFolderOnceAndFollowNoLink) {
    // The scan must go on below a folder that is itself a module, to find inner, and through
    // folders without a go.mod, to reach b. The bad module yields a message but doesn't stop the
    // scan.
    Module("root/a", "module example.com/a\n");
    Module("root/a/inner", "module example.com/inner\n");
    Module("root/deep/er/b@v1.0.0", "module example.com/b\n");
    Module("root/bad", "module example.com/bad\nbogus\n");
    Module("outside", "module example.com/outside\n");
    // Following the first link would add example.com/outside to the list. The second points back
    // into the scanned tree, at a folder the scan also reaches directly.
    fs::create_directory_symlink(scratch.OsFile("outside"), scratch.OsFile("root/to_outside"));
    fs::create_directory_symlink(scratch.OsFile("root/a"), scratch.OsFile("root/to_a"));

    LocalModuleList list;
    list.ScanRoot(scratch.File("root").c_str(), parse, DataFolder().c_str(), &sink, nullptr);
    std::vector<std::string> paths;
    for (std::int64_t i = 0; i < list.GetCount(); ++i)
        paths.push_back(Utf8(list.GetAt(i)->modulePath.GetText()));
    // Sorted because the order in which a scan meets the folders is not part of what is tested.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"example.com/a", "example.com/b", "example.com/inner"}));
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].substr(0, 2), "3|");
    EXPECT_NE(sink.lines[0].find("unknown directive: bogus"), std::string::npos);

    // Scanning again, or through a link to a scanned folder, finds nothing new and says nothing.
    sink.lines.clear();
    // The bad folder counts as visited even though it gave no module, so its message does not come
    // a second time.
    list.ScanRoot(scratch.File("root").c_str(), parse, DataFolder().c_str(), &sink, nullptr);
    // Here the root itself is a link, and it is recognised as the folder a that was visited
    // before.
    list.ScanRoot(scratch.File("root/to_a").c_str(), parse, DataFolder().c_str(), &sink, nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(sink.lines.empty());

    // A copy keeps the visited folders; its requirements resolve again.
    LocalModuleList copy;
    copy.CopyFrom(list);
    EXPECT_EQ(copy.GetCount(), 3);
    copy.ScanRoot(scratch.File("root").c_str(), parse, DataFolder().c_str(), &sink, nullptr);
    EXPECT_EQ(copy.GetCount(), 3);
    // The copy owns module objects of its own, so changing one list's modules leaves the other's
    // alone.
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));

    // Without a parser or with a relative root nothing is scanned.
    LocalModuleList other;
    other.ScanRoot(scratch.File("root").c_str(), nullptr, DataFolder().c_str(), &sink, nullptr);
    other.ScanRoot(u"root", parse, DataFolder().c_str(), &sink, nullptr);
    EXPECT_TRUE(other.IsEmpty());
}

TEST_F(LocalModules, FindsTheModuleThatProvidesAPackage) {
    // Passing true puts an a.go into the folder. pkg/sub and plain/deeper get one without a
    // go.mod, so they belong to module a, while pkg has nothing but a subfolder.
    const std::u16string a = Module("a", "module example.com/a\n", true);
    Module("a/pkg/sub", nullptr, true);
    Module("a/nested", "module example.com/a/nested\n", true);
    Module("a/plain/deeper", nullptr, true);
    Module("b", "module example.com/b\n");
    LocalModuleList list;
    // The nested module is left out of the list on purpose: its import path starts with that of a,
    // and only the go.mod found in its folder keeps a from claiming it.
    for (const char* folder : {"a", "b"})
        list.AddModule(scratch.File(folder).c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
    // A module path must end at a slash or at the end of the import path, so "example.com/ab"
    // doesn't match a. The ".." row is refused although on disk it would lead from a to the
    // existing folder b.
    const struct {
        const WCHAR* importPath;
        bool found;
    } cases[] = {
        {u"example.com/a", true},
        {u"example.com/a/pkg/sub", true},
        {u"example.com/a/pkg", false},  // no .go file there
        {u"example.com/a/plain/deeper", true},
        {u"example.com/a/nested", false},  // its own module
        {u"example.com/a/missing", false},
        {u"example.com/a/../b", false},
        {u"example.com/ab", false},
        {u"example.com/b", false},  // no .go file in the module folder
        {u"example.com", false},
    };
    for (const auto& c : cases) {
        LocalGoModule* module = list.FindModuleForPackage(c.importPath);
        EXPECT_EQ(module != nullptr, c.found) << Utf8(c.importPath);
        if (module) {
            EXPECT_EQ(Utf8(module->folder.GetText()), Utf8(a));
        }
    }
}

TEST_F(LocalModules, CollectsTheNonLocalRequirementsOfResolvedModules) {
    LocalModuleList list;
    // The two modules require each other, so the walk must remember where it has been in order to
    // end. Both also ask for remote.io/x v1.2.3, which may appear only once in the result.
    const char* modules[] = {
        "module example.com/a\nrequire (\n example.com/b v1.0.0\n remote.io/x v1.2.3\n)\n",
        "module example.com/b\nrequire (\n example.com/a v1.0.0\n remote.io/y v0.0.0\n remote.io/x "
        "v1.2.3\n)\n",
    };
    for (int i = 0; i < 2; ++i) {
        const std::u16string folder = Module("m" + std::to_string(i), modules[i]);
        list.AddModule(folder.c_str(), parse, DataFolder().c_str(), nullptr, nullptr);
    }
    // Resolve has to come first, because the walk from a into b follows the resolved links. A null
    // sink is allowed here.
    list.Resolve(GoVersion{1, 19, 0}, nullptr);
    CUniqueStringArray result;
    result.Add(u"already.io/z");
    // Of the 3, one is the entry put in beforehand, so the result is the size of the array and not
    // the number added. The local modules a and b don't appear in it.
    EXPECT_EQ(CollectNonLocalDependencies(*list.GetAt(0), result), 3);
    std::vector<std::string> texts;
    for (std::int64_t i = 0; i < result.GetCount(); ++i) texts.push_back(Utf8(result.GetAt(i)));
    // The version is attached as "@v1.2.3", but v0.0.0 stands for no version, which leaves
    // remote.io/y bare.
    EXPECT_EQ(texts, (std::vector<std::string>{"already.io/z", "remote.io/x@v1.2.3", "remote.io/y"}));
}

}  // namespace
