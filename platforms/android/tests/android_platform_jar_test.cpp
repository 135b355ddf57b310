// The platform's android.jar a build compiles against: the first platform folder by name that reaches
// the level, the project's explicit level, and the elements listed when no platform fits.
#include <filesystem>
#include <fstream>

#include "platforms/android/tests/android_build_fixture.h"

namespace {

namespace fs = std::filesystem;

// What the APK stage of the last build found.
bool jarFound = false;
// A stage is a plain function without access to the fixture, so it leaves its findings in these
// two variables for the test to read.
std::string jarPath;

// Stands in for the compiler's APK stage: it runs the search for the jar and nothing else, and
// hands the outcome back as the result of the stage.
bool FindJarStage(CPACompiler& compiler, EnvTable&) {
    CWString path;
    jarFound = compiler.FindAndroidJar(path);
    jarPath = ToOsPath(path.GetText());
    return jarFound;
}

class AndroidPlatformJar : public AndroidBuildFixture {
protected:
    AndroidPlatformJar() { compiler.apkStage = FindJarStage; }
    void Platform(const std::string& name, bool withJar = true) {
        fs::create_directories(folder.OsFile("sdk/platforms/" + name));
        // The jar is an empty file, which is enough because these tests look at which path is
        // chosen and not at its content.
        if (withJar) std::ofstream(folder.OsFile("sdk/platforms/" + name + "/android.jar")) << "";
    }
    std::string Jar(const std::string& name) { return folder.OsFile("sdk/platforms/" + name + "/android.jar").string(); }
    // A build of a program whose startup class asks for the compile level (and more of its attributes).
    void BuildNeeding(int level, const std::u16string& classAttributes = u"") {
        const std::u16string program =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\">\r\n\r\n"
            u"类 窗口 <公开 @输出名 = \"@AndComActivity\" @禁止创建对象 = 真>\r\n{\r\n}\r\n\r\n"
            u"类 启动类 <公开 基础类 = 窗口 @安卓.编译时系统需求 = " +
            std::u16string(FromOsPath(std::to_string(level))) + classAttributes + u">\r\n{\r\n}\r\n";
        // A test may build several times, and without this the document of the previous build
        // would be added to the next one.
        documentPaths.clear();
        AddDocument("demo.tsq", &program);
        sdk = folder.File("sdk/");
        // The services keep a bare pointer into this string, so it lives in the fixture and must
        // not change while a build runs.
        services.sdkFolder = sdk.c_str();
        // Cleared so that a build that ends before the APK stage does not show the findings of the
        // one before.
        jarFound = false;
        jarPath.clear();
        Build();
    }
    std::u16string sdk;
};

}  // namespace

// Level 31 is too low, while 33 and 34 both reach the level. android-33 comes first by name,
// although its folder was created later. The message names the level asked for, then the level
// found.
TEST_F(AndroidPlatformJar, TheFirstPlatformByNameThatReachesTheLevel) {
    Platform("android-34");
    Platform("android-33");
    Platform("android-31");
    BuildNeeding(33);
    EXPECT_TRUE(jarFound) << Messages();
    EXPECT_EQ(jarPath, Jar("android-33"));
    EXPECT_TRUE(caller.Has(AndroidMessage(10, 33, 33, 1))) << Messages();
}

// As text "android-10" sorts before "android-9", because "1" comes before "9". Level 10 also
// reaches 9, so it wins over the exact match.
TEST_F(AndroidPlatformJar, NamesCompareAsTextAndFoldersWithoutJarArePassedOver) {
    Platform("android-9");
    Platform("android-10");
    Platform("android-x11");
    BuildNeeding(9);
    EXPECT_EQ(jarPath, Jar("android-10"));

    // Starts over with an empty set of platforms, since the folders above would also suit the
    // second half.
    fs::remove_all(folder.OsFile("sdk/platforms"));
    Platform("android-33", false);
    Platform("android-34");
    BuildNeeding(33);
    EXPECT_EQ(jarPath, Jar("android-34"));
    EXPECT_TRUE(caller.Has(AndroidMessage(10, 33, 34, 1))) << Messages();
    EXPECT_EQ(caller.StartingWith(AndroidMessage(10, 33, 34, 1)).size(), 1u) << Messages();
}

// Each row: the explicit level option, the message it leads to (0: the jar of android-30 is used).
TEST_F(AndroidPlatformJar, TheProjectsExplicitLevel) {
    Platform("android-29");
    Platform("android-30");
    struct Case {
        const WCHAR* option;
        int message;
    };
    // A number may be followed by a blank and a remark, but not directly by a letter, and 0 is
    // refused. 27 is a proper level but below the 28 the program needs; 31 is high enough but has
    // no platform folder.
    const Case cases[] = {{u"30 (for the camera)", 0}, {u"30x", 221}, {u"0", 221}, {u"27", 224}, {u"31", 222}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.option));
        SetOption(u"project.adk_ver_while_compile", c.option);
        // Without the option android-29 would be taken, as it sorts first and reaches 28. The jar
        // of android-30 therefore shows that the option decided.
        BuildNeeding(28);
        EXPECT_EQ(jarFound, c.message == 0) << Messages();
        if (c.message == 0) {
            EXPECT_EQ(jarPath, Jar("android-30"));
            EXPECT_TRUE(caller.Has(AndroidMessage(10, 30, 30, 1))) << Messages();
        } else if (c.message == 221) {
            EXPECT_TRUE(caller.Has(AndroidMessage(221, c.option))) << Messages();
        } else if (c.message == 224) {
            EXPECT_TRUE(caller.Has(AndroidMessage(224, c.option, 28))) << Messages();
        } else {
            EXPECT_TRUE(caller.Has(AndroidMessage(222, folder.OsFile("sdk").string().c_str(), 31))) << Messages();
        }
    }
}

TEST_F(AndroidPlatformJar, WithoutAPlatformTheElementsThatAskForTheLevelAreListed) {
    Platform("android-30");
    // The class asks for 33 to compile and 34 through its second attribute. The higher one counts,
    // so the messages speak of 34 and list the startup class as the one element asking for it.
    BuildNeeding(33, u" @安卓.系统需求 = 34");
    EXPECT_FALSE(jarFound);
    EXPECT_TRUE(caller.Has(AndroidMessage(223, folder.OsFile("sdk").string().c_str(), 34))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(73, 34, 1))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(74, 1, u"类", 34, u"启动类"))) << Messages();
}
