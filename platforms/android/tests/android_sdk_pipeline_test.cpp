// The SDK tool pipeline with stand-in tools that note their arguments and make the files the next step
// reads: the checks, the options each kind of project gets, the order of signing and alignment, the
// R class made not final, the multi-dex list and hint, and the passwords kept off command lines.
#include "platforms/android/android_sdk_pipeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the APK build on a scratch project with shell scripts in place of the SDK tools, and checks
// the command lines, the files left behind and the log. The fixture's constructor prepares a
// project, a valid tool set and a complete request. A test then changes one of them or replaces a
// script, calls Build and reads the outcome. The scripts append to one shared file, so it shows
// the order of steps across tools as well as their arguments. Build deletes that file first, so it
// covers the latest build only.
std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

// Binary mode keeps "\r\n" as written, which the list files are checked for. A file that does not
// exist reads as an empty text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The stand-in tools: each notes "name args" a line and makes the files its arguments name.
constexpr const char* kFakeAapt = R"(prev=
for a in "$@"; do
  case "$prev" in
    -J) mkdir -p "$a/com/demo"; printf 'package com.demo;\n\npublic final class R {\n    public static final class string { }\n}\n' > "$a/com/demo/R.java";;
    -F) : > "$a";;
  esac
  prev=$a
done
)";
// One script stands in for dx, D8, ApkBuilder and apksigner, because java starts them all; the
// output option it meets tells what to make. "--output=" with a .dex name makes that file, and
// with a folder it makes two dex files. After a separate "--output", classes2.dex appears only if
// "--main-dex-list" came earlier on the line. FAKE_DEX_FAILS makes only the dex calls fail, so
// other java steps still work.
constexpr const char* kFakeJava = R"(if [ -n "$FAKE_DEX_FAILS" ]; then
  case "$*" in *--dex*|*r8.D8*) echo 'trouble writing output: Too many method references; You may try using --multi-dex option.' >&2; exit 2;; esac
fi
prev=; multi=
for a in "$@"; do
  case "$a" in
    --output=*.dex) : > "${a#--output=}";;
    --output=*) : > "${a#--output=}/classes.dex"; : > "${a#--output=}/classes2.dex";;
    --main-dex-list*) multi=1;;
  esac
  case "$prev" in
    --out) : > "$a";;
    --output) : > "$a/classes.dex"; [ -n "$multi" ] && : > "$a/classes2.dex";;
    com.android.sdklib.build.ApkBuilderMain) : > "$a";;
  esac
  prev=$a
done
)";
// zipalign names its output last, so the last argument is the file to make.
constexpr const char* kFakeLastArgument = "for a in \"$@\"; do last=$a; done; : > \"$last\"\n";
// The output is the argument after "-signedjar". The closing assignment also keeps the exit status
// at 0 when the last comparison does not match.
constexpr const char* kFakeJarsigner = "prev=; for a in \"$@\"; do [ \"$prev\" = -signedjar ] && : > \"$a\"; prev=$a; done\n";

// The constructor leaves everything in place for a successful build, so each test states only what
// it changes. Members are new for each test, but files in the scratch folder stay from one Build
// to the next within a test.
class AndroidSdkPipeline : public ::testing::Test {
protected:
    AndroidSdkPipeline() {
        Tool(kToolSlotAapt, "aapt", kFakeAapt);
        Tool(kToolSlotJavac, "javac", "");
        Tool(kToolSlotJava, "java", kFakeJava);
        Tool(kToolSlotJar, "jar", "");
        Tool(kToolSlotZipalign, "zipalign", kFakeLastArgument);
        Tool(kToolSlotJarsigner, "jarsigner", kFakeJarsigner);
        // These jars and android.jar are only named and never made, since the scripts do not open
        // them.
        set.tools[kToolSlotDx].Assign(folder.File("sdk/build-tools/29.0.3/dx.jar").c_str());
        set.tools[kToolSlotSdklib].Assign(folder.File("sdk/tools/lib/sdklib-25.2.2.jar").c_str());
        set.androidJar.Assign(folder.File("sdk/platforms/android-29/android.jar").c_str());
        set.requiredJdkVersion.Assign(u"1.8");
        set.tempFolder.Assign(folder.File("int/temp").c_str());
        // A set that is not valid is refused before anything else, with an empty log.
        set.valid = true;
        fs::create_directories(folder.OsFile("int/temp"));
        WriteFile(folder.OsFile("prj/src/com/demo/Main.java"), "package com.demo;\npublic class Main { }\n");
        WriteFile(folder.OsFile("prj/res/values/strings.xml"), "<resources/>\n");
        WriteFile(folder.OsFile("prj/AndroidManifest.xml"), "<manifest/>\n");
        // The three folders start empty. An empty folder adds no options, just as the first row of
        // FoldersDecideTheOptions expects.
        fs::create_directories(folder.OsFile("prj/assets"));
        fs::create_directories(folder.OsFile("prj/libs"));
        fs::create_directories(folder.OsFile("prj/np_libs"));
        WriteFile(folder.OsFile("keys/my.keystore"), "store");
        FillRequest(request);
        fs::create_directories(folder.OsFile("out"));
    }
    // Takes the request as an argument so that a test can fill a second one besides the fixture's.
    // The alias contains a space to show that it is passed and logged as one argument, and both
    // passwords share a word that the tests search for in calls and logs.
    void FillRequest(CAndroidSdkBuildRequest& r) const {
        r.root.Assign(folder.File("prj").c_str());
        r.keyStore.Assign(folder.File("keys/my.keystore").c_str());
        r.keyAlias.Assign(u"my alias");
        r.storePassword.Assign(u"store secret");
        r.keyPassword.Assign(u"key secret");
        r.outputPath.Assign(folder.File("out/demo.apk").c_str());
    }
    // Calling this again for the same name replaces the script on disk. "$*" joins the arguments
    // with spaces, so a noted line does not show where an argument with a space begins or ends.
    void Tool(AndroidToolSlot slot, const std::string& name, const std::string& body) {
        const fs::path file = folder.OsFile("tools/" + name);
        WriteFile(file, "#!/bin/sh\necho \"" + name + " $*\" >> '" + folder.OsFile("calls").string() + "'\n" + body);
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
        set.tools[slot].Assign(FromOsPath(file.string()).c_str());
    }
    bool Build() {
        fs::remove(folder.OsFile("calls"));
        // The stop value stays 0 in all tests, so no build is asked to break off.
        return BuildApkWithSdkTools(set, request, log, errorStart, verbose, nullptr, &stop);
    }
    // The noted calls, one a line, with the scratch folder's path written as "@".
    std::string Calls() const {
        std::string calls = ReadAll(folder.OsFile("calls"));
        const std::string root = folder.OsFile("").string();
        // The replacement does not contain the root, so the loop ends. In a javac call "@@/" is
        // therefore the sign for an argument file followed by the scratch folder.
        for (std::size_t at; (at = calls.find(root)) != std::string::npos;) calls.replace(at, root.size(), "@/");
        return calls;
    }
    // Gives the first matching line, or an empty text if no call of the tool contains the part.
    // The space after the name keeps "jar" from matching jarsigner and "java" from matching javac.
    std::string CallOf(const std::string& tool, const std::string& part = "") const {
        std::istringstream lines(Calls());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(tool + " ", 0) == 0 && line.find(part) != std::string::npos) return line;
        return {};
    }

    ScratchFolder folder;
    CAndroidToolSet set;
    CAndroidSdkBuildRequest request;
    CWString log;
    std::int64_t errorStart = 0;
    bool verbose = false;
    std::atomic<std::intptr_t> stop{0};
};

TEST_F(AndroidSdkPipeline, StepsOfAPlainProjectWithJarsigner) {
    ASSERT_TRUE(Build()) << Utf8(log.GetText());
    // aapt runs twice: first to write R.java for javac, then to pack the resources. jarsigner
    // works on the unsigned file before zipalign, because signing this way rewrites the archive
    // and would undo the alignment. The last step writes straight to the requested output.
    EXPECT_EQ(Calls(),
              "aapt p -f -m -J @/int/temp/_temp_gen_ -S res -M AndroidManifest.xml -I @/sdk/platforms/android-29/android.jar\n"
              "javac -g -nowarn -encoding utf-8 -source 1.8 -target 1.8 -bootclasspath @/sdk/platforms/android-29/android.jar"
              " -sourcepath src -d @/int/temp/_temp_bin_ @@/int/temp/_src_files_lst_.txt\n"
              "java -Xmx4096m -Xss4m -classpath @/sdk/build-tools/29.0.3 -jar @/sdk/build-tools/29.0.3/dx.jar --debug --dex"
              " --output=@/int/temp/_temp_gen_/classes.dex @/int/temp/_temp_bin_\n"
              "aapt p -f -F @/int/temp/_temp_gen_/resources.ap_ -S res -M AndroidManifest.xml"
              " -I @/sdk/platforms/android-29/android.jar --no-version-vectors\n"
              "java -Xmx4096m -Xss4m -classpath @/sdk/tools/lib -cp @/sdk/tools/lib/sdklib-25.2.2.jar"
              " com.android.sdklib.build.ApkBuilderMain @/int/temp/_temp_gen_/_unsigned.apk -u -z"
              " @/int/temp/_temp_gen_/resources.ap_ -f @/int/temp/_temp_gen_/classes.dex -rf src -d\n"
              "jarsigner -digestalg SHA1 -sigalg SHA1withRSA -keystore @/keys/my.keystore -signedjar"
              " @/int/temp/_temp_gen_/_unaligned.apk @/int/temp/_temp_gen_/_unsigned.apk -storepass:env QUARR_STORE_PASSWORD"
              " -keypass:env QUARR_KEY_PASSWORD my alias\n"
              "zipalign -f 4 @/int/temp/_temp_gen_/_unaligned.apk @/out/demo.apk\n");
    EXPECT_TRUE(fs::exists(folder.OsFile("out/demo.apk")));
    // Only the outer class loses "final"; the nested one keeps it.
    EXPECT_EQ(ReadAll(folder.OsFile("int/temp/_temp_gen_/com/demo/R.java")),
              "package com.demo;\n\npublic class R {\n    public static final class string { }\n}\n");
    // The paths are relative to the project root, where the tools run. The generated R.java lies
    // outside it and is reached through "..".
    EXPECT_EQ(ReadAll(folder.OsFile("int/temp/_src_files_lst_.txt")),
              "\"src/com/demo/Main.java\"\r\n\"../int/temp/_temp_gen_/com/demo/R.java\"\r\n");
}

TEST_F(AndroidSdkPipeline, ApksignerSignsTheAlignedApk) {
    // This file is never run itself. java gets its path after "-jar", and the java script notes
    // the call and makes the "--out" file.
    Tool(kToolSlotApksigner, "apksigner.jar", "");
    set.tools[kToolSlotJarsigner].Free();
    ASSERT_TRUE(Build()) << Utf8(log.GetText());
    const std::string calls = Calls();
    const std::size_t align = calls.find("zipalign -f 4 @/int/temp/_temp_gen_/_unsigned.apk @/int/temp/_temp_gen_/_aligned.apk");
    const std::size_t sign = calls.find("-jar @/tools/apksigner.jar sign --ks @/keys/my.keystore --ks-key-alias my alias"
                                        " --ks-pass env:QUARR_STORE_PASSWORD --key-pass env:QUARR_KEY_PASSWORD"
                                        " --out @/out/demo.apk @/int/temp/_temp_gen_/_aligned.apk");
    ASSERT_NE(align, std::string::npos) << calls;
    ASSERT_NE(sign, std::string::npos) << calls;
    // The order is the reverse of jarsigner's: apksigner signs the whole file, so aligning
    // afterwards would break the signature. Both calls are in one text, so comparing positions
    // compares times.
    EXPECT_LT(align, sign);
    EXPECT_EQ(calls.find("secret"), std::string::npos);
}

// Each row: what the project holds, and the argument texts that must (or must not) appear in a call.
TEST_F(AndroidSdkPipeline, FoldersDecideTheOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::pair<std::string, std::string>> present;  // tool, part
        std::vector<std::pair<std::string, std::string>> absent;
    };
    // A native library alone brings "-nf libs" but no "-rj". A jar in libs goes to aapt, javac,
    // the dexer and ApkBuilder, while one in np_libs joins javac's class path but is not given to
    // aapt.
    const Case cases[] = {
        {"empty folders", {}, {}, {{"aapt", " -A "}, {"java", " -rj "}, {"java", " -nf "}, {"javac", "-classpath"}}},
        {"assets", {"assets/a.txt"}, {{"aapt", "-A assets --no-version-vectors"}}, {}},
        {"native libraries only", {"libs/armeabi-v7a/libx.so"}, {{"java", "-rf src -d -nf libs"}}, {{"java", " -rj "}}},
        {"a jar library",
         {"libs/a.jar", "np_libs/b.jar"},
         {{"aapt", "-I @/sdk/platforms/android-29/android.jar -I libs/a.jar"},
          {"javac", "-classpath libs/a.jar:np_libs/b.jar @"},
          {"java", "@/int/temp/_temp_bin_ libs"},
          {"java", "-d -rj libs -nf libs"}},
         {{"aapt", "np_libs"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the row before must not count for this one. The folders are made again because
        // the first row is about empty folders, not missing ones.
        for (const char* folderName : {"assets", "libs", "np_libs"}) {
            fs::remove_all(folder.OsFile(std::string("prj/") + folderName));
            fs::create_directories(folder.OsFile(std::string("prj/") + folderName));
        }
        for (const std::string& file : c.files) WriteFile(folder.OsFile("prj/" + file), "x");
        ASSERT_TRUE(Build()) << Utf8(log.GetText());
        for (const auto& [tool, part] : c.present) EXPECT_NE(CallOf(tool, part), "") << tool << ": " << part << "\n" << Calls();
        // CallOf looks through every call of the tool, so an empty result means that none of them
        // had the part.
        for (const auto& [tool, part] : c.absent) EXPECT_EQ(CallOf(tool, part), "") << tool << ": " << part << "\n" << Calls();
    }
}

TEST_F(AndroidSdkPipeline, D8ReleaseAndMultiDex) {
    // The filled slot selects the dexer, so dx is emptied as D8 is set.
    set.tools[kToolSlotDx].Free();
    set.tools[kToolSlotD8].Assign(folder.File("sdk/build-tools/29.0.3/d8.jar").c_str());
    request.debug = false;
    request.multiDex = true;
    request.mainDexClasses = {u"com.demo.app.Main", u"com.demo.app.App"};
    ASSERT_TRUE(Build()) << Utf8(log.GetText());
    // D8 is given one jar, so the compiled classes are packed into _bin.jar first; dx reads the
    // folder directly.
    EXPECT_EQ(CallOf("jar"), "jar cf0 @/int/temp/_bin.jar -C @/int/temp/_temp_bin_ .");
    EXPECT_NE(CallOf("java", "-cp @/sdk/build-tools/29.0.3/d8.jar com.android.tools.r8.D8 --release --lib"
                             " @/sdk/platforms/android-29/android.jar --main-dex-list @/int/temp/_main_dex_lst_.txt"
                             " --output @/int/temp/_temp_gen_ @/int/temp/_bin.jar"),
              "")
        << Calls();
    // The java script makes classes2.dex because a main-dex list is given. The extra dex file is
    // added to the unsigned APK by its bare name, so that it lands in the archive's root.
    EXPECT_EQ(CallOf("aapt", "add"), "aapt add _unsigned.apk classes2.dex");
    // The space matters: "-g " does not match the "-g:none" of a release build.
    EXPECT_EQ(CallOf("javac").find("-g "), std::string::npos);
    EXPECT_NE(CallOf("javac", "-g:none"), "");
    const std::string list = ReadAll(folder.OsFile("int/temp/_main_dex_lst_.txt"));
    EXPECT_EQ(list.rfind("android/support/multidex/BuildConfig.class\r\n", 0), 0u);
    // The requested classes follow the fixed multidex ones in the order given, with dots turned
    // into slashes and ".class" added: "com.demo.app.Main" becomes "com/demo/app/Main.class".
    EXPECT_NE(list.find("android/support/multidex/ZipUtil.class\r\ncom/demo/app/Main.class\r\ncom/demo/app/App.class\r\n"),
              std::string::npos);
}

TEST_F(AndroidSdkPipeline, ADexToolThatRunsOutOfMethodsGivesTheMultiDexHint) {
    // The scripts inherit the variable from this process. It is cleared right after the build and
    // before any check, so a failing check cannot leave it set for later tests.
    setenv("FAKE_DEX_FAILS", "1", 1);
    const bool built = Build();
    unsetenv("FAKE_DEX_FAILS");
    EXPECT_FALSE(built);
    // The hint replaces the tool's own output entirely; the log holds nothing else.
    EXPECT_EQ(Utf8(log.GetText()),
              "您的应用程序过大或者使用了过多的外部库,导致受到安卓操作系统的65535方法数目限制打包生成APK文件失败,"
              "请启用本项目设置中的\"启用APK分包机制\"选项后重新编译.");
    // The build ends at the failed dex step, so alignment is never reached.
    EXPECT_EQ(CallOf("zipalign"), "");
}

// The old APK is gone after the failure, so it cannot be mistaken for a new result. The log names
// the failed step and then gives what the tool printed.
TEST_F(AndroidSdkPipeline, AFailedSigningLeavesNoOldApk) {
    WriteFile(folder.OsFile("out/demo.apk"), "old");
    Tool(kToolSlotJarsigner, "jarsigner", "echo 'jarsigner: bad password' >&2; exit 1\n");
    EXPECT_FALSE(Build());
    EXPECT_FALSE(fs::exists(folder.OsFile("out/demo.apk")));
    EXPECT_EQ(Utf8(log.GetText()), "步骤\"签名APK文件\"执行失败\r\njarsigner: bad password\n");
}

TEST_F(AndroidSdkPipeline, JavacErrorsStartWhereTheRunnerSaysInBothModes) {
    Tool(kToolSlotJavac, "javac", "echo 'src/com/demo/Main.java:2: error: x' >&2; exit 1\n");
    // A verbose log can hold more text ahead of the tool's output, so the same check runs both
    // ways: whatever comes first, errorStart must point at javac's first error.
    for (bool withVerbose : {false, true}) {
        verbose = withVerbose;
        EXPECT_FALSE(Build());
        // The offset is added to the text pointer below, so a negative one has to end the test
        // here.
        ASSERT_GE(errorStart, 0);
        EXPECT_EQ(Utf8(log.GetText() + errorStart).rfind("src/com/demo/Main.java:2: error: x\n", 0), 0u);
    }
}

TEST_F(AndroidSdkPipeline, VerboseLogsHidePasswords) {
    verbose = true;
    Tool(kToolSlotZipalign, "zipalign", "exit 1\n");  // the pipeline stops after signing, with its log
    EXPECT_FALSE(Build());
    Tool(kToolSlotZipalign, "zipalign", kFakeLastArgument);
    Tool(kToolSlotJarsigner, "jarsigner", "exit 1\n");
    EXPECT_FALSE(Build());
    // The log is that of the second build, which ends at jarsigner, the step that is handed the
    // passwords.
    const std::string text = Utf8(log.GetText());
    // Passwords reach the tool as environment variables, and the verbose log shows their names
    // with the values masked. The alias is logged openly, in quotes because of its space.
    EXPECT_NE(text.find("QUARR_STORE_PASSWORD=****** QUARR_KEY_PASSWORD=******"), std::string::npos) << text;
    EXPECT_NE(text.find("\"my alias\""), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

// Each row: one thing taken away, and the check's text.
TEST_F(AndroidSdkPipeline, ChecksBeforeAnyTool) {
    // spoil is a plain function pointer, so its lambdas cannot capture anything and get the
    // scratch folder as an argument.
    struct Case {
        const char* name;
        void (*spoil)(CAndroidSdkBuildRequest&, const ScratchFolder&);
        std::string text;
    };
    const Case cases[] = {
        {"no root", [](CAndroidSdkBuildRequest& r, const ScratchFolder& f) { r.root.Assign(f.File("none").c_str()); },
         "所提供的项目根目录\"@/none\"为空或不存在"},
        {"no sources", [](CAndroidSdkBuildRequest& r, const ScratchFolder&) { r.sourceFolder.Assign(u"java"); },
         "项目根目录下所指定的程序源文件子目录\"java\"为空或不存在"},
        {"no extra resources",
         [](CAndroidSdkBuildRequest& r, const ScratchFolder&) { r.extraResourceFolders = {u"aar\\x\\content\\res"}; },
         "项目根目录下所指定的程序资源子目录\"aar/x/content/res\"为空或不存在"},
        {"no output", [](CAndroidSdkBuildRequest& r, const ScratchFolder&) { r.outputPath.Free(); },
         "所欲输出的APK文件名不能为空"},
        {"no key store", [](CAndroidSdkBuildRequest& r, const ScratchFolder& f) { r.keyStore.Assign(f.File("k").c_str()); },
         "所提供的签名证书文件名\"@/k\"为空或不存在"},
        {"no alias", [](CAndroidSdkBuildRequest& r, const ScratchFolder&) { r.keyAlias.Free(); }, "未提供签名证书的别名"},
        {"no password", [](CAndroidSdkBuildRequest& r, const ScratchFolder&) { r.storePassword.Free(); },
         "未提供签名证书的访问密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row damages its own new request, so one row's change does not reach the next.
        CAndroidSdkBuildRequest spoiled;
        FillRequest(spoiled);
        c.spoil(spoiled, folder);
        // Build is bypassed here because it uses the fixture's request, so the calls file has to
        // be removed by hand.
        fs::remove(folder.OsFile("calls"));
        EXPECT_FALSE(BuildApkWithSdkTools(set, spoiled, log, errorStart, false, nullptr, &stop));
        std::string text = Utf8(log.GetText());
        const std::string root = folder.OsFile("").string();
        // A message names at most one scratch path, and some name none, so one replacement under a
        // condition is enough.
        if (text.find(root) != std::string::npos) text.replace(text.find(root), root.size(), "@/");
        EXPECT_EQ(text, c.text);
        // The scripts create the file on their first call, so its absence shows that no tool was
        // started.
        EXPECT_FALSE(fs::exists(folder.OsFile("calls")));
    }
    // The manifest belongs to the project folder and not to the request, so it is taken away after
    // the rows, which need it in place.
    fs::remove(folder.OsFile("prj/AndroidManifest.xml"));
    EXPECT_FALSE(Build());
    EXPECT_EQ(Utf8(log.GetText()), "在项目根目录下未找到Android清单文件\"AndroidManifest.xml\"");
    // The manifest is still missing, yet the log stays empty, so the set is checked before the
    // project.
    set.valid = false;
    EXPECT_FALSE(Build());
    EXPECT_TRUE(log.IsEmpty());
}

TEST(AndroidSdkPipelineText, DotsReplaced) {
    std::u16string text = u"com.demo.Main";
    // The result tells whether anything changed: true for the two dots here, false for the second
    // call, which finds none left.
    EXPECT_TRUE(ReplaceDotsInText(text, u'/'));
    EXPECT_EQ(text, u"com/demo/Main");
    EXPECT_FALSE(ReplaceDotsInText(text, u'/'));
}

}  // namespace
