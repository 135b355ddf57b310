// Folder conversion through the real editor plug-in: a fixture tree mirrored into a new folder, the
// recorded suffixes of every folder node, files already in UTF-8, and the start checks of the dialog.
#include "ide/doctools/folder_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/file_path.h"
#include "base/text_property_table.h"
#include "ide/doctools/folder_conversion_form.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ide/solution/q_project.h"

using namespace doc_tools_fixture;
namespace fs = std::filesystem;

namespace {

// Every file below the folder, as paths relative to it with '/'.
std::set<std::string> TreeFiles(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

constexpr int kAllOperations = 127;

}  // namespace

class FolderConversionTest : public DocToolsTest {
protected:
    // A solution with one server project whose documents lie in the root node and in two nested
    // folder nodes; a module definition file; configuration files in UTF-16 and UTF-8.
    void WriteTree() {
        WriteBytes(Os("src/sol.qsln"),
                   Utf16File("doc_format_version = 1\nname = \"例程\"\nroot_filter.name = \"例程\"\n"
                             "root_filter.child_filter.num_child_filters = 1\n"
                             "root_filter.child_filter.filter1.type = \"project\"\n"
                             "root_filter.child_filter.filter1.project_file_name = \"proj\\\\p.qprj\"\n"
                             "root_filter.child_filter.filter1.build_order = 0\n"));
        WriteBytes(Os("src/proj/p.qprj"),
                   Utf16File("doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.server.1\"\n"
                             "root_filter.type = \"project\"\nroot_filter.name = \"p\"\n"
                             "root_filter.files.num_files = 2\n"
                             "root_filter.files.file1.file_name = \"main.q\"\n"
                             "root_filter.files.file2.file_name = \"text.tsq\"\n"
                             "root_filter.child_filter.num_child_filters = 1\n"
                             "root_filter.child_filter.filter1.name = \"界面\"\n"
                             "root_filter.child_filter.filter1.files.num_files = 1\n"
                             "root_filter.child_filter.filter1.files.file1.file_name = \"ui\\\\win.q\"\n"
                             "root_filter.child_filter.filter1.child_filter.num_child_filters = 1\n"
                             "root_filter.child_filter.filter1.child_filter.filter1.name = \"深\"\n"
                             "root_filter.child_filter.filter1.child_filter.filter1.files.num_files = 1\n"
                             "root_filter.child_filter.filter1.child_filter.filter1.files.file1.file_name = "
                             "\"ui\\\\deep\\\\d.q\"\n"));
        WriteDocument("src/proj/main.q", Program("主", "主类"));
        WriteBytes(Os("src/proj/text.tsq"), Program("文", "文类"));
        WriteDocument("src/proj/ui/win.q", Program("界面", "窗口"));
        WriteDocument("src/proj/ui/deep/d.q", Program("深", "深类"));
        WriteBytes(Os("src/lib/m.qgrp"),
                   "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.server.1\"\n"
                   "name = 模块\nfile.name = m.q\nfile.name = n.tsq\n");
        WriteDocument("src/lib/m.q", Program("模", "模类"));
        WriteBytes(Os("src/lib/n.tsq"), Utf16File(Program("模", "文本类")));
        WriteBytes(Os("src/conf.cfg"), "key = 1\n");
        WriteBytes(Os("src/proj/x.cfg"), Utf16File("key = \"值\"\n"));
        WriteBytes(Os("src/notes.txt"), "left out");
    }
    CFolderConversionRequest Request(int flags, int method) {
        CFolderConversionRequest request;
        request.sourceFolder.Assign(Stored("src").c_str());
        request.outputFolder.Assign(Stored("out").c_str());
        request.flags = flags;
        request.method = method;
        return request;
    }
};

TEST_F(FolderConversionTest, MirrorsTheTreeWithEveryProjectEntryPresent) {
    WriteTree();
    const CConversionCounts counts = BatchConvertDocumentFormat(context, Request(kAllOperations, 0));
    EXPECT_EQ(counts.failed, 0) << ::testing::PrintToString(sink.lines);

    // Every chosen file is there, the structured documents in text form; nothing else.
    EXPECT_EQ(TreeFiles(Os("out")),
              (std::set<std::string>{"sol.qsln", "conf.cfg", "proj/p.qprj", "proj/main.tsq", "proj/text.tsq",
                                     "proj/x.cfg", "proj/ui/win.tsq", "proj/ui/deep/d.tsq", "lib/m.qgrp",
                                     "lib/m.tsq", "lib/n.tsq"}));
    EXPECT_EQ(counts.converted, 11);
    for (const char* name : {"proj/main", "proj/ui/win", "proj/ui/deep/d", "lib/m"})
        EXPECT_EQ(TextForm(std::string("out/") + name + ".tsq"), TextForm(std::string("src/") + name + ".q"))
            << name;
    EXPECT_EQ(TextForm("out/lib/n.tsq"), TextForm("src/lib/n.tsq"));

    // UTF-8 without a mark; a file already in UTF-8 is copied unchanged and said so.
    EXPECT_EQ(ReadBytes(Os("out/proj/x.cfg")), "key = \"值\"\n");
    EXPECT_EQ(ReadBytes(Os("out/conf.cfg")), "key = 1\n");
    EXPECT_EQ(sink.With("原样复制").size(), 2u);  // conf.cfg and the text document proj/text.tsq
    EXPECT_EQ(ReadBytes(Os("out/sol.qsln")).substr(0, 18), "doc_format_version");

    // Every recorded name of every folder node and of the module names an existing file.
    CNotSortedTextPropertyTable project, module;
    ASSERT_TRUE(project.LoadFile(Stored("out/proj/p.qprj").c_str()));
    ASSERT_TRUE(module.LoadFile(Stored("out/lib/m.qgrp").c_str()));
    int recorded = 0;
    for (auto [table, folderName] : {std::pair{&project, "out/proj"}, std::pair{&module, "out/lib"}}) {
        const CTableStore& store = *table->GetStore();
        for (std::int64_t i = 0; i < store.GetCount(); ++i) {
            const std::string key = Utf8(store.GetKeyAt(i));
            if (key != "file.name" && key.find("file_name") == std::string::npos) continue;
            ++recorded;
            CWString path;
            MakeAbsolutePath(Stored(folderName).append(u"\\").c_str(), store.GetValueAt(i), path);
            EXPECT_TRUE(fs::exists(ToOsPath(path.GetText()))) << key << " = " << Utf8(store.GetValueAt(i));
        }
    }
    EXPECT_EQ(recorded, 6);

    // The converted solution opens in the IDE with its project and four documents.
    CWString error;
    ASSERT_TRUE(host.Solution().LoadFromFile(Stored("out/sol.qsln").c_str(), nullptr, &error))
        << Utf8(error.GetText());
    EXPECT_TRUE(error.IsEmpty()) << Utf8(error.GetText());
    std::vector<CComQDocument*> programs;
    CQFilter* root = &host.Solution().Root();
    ASSERT_EQ(root->GetChildCount(), 1);
    root->GetChildAt(0)->CollectProgramDocuments(programs, false, nullptr);
    EXPECT_EQ(programs.size(), 4u);
}

TEST_F(FolderConversionTest, ProjectFilesWithoutSourceNamesAndTextSourcesAreCopied) {
    WriteBytes(Os("src/a/u16.qprj"), Utf16File("doc_format_version = 1\nroot_filter.name = \"a\"\n"));
    WriteBytes(Os("src/a/u8.qprj"), "doc_format_version = 1\nroot_filter.name = \"b\"\n");
    WriteBytes(Os("src/a/old.qprj"), "doc_format_version = 2\nroot_filter.files.file1.file_name = x.q\n");
    WriteBytes(Os("src/a/t.tsq"), Utf16File(Program("文", "文类")));
    // Method 2 with only the text sources and the suffixes: the text documents are copied as UTF-8.
    const CConversionCounts counts =
        BatchConvertDocumentFormat(context, Request(kUpdateRecordedSuffixes | kTextSourcesToUtf8, 2));
    EXPECT_EQ(ReadBytes(Os("out/a/u16.qprj")), "doc_format_version = 1\nroot_filter.name = \"a\"\n");
    EXPECT_EQ(ReadBytes(Os("out/a/u8.qprj")), "doc_format_version = 1\nroot_filter.name = \"b\"\n");
    EXPECT_EQ(ReadBytes(Os("out/a/t.tsq")), Program("文", "文类"));
    EXPECT_FALSE(fs::exists(Os("out/a/old.qprj")));
    EXPECT_EQ(sink.With("格式版本").size(), 1u);
    EXPECT_EQ(counts.converted, 3);
    EXPECT_EQ(counts.failed, 1);
}

TEST_F(FolderConversionTest, StartChecksRefuseAndASecondRunIsRefused) {
    WriteTree();
    CFolderConversionForm form(messages);
    CFolderConversionRequest request;
    fs::create_directories(Os("full"));
    WriteBytes(Os("full/x"), "x");
    const struct {
        std::u16string source, output;
        int method, flags, result;
    } cases[] = {
        {u"relative\\src", Stored("out"), 0, 1, kFocusSourceFolder},
        {Stored("none"), Stored("out"), 0, 1, kFocusSourceFolder},
        {Stored("src"), u"out", 0, 1, kFocusOutputFolder},
        {Stored("src"), Stored("SRC"), 0, 1, kFocusOutputFolder},  // the same folder, without case
        {Stored("src"), Stored("full"), 0, 1, kFocusOutputFolder},
        {Stored("src"), Stored("out"), -1, 1, kFocusMethodBox},
        {Stored("src"), Stored("out"), 0, 0, kStayInDialog},
    };
    for (const auto& c : cases) {
        boxes.texts.clear();
        EXPECT_EQ(form.Start(c.source.c_str(), c.output.c_str(), c.method, c.flags, request), c.result)
            << Utf8(c.source) << " -> " << Utf8(c.output);
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    // The confirmation names both folders and the operations; No stays in the dialog.
    boxes.texts.clear();
    boxes.answers = {wxID_NO, wxID_YES};
    EXPECT_EQ(form.Start(Stored("src").c_str(), Stored("out").c_str(), 0, 1 | 64, request), kStayInDialog);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(
                  "转换程序文档格式: 结构程序(.q) → 文本程序(.tsq)\r\n文本程序文件(.tsq)转换为UTF-8编码"),
              std::string::npos)
        << boxes.texts[0];
    ASSERT_EQ(form.Start(Stored("src").c_str(), Stored("out").c_str(), 0, kAllOperations, request),
              kFolderConversionStart);
    EXPECT_EQ(Utf8(CFolderConversionForm::RememberedFolder().GetText()), Utf8(Stored("src")));
    BatchConvertDocumentFormat(context, request);
    // The output folder is no longer empty: a second run is refused and nothing is written over.
    boxes.texts.clear();
    EXPECT_EQ(form.Start(Stored("src").c_str(), Stored("out").c_str(), 0, kAllOperations, request),
              kFocusOutputFolder);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("不为空"), std::string::npos);
    // Run anyway, the tool itself never writes over a file: every file fails.
    const CConversionCounts again = BatchConvertDocumentFormat(context, Request(kAllOperations, 0));
    EXPECT_EQ(again.converted, 0);
    EXPECT_EQ(again.failed, 11);
}
