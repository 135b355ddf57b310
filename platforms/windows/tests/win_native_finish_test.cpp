// The steps after a successful native build, through the driver with an nmake that only makes the
// target: the compile state record (texts too long for their fields reported and not stored), and a
// component DLL copied into its interface folder with its install package made through the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platforms/windows/tests/win_build_fixture.h"

namespace fs = std::filesystem;

namespace {

class WinNativeFinish : public WinBuildFixture {
protected:
    WinNativeFinish() {
        compiler.realNativeBuild = true;
        request.firstCount = 0;
        request.words[3] = 1;  // the record is passed to the IDE
        program = WinProgram();
        AddDocument("main.tsq", &program);
        const fs::path tools = Folder(kBuildFolderProgram) / "nmake-bin";
        WriteFile(DataFolder() / "sdk/compiler/normal/vcvarsall.bat",
                  std::string(kStubCompilerScript) + "PATH='" + tools.string() + "':$PATH\nexport PATH\n");
        // nmake makes the target the test names.
        WriteFile(tools / "nmake", "#!/bin/sh\nt=$(cat '" +
                                       (Folder(kBuildFolderProgram) / "target").string() +
                                       "')\nmkdir -p \"$(dirname \"$t\")\" && touch \"$t\"\n");
        fs::permissions(tools / "nmake", fs::perms::owner_all);
        SetTarget(Folder(kBuildFolderProgram) / "bin/demo.exe");
    }
    void SetTarget(const fs::path& target) {
        this->target = target;
        WriteFile(Folder(kBuildFolderProgram) / "target", target.string());
        SetOption(u"project.out_file_name", FromOsPath(target.string()).c_str());
    }
    static std::u16string Field(const WCHAR* text) { return text; }

    std::u16string program;
    fs::path target;
};

TEST_F(WinNativeFinish, RecordNamesTheProgramAndItsDebugStart) {
    const fs::path work = Folder(kBuildFolderProgram) / "work";
    fs::create_directories(work);
    SetOption(u"project.debug_command_line", u"--verbose 甲");
    SetOption(u"project.debug_working_dir", FromOsPath(work.string()).c_str());
    SetOption(u"project.target_platform", u"1");
    ASSERT_TRUE(Build()) << Messages();
    const CCompileStateInfo& record = compiler.GetCompileStateRecord();
    EXPECT_TRUE(caller.gotRecord);
    EXPECT_EQ(Field(record.resultFile), FromOsPath(target.string()));
    EXPECT_EQ(Field(record.text2), u"--verbose 甲");
    EXPECT_EQ(Field(record.text3), FromOsPath(work.string()));
    const std::u16string database = Field(record.text3 + Field(record.text3).size() + 1);
    EXPECT_EQ(database, FromOsPath((Folder(kBuildFolderDebugger) / "demo.pdb").string()));
    EXPECT_EQ(record.value1, 1) << "win32";
    EXPECT_EQ(record.value2, 0) << "a window program";
    EXPECT_NE(record.shared, nullptr) << "the build's debug information";
}

// A text longer than its field leaves the field empty and names itself in a warning; the longest text
// that fits is stored whole.
TEST_F(WinNativeFinish, TooLongTextsAreReportedAndNotStored) {
    // A program in "bin" whose stored path has the length.
    auto targetOfLength = [this](std::size_t length) {
        const fs::path folder = Folder(kBuildFolderProgram) / "bin";
        const std::size_t used = FromOsPath((folder / "x.exe").string()).size() - 1;
        return folder / (std::string(length - used, 't') + ".exe");
    };
    const struct {
        const char* name;
        fs::path target;
        std::u16string command;
        bool targetStored, commandStored;
    } cases[] = {
        {"the longest that fit", targetOfLength(260), std::u16string(1042, u'c'), true, true},
        {"one character more", targetOfLength(261), std::u16string(1043, u'c'), false, false},
    };
    for (const auto& c : cases) {
        SetTarget(c.target);
        SetOption(u"project.debug_command_line", c.command.c_str());
        ASSERT_TRUE(Build()) << c.name << Messages();
        const CCompileStateInfo& record = compiler.GetCompileStateRecord();
        const std::u16string storedTarget = FromOsPath(c.target.string());
        EXPECT_EQ(Field(record.resultFile), c.targetStored ? storedTarget : u"") << c.name;
        EXPECT_EQ(Field(record.text2), c.commandStored ? c.command : u"") << c.name;
        EXPECT_EQ(caller.Has("2|" + WinMessage(kPwMsgStartTextTooLong, Shown(c.target).c_str())),
                  !c.targetStored)
            << c.name << Messages();
        EXPECT_EQ(caller.Has("2|" + WinMessage(kPwMsgStartTextTooLong, c.command.c_str())), !c.commandStored)
            << c.name;
    }
}

TEST_F(WinNativeFinish, WorkingFolderAndDatabaseMustFitTogether) {
    fs::path work = Folder(kBuildFolderProgram);
    while (FromOsPath(work.string()).size() < 1000) work /= std::string(100, 'w');
    fs::create_directories(work);
    SetOption(u"project.debug_working_dir", FromOsPath(work.string()).c_str());
    ASSERT_TRUE(Build()) << Messages();
    EXPECT_EQ(Field(compiler.GetCompileStateRecord().text3), u"");
    EXPECT_TRUE(caller.Has("2|" + WinMessage(kPwMsgDebugPathsTooLong, Shown(work).c_str(),
                                             Shown(Folder(kBuildFolderDebugger) / "demo.pdb").c_str())))
        << Messages();
    EXPECT_EQ(Field(compiler.GetCompileStateRecord().resultFile), FromOsPath(target.string()));
}

// A component DLL goes into the relative folder below the interface's "src" with its attached file; the
// install package is asked of the caller, with the parameter file the build wrote, when the project
// wants it.
TEST_F(WinNativeFinish, ComponentDllIsCopiedAndItsPackageMade) {
    const fs::path root = Folder(kBuildFolderProgram);
    SetTarget(root / "bin/parts.dll");
    SetOption(u"project.result_type", u"3");
    SetOption(u"project.qcom_dll_rel_path", u"lib\\..\\dlls");
    SetOption(u"project.qcom_dll_interface_out_path", FromOsPath((root / "iface").string()).c_str());
    std::string text = Utf8(program);
    const std::string package = "包 演示.视窗";
    text.insert(text.find(package) + package.size(), " <@视窗.附属文件 = \"data.txt\">");
    // An exported class, derived from a class-library class.
    const fs::path library = Folder(kBuildFolderPlugins) / "classlib/test/part_base.tsq";
    WriteFile(library, "<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.库\r\n\r\n类 部件基础 <公开>\r\n{\r\n}\r\n");
    documentPaths.push_back(FromOsPath(library.string()));
    text += "\r\n类 部件 <公开 @输出名 = \"CPart\" 基础类 = 部件基础>\r\n{\r\n    方法 M <公开 类型 = 整数>\r\n    {\r\n        返回 (1)\r\n    }\r\n}\r\n";
    WriteFile(Folder(kBuildFolderProject) / "main.tsq", text);
    WriteFile(Folder(kBuildFolderProject) / "data.txt", "data");
    const fs::path destination = root / "iface/src/dlls";
    const std::u16string paramFile = FromOsPath((root / "bin/演示.qcipp").string()),
                         packageFile = Shown(root / "bin/演示.qcip");

    ASSERT_TRUE(Build()) << Messages();
    EXPECT_TRUE(fs::exists(destination / "parts.dll"));
    EXPECT_TRUE(fs::exists(destination / "data.txt"));
    EXPECT_TRUE(caller.Has("0|" + WinMessage(kPwMsgComDllCopied, u"parts.dll", Shown(destination).c_str())))
        << Messages();
    EXPECT_TRUE(caller.packageRequests.empty()) << "no package asked for";

    // The build wrote the parameter file beside the DLL.
    EXPECT_TRUE(fs::exists(root / "bin/演示.qcipp"));
    SetOption(u"project.AutoMakeQComInstallPackage", u"1");
    caller.packageMade = true;
    ASSERT_TRUE(Build()) << Messages();
    EXPECT_EQ(caller.packageRequests, std::vector<std::string>{Utf8(paramFile)});
    EXPECT_TRUE(caller.Has("0|" + WinMessage(kPwMsgInstallPackageMade, packageFile.c_str()))) << Messages();

    caller.packageMade = false;
    caller.packageError = u"证书无效";
    ASSERT_TRUE(Build()) << "a failed package is a warning";
    EXPECT_TRUE(caller.Has("2|" + WinMessage(kPwMsgInstallPackageFailed, packageFile.c_str(), u"证书无效")))
        << Messages();
}

}  // namespace
