// The libraries' document services of the plug-in owner, over the documents open in windows.
#include <gtest/gtest.h>

#include <algorithm>

#include "ide/documents/doc_view_helper.h"
#include "ide/shell/console_run.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/solution/q_project.h"
#include "ide/tests/documents_fixture.h"

namespace {

class OwnerSlots : public DocumentsTest {};

}  // namespace

TEST_F(OwnerSlots, DocumentServicesReachTheOpenDocuments) {
    const std::u16string first = WriteDoc("a.q"), second = WriteDoc("b.q");
    IComPluginOwner& owner = quarrHost;

    EXPECT_FALSE(owner.OpenDocument(u"", 0, FALSE));
    EXPECT_TRUE(owner.OpenDocument(first.c_str(), 0, FALSE));
    CQuarrDevDoc* document = documents.FindOpenDocument(first.c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(owner.GetActiveDocViewer(), document->GetEditorViewer());

    // Reopening asks the open document to close first; Cancel keeps it and fails.
    Object(document).modified = 1;
    boxes.answers = {wxID_CANCEL};
    EXPECT_FALSE(owner.OpenDocument(first.c_str(), 0, TRUE));
    EXPECT_EQ(documents.FindOpenDocument(first.c_str()), document);

    // Saving the modified documents: a failing save fails the call.
    ViewerDocument::saveFails = true;
    EXPECT_FALSE(owner.SaveModifiedDocuments(TRUE));
    ViewerDocument::saveFails = false;
    EXPECT_TRUE(owner.SaveModifiedDocuments(TRUE));
    EXPECT_EQ(Object(document).modified, 0);

    // Going to an element opens the document; element 0 or an empty path gives nothing.
    ViewerLog().clear();
    CComQDocument* shown = owner.OpenDocumentAndGoto(second.c_str(), 9, FALSE);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(documents.FindOpenDocument(second.c_str())->GetPluginDocument(), shown);
    EXPECT_EQ(owner.OpenDocumentAndGoto(second.c_str(), 0, FALSE), nullptr);
    EXPECT_EQ(owner.OpenDocumentAndGoto(u"", 9, FALSE), nullptr);

    // Activating by the cached object's id; an unknown id changes nothing.
    const int activations = host.activations;
    owner.ActivateComDocument(document->GetComDoc()->GetId());
    EXPECT_EQ(host.active, document);
    owner.ActivateComDocument(12345);
    EXPECT_EQ(host.activations, activations + 1);

    owner.RefreshAllViews(FALSE);
    owner.RefreshDocumentViewers();
    // Two documents are open, so each of the two refresh calls leaves two entries. The refused
    // OpenDocumentAndGoto calls and the activations leave none.
    EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"CreateViewer", "SelectElement 9", "RefreshView", "RefreshView",
                                                     "RecalcLayout", "RecalcLayout"}));
}

// A mark is found by its whole name and its key together: 断点 with key 0 and 断 with key 7 both give
// -1, as does a null name. Adding returns the index of the new mark, or -1 for a null record.
TEST_F(OwnerSlots, SolutionMarksAreKeptWithTheSolutionByNameAndKey) {
    IComPluginOwner& owner = quarrHost;
    const CSolutionMarkRecord first{1, u"断点", 7, u"a.q", u"", 41, 3};
    const CSolutionMarkRecord second{2, u"断点", 8, u"b.q", u"条件", 9, 0};
    EXPECT_EQ(owner.AddSolutionMark(nullptr), -1);
    EXPECT_EQ(owner.AddSolutionMark(&first), 0);
    EXPECT_EQ(owner.AddSolutionMark(&second), 1);
    EXPECT_EQ(owner.GetSolutionMarkCount(), 2);
    const struct {
        const WCHAR* name;
        std::int32_t key;
        std::int64_t index;
    } finds[] = {{u"断点", 8, 1}, {u"断点", 7, 0}, {u"断点", 0, -1}, {u"断", 7, -1}, {nullptr, 7, -1}};
    for (const auto& f : finds) EXPECT_EQ(owner.FindSolutionMark(f.name, f.key), f.index) << f.key;
    CSolutionMarkRecord read{};
    owner.GetSolutionMarkAt(1, &read);
    EXPECT_EQ(read.kind, 2);
    EXPECT_EQ(std::u16string(read.text2), u"条件");
    EXPECT_EQ(read.value1, 9);
    EXPECT_TRUE(owner.RemoveSolutionMark(u"断点", 7));
    EXPECT_FALSE(owner.RemoveSolutionMark(u"断点", 7));
    EXPECT_EQ(owner.GetSolutionMarkCount(), 1);
    // An index is a position, not a lasting id: with the first mark gone the second moves from 1
    // to 0, so a caller must look it up again after a removal.
    EXPECT_EQ(owner.FindSolutionMark(u"断点", 8), 0);
}

// The owner finds the project by name and hands out the type record of its type entry. A project
// without an entry, a name no project has and an empty name all give null.
TEST_F(OwnerSlots, TheProjectTypeOfANamedProject) {
    IComPluginOwner& owner = quarrHost;
    ASSERT_TRUE(solution.Create(u"s", folder.File("s.qsln").c_str(), nullptr));
    auto* typed = new CQProject(&solution, &solution.Root());
    typed->SetName(u"typed");
    typed->SetTypeEntry(&solutionHost.entries[0]);
    solution.Root().AppendChild(typed);
    auto* untyped = new CQProject(&solution, &solution.Root());
    untyped->SetName(u"untyped");
    solution.Root().AppendChild(untyped);
    EXPECT_EQ(owner.GetProjectTypeInfoOf(u"typed"), solutionHost.entries[0].typeRecord);
    for (const WCHAR* name : {u"untyped", u"absent", u""}) EXPECT_EQ(owner.GetProjectTypeInfoOf(name), nullptr);
}

// MarkBookmarksModified leaves a request that the first idle pass uses up by redrawing the margins
// of both open documents, so after two passes each count is 1. Ticks come with each pass and go to
// the active document's viewer: two passes give 2, where ticking both viewers would give 4.
TEST_F(OwnerSlots, TheIdlePassRedrawsMarginsOnceAndTicksOnlyTheActiveEditorView) {
    CConsoleWindows windows;
    CIdeStartup startup(quarrHost, windows);
    CFakeIdleClock clock;
    CIdlePass idle(quarrHost, startup, clock);
    CQuarrDevDoc* first = Open(WriteDoc("a.q"));
    CQuarrDevDoc* second = Open(WriteDoc("b.q"));
    ASSERT_TRUE(first && second);
    auto count = [](const std::string& call) {
        return std::count(ViewerLog().begin(), ViewerLog().end(), call);
    };
    quarrHost.MarkBookmarksModified();
    // Emptied after the documents are opened, so that the counts cover the idle passes alone.
    ViewerLog().clear();
    host.active = first;
    idle.OnIdle(0);
    idle.OnIdle(0);
    EXPECT_EQ(static_cast<SearchDocument&>(Object(first)).marginRedraws, 1);
    EXPECT_EQ(static_cast<SearchDocument&>(Object(second)).marginRedraws, 1);
    EXPECT_EQ(count("OnIdleTick"), 2);  // the active document's viewer only
    host.active = nullptr;
    // With no active document the pass ticks no viewer, though both documents are still open, so
    // the count stays at 2.
    idle.OnIdle(0);
    EXPECT_EQ(count("OnIdleTick"), 2);
}
