// An Android build's output name, macros, settings and build folders: what the project's settings give,
// the folders of each build mode, the setting folders copied once, the generated Java files kept when
// unchanged and removed when stale, and links met below the source folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/folder_files.h"
#include "platforms/android/tests/android_build_fixture.h"

namespace fs = std::filesystem;

// Most tests call single steps after Prepare instead of running a build, so they must keep the
// build's order themselves: mode, then PrepareOutputFolders, then ReadBuildSettings.
class AndroidBuildSettings : public AndroidBuildFixture {
protected:
    fs::path Source(const std::string& name = "") const { return Folder(kBuildFolderProjectOutput) / name; }
    // Counts the messages that contain the text, not its occurrences: a message holding it twice
    // adds 1.
    int CountOf(const std::string& part) const {
        int n = 0;
        for (const std::string& text : caller.Texts()) n += text.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(AndroidBuildSettings, OutputFileName) {
    const struct {
        const char* name;
        const WCHAR* project;
        const WCHAR* pureName;
        bool release, aab;
        const char* file;
        bool warned;
    } cases[] = {
        {"Chinese project name", u"演示", u"", false, false, "QuarrUserApp.apk", true},
        {"pure name setting", u"演示", u"MyApp_2", false, false, "MyApp_2.apk", false},
        {"English project name", u"Demo", u"", false, false, "Demo.apk", false},
        {"invalid pure name", u"Demo", u"2fast", false, false, "QuarrUserApp.apk", true},
        {"bundle in debug", u"Demo", u"", false, true, "Demo.apk", false},
        {"bundle in release", u"Demo", u"", true, true, "Demo.aab", false},
    };
    // The pure name setting wins over the project name. A bad one does not fall back to the
    // project name: 2fast with project Demo gives QuarrUserApp, not Demo. The .aab ending needs
    // both the bundle setting and a release build.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetTexts(c.project, u"demo");
        SetOption(u"project.out_apk_file_pure_name", c.pureName);
        SetOption(u"project.compile_aab", c.aab ? u"真" : u"假");
        request.firstCount = c.release ? 1 : 0;
        // Prepare also clears the recorded messages, so a warning from an earlier case cannot
        // satisfy this one.
        Prepare();
        compiler.ResolveOutputFileName();
        EXPECT_EQ(Utf8(compiler.GetOutputFile().GetText()), Utf8(folders[kBuildFolderLinker]) + c.file);
        // The warning quotes the name that was tried, the pure name if one is set and the project
        // name otherwise. Cases without a warning check that the same text is absent.
        EXPECT_EQ(caller.Has("2|" +
                             AndroidMessage(kPaMsgInvalidOutputName, c.pureName[0] ? c.pureName : c.project)),
                  c.warned)
            << Messages();
    }
}

TEST_F(AndroidBuildSettings, PredefinedMacros) {
    // Both ; and , separate items, and blanks around names and values are dropped. A and B enter
    // the list, =3 adds neither a name nor an error, 1X is the one error, and the second A changes
    // the value from 1 to 4 without a new entry. With _QUARR_DEBUG last, that makes three names.
    SetOption(u"project.predefine_macros", u"A=1; B ; =3, 1X=2, A = 4 ");
    Prepare();
    compiler.LoadPredefinedMacros(true);
    const CUniqueStringArray& names = compiler.GetMacroNames();
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_EQ(Utf8(compiler.GetMacroValue(u"A")), "4") << "a later item gives a new value";
    // A macro without a value gives null, so only the name list shows that it is defined.
    EXPECT_EQ(compiler.GetMacroValue(u"B"), nullptr);
    EXPECT_EQ(compiler.GetMacroValue(u"_QUARR_DEBUG"), nullptr);
    EXPECT_EQ(names.Find(u"_QUARR_DEBUG"), 2);
    EXPECT_EQ(CountOf(AndroidMessage(kPaMsgInvalidMacroName, u"1X")), 1) << Messages();
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    // Loading again without the debug flag takes _QUARR_DEBUG out of the list, so a repeated load
    // does not just add to the old names.
    compiler.LoadPredefinedMacros(false);
    EXPECT_EQ(names.Find(u"_QUARR_DEBUG"), -1);
}

TEST_F(AndroidBuildSettings, ProjectSettings) {
    const struct {
        const char* name;
        const WCHAR* level;
        bool gradle, multiDex;
        std::int64_t expected;
        bool invalid;
    } cases[] = {
        {"level with a note", u"21 (5.0.1版)", false, false, 21, false},
        {"letters", u"abc", false, false, 1, true},
        {"zero", u"0", false, false, 1, true},
        {"digits then letters", u"19x", false, false, 1, true},
        {"Gradle with multi-dex", u"16", true, true, 21, false},
        {"multi-dex without Gradle", u"16", false, true, 16, false},
    };
    // A number may be followed by a note in brackets, but 19x is refused whole instead of being
    // read as 19. Refused levels become 1 with an error. Multi-dex lifts 16 to 21 only when Gradle
    // is used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetOption(u"project.min_runtime_adk_ver", c.level);
        SetOption(u"project.use_mutil_dex", c.multiDex ? u"真" : u"假");
        Prepare();
        compiler.SetUseGradle(c.gradle);
        // The folder layout depends on the Gradle mode, and ReadBuildSettings copies into those
        // folders, so this call belongs between the two.
        compiler.PrepareOutputFolders();
        compiler.ReadBuildSettings();
        EXPECT_EQ(compiler.GetMinRuntimeApiLevel(), c.expected);
        EXPECT_EQ(caller.Has("3|" + AndroidMessage(kPaMsgApiLevelOptionInvalid, c.level)), c.invalid)
            << Messages();
    }
    const struct {
        const WCHAR* number;
        const WCHAR* name;
        int version;
        const char* versionName;
    } versions[] = {{u"7", u"", 7, "7.0"}, {u"7", u"2.1-beta", 7, "2.1-beta"}, {nullptr, u"", 1, "1.0"}};
    for (const auto& v : versions) {
        // Clears what earlier cases stored, so that the case with a null number really runs
        // without that setting. An empty version name is built from the number, 7 giving 7.0, and
        // a missing number counts as 1.
        options.GetStore()->RemoveAll();
        if (v.number) SetOption(u"project.app_ver_number", v.number);
        SetOption(u"project.app_ver_name", v.name);
        Prepare();
        compiler.PrepareOutputFolders();
        compiler.ReadBuildSettings();
        EXPECT_EQ(compiler.GetVersionNumber(), v.version);
        EXPECT_EQ(Utf8(compiler.GetVersionName().GetText()), v.versionName);
    }
    EXPECT_EQ(ParseApiLevelText(u"21(x)"), 21);
    // Empty text gives 0, which is no valid level, as the case "zero" above shows.
    EXPECT_EQ(ParseApiLevelText(u""), 0);
}

TEST_F(AndroidBuildSettings, BuildFoldersOfEachMode) {
    Prepare();
    compiler.PrepareOutputFolders();
    for (const char* name : {"src", "res", "assets", "libs", "np_libs", "aar"})
        EXPECT_TRUE(fs::is_directory(Source(name))) << name;
    EXPECT_FALSE(fs::exists(Source("app")));
    EXPECT_EQ(Utf8(compiler.GetActiveFolder(kActiveJavaSource).GetText()),
              Utf8(folders[kBuildFolderProjectOutput]) + "src\\");
    // These files make the folders non-empty, so the switch to Gradle mode below has to delete
    // whole trees and not just empty folders.
    std::ofstream(Source("res/old.xml")) << "stale";
    std::ofstream(Source("src/Kept.java")) << "kept";

    compiler.SetUseGradle(true);
    compiler.PrepareOutputFolders();
    for (const char* name : {"src", "res", "assets", "libs", "np_libs", "aar"})
        EXPECT_FALSE(fs::exists(Source(name))) << name;
    for (const char* name : {"app/libs", "app/np_libs", "app/misc", "app/src/main/java", "app/src/main/res",
                             "app/src/main/assets", "app/src/main/jniLibs", "gradle/wrapper"})
        EXPECT_TRUE(fs::is_directory(Source(name))) << name;
    EXPECT_EQ(Utf8(compiler.GetActiveFolder(kActiveLibrary).GetText()),
              Utf8(folders[kBuildFolderProjectOutput]) + "app\\libs\\");
    // Gradle mode has no aar folder of its own, so its path is empty and must not be used as a
    // prefix.
    EXPECT_TRUE(compiler.GetActiveFolder(kActiveAar).IsEmpty());

    // Kind 2 deletes only the files directly inside; kind 1 empties; kind 0 keeps.
    std::ofstream(Source("app/build.gradle")) << "x";
    std::ofstream(Source("app/src/main/java/A.java")) << "x";
    std::ofstream(Source("app/misc/m.txt")) << "x";
    // A second run in the same mode: app loses its own file, yet the tree below it stays, so
    // A.java survives.
    compiler.PrepareOutputFolders();
    EXPECT_FALSE(fs::exists(Source("app/build.gradle")));
    EXPECT_FALSE(fs::exists(Source("app/misc/m.txt")));
    EXPECT_TRUE(fs::exists(Source("app/src/main/java/A.java")));
}

TEST_F(AndroidBuildSettings, LinksBelowTheSourceFolderGoAsLinks) {
    // The target has a file at the top and one in a subfolder, so a deletion that followed a link
    // would show at either depth.
    const fs::path outside = folder.OsFile("outside");
    fs::create_directories(outside / "sub");
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(outside / "sub" / "deep.txt") << "deep";
    fs::create_directories(Source());
    fs::create_directory_symlink(outside, Source("res"));  // in use, emptied
    fs::create_directory_symlink(outside, Source("app"));  // the other mode's, deleted
    Prepare();
    compiler.PrepareOutputFolders();
    // is_directory follows links and would also hold for the old link, so this check is what
    // proves that res is now a real folder.
    EXPECT_FALSE(fs::is_symlink(Source("res")));
    EXPECT_TRUE(fs::is_directory(Source("res")));
    // symlink_status looks at the link itself; a plain exists would also report false for a link
    // left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Source("app"))));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "sub" / "deep.txt"));
}

TEST_F(AndroidBuildSettings, SettingFoldersAreCopiedOncePerBuild) {
    const fs::path project = Folder(kBuildFolderProject);
    fs::create_directories(project / "myres" / "values");
    std::ofstream(project / "myres" / "values" / "strings.xml") << "<resources/>";
    fs::create_directories(project / "mylibs");
    std::ofstream(project / "mylibs" / "a.jar") << "jar";
    SetOption(u"project.res_dir", u"myres");
    SetOption(u"project.extern_libs_dir", u"mylibs");
    SetOption(u"project.assets_dir", u"no such folder");
    Prepare();
    compiler.PrepareOutputFolders();
    compiler.ReadBuildSettings();
    EXPECT_EQ(ReadFile(Source("res/values/strings.xml")), "<resources/>");
    EXPECT_TRUE(fs::exists(Source("libs/a.jar")));
    const std::u16string assetsSource = ToOsPathText((folders[kBuildFolderProject] + u"no such folder\\").c_str());
    const std::u16string assetsTarget = ToOsPathText((folders[kBuildFolderProjectOutput] + u"assets\\").c_str());
    const std::string assetsMessage = AndroidMessage(kPaMsgCopyFolderFailed, assetsSource.c_str(), assetsTarget.c_str());
    // The missing assets folder is reported, and the other two settings are still copied.
    EXPECT_EQ(CountOf(assetsMessage), 1) << Messages();

    // The same folders again in this build: resources and assets are not copied again.
    fs::remove(Source("res/values/strings.xml"));
    // There is no Prepare in between, so messages add up: a count still at 1 means the assets copy
    // was not tried again.
    compiler.ReadBuildSettings();
    EXPECT_FALSE(fs::exists(Source("res/values/strings.xml")));
    EXPECT_EQ(CountOf(assetsMessage), 1);

    // A file that cannot be copied is named.
    fs::remove_all(Source("libs"));
    // A non-empty folder named a.jar stands where the file must go, so this copy has to fail.
    fs::create_directories(Source("libs/a.jar/blocker"));
    // Libraries, unlike resources and assets, are copied at each read, which is why the third read
    // in the same build meets the blocker.
    compiler.ReadBuildSettings();
    const std::u16string libsSource = ToOsPathText((folders[kBuildFolderProject] + u"mylibs\\").c_str());
    const std::u16string libsTarget = ToOsPathText((folders[kBuildFolderProjectOutput] + u"libs\\").c_str());
    EXPECT_TRUE(caller.Has(AndroidMessage(kPaMsgCopyFolderFailedDetails, libsSource.c_str(), libsTarget.c_str())))
        << Messages();
    const std::u16string source = ToOsPathText((folders[kBuildFolderProject] + u"mylibs\\a.jar").c_str());
    const std::u16string target = ToOsPathText((folders[kBuildFolderProjectOutput] + u"libs\\a.jar").c_str());
    EXPECT_TRUE(caller.Has(AndroidMessage(kPaMsgCopyFolderFailedItem, 1, source.c_str(), target.c_str())))
        << Messages();
}

TEST_F(AndroidBuildSettings, GeneratedJavaFilesKeptWhenUnchangedAndStaleOnesRemoved) {
    const std::u16string program = AndroidProgram();
    AddDocument("main.tsq", &program);
    // With this at 0 the build is expected to succeed although apkSucceeds stays false.
    request.finalCount = 0;
    // Stands in for the Java writer in both builds. The package folder is created before the file
    // is written, and KeepGeneratedFile is called even when the content is the same, since a file
    // not named there counts as stale.
    compiler.javaWriter = [](CPACompiler& c) {
        CWString path(c.GetActiveFolder(kActiveJavaSource).GetText());
        path.Append(u"com\\demo\\app\\Main.java");
        CWString folder(c.GetActiveFolder(kActiveJavaSource).GetText());
        folder.Append(u"com\\demo\\app\\");
        CreateFolderTree(folder.GetText());
        c.WriteGeneratedFile(u"class Main {}\n", path.GetText(), nullptr);
        c.KeepGeneratedFile(path.GetText());
    };
    ASSERT_TRUE(Build()) << Messages();
    const fs::path main = Source("src/com/demo/app/Main.java");
    ASSERT_EQ(ReadFile(main), "class Main {}\n");
    // Two hours back is far more than any clock granularity, so a rewrite in the second build
    // would show in the time.
    const auto old = fs::last_write_time(main) - std::chrono::hours(2);
    fs::last_write_time(main, old);
    // Nothing passes this file to KeepGeneratedFile, so the second build has to remove it while
    // leaving Main.java beside it untouched.
    std::ofstream(Source("src/com/demo/app/Stale.java")) << "class Stale {}";
    ASSERT_TRUE(Build()) << Messages();
    EXPECT_EQ(fs::last_write_time(main), old);
    EXPECT_FALSE(fs::exists(Source("src/com/demo/app/Stale.java")));
}
