// The find bar: its histories, scopes and search routine over recording documents, and its window.
#include <gtest/gtest.h>
#include <wx/combobox.h>

#include "ide/find/find_dialog.h"
#include "ide/find/find_history.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "plugin_api/function_processor.h"
#include "ide/tests/documents_fixture.h"
#include "ide/tests/recording_find_output.h"

namespace {

// The form is driven directly, without a window, over the fixture's documents, and the output
// object records result lines and status texts for comparison. The histories live in a setting
// shared by the whole process, so they are reset before and after each test; otherwise one test's
// texts would show up in the next.
class FindDialog : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        GetHistorySetting().ResetToDefaults();
    }
    void TearDown() override {
        GetHistorySetting().ResetToDefaults();
        DocumentsTest::TearDown();
    }
    // Saves through a SearchDocument, so the file has the form that such a document loads, and
    // returns the stored path, which the cache, the project and the look-up of open documents
    // take.
    std::u16string WriteText(const std::string& name, const std::u16string& text) {
        std::filesystem::create_directories(folder.OsFile(name).parent_path());
        SearchDocument document;
        document.text = text;
        EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        return folder.File(name);
    }
    // Builds a solution with one project that lists the given files. It opens none of them, so a
    // document that is open later was opened by the search.
    CQProject* MakeSolution(const std::vector<std::u16string>& paths) {
        EXPECT_TRUE(solution.Create(u"s", folder.File("s.qsln").c_str(), nullptr));
        auto* project = new CQProject(&solution, &solution.Root());
        project->SetName(u"p");
        project->SetProjectFilePath(folder.File("p/p.qprj").c_str());
        solution.Root().AppendChild(project);
        for (const std::u16string& path : paths) EXPECT_TRUE(project->FindOrAddDocFile(path.c_str(), nullptr, nullptr));
        return project;
    }
    // The cast is unchecked: the document must not be null, and its plug-in document must be a
    // SearchDocument.
    static SearchDocument& Search(CQuarrDevDoc* document) {
        return *static_cast<SearchDocument*>(document->GetPluginDocument());
    }

    RecordingFindOutput output;
    CFindForm form{documents, output, {}};
};

}  // namespace

// The history runs from oldest to newest and holds 24 texts. Adding t3 again returns false and
// leaves it at index 2, and an empty text is refused. The 25th text pushes out t1, so t2 becomes
// the first and t25 the last.
TEST_F(FindDialog, AHistoryKeepsTwentyFourTextsAndAnOldTextKeepsItsPlace) {
    CWString history;
    CWString text;
    for (int i = 1; i <= 24; ++i) EXPECT_TRUE(AddToFindHistory(history, text.Format(u"t%d", i).GetText()));
    EXPECT_FALSE(AddToFindHistory(history, u"t3"));
    EXPECT_FALSE(AddToFindHistory(history, u""));
    std::vector<std::u16string> texts = SplitFindHistory(history.GetText());
    ASSERT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts[2], u"t3");
    EXPECT_TRUE(AddToFindHistory(history, u"t25"));
    texts = SplitFindHistory(history.GetText());
    ASSERT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts.front(), u"t2");
    EXPECT_EQ(texts.back(), u"t25");
}

// No solution is created here, so the scope holds no files. The search still clears the tab,
// writes its heading and a total of zero, and remembers both the text and the scope.
TEST_F(FindDialog, TheProjectScopeWithoutASolutionFindsNothingInNoFile) {
    form.findText = u"x";
    form.scopeText = u"<当前项目>";
    form.Search(kFindAll, false, true);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"clear 0", "0 --- 正在查找文本\"x\"",
                                                      "0 --- 找到匹配文本 0 个, 共查找文件 0 个."}));
    EXPECT_EQ(SplitFindHistory(GetHistorySetting().findHistoryFinding.GetText()), std::vector<std::u16string>{u"x"});
    EXPECT_EQ(LogText(GetHistorySetting().findHistoryLastRange.GetText()), "<当前项目>");
}

TEST_F(FindDialog, ReplaceAllInTheSolutionOpensExactlyTheMatchingWritableDocuments) {
    const std::u16string hit = WriteText("p/hit.q", u"abc x abc");
    const std::u16string miss = WriteText("p/miss.q", u"nothing here");
    const std::u16string locked = WriteText("p/locked.q", u"abc");
    MakeSolution({hit, miss, locked});
    // The read-only document is the cache's loaded one, as the solution tree keeps it.
    CQuarrComDoc* entry = nullptr;
    // This call hands out a reference to the entry, which the Release at the end gives back. The
    // flag has to be set before the search, which meets this same loaded document.
    ASSERT_TRUE(cache.GetOrCreate(locked.c_str(), &entry, nullptr));
    static_cast<SearchDocument*>(entry->GetDocument())->readOnly = 1;

    form.findText = u"abc";
    form.replaceMode = true;
    form.replaceText = u"def";
    form.scopeText = u"<当前解决方案>";
    // Sends the results to the second tab: the recorded lines then begin with 1 instead of 0, and
    // the choice is kept in the setting.
    form.secondResultTab = true;
    form.Search(kFindAll, false, true);

    ASSERT_EQ(documents.Template().Documents().size(), 1u);
    CQuarrDevDoc* opened = documents.FindOpenDocument(hit.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Search(opened).text, u"def x def");
    // The replacement stays in the opened document as an unsaved change.
    EXPECT_TRUE(Search(opened).IsModified());
    EXPECT_EQ(Search(opened).viewers.back(), opened->GetEditorViewer());
    EXPECT_EQ(static_cast<SearchDocument*>(entry->GetDocument())->text, u"abc");
    // The 2 are the matches in hit.q. The 1 counts that document alone: miss.q has no match and
    // locked.q is read-only, so neither is counted.
    EXPECT_EQ(output.lines, (std::vector<std::string>{"clear 1", "1 --- 正在查找替换文本\"abc\"",
                                                      "1 --- 已替换文本 2 个, 共查找文件 1 个."}));
    EXPECT_EQ(GetHistorySetting().findOutputResultWnd2, 1);
    entry->Release();
}

TEST_F(FindDialog, FindNextPassingTheEndSaysSoWithABeep) {
    CQuarrDevDoc* document = Open(WriteText("a.q", u"one two one"));
    ASSERT_NE(document, nullptr);
    CCommandState state{};
    // Given a state, the call only reports whether the command is available. It searches nothing
    // and adds no status text, which the count of six below confirms.
    form.RepeatLastSearch(true, &state);  // F3 before any search of the document
    EXPECT_TRUE(state.flags & kCommandStateDisabled);
    form.findText = u"one";
    EXPECT_TRUE(form.AreStepButtonsEnabled());
    // The viewer comes back on the third step too, although that one passes the end.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form.Search(kFindNext, false, true), document->GetEditorViewer());
    form.Search(kFindPrevious, false, true);
    state = {};
    form.RepeatLastSearch(true, &state);
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    form.RepeatLastSearch(true, nullptr);  // F3: the document's own last text
    form.findText = u"three";
    form.Search(kFindNext, false, true);
    // In "one two one" the first two steps find the two matches, and the third passes the end and
    // lands on the first again. The step back from there passes the start to the last match, so F3
    // passes the end once more. "three" is nowhere, which gives the sixth text. The \a in front is
    // the beep.
    EXPECT_EQ(output.status, (std::vector<std::string>{"找到了\"one\"的匹配文本", "找到了\"one\"的匹配文本",
                                                       "\a已经超过文档尾部", "\a已经超过文档首部",
                                                       "\a已经超过文档尾部", "\a未找到所欲查找的文本\"three\""}));
    // Another scope, or no viewer: the step buttons do nothing.
    form.scopeText = u"<所有打开的文档>";
    EXPECT_FALSE(form.AreStepButtonsEnabled());
    EXPECT_EQ(form.Search(kFindNext, false, true), nullptr);
    EXPECT_EQ(output.status.size(), 6u);
}

// Highlighting, and a find-all with an empty text, leave the folder history empty. Only the third
// search, which has a text and runs, enters the folder.
TEST_F(FindDialog, AFolderEntersTheHistoryOnlyWhenASearchRunsAndIsSearchedWithoutOpening) {
    WriteText("tree/a.q", u"key key");
    WriteText("tree/sub/b.Q", u"key");
    WriteText("tree/c.txt", u"key");
    form.scopeText = folder.File("tree");
    form.findText = u"key";
    form.Search(kFindHighlight, false, true);
    form.findText.clear();
    form.Search(kFindAll, false, true);
    EXPECT_TRUE(GetHistorySetting().findHistoryDirs.IsEmpty());
    form.findText = u"key";
    form.Search(kFindAll, false, true);
    EXPECT_EQ(SplitFindHistory(GetHistorySetting().findHistoryDirs.GetText()),
              std::vector<std::u16string>{folder.File("tree")});
    // a.q gives two matches and sub/b.Q one, so subfolders are searched and the extension's case
    // doesn't matter. c.txt contains the word too but isn't among the 2 files.
    EXPECT_EQ(output.lines.back(), "0 --- 找到匹配文本 3 个, 共查找文件 2 个.");
    EXPECT_TRUE(documents.Template().Documents().empty());
}

// With case ignored, "Key" gives one match and "key key" two, 3 in all. Each open document is
// searched with its own editor's viewer.
TEST_F(FindDialog, OpenDocumentsAreSearchedThroughTheirViewersAndHighlightFollowsTheText) {
    CQuarrDevDoc* first = Open(WriteText("a.q", u"Key"));
    CQuarrDevDoc* second = Open(WriteText("b.q", u"key key"));
    ASSERT_TRUE(first && second);
    form.findText = u"key";
    form.matchCase = false;
    form.wholeWord = false;
    form.contentItem = 2;
    form.scopeText = u"<所有打开的文档>";
    form.Search(kFindAll, false, true);
    EXPECT_EQ(output.lines.back(), "0 --- 找到匹配文本 3 个, 共查找文件 2 个.");
    EXPECT_EQ(Search(first).viewers.back(), first->GetEditorViewer());
    // With match case and whole word both off, no option bit is set. Content item 2 reaches the
    // document as scope 1.
    EXPECT_EQ(Search(first).lastOptions, 0u);
    EXPECT_EQ(Search(first).lastScope, 1);
    // The active document (the last opened) gets the highlight; Escape clears it.
    form.Search(kFindHighlight, false, true);
    EXPECT_EQ(Search(second).highlighted, u"key");
    EXPECT_EQ(form.ClearActiveHighlight(), second->GetEditorViewer());
    // Clearing leaves the document with an empty highlight text.
    EXPECT_EQ(Search(second).highlighted, u"");
    EXPECT_EQ(form.GetContentTypeNames(), (std::vector<std::u16string>{u"名称", u"注释"}));
}

TEST_F(FindDialog, TheWindowFillsItsListsAndSwitchesToReplaceWording) {
    AddToFindHistory(GetHistorySetting().findHistoryFinding, u"older");
    // Only the beginning of a scope's text is stored, yet the box must show the full entry that
    // starts with it. Both settings are filled before the dialog is made, because its scope is
    // checked before the first ShowFind.
    GetHistorySetting().findHistoryLastRange.Assign(u"<所有");
    frame->SetClientSize(320, 520);
    // The frame is the parent, and wxWidgets parents delete their child windows, so the test
    // doesn't delete the dialog. The name in the last argument becomes the seventh scope entry, at
    // index 6.
    auto* dialog = new CMFindDialog(frame, documents, output, {{u"服务器", u"/nowhere/"}});
    frame->Show();
    auto* scope = static_cast<wxComboBox*>(dialog->FindWindow(CMFindDialog::kIdScope));
    auto* find = static_cast<wxComboBox*>(dialog->FindWindow(CMFindDialog::kIdFindText));
    EXPECT_EQ(scope->GetValue(), wxString::FromUTF8("<所有打开的文档>"));
    EXPECT_EQ(scope->GetCount(), 7u);
    EXPECT_EQ(scope->GetString(6), wxString::FromUTF8("<样例解决方案 - 服务器>"));
    // False selects replacing: the replace box is enabled and the find-all button is reworded.
    // Without a text the find box takes the one from the history; the later call with true
    // disables the replace box and shows the text it was given.
    dialog->ShowFind(false, nullptr);
    EXPECT_EQ(find->GetValue(), "older");
    EXPECT_FALSE(dialog->FindWindow(CMFindDialog::kIdFindPrevious)->GetLabel().IsEmpty());
    EXPECT_TRUE(dialog->FindWindow(CMFindDialog::kIdReplaceText)->IsEnabled());
    EXPECT_EQ(dialog->FindWindow(CMFindDialog::kIdFindAll)->GetLabel(), wxString::FromUTF8("全部替换(&A)"));
    dialog->ShowFind(true, u"new");
    EXPECT_FALSE(dialog->FindWindow(CMFindDialog::kIdReplaceText)->IsEnabled());
    EXPECT_EQ(find->GetValue(), "new");

    dialog->SetSize(frame->GetClientSize());
    // Lets pending layout and paint events run, so that the capture shows the dialog at its new
    // size. The picture is only saved, not compared with another.
    wxYield();
    const wxImage shot = CaptureClientArea(frame);
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "find_dialog.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}
