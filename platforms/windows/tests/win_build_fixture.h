// A Windows project in a scratch tree for tests of the build's steps: the eleven folders, the options,
// documents written to disk, a data folder with Kolbrin and a small compiler script of its own, a
// recording caller, scripted answers, and a driver whose native build a test decides.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/recording_caller.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

// The driver with the native build replaced: it succeeds or fails as the test says and counts its calls.
class TestWinCompiler : public CPWCompiler {
public:
    bool nativeSucceeds = false;
    int nativeCalls = 0;
    // The driver's own native build instead of the decided outcome.
    bool realNativeBuild = false;
    // Run around the generation walks: a test marks elements after them as walks of later stages would;
    // a measurement takes the time the generation starts.
    std::function<void()> beforeWalks, afterWalks;

protected:
    bool RunNativeBuild() override {
        ++nativeCalls;
        if (realNativeBuild) return CPWCompiler::RunNativeBuild();
        return nativeSucceeds;
    }
    void RunGenerationWalks() override {
        if (beforeWalks) beforeWalks();
        CPWCompiler::RunGenerationWalks();
        if (afterWalks) afterWalks();
    }
};

inline std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
inline std::u16string Shown(const std::filesystem::path& path) {
    return Utf8ToUtf16(path.string().data(), path.string().size());
}

// The text of a numbered message as the build reports it.
template <typename... A>
std::string WinMessage(int id, const A&... args) {
    CWString text;
    text.Format(GetWinMessageText(id), args...);
    return Utf8(text.GetText());
}

// A program with a class library of its own: the default base class "CQuarrObject", the application
// class "CQuarrUserApp" (both aliases of the runtime's classes), and a startup class with its startup
// method; extra goes at the end.
inline std::u16string WinProgram(const std::u16string& objectName = u"CQuarrObject",
                                 const std::u16string& appName = u"CQuarrUserApp",
                                 const std::u16string& extra = u"") {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.视窗\r\n\r\n"
           u"类 对象 <公开 @输出名 = \"" +
           objectName + u"\" @别名 = \"" + objectName +
           u"\" @默认基础类 = 真>\r\n{\r\n}\r\n\r\n"
           u"类 应用 <公开 @输出名 = \"" +
           appName + u"\" @别名 = \"" + appName +
           u"\">\r\n{\r\n}\r\n\r\n"
           u"类 启动类 <公开 基础类 = 应用>\r\n{\r\n    方法 启动方法 <公开 类型 = 整数>\r\n    {\r\n"
           u"        返回 (0)\r\n    }\r\n}\r\n" +
           extra;
}

// What the fixture's own compiler script sets up: a Visual Studio version and an SDK folder.
inline constexpr char kStubCompilerScript[] =
    "VisualStudioVersion=16.0\nWindowsSdkDir=/opt/winsdk/10.0.19041.0/\nexport VisualStudioVersion WindowsSdkDir\n";

class WinBuildFixture : public ::testing::Test, protected ScratchBuildRequest {
protected:
    WinBuildFixture() {
        const char* names[kBuildFolderCount] = {"sys",         "sln",         "sln/prj",      "plugins",
                                                "data",        "user/data",   "user/project", "int/compiler",
                                                "int/debuger", "int/project", "int/linker"};
        SetFolders(folder, names, {kBuildFolderCompiler, kBuildFolderDebugger, kBuildFolderLinker});
        SetTexts(u"演示", u"demo");
        request.finalCount = 1;
        std::filesystem::create_directories(DataFolder() / "tools");
        std::filesystem::create_symlink(QUARR_KOLBRIN, DataFolder() / "tools" / "Kolbrin");
        WriteFile(DataFolder() / "sdk/compiler/normal/vcvarsall.bat", kStubCompilerScript);
        for (const char* file : {"default.ico", "mini_default.ico", "default-x64.manifest", "default-win32.manifest"})
            WriteFile(DataFolder() / "res" / file, "");
        services.options = &globalOptions;
        services.askYesNo = [this](const WCHAR* text) {
            questions.push_back(Utf8(text));
            return answerYes;
        };
        services.reportError = [this](const WCHAR* text) { errors.push_back(Utf8(text)); };
    }

    std::filesystem::path DataFolder() const { return Folder(kBuildFolderPluginData); }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A document of the project written to disk (only named in the request when text is null).
    void AddDocument(const std::string& name, const std::u16string* text) {
        const std::filesystem::path path = Folder(kBuildFolderProject) / name;
        if (text) std::ofstream(path, std::ios::binary) << Utf8(*text);
        documentPaths.push_back(FromOsPath(path.string()));
    }
    void SetOption(const WCHAR* key, const WCHAR* value) { options.GetStore()->Set(key, value); }

    // Fills the request and prepares the driver as the component's Compile does.
    int Prepare(int platformChoice = -1) {
        LinkDocuments(documentPaths);
        caller.Reset();
        return compiler.PrepareCompile(request, &caller, services, platformChoice);
    }
    bool Build() {
        if (!Prepare()) return false;
        return compiler.RunBuild(&stop);
    }
    // Prepared and configured, as a build is before its front end runs.
    void Configure(int platformChoice = -1) {
        ASSERT_EQ(Prepare(platformChoice), 1);
        compiler.LoadBuildSettings();
    }
    std::string Messages() const { return caller.All(); }

    ScratchFolder folder;
    std::vector<std::u16string> documentPaths;
    CRecordingCaller caller;
    std::atomic<std::intptr_t> stop{0};
    CPWGlobalSetting globalOptions{nullptr, nullptr};
    WinBuildServices services;
    bool answerYes = true;
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    TestWinCompiler compiler;
};
