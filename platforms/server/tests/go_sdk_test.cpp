// The Go SDK: version texts, finding the SDK (fake SDK trees whose "go" is a small script, and Debian's
// Go), the standard package scan, the tool runs, and the child environment that carries Go settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platforms/server/go_sdk_info.h"
#include "platforms/server/tests/env_block.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/env_table.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Takes null as empty text, so a missing value shows up as a failed comparison instead of a crash.
std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Puts an OS path into the form the SDK code stores. Callers append an empty path part where the
// expected text ends in a separator, as SDK roots do.
CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

// A fake SDK root: bin/go is a script printing the version for "env GOVERSION".
void MakeFakeSdk(const fs::path& root, const std::string& version) {
    fs::create_directories(root / "bin");
    // The stream is a temporary, so the script is closed and complete when the statement ends.
    // Arguments other than "env GOVERSION" exit with 1, so a different query fails.
    std::ofstream(root / "bin" / "go") << "#!/bin/sh\nif [ \"$1 $2\" = \"env GOVERSION\" ]; then echo go"
                                       << version << "; else exit 1; fi\n";
    // A file made by a stream has no execute permission, and the script could not be run without
    // it.
    fs::permissions(root / "bin" / "go", fs::perms::owner_all);
}

}  // namespace

TEST(GoSdkVersion, ParsesVersionTexts) {
    const struct {
        const char16_t* text;
        bool allowSuffix;
        bool ok;
        GoVersion version;
    } cases[] = {
        {u"1.21.0", true, true, {1, 21, 0}},
        {u"1.21rc2", true, true, {1, 21, 0}},
        {u"1.21", true, true, {1, 21, 0}},
        {u"1.2.3.4", true, true, {1, 2, 3}},
        {u"go1.22.3", true, false, {}},
        {u"1.x", true, false, {}},
        {u"none", true, true, {}},
        {u"NONE", false, false, {}},
        {u"", true, true, {}},
        {u"", false, false, {}},
        {u"1.21rc2", false, false, {}},
        {u"1.21.0-rc.1", false, true, {1, 21, 0}},
        {u"1.21.0-rc.1", true, true, {1, 21, 0}},
        {u"1.2rc.3", true, false, {}},
        {u"1..3", true, false, {}},
        {u"99999999999.1", false, true, {2147483647, 1, 0}},
    };
    for (const auto& c : cases) {
        // Begins at 7.7.7 so that a parse that fails, or that reads "none", is seen to reset the
        // version to zero.
        GoVersion version{7, 7, 7};
        EXPECT_EQ(ParseGoVersion(c.text, c.allowSuffix, version), c.ok) << Utf8(c.text);
        EXPECT_EQ(CompareGoVersion(version, c.version), 0) << Utf8(c.text);
    }
}

TEST(GoSdkVersion, ComparesNumbersAndWritesThem) {
    // As text "23" sorts before "9", so this holds only when the parts are compared as numbers.
    EXPECT_EQ(CompareGoVersion({1, 23, 1}, {1, 9, 2}), 1);
    EXPECT_EQ(CompareGoVersion({1, 9, 2}, {1, 9, 3}), -1);
    EXPECT_EQ(CompareGoVersion({2, 0, 0}, {2, 0, 0}), 0);
    CWString text;
    EXPECT_EQ(std::u16string(FormatGoVersion({1, 19, 8}, text)), u"1.19.8");
    GoVersion version;
    // The leading "go" and the line end, as the go command prints them, are passed over; "devel"
    // has no digit to start from.
    EXPECT_TRUE(ParseGoVersionFromFirstDigit(u"go1.19.8\n", version));
    EXPECT_EQ(CompareGoVersion(version, {1, 19, 8}), 0);
    EXPECT_FALSE(ParseGoVersionFromFirstDigit(u"devel", version));
}

TEST(GoSdkEnvTable, MergesSetsPrependsAndRemoves) {
    EnvTable table;
    // Covers spaces around a name and value, an empty value, and an entry without an equals sign,
    // which is kept with an empty value.
    const std::u16string block = EnvironmentBlock({u"  A = 1", u"B=", u"C", u"PATH=/usr/bin"});
    table.MergeEnvironmentBlock(block.c_str());
    EXPECT_EQ(std::u16string(table.Find(u"A")), u"1");
    EXPECT_EQ(std::u16string(table.Find(u"C")), u"");
    EXPECT_EQ(table.Find(u"a"), nullptr);  // names are case-sensitive
    // The last argument asks for the new value to go in front of the old one, joined by a colon.
    table.SetVariable(u"PATH", u"/go/bin", true);
    table.SetVariable(u"C", u"x", true);  // an empty old value is replaced
    table.SetVariable(u"A", u"", false);  // an empty value does nothing
    EXPECT_EQ(std::u16string(table.Find(u"PATH")), u"/go/bin:/usr/bin");
    EXPECT_EQ(std::u16string(table.Find(u"C")), u"x");
    EXPECT_EQ(std::u16string(table.Find(u"A")), u"1");
    EXPECT_TRUE(table.RemoveVariable(u"B"));
    EXPECT_FALSE(table.RemoveVariable(u"B"));
    EXPECT_EQ(table.BuildEnvironmentBlock(), EnvironmentBlock({u"A=1", u"C=x", u"PATH=/go/bin:/usr/bin"}));
}

TEST(GoSdkLocate, PicksTheGreatestVersionedSdkAndRespectsAConfiguredRoot) {
    ScratchFolder folder;
    const fs::path sdk = folder.OsFile("data/sdk/GoLang");
    MakeFakeSdk(sdk / "1.9.2", "1.9.2");
    MakeFakeSdk(sdk / "1.23.1", "1.23.1");
    // The script answers 9.9.9, but the folder name is no version, so this SDK must not win. The
    // choice goes by folder names.
    MakeFakeSdk(sdk / "latest", "9.9.9");
    // The greatest version here, passed over because a root counts only with its go program.
    fs::create_directories(sdk / "2.0.0");  // no bin/go
    fs::create_directories(folder.OsFile("data/tools"));
    const CWString data = Stored(folder.OsFile("data") / "");

    GoSdkInfo info;
    ASSERT_TRUE(info.Locate(data.GetText(), u"", true));
    EXPECT_EQ(Utf8(info.GetRoot()), Utf8(Stored(sdk / "1.23.1" / "").GetText()));
    EXPECT_EQ(std::u16string(info.GetTool(kGoToolGoimports)), u"");
    ASSERT_TRUE(info.QueryGoVersion());
    EXPECT_EQ(CompareGoVersion(info.GetVersion(), {1, 23, 1}), 0);

    // goimports counts once the data folder's tools hold it.
    std::ofstream(folder.OsFile("data/tools/goimports")) << "";
    // The tool paths are found during Locate, so it has to run again to notice the new file.
    ASSERT_TRUE(info.Locate(data.GetText(), u"", true));
    CWString expected;
    EXPECT_EQ(Utf8(info.GetTool(kGoToolGoimports)),
              Utf8(info.GetToolPath(data.GetText(), kGoToolGoimports, expected)));

    // A configured root without bin/go fails even though sdk/GoLang holds SDKs; one with it wins.
    fs::create_directories(folder.OsFile("empty"));
    EXPECT_FALSE(info.Locate(data.GetText(), Stored(folder.OsFile("empty")).GetText(), true));
    // A failed Locate clears the root found earlier instead of leaving the old SDK in place.
    EXPECT_EQ(std::u16string(info.GetRoot()), u"");
    // The older 1.9.2 beats 1.23.1 because it is configured. The path is given without a closing
    // separator and the root comes back with one.
    ASSERT_TRUE(info.Locate(data.GetText(), Stored(sdk / "1.9.2").GetText(), true));
    EXPECT_EQ(Utf8(info.GetRoot()), Utf8(Stored(sdk / "1.9.2" / "").GetText()));

    // Without versioned subfolders sdk/GoLang itself is the SDK.
    fs::remove_all(sdk);
    MakeFakeSdk(sdk, "1.20.0");
    ASSERT_TRUE(info.Locate(data.GetText(), u"", true));
    EXPECT_EQ(Utf8(info.GetRoot()), Utf8(Stored(sdk / "").GetText()));
}

TEST(GoSdkLocate, FollowsTheGoOnPathToItsRealSdkRoot) {
    ScratchFolder folder;
    MakeFakeSdk(folder.OsFile("lib/go-9.1"), "9.1.0");
    fs::create_directories(folder.OsFile("usr/bin"));
    fs::create_symlink(folder.OsFile("lib/go-9.1/bin/go"), folder.OsFile("usr/bin/go"));
    // The blank entry and the folder that does not exist must both be skipped before the link is
    // reached. The root is then taken from the link's target: lib/go-9.1/bin/go gives lib/go-9.1,
    // not usr.
    ScopedEnvVar path("PATH",
                      " : " + folder.OsFile("nothing").string() + ":" + folder.OsFile("usr/bin").string());
    CWString root;
    ASSERT_TRUE(FindGoSdk(root, u"", Stored(folder.OsFile("data")).GetText()));
    EXPECT_EQ(Utf8(root.GetText()), Utf8(Stored(folder.OsFile("lib/go-9.1") / "").GetText()));

    ScopedEnvVar noGo("PATH", folder.OsFile("nothing").string());
    EXPECT_FALSE(FindGoSdk(root, u"", Stored(folder.OsFile("data")).GetText()));
    // The root still held the SDK from the first search, so this shows that a failed search
    // empties it.
    EXPECT_TRUE(root.IsEmpty());
}

TEST(GoSdkStandardPackages, TakesGoFoldersAndLeavesOutVendorInternalTestdataAndModules) {
    ScratchFolder folder;
    const fs::path src = folder.OsFile("src");
    // The folder encoding holds no Go file of its own, so it is no package although encoding/json
    // is. The go.mod in cmd takes out cmd/compile too, and the hyphen and the capital letter rule
    // out bad-name and Internal.
    for (const char* file :
         {"fmt/print.go", "encoding/json/decode.go", "encoding/doc.txt", "net/http/server.go",
          "net/http/internal/x.go", "internal/abi/abi.go", "vendor/golang.org/x/y.go", "go/testdata/t.go",
          "cmd/go.mod", "cmd/compile/main.go", "bad-name/x.go", "Internal/z.go"}) {
        fs::create_directories((src / file).parent_path());
        std::ofstream(src / file) << "package x\n";
    }
    GoSdkInfo info;
    info.ScanStandardPackages(Stored(src / "").GetText());
    CWString joined;
    info.GetStandardPackages().Texts().Join(joined);
    // The packages come out sorted by path, whatever order the folders were created or read in.
    EXPECT_EQ(Utf8(joined.GetText()), "encoding/json, fmt, net/http");
    EXPECT_TRUE(info.IsStandardPackage(u"fmt"));
    EXPECT_FALSE(info.IsStandardPackage(u"encoding"));
}

TEST(GoSdkDebian, LocatesGo119WithItsTargetsAndStandardPackages) {
    ScratchFolder folder;
    GoSdkInfo info;
    ASSERT_TRUE(info.Locate(Stored(folder.OsFile("data")).GetText(), u"", false)) << "Debian's golang-go";
    CWString output;
    // A null environment runs the tool in the process's own environment. The answer ends in a
    // newline, hence the trim before the comparison.
    ASSERT_TRUE(info.RunTool(nullptr, kGoToolGo, u"env GOROOT", nullptr, &output));
    output.Trim();
    EXPECT_EQ(Utf8(info.GetRoot()), Utf8(Stored(fs::path(Utf8(output.GetText())) / "").GetText()));
    ASSERT_TRUE(info.QueryGoVersion());
    EXPECT_EQ(info.GetVersion().major, 1);
    EXPECT_EQ(info.GetVersion().minor, 19);

    CMTextArray targets;
    ASSERT_TRUE(info.ListDistTargets(targets));
    EXPECT_GE(targets.Find(u"linux/amd64"), 0);
    EXPECT_GE(targets.Find(u"windows/amd64"), 0);

    const CUniqueStringArray& packages = info.GetStandardPackages();
    EXPECT_TRUE(info.IsStandardPackage(u"encoding/json"));
    EXPECT_TRUE(info.IsStandardPackage(u"net/http"));
    // Keeps the loop below from passing merely because the scan found nothing.
    EXPECT_GT(packages.GetCount(), 100);
    for (std::int64_t i = 0; i < packages.GetCount(); ++i) {
        const std::string path = Utf8(packages.GetAt(i));
        // Slashes are added at both ends so that one search finds "internal" as the first, a
        // middle or the last part of the path.
        EXPECT_EQ(("/" + path + "/").find("/internal/"), std::string::npos) << path;
        EXPECT_FALSE(path.starts_with("cmd/")) << path;  // cmd has its own go.mod
    }
}

TEST(GoSdkDebian, GoSettingsReachOnlyTheChildEnvironment) {
    ScratchFolder folder;
    fs::create_directories(folder.OsFile("home"));
    // Both folders are redirected so that a user's real Go settings cannot change the answers, and
    // a written settings file would land where the test looks for it.
    ScopedEnvVar home("HOME", folder.OsFile("home").string());
    ScopedEnvVar config("XDG_CONFIG_HOME", folder.OsFile("home/.config").string());
    ScopedEnvVar goos("GOOS", "windows");
    ScopedEnvVar goamd64("GOAMD64", "v3");
    GoSdkInfo info;
    ASSERT_TRUE(info.Locate(Stored(folder.OsFile("data")).GetText(), u"", true));

    EnvTable child;
    child.MergeProcessEnvironment();
    const WCHAR* names[] = {u"GOOS", u"GOARCH", u"GOAMD64"};
    // A null value removes the variable. The v3 inherited from the process is dropped, so the go
    // command reports its own default, v1.
    const WCHAR* values[] = {u"linux", u"amd64", nullptr};
    GoSdkInfo::SetGoEnv(child, names, values, 3);
    GoSdkInfo::SetGoProxy(child, u"off");
    EXPECT_EQ(child.Find(u"GOAMD64"), nullptr);
    const std::u16string block = child.BuildEnvironmentBlock();
    CWString output;
    // The go command prints one value per line in the order asked, which fixes the expected text.
    ASSERT_TRUE(info.RunTool(block.c_str(), kGoToolGo, u"env GOOS GOARCH GOAMD64 GOPROXY", nullptr, &output));
    output.Trim();
    EXPECT_EQ(Utf8(output.GetText()), "linux\namd64\nv1\noff");

    // The IDE's own environment is untouched, and no Go environment file was written.
    EXPECT_STREQ(std::getenv("GOOS"), "windows");
    EXPECT_FALSE(fs::exists(folder.OsFile("home/.config/go/env")));
    // With a null environment the tool still sees the windows value, so the settings made for the
    // child did not leak into the process.
    ASSERT_TRUE(info.RunTool(nullptr, kGoToolGo, u"env GOOS", nullptr, &output));
    output.Trim();
    EXPECT_EQ(Utf8(output.GetText()), "windows");
}
