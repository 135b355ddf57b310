// Dragging a column border: small moves, a constant or variable run, two drags as one step, narrow
// widths, cancelling, capture loss, the return row's border, a method with its parameters, short tables,
// and the words the widths are stored in.
#include <gtest/gtest.h>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/tests/window/editing_fixture.h"
#include "editor/view/ne_hit_test.h"

namespace {

class EditorColumnDrag : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorEditingFixture::SetUp();
        first = Find(u"甲", kPrgKindVariable);
        second = Find(u"乙", kPrgKindVariable);
        host.size.cy = 1000;  // every table in view
        view->RefreshView(0, false);
    }
    // A press on the border of the column kind in the element's first row: the column from x 300 to 360.
    bool Press(const CPrgElement& e, int border, std::int64_t subRow = 0) {
        NEHitResult hit;
        EXPECT_TRUE(data.FindRow(GetFirstDataRow(e) + subRow, hit.pos));
        hit.edgeColumnKind = border;
        hit.edgeLeft = 300;
        hit.edgeRight = 360;
        return view->TrackColumnBorder(hit);
    }
    void Drag(const CPrgElement& e, int border, std::int32_t to) {
        ASSERT_TRUE(Press(e, border));
        view->MoveColumnDrag(to);
        view->EndColumnDrag(true);
    }
    std::int32_t Width(const CPrgElement& e, int border) { return CNEPrgDocData::GetUserColumnWidth(e, border); }

    CPrgElement* first = nullptr;
    CPrgElement* second = nullptr;
};

}  // namespace

TEST_F(EditorColumnDrag, ARunChangesTogetherAndTwoDragsAreOneStep) {
    Drag(*first, kColumnInitialValue, 420);
    EXPECT_GT(Width(*first, kColumnInitialValue), 0);
    EXPECT_EQ(Width(*second, kColumnInitialValue), Width(*first, kColumnInitialValue));
    EXPECT_EQ(first->GetEditInfo()[1], std::uint32_t(Width(*first, kColumnInitialValue)));  // word 1: initial value
    EXPECT_EQ(first->GetEditInfo()[0], 0u);
    EXPECT_FALSE(view->IsDraggingColumn());
    EXPECT_FALSE(host.captured);
    const std::int32_t once = Width(*first, kColumnInitialValue);
    Drag(*second, kColumnInitialValue, 460);
    EXPECT_GT(Width(*first, kColumnInitialValue), once);
    EXPECT_EQ(Steps(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Width(*first, kColumnInitialValue), 0);
    EXPECT_EQ(Width(*second, kColumnInitialValue), 0);
    // Another border stands alone.
    Drag(*first, kColumnInitialValue, 420);
    Drag(*first, kColumnAttributeValue, 420);
    EXPECT_EQ(first->GetEditInfo()[0], std::uint32_t(Width(*first, kColumnAttributeValue)));
    EXPECT_EQ(Steps(), 2);
}

TEST_F(EditorColumnDrag, SmallMovesCancellingAndNarrowWidths) {
    const struct {
        const char* what;
        std::int32_t to;
        bool accept;
        bool stored;
    } cases[] = {
        {"three pixels", 363, true, false},
        {"three pixels back", 357, true, false},
        {"cancelled by Esc or the right button", 420, false, false},
        {"left of the start + 4 stores 0", 303, true, false},
        {"left of the column start is its start", 100, true, false},
        {"four pixels", 364, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Press(*first, kColumnInitialValue));
        view->MoveColumnDrag(c.to);
        view->EndColumnDrag(c.accept);
        EXPECT_EQ(Width(*first, kColumnInitialValue) > 0, c.stored);
        EXPECT_EQ(host.dragLinesErased > 0, true);
    }
    // The line follows the mouse, clamped to the column's start.
    host.dragLines.clear();
    ASSERT_TRUE(Press(*first, kColumnInitialValue));
    view->MoveColumnDrag(100);
    view->MoveColumnDrag(5000);
    view->EndColumnDrag(false);
    EXPECT_EQ(host.dragLines, (std::vector<std::int32_t>{359, 299, host.size.cx - 1}));
}

TEST_F(EditorColumnDrag, CaptureLossAppliesTheLastMove) {
    ASSERT_TRUE(Press(*first, kColumnAttributeValue));
    view->MoveColumnDrag(400);
    view->EndColumnDrag(true);  // what the window does when the capture goes
    EXPECT_GT(Width(*first, kColumnAttributeValue), 0);
    EXPECT_EQ(Width(*first, kColumnInitialValue), 0);
}

TEST_F(EditorColumnDrag, AMethodWithItsParameters) {
    CPrgElement* parameter = method->GetChildGroup(0)->GetAt(0);
    Drag(*parameter, kColumnAttributeValue, 420);
    EXPECT_GT(Width(*method, kColumnAttributeValue), 0);
    EXPECT_EQ(Width(*parameter, kColumnAttributeValue), Width(*method, kColumnAttributeValue));
    // Undo scrolls to the method instead of restoring a selection.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Width(*parameter, kColumnAttributeValue), 0);
}

TEST_F(EditorColumnDrag, TheReturnRowsBorderStoresTheAttributeValueWidth) {
    // The return row's cell spans the attribute columns; its border measures from the value column.
    const std::int64_t returnRow = GetFirstDataRow(*method) + GetDataRowCount(*method);
    ElementRowPos pos;
    ASSERT_TRUE(data.FindRow(returnRow, pos));
    ASSERT_EQ(pos.rowKind, kRowReturnValue);
    NEHitResult hit;
    hit.pos = pos;
    hit.edgeColumnKind = 11;
    hit.edgeLeft = 100;
    hit.edgeRight = 500;
    ASSERT_TRUE(view->TrackColumnBorder(hit));
    view->MoveColumnDrag(560);
    view->EndColumnDrag(true);
    EXPECT_GT(Width(*method, kColumnAttributeValue), 0);
    EXPECT_EQ(Width(*method, kColumnInitialValue), 0);
}

TEST_F(EditorColumnDrag, TablesUnderTwentyPixelsHighTakeNoDrag) {
    ASSERT_TRUE(Press(*first, kColumnInitialValue));
    view->EndColumnDrag(false);
    // A window 19 pixels high shows less of the table than a drag needs.
    host.size.cy = 19;
    view->RefreshView(0, false);
    EXPECT_FALSE(Press(*first, kColumnInitialValue));
    EXPECT_FALSE(view->IsDraggingColumn());
    EXPECT_FALSE(host.captured);
}
