// A component program in a server build, end to end and offline: a second document of the hello sample
// (in its package, as the server platform asks of every document with public classes), a public class
// whose static method gives the greeting, is saved as a component program (".tcq") by the real editor
// plug-in through the document's save in a target format; the project lists the ".tcq" in
// the place of its source, and the real quarrdev program builds the solution with Debian's go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/mem.h"
#include "base/output_stream.h"
#include "ide/solution/com_doc_list.h"
#include "ide/tests/plugin_install.h"
#include "ide/tests/server_sample_fixture.h"
#include "plugin_api/com_q_document.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGreetingProgram =
    "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n"
    "包 例程.hello\n\n"
    "// 给出问候语.\n"
    "类 问候 <公开>\n{\n"
    "    方法 文本 <公开 静态 类型 = 文本型>\n    {\n        返回 (\"你好, 部件\")\n    }\n}\n";

class ComponentProgramBuild : public ServerSampleFixture {
protected:
    // Saves the text-form program as a component program through the editor plug-in loaded by a host.
    void SaveAsComponentProgram(const fs::path& source, const fs::path& target) {
        const std::string report = editor.Install(QUARR_EDITOR_PLUGIN, false);
        CWString error;
        CComQDocument* document = LoadDocumentFile(&editor.host, Stored(source).GetText(), &error);
        ASSERT_NE(document, nullptr) << Utf8(error.GetText()) << "\n" << report;
        EXPECT_EQ(document->GetDocKind(), 1) << "a text-form document";
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        const BOOL saved = document->SaveToStream(&stream, u"tcq", error) && stream.Flush();
        document->Release();
        ASSERT_TRUE(saved) << Utf8(error.GetText());
        ASSERT_GT(bytes.GetSize(), 0);
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.GetBlock()), std::streamsize(bytes.GetSize()));
    }

    CPluginInstall editor;
};

TEST_F(ComponentProgramBuild, TheProjectBuildsWithItsComponentProgramInPlaceOfTheSource) {
    // The source stays outside the project's folder; only its component program is listed.
    const fs::path source = folder.OsFile("greeting.tsq");
    std::ofstream(source, std::ios::binary) << kGreetingProgram;
    ASSERT_NO_FATAL_FAILURE(SaveAsComponentProgram(source, Hello() / "greeting.tcq"));

    std::ifstream projectIn(Hello() / "hello.qprj", std::ios::binary);
    std::string project((std::istreambuf_iterator<char>(projectIn)), {});
    projectIn.close();
    const std::string oneFile = "root_filter.files.num_files = 1\n";
    ASSERT_NE(project.find(oneFile), std::string::npos);
    project.replace(project.find(oneFile), oneFile.size(),
                    "root_filter.files.num_files = 2\n"
                    "root_filter.files.file2.file_name = \"greeting.tcq\"\n");
    std::ofstream(Hello() / "hello.qprj", std::ios::binary) << project;

    std::ifstream mainIn(Hello() / "main.tsq", std::ios::binary);
    std::string main((std::istreambuf_iterator<char>(mainIn)), {});
    mainIn.close();
    const std::string greeting = "控制台.输出行 (\"你好, Quarr\")";
    ASSERT_NE(main.find(greeting), std::string::npos);
    main.replace(main.find(greeting), greeting.size(), "控制台.输出行 (问候.文本 ())");
    std::ofstream(Hello() / "main.tsq", std::ios::binary) << main;

    ASSERT_EQ(Build(), 0u) << out << err;
    auto program = StartProgram((Hello() / "bin/hello").string(), {}, nullptr);
    std::string programOut, programErr;
    ASSERT_TRUE(WaitAndReadProgram(*program, 60000, programOut, programErr));
    EXPECT_EQ(programOut, "你好, 部件\n") << programErr;
}

}  // namespace
