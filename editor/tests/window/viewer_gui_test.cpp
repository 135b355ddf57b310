// The editor's viewer on real windows under Xvfb: clicks, keys and typing through the toolkit, the tip
// label under typed and other keys, a screenshot with a selection, the answer to the hover tip's
// message, and the viewer's and the editor window's operation tables.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <optional>

#include "editor/editing/ne_cell_text.h"
#include "editor/ne_colour_table.h"
#include "editor/tests/window/recording_tip_windows.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_doc_viewer_lookup.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/function_processor.h"
#include "ui/registered_messages.h"
#include "ui/tip_wnd.h"

namespace {

// Drives a program viewer in a shown frame and checks what reaches the caret, the text and the
// screen. The fixture builds the document first and the viewer on it second, then keeps pointers
// to the viewer, its window and its view for the tests. Simulated input goes to the display and
// takes effect only once PumpEvents has run, so results are read after a pump; some tests instead
// call the viewer or send an event directly. Rows are counted from firstStatement. The message box
// answerer, plug-in owner and document settings are shared by the whole process, so whatever a
// test changes there has to be put back.
class EditorViewerGui : public EditorViewerGuiFixture {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the count when it generates the program
        // text.
        statements = 12;
        EditorViewerGuiFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the outcome is
        // tested again here before document and frame are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Box texts are collected in boxes, so a test can count the messages a call raised; the
        // captured this is why TearDown must remove the answerer.
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return 0;
        });
        CComQDocViewer* made = document->CreateViewer(frame, &owner);
        ASSERT_TRUE(made);
        viewer = static_cast<CComNEDocViewer*>(made);
        viewer->GetWindowHandle()->SetSize(0, 0, 600, 400);
        // Lets the new size reach the child windows before their positions are used.
        PumpEvents();
        window = viewer->GetContainer()->GetViewWindow();
        view = viewer->GetView();
        ASSERT_TRUE(window && view);
        // The statements are the last rows of the document, so subtracting their count gives the
        // first one: with 20 rows and 12 statements it would be row 8.
        firstStatement = document->GetData().GetTotalRows() - statements;
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        // The viewer leaves the document before the base destroys the frame and releases the
        // document. It is null when SetUp stopped early.
        if (viewer) viewer->DetachFromDocument();
        EditorViewerGuiFixture::TearDown();
    }
    // Turns a caret position into the screen coordinates the simulator expects. One pixel is added
    // to x so the point falls just inside the character after the caret position. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    wxPoint ScreenPoint(std::int64_t row, std::int64_t cell, std::int64_t character) {
        NECaretPlacement p;
        EXPECT_TRUE(view->ComputeCaretPosition(row, cell, character, 0, 0, p));
        EXPECT_TRUE(p.valid);
        return window->ClientToScreen(wxPoint(p.x + 1, p.y));
    }
    RowPos Caret() const {
        const ViewSelection& s = view->GetSelection();
        return RowPos{s.caretRow, s.caretCell, s.caretChar};
    }
    std::u16string LineText(std::int64_t row) {
        ElementRowPos pos;
        EXPECT_TRUE(document->GetData().FindRow(row, pos));
        CWString scratch;
        // The return value is a string copy, so it stays valid after scratch is gone.
        return GetCellText(*pos.element, kCellLine, 0, scratch);
    }

    CComNEDocViewer* viewer = nullptr;
    CNEViewerWindow* window = nullptr;
    CNEPrgViewerWnd* view = nullptr;
    std::int64_t firstStatement = 0;
    std::vector<std::u16string> boxes;
};

using EditorCaretGui = EditorViewerGui;

// The viewer made while the IDE lends recording tip windows.
class EditorCaretTipsGui : public EditorViewerGui {
protected:
    void SetUp() override {
        // The lender must be in place before the viewer is made, because the window borrows its
        // tip windows at creation.
        SetNEPluginOwner(&tips);
        EditorViewerGui::SetUp();
    }
    void TearDown() override {
        // Reverse order of SetUp: the viewer goes while the lender is still registered, and the
        // pointer to tips is cleared before the fixture is destroyed.
        EditorViewerGui::TearDown();
        SetNEPluginOwner(nullptr);
    }
    CTipLendingOwner tips;
};
using EditorViewerTables = EditorViewerGui;
using EditorColumnDragGui = EditorViewerGui;

}  // namespace

// The IDE's hover tip asks the window under a resting pointer through the registered tip message; the
// window answers what the view's tip query gives at that point, and nothing with tips switched off.
TEST_F(EditorViewerGui, AnswersTheHoverTipMessage) {
    // Sends the message synchronously. The request travels as a pointer in the first parameter and
    // is filled in by the handler, so it only has to live until ProcessEvent returns.
    const auto ask = [&](wxPoint at, std::u16string& text) {
        CTipRequest request;
        request.point = {at.x, at.y};
        CRegisteredMessageEvent event(g_msgTipWnd, reinterpret_cast<UINT_PTR>(&request), 0);
        window->GetEventHandler()->ProcessEvent(event);
        text = request.text.GetLength() > 0 ? request.text.GetText() : u"";
        return event.GetResult();
    };
    // The first point of the method's rows (its fold glyph, its cells) that has a tip.
    std::optional<wxPoint> tipped;
    CWString direct;
    std::int32_t offset = 0;
    // The scan stops at the top of the first statement, leaving only the rows above the
    // statements.
    const std::int32_t bottom = view->GetRowTop(firstStatement);
    // Both loops test tipped, so the search ends at the first hit and direct still holds that
    // point's text for the comparison below.
    for (std::int32_t y = 0; y < bottom && !tipped; y += 3)
        for (std::int32_t x = 0; x < 400 && !tipped; x += 2)
            if (view->OnTipQuery(x, y, direct, offset) == 1) tipped = wxPoint(x, y);
    ASSERT_TRUE(tipped);
    std::u16string text;
    EXPECT_EQ(ask(*tipped, text), 1);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, std::u16string(direct.GetText()));
    CNEDocSetting& setting = GetNEDocSetting();
    // The setting object is shared with later tests, hence the save and restore.
    const auto saved = setting.enable_mouse_tip;
    setting.enable_mouse_tip = 0;
    EXPECT_EQ(ask(*tipped, text), 0);
    setting.enable_mouse_tip = saved;
}

TEST_F(EditorCaretGui, ClicksKeysAndTyping) {
    // The second statement, so that s + 3 below is still well inside the twelve.
    const std::int64_t s = firstStatement + 1;
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(s, 0, 2));
    PumpEvents();
    EXPECT_EQ(window->GetShownPointer(), kNEPointerIBeam);  // over text
    sim.MouseClick();
    PumpEvents();
    EXPECT_EQ(Caret(), (RowPos{s, 0, 2}));
    EXPECT_TRUE(window->HasFocus());
    // Shift+click extends; the selection shows.
    sim.MouseMove(ScreenPoint(s + 3, 0, 4));
    PumpEvents();
    sim.KeyDown(WXK_SHIFT);
    sim.MouseClick();
    sim.KeyUp(WXK_SHIFT);
    PumpEvents();
    EXPECT_EQ(Caret(), (RowPos{s + 3, 0, 4}));
    // The anchor stays where the plain click put it while the caret moves to the Shift+click.
    EXPECT_EQ(view->GetSelection().anchorRow, s);
    const wxImage shot = CaptureClientArea(window);
    shot.SaveFile(QUARR_SCREENSHOT_DIR "/editor_selection.png", wxBITMAP_TYPE_PNG);
    const COLORREF selected = GetNEDocSetting().GetColour(DRC_B_SELECTION);
    int selectedPixels = 0;
    // Packs each pixel as a COLORREF, red in the lowest byte: red 10, green 20, blue 30 gives 10 +
    // 5120 + 1966080 = 1971210. Only exact matches with the selection colour count.
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            selectedPixels += COLORREF(shot.GetRed(x, y) | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y) << 16) == selected;
    EXPECT_GT(selectedPixels, 100);
    // A plain click drops it; arrows move.
    sim.MouseMove(ScreenPoint(s, 0, 2));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
    EXPECT_FALSE(view->HasSelection());
    sim.Char(WXK_RIGHT);
    PumpEvents();
    EXPECT_EQ(Caret(), (RowPos{s, 0, 3}));
    sim.Char(WXK_DOWN);
    PumpEvents();
    EXPECT_EQ(Caret().row, s + 1);
    // From character 3 of row s + 1, Left goes to character 2 and Up returns to row s, the
    // starting position.
    sim.Char(WXK_LEFT);
    sim.Char(WXK_UP);
    PumpEvents();
    EXPECT_EQ(Caret(), (RowPos{s, 0, 2}));
    // Typing shows in the line and undoes.
    const std::u16string before = LineText(s);
    sim.Text("ab");
    PumpEvents();
    // The text goes in at character 2: a line 和 = 1 becomes 和 ab= 1.
    EXPECT_EQ(LineText(s), before.substr(0, 2) + u"ab" + before.substr(2));
    // This character is handed straight to the window as a char event with no key code, only the
    // Unicode value, instead of being typed on the display.
    wxKeyEvent wide(wxEVT_CHAR);
    wide.m_uniChar = u'字';
    wide.m_keyCode = WXK_NONE;
    window->GetEventHandler()->ProcessEvent(wide);
    PumpEvents();
    EXPECT_EQ(LineText(s), before.substr(0, 2) + u"ab字" + before.substr(2));
    // Two characters before the insertion plus three typed ones put the caret at 5.
    EXPECT_EQ(Caret(), (RowPos{s, 0, 5}));
    // One undo for each of the three typed characters; command -3 is undo.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(viewer->ExecuteCommand(-3, nullptr, 0));
    EXPECT_EQ(LineText(s), before);
}

// The window borrows its list popup and tip label when it is made; keys pressed on the display reach the
// label: a typed character and Shift keep it, a move or Esc hides it; the window's end releases both.
TEST_F(EditorCaretTipsGui, KeysOnTheDisplayHideTheTipLabel) {
    ASSERT_TRUE(tips.list && tips.label);
    EXPECT_EQ(tips.listParent, window);
    EXPECT_EQ(tips.labelParent, window);
    const std::int64_t s = firstStatement + 1;
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(s, 0, 2));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
    ASSERT_EQ(Caret(), (RowPos{s, 0, 2}));
    ASSERT_TRUE(window->HasFocus());
    // The parameter tip would update the label after typing; here only the keys decide.
    CNEDocSetting& setting = GetNEDocSetting();
    const auto saved = setting.enable_param_tip;
    // The settings are shared, so the old value is put back as soon as the typed keys have been
    // processed.
    setting.enable_param_tip = 0;
    const std::u16string before = LineText(s);
    // Set by hand, so that a later false can only come from the window hiding the label.
    tips.label->visible = true;
    sim.Text("x");
    sim.KeyDown(WXK_SHIFT);
    sim.KeyUp(WXK_SHIFT);
    PumpEvents();
    setting.enable_param_tip = saved;
    EXPECT_EQ(LineText(s), before.substr(0, 2) + u"x" + before.substr(2));
    EXPECT_TRUE(tips.label->visible) << "a typed character or Shift hid the label";
    // Typing x left the caret at 3, so this step also returns it to 2.
    sim.Char(WXK_LEFT);
    PumpEvents();
    EXPECT_FALSE(tips.label->visible);
    EXPECT_EQ(Caret(), (RowPos{s, 0, 2}));
    // The move has already hidden the label, so it is shown again to test Esc on its own.
    tips.label->visible = true;
    sim.Char(WXK_ESCAPE);
    PumpEvents();
    EXPECT_FALSE(tips.label->visible);
    // Local copies keep the checks below on the very objects the window borrowed.
    CRecordingTipList* list = tips.list;
    CRecordingTipLabel* label = tips.label;
    viewer->DestroyViewWindow();
    PumpEvents();
    EXPECT_EQ(list->GetRefCount(), 1);  // the lender's alone
    EXPECT_EQ(label->GetRefCount(), 1);
}

TEST_F(EditorColumnDragGui, ADraggedBorderWidensTheColumn) {
    CNEPrgDocData& data = document->GetData();
    CPrgElement* method = nullptr;
    // Takes the first method in tree order; the loop ends as soon as one is found.
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e && !method; e = e->NextInTreeOrder())
        if (e->GetKind() == kPrgKindMethod) method = e;
    ASSERT_TRUE(method);
    NECaretPlacement row;
    ASSERT_TRUE(view->ComputeCaretPosition(GetFirstDataRow(*method), 0, 0, 0, 0, row));
    // A few pixels below the row's top, so the hit-tests fall inside the row.
    const std::int32_t y = row.y + 4;
    // The first column border along the method's row.
    NEHitResult hit;
    // Walks right one pixel at a time up to 600, the width given to the viewer in SetUp. When it
    // stops on an edge, hit describes that edge.
    std::int32_t x = 0;
    while (x < 600 && view->HitTest(kHitModePress, x, y, hit) != kHitColumnEdge) ++x;
    ASSERT_LT(x, 600);
    // An edge of another kind than the initial value is looked up as the attribute value column.
    const int border = hit.edgeColumnKind == kColumnInitialValue ? kColumnInitialValue : kColumnAttributeValue;
    // No user width is stored yet, so a positive value after the release proves the drag stored
    // one.
    ASSERT_EQ(CNEPrgDocData::GetUserColumnWidth(*method, border), 0);
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(wxPoint(x, y)));
    PumpEvents();
    sim.MouseDown();
    PumpEvents();
    ASSERT_TRUE(view->IsDraggingColumn());
    sim.MouseMove(window->ClientToScreen(wxPoint(x + 80, y)));
    PumpEvents();
    // Paints at once, so the capture below shows the current state of the drag.
    window->Update();
    // Captured while the button is still down; the drag line is looked for in this image after the
    // release.
    const wxImage shot = CaptureClientArea(window);
    shot.SaveFile(QUARR_SCREENSHOT_DIR "/editor_column_drag.png", wxBITMAP_TYPE_PNG);
    sim.MouseUp();
    PumpEvents();
    EXPECT_FALSE(view->IsDraggingColumn());
    EXPECT_GT(CNEPrgDocData::GetUserColumnWidth(*method, border), 0);
    // The line stood at the mouse while dragging.
    int lineRows = 0;
    // Samples 20 pixels downwards at the dragged position and counts those of grey 64, 64, 64.
    // More than 5 is enough, so the line need not fill every sampled pixel.
    for (int dy = 0; dy < 20; ++dy) {
        const int px = x + 80, py = y + dy;
        lineRows += shot.GetRed(px, py) == 64 && shot.GetGreen(px, py) == 64 && shot.GetBlue(px, py) == 64;
    }
    EXPECT_GT(lineRows, 5);
}

TEST_F(EditorViewerTables, ViewerSlots) {
    CNEPrgDocData& data = document->GetData();
    const std::int64_t s = firstStatement + 1;
    view->MoveCaretTo(s, 0, 0, false, false, 0, false, -1);
    ElementRowPos pos;
    ASSERT_TRUE(data.FindRow(s, pos));
    // Kept separately because pos is filled again for another row further down.
    CPrgElement* statement = pos.element;
    // The slots of the host's viewer, in order.
    EXPECT_FALSE(viewer->IsCaretInComment());                             // 6
    // The only edit in this test; the undo and redo below act on it.
    EXPECT_TRUE(viewer->InsertText(u"x"));                                // 7
    EXPECT_EQ(LineText(s).substr(0, 1), u"x");
    EXPECT_NE(viewer->SetActive(true), 0u);                               // 8
    EXPECT_EQ(view->GetMoveFlags() & 3u, 3u);
    EXPECT_FALSE(viewer->InsertDocumentContent(nullptr, 0));             // 9: with the content replacement
    viewer->CloseTipWindows();                                           // 10
    EXPECT_EQ(viewer->GetWindowHandle(), viewer->GetContainer());        // 11
    EXPECT_EQ(viewer->GetDocument(), document);                          // 12
    EXPECT_FALSE(viewer->HasSelection());                                // 13
    EXPECT_EQ(viewer->GetViewTag(), std::uint64_t(statement->GetOrdinal()));  // 15
    // Back to the start of the cell, since the checks that follow depend on the caret position.
    view->MoveCaretTo(s, 0, 0, false, false, 0, false, -1);
    EXPECT_EQ(viewer->GetCaretLineNumber(), 1);                          // 16: the start of a cell
    CWString word;
    EXPECT_TRUE(viewer->GetSelectedText(word));                          // 17
    // Nothing is selected, so the word at the caret is returned; the inserted x and the following
    // 和 count as one word.
    EXPECT_EQ(std::u16string(word.GetText()), u"x和");
    EXPECT_FALSE(viewer->GotoLine(0));                                   // 18
    // The refused line number raised exactly one message box, caught by the answerer from SetUp.
    ASSERT_EQ(boxes.size(), 1u);
    // The ordinal serves as the line number here, so adding 1 lands on the next statement, row s +
    // 1.
    EXPECT_TRUE(viewer->GotoLine(statement->GetOrdinal() + 1));
    EXPECT_EQ(Caret().row, s + 1);
    bool isStatement = false;
    // FindRow refills pos with row s + 1, the row the caret has just moved to.
    EXPECT_EQ(viewer->GetCaretElementId(&isStatement), std::int64_t(data.FindRow(s + 1, pos) ? pos.element->GetId() : 0));  // 19
    EXPECT_TRUE(isStatement);
    EXPECT_FALSE(viewer->ShowElement(0));                                // 20
    EXPECT_FALSE(viewer->ShowElement(0x7FFFFFFF));
    EXPECT_TRUE(viewer->ShowElementAgain(std::int64_t(statement->GetId())));  // 21
    EXPECT_EQ(Caret().row, s);
    CQDocCommandState state;
    // With a state to fill in, the call only reports whether undo is available; the x is still
    // there afterwards. Passing null, as below, carries the command out.
    EXPECT_TRUE(viewer->ExecuteCommand(-3, &state, 0));                  // 22: -3 is undo (index 2)
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    EXPECT_EQ(LineText(s).substr(0, 1), u"x");
    EXPECT_TRUE(viewer->ExecuteCommand(-3, nullptr, 0));
    EXPECT_NE(LineText(s).substr(0, 1), u"x");
    EXPECT_TRUE(viewer->ExecuteCommand(-4, nullptr, 0));                 // redo
    EXPECT_EQ(LineText(s).substr(0, 1), u"x");
    EXPECT_FALSE(viewer->ExecuteCommand(-11, nullptr, 0));               // beyond the standard commands
    // These three calls have no result to check; the test only runs them.
    viewer->RecalcLayout();                                              // 23
    viewer->RefreshView();                                               // 24
    viewer->OnIdleTick(0);                                               // 25
    // The cast converts to the interface base, so both sides compare as the same pointer type.
    EXPECT_EQ(GetNEDocViewerOf(viewer), static_cast<INEDocViewer*>(view));
    EXPECT_EQ(GetNEDocViewerOf(nullptr), nullptr);
}

TEST_F(EditorViewerTables, EditorWindowSlots) {
    CNEPrgDocData& data = document->GetData();
    INEDocViewer& doc = *view;
    const std::int64_t s = firstStatement;
    // Character 1 is just behind 和, which is the word expected from the caret text below.
    view->MoveCaretTo(s, 0, 1, false, false, 0, false, -1);
    EXPECT_NE(doc.QueryInterfaceById(u"IComNEDocModifierquarr_dev_test_ver_zsoft.1"), nullptr);  // 0
    // The name has to match in full: a different last digit yields null.
    EXPECT_EQ(doc.QueryInterfaceById(u"IComNEDocModifierquarr_dev_test_ver_zsoft.2"), nullptr);
    EXPECT_EQ(doc.GetCaretRow(), s);                                      // 1
    EXPECT_EQ(doc.GetCaretColumn(), 0);                                   // 2
    EXPECT_EQ(doc.GetDocDataOfType(u"tovik.prg_doc_data.mem.1"), &data);  // 3
    EXPECT_EQ(doc.GetDocDataOfType(u"other"), nullptr);
    EXPECT_EQ(doc.GetViewerOwner(), &owner);                              // 4
    NECaretElementRecord record;
    ASSERT_TRUE(doc.GetCaretElement(&record));                            // 5
    EXPECT_EQ(record.rowKind, kRowStatement);
    EXPECT_EQ(record.element->GetKind(), kPrgKindStatement);
    doc.RefreshAllViews();                                                // 6
    doc.RedrawMarkMargins();                                              // 7
    // Cleared first, so the 1 read below must come from the call in between.
    data.SetChangedMark(0);
    doc.MarkDocDataChanged();                                             // 8
    EXPECT_EQ(data.GetChangedMark(), 1);
    EXPECT_EQ(doc.GetDocument(), document);                               // 9
    CWString text;
    EXPECT_TRUE(doc.GetSelectedOrCaretText(text));                        // 10
    EXPECT_EQ(std::u16string(text.GetText()), u"和");
    CMMem members;
    // Starts at -1 to show that the call writes 0 even when it is given no class.
    std::int64_t count = -1;
    EXPECT_EQ(doc.ListClassMembers(nullptr, nullptr, members, &count, nullptr), nullptr);  // 11: no class
    EXPECT_EQ(count, 0);
}
