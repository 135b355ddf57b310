// The AI knowledge-base export over a folder (program texts and JSON interfaces) through the real
// editor plug-in: base names and counters, headers, UTF-8 texts that read back as the documents, JSON
// that jq accepts, merged files, refusals, the stop, and the log's document order when a write fails.
#include "ide/doctools/ai_export_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ide/doctools/ai_anchor_names.h"
#include "ide/doctools/program_text.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ui/edit_log_buffer.h"

using namespace doc_tools_fixture;
namespace fs = std::filesystem;

namespace {

constexpr char kModuleNote[] = " - 访问本程序中的接口需要引用模块\"模块甲\".";

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(AIExportTexts, BaseNamesTakeTheLastThreeComponents) {
    const struct {
        const char16_t* path;
        const char* base;
    } cases[] = {
        {u"\\r\\a\\src\\ui\\main.tsq", "src_ui_main"},
        {u"\\r\\a\\src\\ui\\main.x.q", "src_ui_main"},
        {u"C:\\main.tsq", "C:_main"},  // the drive colon counts as a separator
        {u"\\main.tsq", "_main"},
        {u"\\a\\.tsq", "_a_"},
        {u".tsq", "quarrprg"},
        {u"\\r\\a\\b.c\\d.q", "a_b"},
    };
    CWString out;
    for (const auto& c : cases) EXPECT_EQ(Utf8(MakeAIExportBaseName(c.path, out)), c.base) << Utf8(c.path);
}

TEST(AIExportTexts, AnchorNamesKeepLettersAndDropSigns) {
    const struct {
        const char16_t* text;
        const char16_t* anchor;
    } cases[] = {
        {u"quarr-Hello-World-main", u"quarr-hello-world-main"},
        {u"quarr-例程-hello-主程序", u"quarr-例程-hello-主程序"},
        {u"a b.c_d", u"abc_d"},  // space and '.' dropped, '_' kept
        {u"x[1]{2}|~\u007f^`\\", u"x12"},
        {u"全\u3000角\uFF21\uFF3F\uFF11\uFF0E",
         u"全角\uFF21\uFF3F"},  // full-width letter and underscore stay
        {u"@#$%", u"unknown"},
        {u"", u"unknown"},
    };
    CWString out;
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(MakeAIAnchorName(c.text, out)), c.anchor) << Utf8(c.text);
}

TEST(AIExportTexts, ProgramTextsDecodeByMarkUtf8OrTheSystemSet) {
    const std::string utf8 = "类 甲";
    const std::string utf16 = Utf16File(utf8);
    const std::string utf8Marked = "\xEF\xBB\xBF" + utf8;
    CWString out;
    for (const std::string& bytes : {utf8, utf16, utf8Marked})
        EXPECT_EQ(Utf8(DecodeProgramText(reinterpret_cast<const BYTE*>(bytes.data()),
                                         std::int64_t(bytes.size()), out)),
                  utf8);
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"abc", true},       {"\xE4\xB8\xAD", true},      {"\xC0\xAF", false},       {"\xED\xA0\x80", false},
        {"\xE4\xB8", false}, {"\xF4\x90\x80\x80", false}, {"\xF0\x9F\x98\x80", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(reinterpret_cast<const BYTE*>(c.bytes.data()), std::int64_t(c.bytes.size())),
                  c.valid);
}

// The UTF-8 the export writes of a program file is the decoded text up to its first zero character,
// whether the bytes are copied (valid UTF-8) or decoded and encoded again; appended after what is there.
TEST(AIExportTexts, ProgramTextsAsUtf8AreTheDecodedTexts) {
    const std::string utf8 = "类 甲\r\n";
    const std::string utf16 = Utf16File(utf8);
    std::string utf16Big = utf16;
    for (std::size_t i = 0; i + 1 < utf16Big.size(); i += 2) std::swap(utf16Big[i], utf16Big[i + 1]);
    const struct {
        std::string bytes;
        const char* utf8;  // null: as the system's character set decodes it
    } cases[] = {
        {utf8, utf8.c_str()},
        {"\xEF\xBB\xBF" + utf8, utf8.c_str()},
        {utf16, utf8.c_str()},
        {utf16Big, utf8.c_str()},
        {std::string("ab\0cd", 5), "ab"},                      // copied, up to the zero
        {std::string("\xEF\xBB\xBF\0x", 5), ""},               // a mark, then the zero
        {Utf16File("ab") + std::string("\0\0cd", 4), "ab"},  // decoded, up to the zero
        {"\xEF\xBB\xBF", ""},
        {"", ""},
        {"a\xC0\xAFb", nullptr},  // not UTF-8
        {"\xEF\xBB\xBF\xE4\xB8", nullptr},
    };
    for (const auto& c : cases) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(c.bytes.data());
        const std::int64_t n = std::int64_t(c.bytes.size());
        CWString decoded;
        DecodeProgramText(bytes, n, decoded);
        CMMem out;
        out.Append("<", 1);
        AppendProgramTextAsUtf8(bytes, n, out);
        const std::string written(reinterpret_cast<const char*>(out.GetBlock()), std::size_t(out.GetSize()));
        EXPECT_EQ(written, "<" + Utf8(decoded.GetText())) << c.bytes;
        if (c.utf8) EXPECT_EQ(written, "<" + std::string(c.utf8)) << c.bytes;
    }
}

class AIExportTextsTest : public DocToolsTest {
protected:
    // Two src\ui\main.tsq below two roots (UTF-8 and UTF-16), a structured document listed by a basic
    // module, a text document listed by a module, and one in a sub-folder that no module lists.
    void WriteFolder() {
        WriteBytes(Os("in/a/src/ui/main.tsq"), Program("甲", "主甲"));
        WriteBytes(Os("in/b/src/ui/main.tsq"), Utf16File(Program("乙", "主乙")));
        WriteBytes(Os("in/m/mod.qgrp"), "doc_format_version = 1\nname = 模块甲\nfile.name = k.tsq\n");
        WriteBytes(Os("in/m/base.qgrp"),
                   "doc_format_version = 1\nname = 基础\nbase = true\nfile.name = j.q\n");
        WriteBytes(Os("in/m/k.tsq"), Program("模", "模类"));
        WriteDocument("in/m/j.q", Program("基", "基类"));
    }
    CAIExportTextsRequest Request(const std::string& destination) {
        CAIExportTextsRequest request;
        request.sourceFolder.Assign(Stored("in").c_str());
        request.destinationFolder.Assign(Stored(destination).c_str());
        return request;
    }
    void Run(const CAIExportTextsRequest& request, const bool* stop = nullptr,
             std::function<void()> yield = {}) {
        log.Clear();
        ExportProgramTextsForAI(context, request, stop, yield, &log);
    }
    std::string Log() const { return Utf8(log.GetText()); }
    std::string Out(const std::string& destination, const std::string& name) {
        return ReadBytes(Os(destination + "/" + name));
    }

    CEditLogBuffer log{false, nullptr, 0};
};

TEST_F(AIExportTextsTest, WritesEveryDocumentAsUtf8WithHeadersAndCounters) {
    WriteFolder();
    CAIExportTextsRequest request = Request("out");
    request.programPrefix.Assign(u"程序:");
    Run(request);
    EXPECT_EQ(FilesIn(Os("out")), (std::vector<std::string>{"in_m_j_p.txt", "in_m_k_p.txt",
                                                            "src_ui_main1_p.txt", "src_ui_main_p.txt"}))
        << Log();
    EXPECT_NE(Log().find("共处理 4 个,其中成功 4 个,失败 0 个."), std::string::npos) << Log();
    // Every text is UTF-8 that reads back as its document, after its header.
    EXPECT_EQ(Out("out", "src_ui_main_p.txt"), "\r\n程序:\r\n\r\n" + Program("甲", "主甲"));
    EXPECT_EQ(Out("out", "src_ui_main1_p.txt"), "\r\n程序:\r\n\r\n" + Program("乙", "主乙"));
    EXPECT_EQ(Out("out", "in_m_k_p.txt"),
              "\r\n程序:" + std::string(kModuleNote) + "\r\n\r\n" + Program("模", "模类"));
    std::string structured = TextForm("in/m/j.q");
    if (structured.rfind("\xEF\xBB\xBF", 0) == 0) structured.erase(0, 3);
    EXPECT_EQ(Out("out", "in_m_j_p.txt"), "\r\n程序:\r\n\r\n" + structured);  // a basic module names none
    for (const std::string& name : FilesIn(Os("out"))) {
        const std::string bytes = Out("out", name);
        EXPECT_TRUE(IsValidUtf8(reinterpret_cast<const BYTE*>(bytes.data()), std::int64_t(bytes.size())))
            << name;
    }

    // No prefix: only a module writes a header. The destination is not empty now: asked, and Yes goes on
    // with counted names beside the existing files.
    boxes.answers = {wxID_YES};
    Run(Request("out"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(Out("out", "src_ui_main2_p.txt"), Program("甲", "主甲"));
    EXPECT_EQ(Out("out", "in_m_k1_p.txt"),
              "\r\n" + std::string(kModuleNote) + "\r\n\r\n" + Program("模", "模类"));
    boxes.answers = {wxID_NO};
    boxes.next = 0;
    Run(Request("out"));
    EXPECT_EQ(FilesIn(Os("out")).size(), 8u);
    EXPECT_EQ(Log(), "");
}

TEST_F(AIExportTextsTest, InterfacesAreJsonThatJqAccepts) {
    WriteBytes(Os("in/a/x.tsq"), Program("甲", "类甲"));
    WriteDocument("in/b/y.q", Program("乙", "类乙"));
    CAIExportTextsRequest request = Request("out");
    request.withInterface = true;
    Run(request);
    int checked = 0;
    for (const std::string& name : FilesIn(Os("out"))) {
        if (name.find("_j.txt") == std::string::npos) continue;
        ASSERT_FALSE(Out("out", name).empty()) << name;
        const std::string command = "jq -e . '" + Os("out/" + name).string() + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << name << ": " << Out("out", name);
        ++checked;
    }
    EXPECT_GE(checked, 2) << Log();
    EXPECT_NE(Log().find("失败 0 个"), std::string::npos) << Log();
    // The text document is loaded from the bytes read for its program text: its interface is the one
    // of the document loaded from the file.
    CComQDocumentHolder holder;
    CComQDocument* document = Load("in/a/x.tsq", holder);
    ASSERT_NE(document, nullptr);
    CWString description;
    document->GetInterfaceDescription(description, nullptr);
    EXPECT_EQ(Out("out", "in_a_x_j.txt"), Utf8(description.GetText()));
}

TEST_F(AIExportTextsTest, MergesWithAndWithoutASeparatorAndRefusesAnExistingMergeFile) {
    WriteBytes(Os("in/a/x.tsq"), Program("甲", "类甲"));
    WriteBytes(Os("in/b/y.tsq"), Program("乙", "类乙"));
    CAIExportTextsRequest request = Request("joined");
    request.mergeName.Assign(u"all");
    Run(request);
    const std::string first = Out("joined", "in_a_x_p.txt"), second = Out("joined", "in_b_y_p.txt");
    EXPECT_EQ(Out("joined", "all_p.txt"), first + second);
    EXPECT_NE(Log().find("写出所组合内容到文件"), std::string::npos);

    request = Request("separated");
    request.mergeName.Assign(u"all");
    request.separator.Assign(u"=====");
    Run(request);
    EXPECT_EQ(Out("separated", "all_p.txt"), first + "\r\n=====\r\n\r\n" + second);

    // The merge file exists: nothing is written at all.
    boxes.answers = {wxID_YES};
    Run(request);
    EXPECT_NE(Log().find("已经存在"), std::string::npos) << Log();
    EXPECT_EQ(FilesIn(Os("separated")).size(), 3u);
}

TEST_F(AIExportTextsTest, StopsAfterTheFirstFileWithoutMergeFiles) {
    WriteFolder();
    CAIExportTextsRequest request = Request("out");
    request.mergeName.Assign(u"all");
    bool stop = false;
    int yields = 0;
    Run(request, &stop, [&] {
        ++yields;
        stop = true;
    });
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(FilesIn(Os("out")).size(), 1u);
    EXPECT_NE(Log().find("AI知识库文档生成被中止"), std::string::npos) << Log();
}

// Four documents in one folder, each with its interface and both merged; the yield after each line
// records which output files exist by then and runs the test's action.
class AIExportTextsOrderTest : public AIExportTextsTest {
protected:
    static std::string Name(int d) { return "in_a_d" + std::to_string(d); }
    static std::string ProgramOf(int d) { return Program("包" + std::to_string(d), "类" + std::to_string(d)); }
    void SetUp() override {
        AIExportTextsTest::SetUp();
        for (int d = 1; d <= 4; ++d) WriteBytes(Os("in/a/d" + std::to_string(d) + ".tsq"), ProgramOf(d));
    }
    // seen[k] lists the files of "out" after line k + 1; the action gets the line's number from 1.
    void RunWith(const std::function<void(int)>& action, const bool* stop = nullptr) {
        std::filesystem::remove_all(Os("out"));
        std::filesystem::remove_all(Os("moved"));
        seen.clear();
        CAIExportTextsRequest request = Request("out");
        request.withInterface = true;
        request.mergeName.Assign(u"all");
        Run(request, stop, [&] {
            seen.push_back(FilesIn(Os("out")));
            action(int(seen.size()));
        });
    }
    // The document lines in log order, each as its number and "+" for a success or "-" for a failure.
    std::vector<std::string> Outcomes() const {
        std::vector<std::string> outcomes;
        const std::string log = Log();
        for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
            const std::string line = log.substr(at, end - at);
            if (line.rfind("[", 0) == 0)
                outcomes.push_back(line.substr(1, line.find('/') - 1) +
                                   (line.find("成功") != std::string::npos ? "+" : "-"));
        }
        return outcomes;
    }
    // The output files of documents 1 to n, in name order.
    static std::vector<std::string> FilesOfFirst(int n) {
        std::vector<std::string> names;
        for (int d = 1; d <= n; ++d) names.insert(names.end(), {Name(d) + "_j.txt", Name(d) + "_p.txt"});
        return names;
    }

    std::vector<std::vector<std::string>> seen;
};

// A write that fails in the middle: the failing document's line comes in its place, each line follows
// its document's files, the other documents are written whole, a failed file is not left, nothing is
// replaced, and the merges hold exactly what was written.
TEST_F(AIExportTextsOrderTest, AFailedWriteIsReportedInDocumentOrder) {
    const std::string blocker = "not the export's";
    const struct {
        const char* name;
        int after;                                // the line after which the action runs
        std::string blocked;                      // a file made then in "out"; empty: "out" becomes a file
        std::vector<std::string> outcomes;
        std::string folder;                       // where the documents' files are at the end
        std::vector<std::string> files;           // the files there apart from the merges
        const char *mergedP, *mergedJ, *counts;   // the documents merged; null: no merge file
    } cases[] = {
        {"a program file made under the next name", 1, Name(2) + "_p.txt", {"1+", "2-", "3+", "4+"}, "out",
         {Name(1) + "_j.txt", Name(1) + "_p.txt", Name(2) + "_p.txt", Name(3) + "_j.txt", Name(3) + "_p.txt",
          Name(4) + "_j.txt", Name(4) + "_p.txt"},
         "134", "134", "成功 3 个,失败 1 个"},
        {"an interface file made under the next name", 2, Name(3) + "_j.txt", {"1+", "2+", "3-", "4+"}, "out",
         FilesOfFirst(4), "1234", "124", "成功 3 个,失败 1 个"},
        {"the destination replaced by a file", 2, "", {"1+", "2+", "3-", "4-"}, "moved", FilesOfFirst(2),
         nullptr, nullptr, "成功 2 个,失败 2 个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunWith([&](int line) {
            if (line != c.after) return;
            if (c.blocked.empty()) {
                std::filesystem::rename(Os("out"), Os("moved"));
                WriteBytes(Os("out"), blocker);
            } else {
                WriteBytes(Os("out/" + c.blocked), blocker);
            }
        });
        EXPECT_EQ(Outcomes(), c.outcomes) << Log();
        ASSERT_GE(int(seen.size()), c.after);
        for (int line = 1; line <= c.after; ++line)
            EXPECT_EQ(seen[line - 1], FilesOfFirst(line)) << "after line " << line;
        std::vector<std::string> files = FilesIn(Os(c.folder));
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const std::string& name) { return name.rfind("all_", 0) == 0; }),
                    files.end());
        std::vector<std::string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
        std::string programs, interfaces;
        for (int d = 1; d <= 4; ++d) {
            const std::string p = Name(d) + "_p.txt", j = Name(d) + "_j.txt";
            if (std::find(files.begin(), files.end(), p) == files.end()) continue;
            EXPECT_EQ(Out(c.folder, p), p == c.blocked ? blocker : ProgramOf(d));
            if (j == c.blocked) {
                EXPECT_EQ(Out(c.folder, j), blocker);
            }
            if (c.mergedP && std::string(c.mergedP).find(char('0' + d)) != std::string::npos)
                programs += Out(c.folder, p);
            if (c.mergedJ && std::string(c.mergedJ).find(char('0' + d)) != std::string::npos)
                interfaces += Out(c.folder, j);
        }
        if (c.mergedP) {
            EXPECT_EQ(Out("out", "all_p.txt"), programs);
            EXPECT_EQ(Out("out", "all_j.txt"), interfaces);
        } else {
            for (const char* merge : {"\\all_p.txt\"失败", "\\all_j.txt\"失败"})
                EXPECT_NE(Log().find(merge), std::string::npos) << Log();
        }
        EXPECT_NE(Log().find(c.counts), std::string::npos) << Log();
    }
}

// A stop after each line in turn: the documents before it are written whole and in order, the one read
// meanwhile is not written, and no merge file is made.
TEST_F(AIExportTextsOrderTest, AStopEndsTheRunAtTheLineItFollows) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        bool stop = false;
        RunWith([&](int line) { stop = line == n; }, &stop);
        std::vector<std::string> outcomes;
        for (int d = 1; d <= n; ++d) outcomes.push_back(std::to_string(d) + "+");
        EXPECT_EQ(Outcomes(), outcomes) << Log();
        ASSERT_EQ(int(seen.size()), n);
        for (int line = 1; line <= n; ++line)
            EXPECT_EQ(seen[line - 1], FilesOfFirst(line)) << "after line " << line;
        EXPECT_EQ(FilesIn(Os("out")), FilesOfFirst(n));
        for (int d = 1; d <= n; ++d) EXPECT_EQ(Out("out", Name(d) + "_p.txt"), ProgramOf(d));
        const std::string stopped = "\r\n--- AI知识库文档生成被中止\r\n";
        const std::string log = Log();
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), stopped.size())), stopped) << log;
    }
}

TEST_F(AIExportTextsTest, EmptyFoldersAreRefused) {
    CAIExportTextsRequest request = Request("out");
    request.sourceFolder.Assign(u"");
    Run(request);
    EXPECT_EQ(Log(), "所提供的待处理源目录或生成到的目的目录为空\r\n");
}
