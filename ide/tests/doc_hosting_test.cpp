// Plug-in documents in windows: the owner the IDE lends a viewer, the viewer's part of the command
// route, going to elements, titles with their marks, closing with the save question, the plug-in's own
// dialog and the read-only text shown while a plug-in gives no viewer.
#include <gtest/gtest.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include "base/string_sort_array.h"
#include "ide/documents/doc_view_helper.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/plugin_commands.h"
#include "ide/solution/q_project.h"
#include "ide/tests/documents_fixture.h"

namespace {

// Each test opens documents through the base fixture and then judges them by two things: what the
// view helper or document returns, and which calls the recording viewer wrote to its log.
class DocHosting : public DocumentsTest {
protected:
    // Dereferences without a check, so the document must be open and have its view. A document
    // whose plug-in gave no viewer still has a helper, and its commands are then refused.
    CQuarrDevDocViewHelper& Helper(CQuarrDevDoc* document) { return *document->FindEditorView(); }
    // Empties the log while returning it, so a later check sees only the calls made since the last
    // take. Tests call it once after opening to drop what the opening logged.
    std::vector<std::string> TakeLog() { return std::exchange(ViewerLog(), {}); }
};

// A function processor that is nobody's: commands of another library.
class OtherProcessor : public IComFunctionProcessor {
public:
    CComObject* GetPluginObject() override { return nullptr; }
    const CComToolbarRecord* GetToolbarInfo() override { return nullptr; }
    const CCommandBinding* GetCommandBindings() override { return nullptr; }
    // Reports nothing handled, so a TRUE from RunViewerCommand for one of these commands can't
    // have come from here.
    BOOL ExecuteCommand(std::int64_t, CCommandState*) override { return 0; }
};

}  // namespace

TEST_F(DocHosting, ViewerOwnerSlotsWithAndWithoutAProject) {
    CWString error;
    ASSERT_TRUE(solution.Create(u"s", folder.File("s.qsln").c_str(), &error)) << LogText(error.GetText());
    auto* project = new CQProject(&solution, &solution.Root());
    project->SetName(u"p");
    project->SetProjectFilePath(folder.File("p/p.qprj").c_str());
    solution.Root().AppendChild(project);
    CQFilter* module = project->AddChildFilter(u"m");
    module->SetModuleInfo(u"\\lib\\m.qmod", false, u"mark.m", CIUniqueStringArray());
    const std::u16string inProject = WriteDoc("p/a.q");
    // Puts a.q into the project that has the module. The second file, b.q, is never added to it,
    // which is what the last row below relies on.
    ASSERT_TRUE(project->FindOrAddDocFile(inProject.c_str(), nullptr, nullptr));
    const std::u16string alone = WriteDoc("b.q");

    struct Case {
        std::u16string path;
        const WCHAR* identifier;
        const char* moduleFile;
    };
    // The module's file is found only when both the document's project and the identifier match:
    // a.q with "mark.m" gives the path, a.q with "other" gives empty text, and so does b.q with
    // "mark.m".
    for (const Case& row : {Case{inProject, u"mark.m", "\\lib\\m.qmod"}, Case{inProject, u"other", ""},
                            Case{alone, u"mark.m", ""}}) {
        CQuarrDevDoc* document = Open(row.path);
        ASSERT_NE(document, nullptr);
        IComViewerOwner& owner = Helper(document);
        CWString text;
        owner.GetDocFilePathById(row.identifier, text);
        EXPECT_EQ(LogText(text.GetText()), row.moduleFile);
        EXPECT_EQ(owner.GetProjectTypeInfo(), nullptr);  // the test project has no type
        // Starts at 5 so that the zero checked below must have been written by the call.
        std::int64_t count = 5;
        EXPECT_EQ(owner.GetProjectMacros(&count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(owner.IsActiveViewer());
        owner.ShowStatusTip(u"提示");
        EXPECT_EQ(host.tip, "提示");
        owner.GetScratchBitmap(10, 10);
        owner.ShowDocumentCommandMenu(1, 2, nullptr);
        EXPECT_EQ(owner.OnNotify(1, 2, 3), 0);
        // Closed at the end of each pass because the second row opens the same path as the first
        // and must get a document opened afresh.
        documents.CloseDocument(document, true);
    }
    // One request from each of the three rows, the document without a project included.
    EXPECT_EQ(host.scratchAsked, 3);
    EXPECT_EQ(host.menus, 3);
}

TEST_F(DocHosting, ScrollBarsAnswerTheViewerAndMoveTheView) {
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    IComViewerOwner& owner = Helper(document);
    for (int bar : {kViewerBarHorizontal, kViewerBarVertical}) {
        // The range and the positions lie above 65535, so a value cut to 16 bits anywhere on the
        // way would not come back equal. Adding the bar's number gives each bar its own position,
        // so mixing up the two bars shows.
        owner.SetScrollRange(bar, 0, 100000, true);
        owner.SetScrollPos(bar, 70000 + bar, true);
        std::int32_t minimum = -1, maximum = -1;
        owner.GetScrollRange(bar, &minimum, &maximum);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 100000);
        EXPECT_EQ(owner.GetScrollPos(bar), 70000 + bar);
    }
    std::vector<std::pair<int, int>> heard;
    // The handler does not call Skip, so the event ends here and the list holds just what
    // UpdateScrollBar sent to the view.
    Helper(document).GetView()->Bind(wxEVT_SCROLLWIN_THUMBTRACK, [&](wxScrollWinEvent& event) {
        heard.emplace_back(event.GetOrientation(), event.GetPosition());
    });
    // The position travels with the event: code 5 arrives as a thumb track at 123456, again beyond
    // 16 bits. The two bars are told apart by the event's orientation.
    owner.UpdateScrollBar(kViewerBarVertical, 5, 123456);
    owner.UpdateScrollBar(kViewerBarHorizontal, 5, 9);
    owner.UpdateScrollBar(kViewerBarVertical, 8, 1);  // the end of a scroll moves nothing
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{wxVERTICAL, 123456}, {wxHORIZONTAL, 9}}));
}

TEST_F(DocHosting, EditCommandsReachTheViewerAndUnknownPluginCommandsAreDisabled) {
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    CQuarrDevDocViewHelper& helper = Helper(document);
    TakeLog();
    CCommandState state{};
    // The viewer gets the command's row as -(row + 1): row 2 becomes -3 and row 16 becomes -17.
    // The log ends in "state" when a state record is passed and in "run" when the pointer is null.
    EXPECT_TRUE(helper.RunViewerCommand(57643, &state));  // undo: row 2
    EXPECT_TRUE(helper.RunViewerCommand(32940, nullptr));  // row 16
    EXPECT_FALSE(helper.RunViewerCommand(12345, nullptr));  // no edit command
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ExecuteEditCommand -3 state", "ExecuteEditCommand -17 run"}));

    OtherProcessor other;
    const int libraryCommand = MakePluginCommandId(0, 1), plainCommand = MakePluginCommandId(0, 2);
    // Two commands of the same foreign processor that differ in the library flag, which decides
    // whether the helper claims them.
    host.commands[libraryCommand] = {CComCommandRecord{1, u"", kCommandFlagLibraryCommand}, &other};
    host.commands[plainCommand] = {CComCommandRecord{2, u"", 0}, &other};
    // The flagged command and an id never registered in this test are both claimed and marked
    // disabled, so the route ends at the helper.
    for (int id : {libraryCommand, MakePluginCommandId(3, 3)}) {
        // Cleared on each pass, so that the disabled bit seen must come from this call and not
        // from the one before.
        state = CCommandState{};
        EXPECT_TRUE(helper.RunViewerCommand(id, &state)) << id;
        EXPECT_EQ(state.flags & kCommandStateDisabled, kCommandStateDisabled) << id;
    }
    // Without the library flag the command is left unclaimed, and other parts of the route may
    // still take it.
    EXPECT_FALSE(helper.RunViewerCommand(plainCommand, &state));
    EXPECT_TRUE(TakeLog().empty());

    // Set before opening, since the viewer is asked for while the document opens. The undo command
    // accepted above is then refused.
    ViewerDocument::giveViewer = false;
    CQuarrDevDoc* plain = Open(WriteDoc("b.q"));
    EXPECT_FALSE(Helper(plain).RunViewerCommand(57643, &state));
}

TEST_F(DocHosting, GoingToElementsNeedsAViewerAndAnElement) {
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    TakeLog();
    const int before = host.activations;
    // Element 0 means just bringing the document forward: it counts as one activation and sends
    // the viewer nothing. SelectElement and GotoLine refuse 0 and don't activate either.
    EXPECT_TRUE(document->GotoElement(0));
    EXPECT_EQ(host.activations, before + 1);
    EXPECT_TRUE(TakeLog().empty());  // the caret stays
    EXPECT_FALSE(document->SelectElement(0));
    EXPECT_FALSE(document->GotoLine(0));
    EXPECT_EQ(host.activations, before + 1);
    EXPECT_TRUE(document->SelectElement(9));
    EXPECT_TRUE(document->GotoLine(4));
    EXPECT_TRUE(document->GotoElement(5));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SelectElement 9", "GotoLine 4", "ShowElement 5"}));
    EXPECT_EQ(document->GetCurrentElement(), 9);
    // Reads 7 although GotoLine was last given 4, so the document does not simply echo the line it
    // was sent.
    EXPECT_EQ(document->GetCaretLine(), 7);
    EXPECT_EQ(document->GetCaretColumn(), 3);

    ViewerDocument::giveViewer = false;
    CQuarrDevDoc* plain = Open(WriteDoc("b.q"));
    // Without a viewer even element 0 fails, unlike above, and the current element reads 0.
    EXPECT_FALSE(plain->GotoElement(0));
    EXPECT_FALSE(plain->SelectElement(9));
    EXPECT_EQ(plain->GetCurrentElement(), 0);
}

// The view holds a reference of its own beside the document's list; closing gives both back.
TEST_F(DocHosting, ClosingTheDocumentDetachesAndFreesItsViewer) {
    // Counted as a difference, so viewers left alive from elsewhere don't disturb the check.
    // Returning to this number proves the last reference was released.
    const int before = RecordingViewer::alive;
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    RecordingViewer* viewer = Object(document).viewer;
    ASSERT_EQ(document->GetEditorViewer(), viewer);
    EXPECT_EQ(viewer->GetRefCount(), 2);
    EXPECT_EQ(RecordingViewer::alive, before + 1);
    TakeLog();
    EXPECT_TRUE(documents.CloseDocument(document, false));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"DetachFromDocument"});
    EXPECT_EQ(RecordingViewer::alive, before);
}

TEST_F(DocHosting, TitlesCarryTheModifiedMarkThenTheKindMark) {
    CQuarrDevDoc* document = Open(WriteDoc("dir/标题.q"));
    ASSERT_NE(document, nullptr);
    ViewerDocument& object = Object(document);
    struct Case {
        int kind;
        BOOL modified, readOnly;
        const char* title;
    };
    // The star comes directly after the name, then at most one bracketed mark. Kind 2 shows its
    // own mark in place of the read-only one, so kind 2 with both flags set gives the star and the
    // kind mark only.
    for (const Case& row : {Case{0, 0, 0, "标题.q"}, Case{0, 1, 0, "标题.q*"}, Case{0, 0, 1, "标题.q[只读]"},
                            Case{0, 1, 1, "标题.q*[只读]"}, Case{2, 0, 0, "标题.q[部件程序]"},
                            Case{2, 0, 1, "标题.q[部件程序]"}, Case{2, 1, 1, "标题.q*[部件程序]"}}) {
        object.docKind = row.kind;
        object.modified = row.modified;
        object.readOnly = row.readOnly;
        CWString title;
        EXPECT_EQ(LogText(document->GetTitleText(title)), row.title);
    }
    // Leaves the document unmodified, so that closing it later has no save question to ask.
    object.modified = 0;
}

TEST_F(DocHosting, ClosingAModifiedDocumentAsksYesNoOrCancel) {
    const std::u16string path = WriteDoc("a.q");
    std::ofstream(folder.OsFile("a.q"), std::ios::binary | std::ios::app) << "";  // same bytes
    const std::string original = FileBytes("a.q");

    // Cancel keeps it open and unsaved.
    CQuarrDevDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    Object(document).modified = 1;
    boxes.answers = {wxID_CANCEL};
    EXPECT_FALSE(documents.CloseDocument(document, false));
    EXPECT_EQ(documents.FindOpenDocument(path.c_str()), document);
    EXPECT_EQ(ViewerDocument::saves, 0);

    // No closes without writing; the next open reads the file again.
    const int loads = FakeDocument::loads;
    // The answers are used up in order, so whenever the list is replaced the position is set back
    // to 0 as well. The recorded texts are not cleared and keep growing through the test.
    boxes.answers = {wxID_NO};
    boxes.next = 0;
    EXPECT_TRUE(documents.CloseDocument(document, false));
    EXPECT_EQ(documents.FindOpenDocument(path.c_str()), nullptr);
    EXPECT_EQ(FileBytes("a.q"), original);
    EXPECT_EQ(ViewerDocument::saves, 0);
    document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(FakeDocument::loads, loads + 1);
    EXPECT_EQ(Object(document).modified, 0);

    // Yes saves, then closes; a failing save asks whether to close all the same.
    Object(document).modified = 1;
    ViewerDocument::saveFails = true;
    // Yes tries the save, which fails. The second box then asks whether to close anyway, and No
    // keeps the document open and still modified for the next attempt.
    boxes.answers = {wxID_YES, wxID_NO};
    boxes.next = 0;
    EXPECT_FALSE(documents.CloseDocument(document, false));
    ViewerDocument::saveFails = false;
    boxes.answers = {wxID_YES};
    boxes.next = 0;
    EXPECT_TRUE(documents.CloseDocument(document, false));
    // The failed attempt counts too: one failed save and one that succeeded.
    EXPECT_EQ(ViewerDocument::saves, 2);
    EXPECT_EQ(FileBytes("a.q"), original);  // the frame written back
    // One box for Cancel, one for No, two for the failing save and one for the last Yes. Index 3
    // is therefore the question that follows the failed save.
    EXPECT_EQ(boxes.texts.size(), 5u);
    EXPECT_NE(boxes.texts[0].find("已被修改"), std::string::npos);
    EXPECT_NE(boxes.texts[3].find("是否仍然关闭"), std::string::npos);
    // The cache entry outlives the close with no opens left, so the lookup still finds it.
    EXPECT_EQ(cache.FindByName(path.c_str())->GetOpenCount(), 0);
}

TEST_F(DocHosting, ADialogTypeGetsItsOwnerForTheCallOnly) {
    const std::u16string path = WriteDoc("d.dlg");
    // Null is the expected result here, not a failure: the log shows the viewer was asked for, yet
    // no document is listed and no page is added.
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_EQ(ViewerLog(), std::vector<std::string>{"CreateViewer"});
    EXPECT_EQ(ViewerDocument::dialogOwnerActive, 0);
    EXPECT_TRUE(documents.Template().Documents().empty());
    EXPECT_TRUE(host.pages.empty());
    CQuarrComDoc* entry = cache.FindByName(path.c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetOpenCount(), 0);
    EXPECT_EQ(entry->GetRefCount(), 1);  // only the cache holds it
}

TEST_F(DocHosting, WithoutAViewerTheProgramShowsAsReadOnlyText) {
    ViewerDocument::giveViewer = false;
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    auto* view = static_cast<CQuarrDevView*>(host.pages[document]);
    wxTextCtrl* text = view->GetTextStandIn();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsEditable());
    CWString expected;
    // The expected text is written from a fresh program data object, so the test follows the
    // source writer's format without spelling it out.
    CPrgDocData(0).WriteSourceText(expected);
    EXPECT_EQ(text->GetValue(), wxString(LogText(expected.GetText()).c_str(), wxConvUTF8));
    // Keeps the comparison above from passing merely because both texts are empty.
    EXPECT_FALSE(text->GetValue().empty());
}

TEST_F(DocHosting, TheActiveDocumentRoutesItsViewerCommandsFirst) {
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    TakeLog();
    CCommandState state{};
    EXPECT_TRUE(documents.RouteDocumentCommand(document, 57634, &state));  // copy: row 5
    EXPECT_FALSE(documents.RouteDocumentCommand(nullptr, 57634, &state));
    EXPECT_FALSE(documents.RouteDocumentCommand(document, 57665, nullptr));  // not the viewer's
    // One entry for three calls: neither the null document nor the foreign command reached the
    // viewer. Copy in row 5 arrives as -6.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"ExecuteEditCommand -6 state"});
}

TEST_F(DocHosting, ViewersHearWhenTheirDocumentsPageIsSelectedOrLeft) {
    CQuarrDevDoc* document = Open(WriteDoc("a.q"));
    ASSERT_NE(document, nullptr);
    TakeLog();
    documents.SetDocumentActive(document, true);
    documents.SetDocumentActive(document, false);
    // A null document is accepted and adds nothing to the log.
    documents.SetDocumentActive(nullptr, true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetActive 1", "SetActive 0"}));
}
