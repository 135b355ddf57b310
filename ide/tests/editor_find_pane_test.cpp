// The find bar on a program document of the editor plug-in (the real library from plugins/), opened in
// its window: find next and previous, replacing, replace all, and find all listing its matches in the
// output's find channel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ide/shell/output_lines.h"
#include "ide/solution/global_setting.h"
#include "ide/tests/documents_fixture.h"
#include "ide/tests/recording_find_output.h"
#include "plugin_api/doc_find_replace.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

namespace {

class RecordingOutputSink : public IOutputSink {
public:
    // Each entry is the channel number, a blank and the text, so "3 " picks out one channel
    // without also matching channel 30. The middle argument is dropped.
    void AddOutputLine(int channel, int, const COutputLine& line) override {
        lines.push_back(std::to_string(channel) + " " + LogText(line.text.GetText()));
    }
    std::vector<std::string> lines;
};

class EditorFindPane : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A return in the base SetUp leaves only that function, so the skip or failure has to be
        // asked for again here. The frame is then still null, which TearDown takes as its sign to
        // do nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        GetHistorySetting().ResetToDefaults();
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.OsFile("root/plugins/qdoc_ne.tcm_f_64"));
        // Stripping the extension from the library's path gives the folder of the same name beside
        // it. It is copied whole, next to the renamed library.
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.OsFile("root/plugins/qdoc_ne"),
                 fs::copy_options::recursive);
        quarrHost.Folders().Init(folder.File("root/bin").c_str(), folder.File("user").c_str());
        fs::create_directories(ToOsPath(quarrHost.Folders().userPluginsFolder.GetText()));
        CWString report;
        quarrHost.LoadPlugins(report);
        quarrHost.SetOutputSink(&sink);
        frame = new wxFrame(nullptr, wxID_ANY, "find");
        host.documents = &documents;
        host.parent = frame;
        documents.SetHost(&host);
        quarrHost.SetDocuments(&documents);
        // The text holds "ab" four times: the variable's name, two in the first statement and one
        // in the second. The counts in the tests rest on this. The stream is a temporary, so the
        // file is closed before the next line opens it.
        std::ofstream(folder.OsFile("find.tsq"), std::ios::binary)
            << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.查找\n\n类 样本 <公开>\n{\n"
               "    变量 ab <公开 类型 = 整数>\n    方法 计算 <公开>\n    {\n"
               "        ab = ab + 1\n        ab = 2\n    }\n}\n";
        document = documents.OpenDocumentPath(nullptr, folder.File("find.tsq").c_str(), false, nullptr, true);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->GetEditorViewer(), nullptr);
        find = QueryComInterface<IComDocFindReplace>(document->GetPluginDocument());
        ASSERT_NE(find, nullptr);
        form.findText = u"ab";
    }
    void TearDown() override {
        if (!frame) return;
        // The order matters: documents made by the plug-in go first, then their window and the
        // cache, and the library is unloaded only after them, since their code lives in it.
        documents.CloseAllDocuments();
        frame->Destroy();
        cache.ReleaseAll();
        quarrHost.SetOutputSink(nullptr);
        quarrHost.UnloadPlugins();
        GetHistorySetting().ResetToDefaults();
    }

    ScratchFolder folder;
    CFakePluginOwner owner;
    CBoxRecorder boxes;
    CAppMessages messages{owner, boxes};
    CQuarrDevHost quarrHost;
    // Members are built in the order they are declared: this reference and the next point into
    // quarrHost, documents takes both, and the form takes documents. Moving one above what it uses
    // would hand over an object not yet built.
    CComDocList& cache = quarrHost.DocCache();
    CQSolution& solution = quarrHost.Solution();
    CAppDocuments documents{messages, cache, quarrHost, solution};
    FakeDocumentHost host;
    wxFrame* frame = nullptr;
    RecordingOutputSink sink;
    RecordingFindOutput output;
    CFindForm form{documents, output, {}};
    CQuarrDevDoc* document = nullptr;
    IComDocFindReplace* find = nullptr;
};

}  // namespace

TEST_F(EditorFindPane, FindNextAndPreviousStepThroughTheDocumentAndPassItsEnds) {
    // The name, the two in the first statement, the one in the second; then around the end.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form.Search(kFindNext, false, true), document->GetEditorViewer());
    // The fifth search runs out of matches below and goes on from the name. The step back from
    // there crosses the start, so each of the two reports its own end.
    form.Search(kFindNext, false, true);
    form.Search(kFindPrevious, false, true);
    EXPECT_EQ(output.status, (std::vector<std::string>{"找到了\"ab\"的匹配文本", "找到了\"ab\"的匹配文本",
                                                       "找到了\"ab\"的匹配文本", "找到了\"ab\"的匹配文本",
                                                       "\a已经超过文档尾部", "\a已经超过文档首部"}));
    form.findText = u"zz";
    form.Search(kFindNext, false, true);
    EXPECT_EQ(output.status.back(), "\a未找到所欲查找的文本\"zz\"");
}

TEST_F(EditorFindPane, ReplaceAndReplaceAllChangeTheDocument) {
    form.replaceMode = true;
    form.replaceText = u"cd";
    form.Search(kFindNext, false, true);  // selects the name
    form.Search(kFindNext, false, true);  // replaces it, selects the next
    EXPECT_TRUE(find->FindText(u"cd", 3, -1));
    EXPECT_TRUE(document->GetPluginDocument()->IsModified());
    // Replace mode is still on, so find all replaces too. One of the four matches is already "cd",
    // which leaves the 3 that are reported.
    form.Search(kFindAll, false, true);
    EXPECT_EQ(output.lines.back(), "0 --- 已替换文本 3 个, 共查找文件 1 个.");
    EXPECT_FALSE(find->FindText(u"ab", 3, -1));
}

TEST_F(EditorFindPane, FindAllListsItsMatchesOnTheFindTab) {
    // Limited to statements, the search passes over the variable's name, so 3 of the 4 matches
    // count.
    form.contentItem = 35;  // statements
    form.Search(kFindAll, false, true);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"clear 0", "0 --- 正在查找文本\"ab\"",
                                                      "0 --- 找到匹配文本 3 个, 共查找文件 1 个."}));
    std::vector<std::string> found;
    for (const std::string& line : sink.lines)
        if (line.rfind("3 ", 0) == 0) found.push_back(line);
    // Two lines stand for three matches, because "ab = ab + 1" holds two of them and is listed
    // once. The assertion also guards the indexing below.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].find("ab = ab + 1"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("ab = 2"), std::string::npos) << found[1];
}
