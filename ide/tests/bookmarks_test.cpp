// Bookmarks across the solution: the neighbour search with its wrap, the name search, the content rule,
// the toggle and the system libraries left out, over documents saved with their bookmarks.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "ide/bookmarks/bookmark_commands.h"
#include "ide/bookmarks/bookmark_content.h"
#include "ide/bookmarks/bookmark_search.h"
#include "ide/bookmarks/bookmark_view_dialog.h"
#include "ide/shell/menu_model.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "ide/tests/documents_fixture.h"
#include "plugin_api/function_processor.h"

namespace {

// Drives the bookmark commands, the search, the content check and the viewer dialog over files
// that are really saved and loaded. Tests that need a solution write their files with WriteMarked
// first and hand the returned paths to MakeSolution. Open then supplies a document to work from,
// and Run or Enabled sends a command. Jumps are not returned but read back from the shared viewer
// log through LastShown, so a test clears that log when an earlier jump could be mistaken for a
// new one.
class Bookmarks : public DocumentsTest {
protected:
    // Put back here as well, because a test that stops at a failed assertion could leave the
    // option at 0 for the next one.
    void TearDown() override {
        GetGlobalSetting().findBookmarkInsideSysLib = 1;
        DocumentsTest::TearDown();
    }
    // Each mark is written as element, line, name, remark. The name may hold folders, which are
    // created first. The save is checked with EXPECT, since ASSERT cannot be used in a function
    // that returns a value.
    std::u16string WriteMarked(const std::string& name, std::vector<TestBookmark> marks) {
        std::filesystem::create_directories(folder.OsFile(name).parent_path());
        SearchDocument document;
        document.bookmarks = std::move(marks);
        EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        return folder.File(name);
    }
    // A failed ASSERT here leaves this helper only; the calling test carries on.
    void MakeSolution(const std::vector<std::u16string>& paths) {
        ASSERT_TRUE(solution.Create(u"s", folder.File("s.qsln").c_str(), nullptr));
        auto* project = new CQProject(&solution, &solution.Root());
        project->SetName(u"p");
        project->SetProjectFilePath(folder.File("p/p.qprj").c_str());
        solution.Root().AppendChild(project);
        for (const std::u16string& path : paths) ASSERT_TRUE(project->FindOrAddDocFile(path.c_str(), nullptr, nullptr));
    }
    bool Run(int id) { return RunBookmarkCommand(documents, id, nullptr, frame); }
    // Passing a state asks about the command, while the null in Run carries it out. The check
    // inside also requires that the command is handled at all.
    bool Enabled(int id) {
        CCommandState state{};
        EXPECT_TRUE(RunBookmarkCommand(documents, id, &state, frame));
        return !(state.flags & kCommandStateDisabled);
    }
    // The element the last jump showed in an open document, or -1.
    static std::string LastShown() {
        // Searches from the newest entry back. The prefix is 12 characters long, so "ShowElement
        // 30" yields "30".
        for (auto call = ViewerLog().rbegin(); call != ViewerLog().rend(); ++call)
            if (call->rfind("ShowElement ", 0) == 0) return call->substr(12);
        return "-1";
    }
    std::vector<std::u16string>& StateTexts() { return owner.stateTexts; }
};

}  // namespace

TEST_F(Bookmarks, NextWrapsToTheOnlyBookmarkAboveTheCaretAndNoneSaysSoOnce) {
    const std::u16string a = WriteMarked("p/a.q", {{30, 3, u"x", u""}});
    const std::u16string b = WriteMarked("p/b.q", {});
    MakeSolution({a, b});
    CQuarrDevDoc* document = Open(a);
    ASSERT_NE(document, nullptr);
    document->GetEditorViewer();
    Object(document).viewer->caretLine = 10;
    const int livingBefore = FakeDocument::living;
    EXPECT_TRUE(Enabled(kCmdNextBookmark));
    EXPECT_TRUE(Run(kCmdNextBookmark));
    EXPECT_EQ(LastShown(), "30");
    EXPECT_EQ(FakeDocument::living, livingBefore);  // b.q was loaded in the background and released
    EXPECT_TRUE(StateTexts().empty());

    // Cleared in the open document only; the file on disk still holds element 30. Finding nothing
    // shows that an open document is searched as it stands in memory.
    static_cast<SearchDocument&>(Object(document)).bookmarks.clear();
    // Without this LastShown would still report the 30 of the first jump.
    ViewerLog().clear();
    Run(kCmdNextBookmark);
    EXPECT_EQ(LastShown(), "-1");
    // One text for the whole round, although two documents were searched.
    EXPECT_EQ(StateTexts(), std::vector<std::u16string>{u"\a未找到欲跳转到的下一书签"});
}

TEST_F(Bookmarks, FromADocumentOutsideTheSolutionNextStartsAtTheFirstAndPreviousAtTheLast) {
    const std::u16string a = WriteMarked("p/a.q", {{11, 1, u"", u""}, {12, 2, u"", u""}});
    const std::u16string b = WriteMarked("p/b.q", {{21, 1, u"", u""}, {22, 5, u"", u""}});
    // Listed as b then a, yet the search begins in a.q: the order of adding does not decide the
    // order of searching.
    MakeSolution({b, a});
    ASSERT_NE(Open(WriteMarked("outside.q", {{99, 1, u"", u""}})), nullptr);
    Run(kCmdNextBookmark);
    EXPECT_EQ(LastShown(), "11");
    // Starts again from the outside document, whichever one the jump made active.
    host.active = documents.FindOpenDocument(folder.File("outside.q").c_str());
    Run(kCmdPreviousBookmark);
    EXPECT_EQ(LastShown(), "22");
    // From a place in a document of the list: the neighbours in line order, then into the next document.
    CQuarrDevDoc* inA = documents.FindOpenDocument(a.c_str());
    ASSERT_NE(inA, nullptr);
    host.active = inA;
    // The caret is on the line of bookmark 11 itself. A bookmark on the caret's line does not
    // count as the next, so the jump goes to 12.
    Object(inA).viewer->caretLine = 1;
    Run(kCmdNextBookmark);
    EXPECT_EQ(LastShown(), "12");
    Object(inA).viewer->caretLine = 2;
    Run(kCmdNextBookmark);
    EXPECT_EQ(LastShown(), "21");
}

TEST_F(Bookmarks, TheNameSearchGoesToTheDocumentSortingFirstWithoutCase) {
    // By character code B comes before a, which would lead to element 5. Compared without case,
    // a.q is first and its element 7 is the match, element 6 having another name.
    const std::u16string upper = WriteMarked("p/B.q", {{5, 1, u"标记", u""}});
    const std::u16string lower = WriteMarked("p/a.q", {{6, 1, u"其他", u""}, {7, 2, u"标记", u""}});
    CBookmarkSearch search(documents);
    EXPECT_FALSE(search.SearchAndGoto(u"标记"));  // no solution
    MakeSolution({upper, lower});
    EXPECT_FALSE(search.SearchAndGoto(u""));
    EXPECT_FALSE(search.SearchAndGoto(u"无此名"));
    // Searches that find nothing leave no document open.
    EXPECT_TRUE(documents.Template().Documents().empty());
    // Goes through the host instead of the search object, so the host's route to the search is
    // covered too.
    EXPECT_TRUE(quarrHost.SearchSolutionAndGoto(u"标记"));
    ASSERT_EQ(documents.Template().Documents().size(), 1u);
    EXPECT_NE(documents.FindOpenDocument(lower.c_str()), nullptr);
    EXPECT_EQ(LastShown(), "7");
}

TEST_F(Bookmarks, TheContentRuleTrimsChecksTheNameAndLetsAnEmptyEditCancel) {
    // An empty name with an empty remark cancels an edit but is accepted for a new bookmark, and a
    // remark alone is enough to keep an edit. The first row also shows that trimming comes before
    // the test for emptiness.
    const struct {
        bool editing;
        std::u16string name, remark;
        BookmarkContentCheck expected;
        std::u16string kept;
    } cases[] = {
        {true, u" \t", u"", BookmarkContentCheck::kCancelled, u""},
        {false, u"", u"", BookmarkContentCheck::kAccepted, u""},
        {true, u"", u"备注", BookmarkContentCheck::kAccepted, u""},
        {false, u"  名字 ", u"", BookmarkContentCheck::kAccepted, u"名字"},
        {false, u"a b", u"", BookmarkContentCheck::kBadName, u"a b"},
        {false, std::u16string(65, u'a'), u"", BookmarkContentCheck::kBadName, std::u16string(65, u'a')},
    };
    for (const auto& c : cases) {
        // The check trims the name in place, so it gets a copy; a rejected name is left in it as
        // well.
        std::u16string name = c.name;
        EXPECT_EQ(CheckBookmarkContent(c.editing, name, c.remark), c.expected) << LogText(c.name.c_str());
        EXPECT_EQ(name, c.kept);
    }
}

TEST_F(Bookmarks, ToggleSetsAnEmptyBookmarkAtTheCaretElementAndRemovesItAgain) {
    CQuarrDevDoc* document = Open(WriteMarked("a.q", {}));
    ASSERT_NE(document, nullptr);
    // A reference to the document's own list, so it shows each toggle without being fetched again.
    auto& marks = static_cast<SearchDocument&>(Object(document)).bookmarks;
    EXPECT_FALSE(Enabled(kCmdToggleBookmark));  // no caret element
    EXPECT_FALSE(Enabled(kCmdEditBookmark));
    EXPECT_FALSE(Enabled(kCmdNextBookmark));    // no solution
    Object(document).viewer->caretElement = 44;
    EXPECT_TRUE(Enabled(kCmdToggleBookmark));
    Run(kCmdToggleBookmark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].element, 44);
    EXPECT_EQ(marks[0].name, u"");
    EXPECT_EQ(solutionHost.bookmarkRequests, 1);
    Run(kCmdToggleBookmark);
    EXPECT_TRUE(marks.empty());
    host.active = nullptr;
    // With no active document the command is reported as not handled, which differs from being
    // disabled.
    EXPECT_FALSE(RunBookmarkCommand(documents, kCmdToggleBookmark, nullptr, frame));
}

TEST_F(Bookmarks, DocumentsInsideThePluginsFolderAreSearchedOnlyWithTheOption) {
    const std::u16string system = WriteMarked("inst/plugins/alpha/classlib/lib.q", {{8, 1, u"库", u""}});
    const std::u16string own = WriteMarked("p/own.q", {});
    MakeSolution({own, system});
    CBookmarkSearch search(documents);
    GetGlobalSetting().findBookmarkInsideSysLib = 0;
    EXPECT_EQ(search.CollectDocuments(), std::vector<std::u16string>{own});
    EXPECT_FALSE(search.SearchAndGoto(u"库"));
    std::vector<CBookmarkRow> rows;
    // True although nothing is listed: the result does not tell whether there are rows, so a
    // caller has to look at them.
    EXPECT_TRUE(search.ListAll(rows));
    EXPECT_TRUE(rows.empty());
    GetGlobalSetting().findBookmarkInsideSysLib = 1;
    EXPECT_TRUE(search.ListAll(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, system);
    EXPECT_EQ(rows[0].elementId, 8);
    EXPECT_TRUE(search.SearchAndGoto(u"库"));
}

TEST(BookmarkViewer, ColumnWidthsFollowTheStoredWidthsAndTheScale) {
    const struct {
        int width;
        double scale;
        int storedName, storedDocument;
        CBookmarkColumns expected;
    } cases[] = {
        {800, 1, 0, 0, {200, 400, 200}},      // defaults: a quarter and a half
        {800, 1.5, 0, 0, {200, 400, 200}},
        {800, 1.5, 100, 300, {150, 450, 200}},  // stored widths are at 100 %
        {800, 1, 30, 0, {50, 400, 350}},        // the name at least 50
        {800, 1, 700, 0, {400, 350, 50}},       // at most half; the line keeps 50
        {200, 1.5, 0, 10, {75, 50, 75}},        // document at least 120, then the line takes its 75
    };
    for (const auto& c : cases) {
        // Third row: 100 and 300 grow by 1.5 to 150 and 450, leaving 200 for the line. Fifth row:
        // 700 is cut to half of 800, and the document's default of 400 would leave nothing, so it
        // shrinks to 350. Last row: the minimum of 50 becomes 75 for name and line, and the
        // document gets what remains, 200 - 75 - 75 = 50, even below its own minimum.
        const CBookmarkColumns got = ComputeBookmarkColumns(c.width, c.scale, c.storedName, c.storedDocument);
        EXPECT_EQ(got.name, c.expected.name) << c.width << " " << c.scale;
        EXPECT_EQ(got.document, c.expected.document) << c.width << " " << c.scale;
        EXPECT_EQ(got.line, c.expected.line) << c.width << " " << c.scale;
    }
}

TEST_F(Bookmarks, TheViewerListsUnnamedBookmarksAndInsertsLinksOnlyInsideAComment) {
    const std::u16string a = WriteMarked("p/a.q", {{3, 1, u"", u"说明"}, {4, 9, u"名", u""}});
    MakeSolution({a});
    CQuarrDevDoc* document = Open(WriteMarked("b.q", {}));
    ASSERT_NE(document, nullptr);
    {
        CBookmarkViewDialog dialog(frame, documents);
        ASSERT_TRUE(dialog.Fill());
        ASSERT_EQ(dialog.GetRows().size(), 2u);
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(CBookmarkViewDialog::kIdList));
        // The placeholder is display text; the bookmark's own name stays empty.
        EXPECT_EQ(list->GetItemText(0), wxString::FromUTF8("未命名"));
        EXPECT_EQ(list->GetItemText(1, 2), "9");
        // Filling the list is enough to show the first row's remark, as the test selects nothing.
        EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(CBookmarkViewDialog::kIdRemark))->GetValue(),
                  wxString::FromUTF8("说明"));
        EXPECT_FALSE(dialog.FindWindow(ToMenuId(CBookmarkViewDialog::kIdInsertLink))->IsEnabled());
    }
    RecordingViewer* viewer = Object(document).viewer;
    ViewerLog().clear();
    // The fields here run path, name, remark, element, line, unlike the marks given to
    // WriteMarked, which begin with element and line.
    EXPECT_FALSE(InsertBookmarkLink(viewer, {a, u"", u"", 3, 1}));  // the caret is in code
    EXPECT_EQ(ViewerLog(), std::vector<std::string>{"IsCaretInComment"});
    EXPECT_FALSE(InsertBookmarkLink(nullptr, {a, u"名", u"", 4, 9}));
    viewer->caretInComment = true;
    EXPECT_TRUE(InsertBookmarkLink(viewer, {a, u"", u"", 3, 1}));
    EXPECT_TRUE(InsertBookmarkLink(viewer, {a, u"名", u"", 4, 9}));
    EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"IsCaretInComment", "IsCaretInComment", "InsertText mark://",
                                                     "IsCaretInComment", "InsertText mark://名"}));
}
