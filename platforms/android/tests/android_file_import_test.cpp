// File import: resource variants from sibling folders and from qualified names, native libraries by
// architecture, reference names refused twice, values files named by their element, file names
// outside Latin-1 refused, nothing copied again, linked folders not entered.
#include <filesystem>

#include "platforms/android/tests/android_build_fixture.h"

namespace {

namespace fs = std::filesystem;

class AndroidFileImport : public AndroidBuildFixture {
protected:
    // A file of the project folder with some bytes.
    void Put(const std::string& relative, const std::string& bytes = "x") {
        const fs::path path = Folder(kBuildFolderProject) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Builds a program whose package carries the attributes; the compiler keeps its state afterwards.
    void BuildWith(const std::u16string& attributes) {
        Put("vals/colors.xml", "<resources />");
        const std::u16string program =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\"" + attributes +
            u">\r\n\r\n类 服务 <公开 @输出名 = \"@AndComService\" @禁止创建对象 = 真>\r\n{\r\n}\r\n\r\n"
            u"类 启动类 <公开 基础类 = 服务>\r\n{\r\n}\r\n\r\n"
            u"类 C <公开 @输出名 = \"C\" @强制输出 = 真 @安卓.外部资源.值 = \"vals\\\\colors.xml\">\r\n{\r\n}\r\n";
        if (documentPaths.empty()) AddDocument("demo.tsq", &program);
        else std::ofstream(Folder(kBuildFolderProject) / "demo.tsq", std::ios::binary) << Utf8(program);
        Build();
    }
    fs::path Out(const std::string& relative) const { return Folder(kBuildFolderProjectOutput) / relative; }
};

}  // namespace

TEST_F(AndroidFileImport, VariantsLandInTheirQualifiedFolders) {
    for (const char* folder : {"drawable-hdpi", "drawable-mdpi", "drawable-xxhdpi"}) Put(std::string("res-src/") + folder + "/icon.png");
    Put("res-src/layout/icon.png");  // not a drawable folder: no variant
    Put("img/logo-zh-hdpi.9.png");
    Put("img/logo-mdpi.9.png");
    Put("img/logos.9.png");  // another pure name
    Put("lib/x86/native.so");
    Put("lib/arm64-v8a/native.so");
    Put("lib/notes/native.so");  // no architecture: skipped
    Put("alone/single.so");
    Put("vals/colors.xml", "<resources />");
    Put("data/café.png");
    Put("data/图.png");
    BuildWith(u" @安卓.外部资源.可绘制 = \"res-src\\\\drawable-hdpi\\\\icon.png, img\\\\logo-zh-hdpi.9.png\""
              u" @安卓.外部库 = \"lib\\\\x86\\\\native.so, alone\\\\single.so\""
              u" @安卓.外部资源.原始数据 = \"data\\\\café.png, data\\\\图.png\"");
    for (const char* path : {"res/drawable-hdpi/icon.png", "res/drawable-mdpi/icon.png", "res/drawable-xxhdpi/icon.png",
                             "res/drawable-zh-hdpi/logo.9.png", "res/drawable-mdpi/logo.9.png", "libs/x86/native.so",
                             "libs/arm64-v8a/native.so", "libs/armeabi-v7a/single.so", "res/values/colors_com_demo_app_c.xml",
                             "res/raw/café.png"})
        EXPECT_TRUE(fs::exists(Out(path))) << path << "\n" << Messages();
    EXPECT_FALSE(fs::exists(Out("res/drawable/logos.9.png")));
    EXPECT_FALSE(fs::exists(Out("libs/notes")));
    EXPECT_FALSE(fs::exists(Out("res/raw/图.png")));
    EXPECT_TRUE(caller.Has(AndroidMessage(357, u"图.png"))) << Messages();
}

TEST_F(AndroidFileImport, OneReferenceNameOneFile) {
    Put("a/icon.png");
    Put("b/icon.png");
    BuildWith(u" @安卓.外部资源.可绘制 = \"a\\\\icon.png, a\\\\icon.png, b\\\\icon.png\"");
    EXPECT_TRUE(caller.Has("引用名\"icon\"在对应类型引用名中已经存在")) << Messages();
    EXPECT_TRUE(caller.Has("  --> 另一个引用名为\"icon\"的文件名")) << Messages();
}

TEST_F(AndroidFileImport, ASecondBuildCopiesNothing) {
    Put("img/drawable/pic.png");
    Put("assets-src/sub/a.txt");
    BuildWith(u" @安卓.外部资源.可绘制 = \"img\\\\drawable\\\\pic.png\" @安卓.外部资产 = \"assets-src\"");
    const fs::path copy = Out("res/drawable/pic.png");
    ASSERT_TRUE(fs::exists(copy)) << Messages();
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(Folder(kBuildFolderProject) / "img/drawable/pic.png"));
    EXPECT_TRUE(fs::exists(Out("assets/sub/a.txt")));
    // A build that finds its copies in place keeps them: the folder is emptied and filled again only
    // when the source changed (size and write time).
    const auto before = fs::last_write_time(copy);
    BuildWith(u" @安卓.外部资源.可绘制 = \"img\\\\drawable\\\\pic.png\" @安卓.外部资产 = \"assets-src\"");
    EXPECT_EQ(fs::last_write_time(copy), before);
}

TEST_F(AndroidFileImport, LinkedFoldersInsideATreeAreNotEntered) {
    Put("outside/secret.txt");
    Put("assets-src/own.txt");
    fs::create_directory_symlink(Folder(kBuildFolderProject) / "outside", Folder(kBuildFolderProject) / "assets-src/link");
    BuildWith(u" @安卓.外部资产 = \"assets-src\"");
    EXPECT_TRUE(fs::exists(Out("assets/own.txt"))) << Messages();
    EXPECT_TRUE(fs::is_symlink(Out("assets/link")));  // copied as the link, the folder it names not entered
}

TEST_F(AndroidFileImport, BadNamesAndMissingFiles) {
    Put("img/drawable-big/x.png");
    Put("img/drawable-hdpi/x.png");
    BuildWith(u" @安卓.外部资源.可绘制 = \"img\\\\drawable-hdpi\\\\x.png, none.png, a.bmp\""
              u" @安卓.外部资产 = \"nowhere\"");
    EXPECT_TRUE(caller.Has("子目录\"drawable-big\"名称中的安卓修饰符\"big\"无效")) << Messages();
    EXPECT_TRUE(caller.Has("none.png\"不存在")) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(182, u"@安卓.外部资源.可绘制", u"a.bmp", u"bmp"))) << Messages();
    EXPECT_TRUE(caller.Has("所指定的外部资产目录/文件")) << Messages();
}
