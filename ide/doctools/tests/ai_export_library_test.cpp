// The AI knowledge-base export of a class library (method two), end to end through the IDE's host, the
// build state and the real server plug-in: analysis-only builds of the server sample, then the class
// library's manual and the samples in Markdown, their links, the split by package, a failing build,
// the folder checks, and the tags and module files it reads.
#include "ide/doctools/ai_export_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "ide/build/project_builder.h"
#include "ide/doctools/ai_export_form.h"
#include "ide/doctools/ai_tag_names.h"
#include "ide/doctools/doc_tools.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ide/solution/q_project.h"

using namespace doc_tools_fixture;
namespace fs = std::filesystem;

namespace {

// The anchors a Markdown file offers: every heading's text, lower-cased as links lower-case them, and
// every explicit "<a id=...>" or "<a name=...>".
std::set<std::string> Anchors(const std::string& text) {
    std::set<std::string> anchors;
    // The heading text stops before the line end, so the "\n" is left for the next match and
    // headings on adjacent lines are both found.
    static const std::regex heading(R"((?:^|\n)#+ ([^\r\n]*))");
    static const std::regex named(R"re(<a (?:id|name)="([^"]*)")re");
    for (const std::regex* pattern : {&heading, &named})
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
            // Trailing spaces are trimmed because the title of the samples file ends in one.
            // Explicit ids pass through the same trimming and folding; bytes of Chinese text lie
            // outside 'A' to 'Z' and stay as they are.
            std::string anchor = (*it)[1].str();
            while (!anchor.empty() && anchor.back() == ' ') anchor.pop_back();
            for (char& c : anchor)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            anchors.insert(anchor);
        }
    return anchors;
}

// Collects the targets of links of the form "](#target)", in text order and with duplicates. They
// are not folded, so a link with an upper-case ASCII letter would miss its entry in Anchors.
std::vector<std::string> LinkTargets(const std::string& text) {
    static const std::regex link(R"(\]\(#([^)]*)\))");
    std::vector<std::string> targets;
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
        targets.push_back((*it)[1].str());
    return targets;
}

}  // namespace

// Each test works on its own copy of the samples, loaded as the host's solution, so it may rewrite
// a program file or change the project tree.
class AIExportLibraryTest : public DocToolsTest {
protected:
    void SetUp() override {
        DocToolsTest::SetUp();
        if (!loaded) return;
        fs::copy(QUARR_SERVER_SAMPLES, Os("sample"), fs::copy_options::recursive);
        CWString error;
        // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
        // solution.
        ASSERT_TRUE(host.Solution().LoadFromFile(Stored("sample/samples.qsln").c_str(), nullptr, &error))
            << Utf8(error.GetText());
        // The two parts are joined without a separator, so pluginsFolder has to end in one.
        classLib.Assign(host.Folders().pluginsFolder.GetText());
        classLib.Append(u"qprj_server\\classlib");
    }
    // Checks the folders as the dialog does, starts the export's builds and drains them as the idle
    // pass does.
    bool Export(const std::string& destination, bool split) {
        const std::u16string target = Stored(destination);
        // The order matters: refused folders start no build, and the check also creates a missing
        // destination.
        if (!CheckAIExportFolders(context, classLib.GetText(), target.c_str()) ||
            !builder.StartAIAnalysisBuild(classLib.GetText(), target.c_str(), split))
            return false;
        // With 10 ms of sleep per pass, the 6000 passes give the builds at least 60 seconds before
        // the wait is given up.
        for (int i = 0; i < 6000 && builder.IsBuilding(); ++i) {
            builder.DrainCompileQueue();
            wxMilliSleep(10);
        }
        // True means only that the builds have ended, not that they succeeded; a failed build
        // returns true as well.
        return !builder.IsBuilding();
    }
    // A missing folder gives the same empty list as an empty one. The names are sorted because
    // directory iteration has no fixed order.
    std::vector<std::string> Files(const std::string& destination) {
        std::vector<std::string> names;
        if (fs::exists(Os(destination)))
            for (const auto& entry : fs::directory_iterator(Os(destination)))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are constructed in the order of declaration, and tools takes builder, so builder has
    // to come first.
    CProjectBuilder builder{host, messages, nullptr};
    CDocTools tools{host, messages, builder};
    CWString classLib;
};

TEST_F(AIExportLibraryTest, BuildsEveryProjectThenWritesTheManualAndTheSamples) {
    ASSERT_TRUE(Export("out", false)) << ::testing::PrintToString(sink.lines);
    ASSERT_EQ(Files("out"),
              (std::vector<std::string>{"quarr_server_samples.md", "quarr_server_sys_cls_lib.md"}))
        << ::testing::PrintToString(sink.lines);
    const std::string manual = ReadBytes(Os("out/quarr_server_sys_cls_lib.md"));
    const std::string samples = ReadBytes(Os("out/quarr_server_samples.md"));
    // A search with rfind from position 0 can match only at the start, so this checks what the
    // file begins with.
    EXPECT_EQ(manual.rfind("\r\n# Quarr\"服务器项目\"系统类库接口手册\r\n", 0), 0u) << manual.substr(0, 200);
    EXPECT_NE(manual.find("\r\n## 模块: 基本类库\r\n"), std::string::npos);
    for (const char* name : {"对象", "应用程序", "控制台"})
        EXPECT_NE(manual.find(name), std::string::npos) << name;

    EXPECT_EQ(samples.rfind("\r\n# Quarr\"服务器项目\"例程集 \r\n", 0), 0u);
    EXPECT_NE(samples.find("\r\n## quarr-hello-hello-main\r\n\r\n"), std::string::npos) << samples;
    EXPECT_NE(samples.find("* **标签:** hello\r\n"), std::string::npos) << samples;
    EXPECT_NE(samples.find("* **参考到:** ["), std::string::npos) << samples;
    // The fence and the source lines start with a tab, which keeps the code block inside its list
    // item in Markdown. The next check shows that tab in front of the line's own eight spaces.
    EXPECT_NE(samples.find("* **源码:** \r\n\t```quarr\r\n\t<Quarr程序"), std::string::npos) << samples;
    EXPECT_NE(samples.find("\r\n\t        控制台.输出行 (\"你好, Quarr\")"), std::string::npos) << samples;
    const std::string closing = "\r\n\t```\r\n";
    EXPECT_EQ(samples.substr(samples.size() - closing.size()), closing);

    // Every link names a heading or an anchor of one of the two files.
    std::set<std::string> anchors = Anchors(manual);
    // The anchors of both files go into one set, as a link in one file may point into the other.
    const std::set<std::string> sampleAnchors = Anchors(samples);
    anchors.insert(sampleAnchors.begin(), sampleAnchors.end());
    int links = 0;
    for (const std::string* text : {&manual, &samples})
        for (const std::string& target : LinkTargets(*text)) {
            ++links;
            EXPECT_TRUE(anchors.count(target)) << target;
        }
    // Without this the link check would pass on output that has no links at all.
    EXPECT_GT(links, 0);
    // The records were taken out of the shared list.
    EXPECT_EQ(builder.SourceInfoList().GetCount(), 0);
}

TEST_F(AIExportLibraryTest, SplitsThePackagesIntoNumberedFiles) {
    ASSERT_TRUE(Export("split", true));
    const std::vector<std::string> files = Files("split");
    // The samples, then one file per package numbered from 001, and no single manual.
    ASSERT_GE(files.size(), 2u) << ::testing::PrintToString(sink.lines);
    // In name order "quarr_server_sa..." comes before "quarr_server_sy...", so the samples are at
    // index 0 and the index of a package file equals its number: files[1] ends in "_001.md". The
    // zero padding keeps name order and number order the same up to 999.
    EXPECT_EQ(files[0], "quarr_server_samples.md");
    for (std::size_t i = 1; i < files.size(); ++i) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "quarr_server_sys_pkg_%03zu.md", i);
        EXPECT_EQ(files[i], expected);
    }
    const std::string first = ReadBytes(Os("split/quarr_server_sys_pkg_001.md"));
    EXPECT_EQ(first.rfind("\r\n## Quarr\"服务器项目\"系统类库模块: 基本类库\r\n", 0), 0u)
        << first.substr(0, 200);
}

TEST_F(AIExportLibraryTest, AFailedBuildEndsTheRunWithoutFiles) {
    // The program calls a name that is defined nowhere, so the analysis of this project fails.
    WriteBytes(Os("sample/hello/main.tsq"),
               "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 坏\n\n类 甲\n{\n    方法 乙\n    {\n        "
               "未定义的名字 ()\n    }\n}\n");
    // Dropped after the file is rewritten, so that the build does not work from a document loaded
    // earlier.
    host.DocCache().ReleaseAll();
    // Export succeeds here because the builds do end; the failure shows in the empty folder and
    // the absent completion line.
    ASSERT_TRUE(Export("failed", false));
    EXPECT_TRUE(Files("failed").empty()) << ::testing::PrintToString(sink.lines);
    EXPECT_TRUE(sink.With("AI 知识库文档输出完毕").empty());
}

TEST_F(AIExportLibraryTest, FolderChecksRefuseFourWays) {
    fs::create_directories(Os("used"));
    WriteBytes(Os("used/x"), "x");
    WriteBytes(Os("file"), "x");
    // Each case breaks one condition: a source outside the plug-in folder, a destination that
    // holds a file, and a destination below a regular file, where no directory can be made. The
    // fourth refusal, without a solution, follows the loop.
    const struct {
        std::u16string source, destination;
        const char* box;
    } cases[] = {
        {Stored("sample"), Stored("new"), "不在本程序的插件目录"},
        {classLib.GetText(), Stored("used"), "不为空"},
        {classLib.GetText(), Stored("file/below"), "无法创建目录"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count below proves that a refusal shows exactly one box.
        boxes.texts.clear();
        EXPECT_FALSE(CheckAIExportFolders(context, c.source.c_str(), c.destination.c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.box), std::string::npos) << boxes.texts[0];
    }
    EXPECT_TRUE(CheckAIExportFolders(context, classLib.GetText(), Stored("new").c_str()));
    EXPECT_TRUE(fs::is_directory(Os("new")));
    host.Solution().Reset();
    boxes.texts.clear();
    // The same folders were accepted just above and "new" is still empty, so only the closed
    // solution can cause this refusal.
    EXPECT_FALSE(CheckAIExportFolders(context, classLib.GetText(), Stored("new").c_str()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("请先打开一个解决方案"), std::string::npos);
}

// Only the module files are written, not the programs they list, so collecting does not depend on
// those existing. Of the six entries three count: x.tsq, y.q and z.TSQ, whose extension matches in
// any case. The picture, the second mention of y.q and the file of the nameless module are left
// out.
TEST_F(AIExportLibraryTest, ModuleFilesAreCollectedOnceUnderTheFirstModule) {
    WriteBytes(Os("lib/a/a.qgrp"),
               "doc_format_version = 1\nname = 甲\nfile.name = x.tsq\nfile.name = \"..\\\\b\\\\y.q\"\n"
               "file.name = pic.png\n");
    WriteBytes(Os("lib/b/b.qgrp"), "doc_format_version = 1\nname = 乙\nfile.name = y.q\nfile.name = z.TSQ\n");
    WriteBytes(Os("lib/c/c.qgrp"), "doc_format_version = 1\nfile.name = w.tsq\n");  // no name
    CMTextArray paths, modules;
    // The two arrays run in parallel: modules holds at each index the module name for the path
    // there.
    EXPECT_EQ(CollectModuleFilesRecursive(Stored("lib").append(u"\\").c_str(), paths, modules), 3);
    std::vector<std::string> got;
    // The root is cut off without its final backslash, so each expected path starts with one.
    for (std::int64_t i = 0; i < paths.GetCount(); ++i)
        got.push_back(Utf8(paths.GetAt(i)).substr(Utf8(Stored("lib")).size()) + " " + Utf8(modules.GetAt(i)));
    EXPECT_EQ(got, (std::vector<std::string>{"\\a\\x.tsq 甲", "\\b\\y.q 甲", "\\b\\z.TSQ 乙"}));
}

TEST_F(AIExportLibraryTest, TagsAreTheProjectAndItsNonBasicModuleFolders) {
    CQFilter* project = host.Solution().Root().GetChildAt(0);
    CWString tags;
    EXPECT_EQ(Utf8(GetTagText(*project, tags)), "hello");  // its only module folder is basic
    CQFilter* folder = project->AddChildFilter(u"扩展");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->AddChildFilter(u"界面"), nullptr);
    folder->SetGroupFile(u"\\x\\ext.qgrp");
    // Only the outer folder is given a group file here, yet its child is a tag too, after its
    // parent. The reused string shows that GetTagText replaces the earlier text instead of adding
    // to it.
    EXPECT_EQ(Utf8(GetTagText(*project, tags)), "hello, 扩展, 界面");
}
