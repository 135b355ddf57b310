// An Android project in a scratch tree for tests of the build's steps: the eleven folders, the options,
// documents written to disk, a recording caller and a compiler whose APK stage a test decides.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/android/android_message_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/recording_caller.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

// The compiler with the APK stage replaced: it succeeds or fails as the test says (or as the test's own
// stage answers) and counts its calls.
// Its attribute pass configures the two layout classes, as a class library that has them does.
class TestAndroidCompiler : public CPACompiler {
public:
    bool apkSucceeds = false;
    int apkCalls = 0;
    // Called where the Java files are written, with the compiler, to stand in for the Java writer.
    void (*javaWriter)(CPACompiler&) = nullptr;
    // Called in place of the APK stage when set.
    bool (*apkStage)(CPACompiler&, EnvTable&) = nullptr;

    bool BuildApk(EnvTable& environment) override {
        ++apkCalls;
        return apkStage ? apkStage(*this, environment) : apkSucceeds;
    }

protected:
    void RunAttributePass() override {
        CPACompiler::RunAttributePass();
        for (const HASHED_TEXT& root : AndroidLayoutRootNames) SetLayoutConfiguration(nullptr, root.text);
    }
    void WriteJavaFiles() override {
        if (javaWriter) javaWriter(*this);
    }
};

inline std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a numbered message as the build reports it.
template <typename... A>
std::string AndroidMessage(int id, const A&... args) {
    CWString text;
    text.Format(GetAndroidMessageText(id), args...);
    return Utf8(text.GetText());
}

// A program of the package 测试.安卓 with a runtime window class (no window of its own) and a startup
// class derived from it.
inline std::u16string AndroidProgram(const std::u16string& extra = u"") {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\">\r\n\r\n"
           u"类 窗口 <公开 @输出名 = \"@AndComActivity\" @禁止创建对象 = 真>\r\n{\r\n}\r\n\r\n"
           u"类 启动类 <公开 基础类 = 窗口>\r\n{\r\n}\r\n" +
           extra;
}

class AndroidBuildFixture : public ::testing::Test, protected ScratchBuildRequest {
protected:
    AndroidBuildFixture() {
        const char* names[kBuildFolderCount] = {"sys",         "sln",         "sln/prj",      "plugins",
                                                "data",        "user/data",   "user/project", "int/compiler",
                                                "int/debuger", "int/project", "int/linker"};
        SetFolders(folder, names, {kBuildFolderCompiler, kBuildFolderDebugger, kBuildFolderLinker});
        SetTexts(u"演示", u"demo");
        request.finalCount = 1;
    }

    // A document of the project written to disk (only named in the request when text is null).
    void AddDocument(const std::string& name, const std::u16string* text) {
        const std::filesystem::path path = Folder(kBuildFolderProject) / name;
        if (text) std::ofstream(path, std::ios::binary) << Utf8(*text);
        documentPaths.push_back(FromOsPath(path.string()));
    }
    void SetOption(const WCHAR* key, const WCHAR* value) { options.GetStore()->Set(key, value); }

    // Fills the request and hands it to the compiler as the component's Compile does.
    void Prepare() {
        LinkDocuments(documentPaths);
        caller.Reset();
        compiler.SetBuildRequest(request, &caller, services);
        compiler.SetStopFlag(&stop);
    }
    bool Build() {
        Prepare();
        return compiler.CompileProject();
    }
    // The messages of the last build, one "kind|text" a line.
    std::string Messages() const { return caller.All(); }

    ScratchFolder folder;
    std::vector<std::u16string> documentPaths;
    CRecordingCaller caller;
    AndroidBuildServices services;  // the global options when a test sets them
    std::atomic<std::intptr_t> stop{0};
    TestAndroidCompiler compiler;
};
