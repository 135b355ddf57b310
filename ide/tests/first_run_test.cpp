// What a new user meets first: the server sample built by the real program on the console, two builds
// of one solution at once, and the toolkit's stock buttons in the user's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/init.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "ide/tests/server_sample_fixture.h"
#include "ui/toolkit_translations.h"

namespace fs = std::filesystem;

namespace {

class FirstRun : public ServerSampleFixture {
protected:
    unsigned CompileSample() { return Run({"@compile", (Sample() / "samples.qsln").string()}); }
};

TEST_F(FirstRun, TheSampleBuildsQuietlyOnTheConsole) {
    ASSERT_EQ(CompileSample(), 0u) << out << err;
    EXPECT_EQ(err, "") << "nothing went to standard error";
    EXPECT_EQ(out.find("[双击可跳转]"), std::string::npos) << out;
    EXPECT_EQ(out.find('\\'), std::string::npos) << "paths are shown with '/'\n" << out;
    EXPECT_EQ(out.find("启动完毕"), std::string::npos) << "no start-up report\n" << out;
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

// A broken program document fails the build with its path and the reader's reason (and the line, where
// the reader knows it), instead of only "no program files".
TEST_F(FirstRun, ABrokenDocumentIsNamedWithTheReadersReason) {
#define QUARR_HEADER "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    const struct {
        const char* name;
        const char* text;
        const char* line;  // null where the reader names no line
        const char* reason;
    } cases[] = {
        {"no header", "包 例程.hello\n", "第 1 行", "文档首成员不为有效的文档格式及版本号声明结点"},
        {"unknown version", "<Quarr程序 类型 = \"通常\" 版本 = 99 />\n包 例程.hello\n", "第 1 行", "不被支持的文档版本号"},
        {"truncated", QUARR_HEADER "\n包 例程.hello\n\n类 启动类 <公开\n", "第 5 行", "未找到属性表结束字符"},
        {"stray line", QUARR_HEADER "包 例程.hello\n    }\n", "第 3 行", "发现字符处于无效位置"},
        {"bad bytes", QUARR_HEADER "包 例程.hello\n\xff\xfe\x80 abc\n", nullptr, "所载入文档数据无效"},
    };
#undef QUARR_HEADER
    const std::string path = (Hello() / "main.tsq").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Hello() / "main.tsq", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(CompileSample(), 255u);
        EXPECT_NE(err.find("载入文件\"" + path + "\"失败"), std::string::npos) << err;
        if (c.line) {
            EXPECT_NE(err.find(c.line), std::string::npos) << err;
        }
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(FirstRunDialogs, StockButtonsSpeakTheUsersLanguage) {
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    ASSERT_TRUE(UseToolkitTranslations(wxLANGUAGE_CHINESE_SIMPLIFIED)) << "Debian's wx3.2-i18n is installed";
    // The toolkit's Chinese catalogue names OK "确认".
    EXPECT_EQ(wxGetStockLabel(wxID_OK, wxSTOCK_NOFLAGS).utf8_string(), "确认");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS).utf8_string(), "取消");
    wxTranslations::Set(nullptr);  // deletes the catalogue set above
}

}  // namespace
