// What a new user meets first: the server sample built by the real program on the console, broken
// program documents reported with their path, line and reason, and two builds of one solution at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <wx/stockitem.h>
#include <wx/translation.h>

#include "ide/tests/server_sample_fixture.h"
#include "model/forms/prg_doc_storage.h"
#include "ui/toolkit_translations.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FirstRun : public ServerSampleFixture {
protected:
    // The sample's project names the one program document file instead of main.tsq.
    void UseDocument(const std::string& name, const std::string& bytes) {
        WriteFileBytes(Hello() / name, bytes);
        std::string project = ReadFileBytes(Hello() / "hello.qprj");
        const std::string from = "file_name = \"main.tsq\"";
        project.replace(project.find(from), from.size(), "file_name = \"" + name + "\"");
        WriteFileBytes(Hello() / "hello.qprj", project);
    }

    unsigned CompileSample() { return Run({"@compile", (Sample() / "samples.qsln").string()}); }

    // The sample's program in the binary form.
    std::string BinaryProgram() {
        CPrgDocData* document = nullptr;
        const std::u16string text = FromOsPath((Hello() / "main.tsq").string());
        const std::u16string binary = FromOsPath((Hello() / "binary.q").string());
        EXPECT_TRUE(LoadPrgDocDataFromFile(text.c_str(), nullptr, &document));
        if (!document) return {};
        EXPECT_TRUE(SavePrgDocDataToFile(*document, binary.c_str()));
        document->Release();
        return ReadFileBytes(Hello() / "binary.q");
    }
};

TEST_F(FirstRun, ABrokenDocumentIsReportedWithItsPathLineAndReason) {
    const std::string program = ReadFileBytes(Hello() / "main.tsq");
    const std::string strayLine = std::to_string(std::count(program.begin(), program.end(), '\n') + 1);
    std::string newerVersion = program;
    newerVersion.replace(newerVersion.find("版本 = 1"), 8, "版本 = 9");
    // A component program's magic number, version 9, no extension blocks, the protection flag.
    const std::string newerComponent = std::string("\x74\xB9\x30\x01\x09\0\0\0\0\0\0\0\x01\0\0\0", 16) +
                                       std::string(400, '\0');
    const struct {
        const char* name;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"stray.tsq", program + "}\n", "第 " + strayLine + " 行解析出错"},
        {"newer.tsq", newerVersion, "第 1 行解析出错"},
        {"header.q", std::string(400, 'x'), "文件头不是程序文档的文件头"},
        {"truncated.q", BinaryProgram().substr(0, 300), "文件不完整"},
        {"newer.tcq", newerComponent, "格式版本不被支持"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseDocument(c.name, c.bytes);
        EXPECT_EQ(CompileSample(), 255u);
        const std::string path = (Hello() / c.name).string();
        EXPECT_NE(err.find("\"" + path + "\"失败: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(FirstRun, TheSampleBuildsQuietlyOnTheConsole) {
    ASSERT_EQ(CompileSample(), 0u) << out << err;
    EXPECT_EQ(err, "") << "nothing went to standard error";
    EXPECT_EQ(out.find("[双击可跳转]"), std::string::npos) << out;
    EXPECT_EQ(out.find('\\'), std::string::npos) << "paths are shown with '/'\n" << out;
    EXPECT_EQ(out.find("tcm_f_64"), std::string::npos) << "no start-up report\n" << out;
    EXPECT_NE(out.find("服务器例程"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(Hello() / "bin/hello"));
}

TEST_F(FirstRun, TwoBuildsOfOneSolutionRunOneAfterTheOther) {
    const std::vector<std::string> arguments{"@compile", (Sample() / "samples.qsln").string()};
    auto first = Start(arguments);
    auto second = Start(arguments);
    std::string out1, err1, out2, err2;
    ASSERT_TRUE(WaitAndReadProgram(*first, 600000, out1, err1));
    ASSERT_TRUE(WaitAndReadProgram(*second, 600000, out2, err2));
    EXPECT_EQ(first->GetExitCode(), 0u) << out1 << err1;
    EXPECT_EQ(second->GetExitCode(), 0u) << out2 << err2;
    EXPECT_TRUE(fs::exists(Hello() / "bin/hello"));
}

TEST(FirstRunDialogs, StockButtonsSpeakTheUsersLanguage) {
    ASSERT_TRUE(UseToolkitTranslations(wxLANGUAGE_CHINESE_SIMPLIFIED)) << "Debian's wx3.2-i18n is installed";
    EXPECT_TRUE(wxGetStockLabel(wxID_OK, wxSTOCK_NOFLAGS).utf8_string().starts_with("确定"));
    EXPECT_TRUE(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS).utf8_string().starts_with("取消"));
    wxTranslations::Set(nullptr);  // deletes the catalogue set above
}

}  // namespace
