// Dragging a declaration table's column border: the elements of the table whose width changes, the line
// that follows the mouse, and the stored widths as one undo step that a second drag of the same table
// continues.
#include <algorithm>
#include <cstring>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_column_widths.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kBorderReturnRowAttributes = 11;
// A drag is refused when the visible part of the table is shorter than this many pixels.
constexpr std::int32_t kMinDragHeight = 20;

// The elements one table shows beside the element: a package or class itself; a method with its
// parameters (a parameter stands for its method); a constant's or variable's run of same-kind siblings.
std::vector<CPrgElement*> TableElements(CPrgElement& element) {
    CPrgElement* parent = element.GetParent();
    // A child in group 0 of a method is a parameter, so the call starts again from the method and
    // yields the same list whichever row of the table was hit.
    if (parent && parent->GetKind() == kPrgKindMethod && element.GetIndexInParent() == 0) return TableElements(*parent);
    std::vector<CPrgElement*> out;
    const int kind = element.GetKind();
    if (kind == kPrgKindMethod) {
        out.push_back(&element);
        if (CPrgElementGroup* parameters = element.GetChildGroupIfAny(0))
            for (std::int64_t i = 0; i < parameters->GetCount(); ++i) out.push_back(parameters->GetAt(i));
    } else if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
        const CPrgElementGroup& group = *element.GetGroup();
        // The run grows both ways from the element until the kind changes. With kinds constant,
        // constant, variable and the element at index 1, first is 0 and last is 1. The list keeps
        // group order, and TrackColumnBorder relies on that when it takes front and back as the
        // table's top and bottom.
        std::int64_t first = group.IndexOf(&element), last = first;
        while (first > 0 && group.GetAt(first - 1)->GetKind() == kind) --first;
        while (last + 1 < group.GetCount() && group.GetAt(last + 1)->GetKind() == kind) ++last;
        for (std::int64_t i = first; i <= last; ++i) out.push_back(group.GetAt(i));
    } else if (IsPrgDeclarationKind(kind)) {
        out.push_back(&element);
    }
    // Other kinds, such as statements, leave the list empty, which makes TrackColumnBorder refuse
    // the drag.
    return out;
}

// The last applied group holds only width records of this border for the elements, or no records.
bool ContinuesLastDrag(const CDocUndoLog& log, int border, const std::vector<std::uint64_t>& sortedIds) {
    const CMMem& bytes = log.GetLog();
    // Steps from record to record by header size plus payload length. A negative group start skips
    // the loop and answers false, as does reaching the mark without meeting a group end.
    for (std::int64_t pos = log.GetLastGroupStart(); pos >= 0 && pos < log.GetMark();) {
        const auto* header = reinterpret_cast<const UndoRecordHeader*>(bytes.GetBlock() + pos);
        if (header->kind == kUndoGroupEnd) return true;
        if (header->kind > 0) {
            UndoColumnWidthPayload width;
            // The length is checked before the copy, so the payload read below has exactly the
            // size of the struct.
            if (header->kind != kUndoColumnWidth || header->length != std::int32_t(sizeof width)) return false;
            std::memcpy(&width, header + 1, sizeof width);
            // The binary search needs the ids in ascending order; EndColumnDrag sorts them first.
            // A group that touched just some of the elements still counts as continued.
            if (width.field != border ||
                !std::binary_search(sortedIds.begin(), sortedIds.end(), std::uint64_t(width.elementId)))
                return false;
        }
        pos += std::int64_t(sizeof *header) + header->length;
    }
    return false;
}

}  // namespace

// Starts a drag if the hit is on a border that can move. The refusals all come before m_columnDrag
// is assigned, so a false answer leaves the window's state as it was.
bool CNEPrgViewerWnd::TrackColumnBorder(const NEHitResult& hit) {
    const int code = hit.edgeColumnKind;
    if (!m_host || !hit.pos.element || (code != kColumnInitialValue && code != kColumnAttributeValue &&
                                        code != kBorderReturnRowAttributes))
        return false;
    std::int32_t start = hit.edgeLeft;
    if (code == kBorderReturnRowAttributes) {
        // The return row's cell spans the attribute name and value columns: the value column starts after
        // the name column.
        NEColumnWidths widths;
        const NELayout layout = Layout();
        ComputeColumnWidths(layout, hit.pos, widths);
        // With a cell starting at 100, a name column of 60 and a scaled gap of 2, the value column
        // starts at 100 + 60 + 4 + 1 = 165.
        start += widths.widths[kColumnAttributeName] + 2 * layout.Scaled(m_setting.cell_gap_width) + 1;
    }
    const std::vector<CPrgElement*> elements = TableElements(*hit.pos.element);
    if (elements.empty()) return false;
    const std::int64_t firstRow = GetFirstDataRow(*elements.front());
    const CPrgElement& last = *elements.back();
    const std::int64_t lastFirstRow = GetFirstDataRow(last);
    if (firstRow < 0 || lastFirstRow < 0) return false;
    // One past the table's last row, so the top of this row is the table's bottom edge.
    const std::int64_t endRow = lastFirstRow + GetDataRowCount(last);
    const std::int32_t clientBottom = m_host->GetViewSize().cy;
    const std::int64_t top = GetRowTop(firstRow), bottom = GetRowTop(endRow);
    if (top == -2) return false;
    NEColumnDrag drag;
    drag.border = code == kColumnInitialValue ? kColumnInitialValue : kColumnAttributeValue;
    drag.start = start;
    drag.origin = drag.x = hit.edgeRight;
    drag.top = std::int32_t(std::max<std::int64_t>(top, 0));
    // A negative bottom is replaced by the client bottom, and a larger one is cut to it, so the
    // line stays inside the view.
    drag.bottom = bottom < 0 ? clientBottom : std::int32_t(std::min<std::int64_t>(bottom, clientBottom));
    if (drag.bottom - drag.top < kMinDragHeight) return false;
    // Ids are kept instead of pointers, because elements may go away before the button is
    // released; EndColumnDrag looks each one up again.
    for (const CPrgElement* e : elements) drag.ids.push_back(e->GetId());
    drag.active = true;
    m_columnDrag = drag;
    m_host->Invalidate(nullptr);
    m_host->CaptureMouse(true);
    m_host->DrawDragLine(drag.x - 1, drag.top, drag.bottom);
    return true;
}

void CNEPrgViewerWnd::MoveColumnDrag(std::int32_t x) {
    if (!m_columnDrag.active || !m_host) return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With start 300 in a view 250 wide both bounds are 300.
    m_columnDrag.x = std::clamp(x, m_columnDrag.start, std::max(m_columnDrag.start, m_host->GetViewSize().cx));
    m_host->DrawDragLine(m_columnDrag.x - 1, m_columnDrag.top, m_columnDrag.bottom);
}

void CNEPrgViewerWnd::EndColumnDrag(bool accept) {
    if (!m_columnDrag.active) return;
    // The state is copied and cleared before the host is called, so a nested call finds no active
    // drag and returns at once.
    const NEColumnDrag drag = m_columnDrag;
    m_columnDrag = NEColumnDrag{};
    if (m_host) {
        m_host->EraseDragLine();
        m_host->CaptureMouse(false);
    }
    // Up to 3 pixels of movement counts as a click: from 200, ending at 203 changes nothing and
    // 204 sets a width.
    if (!accept || std::abs(drag.x - drag.origin) <= 3) return;
    // Widths under 4 are stored as 0. With start 100, ending at 103 gives 0 and ending at 104
    // gives 4.
    const std::int32_t width = drag.x - drag.start < 4 ? 0 : drag.x - drag.start;
    if (!BeginEdit(drag.ids.front())) return;
    std::vector<std::uint64_t> changed;
    for (std::uint64_t id : drag.ids)
        if (CPrgElement* e = m_data.FindElementById(id)) {
            SetColumnWidthWithUndo(*e, drag.border, width);
            changed.push_back(id);
        }
    std::sort(changed.begin(), changed.end());
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    // Asked before this drag's group is closed, since the answer decides how it is closed.
    const bool merge = ContinuesLastDrag(m_data.GetUndoLog(), drag.border, changed);
    EndEditGroup(merge, drag.ids.front());
    m_data.RefreshViews(nullptr, 0, true);
    if (!m_viewer) RefreshView(0, true);
}

bool CNEPrgViewerWnd::SetColumnWidthWithUndo(CPrgElement& element, int border, std::int32_t width) {
    // The old width has to be read before the new one is stored, or the undo record would hold the
    // new value.
    const std::int32_t old = CNEPrgDocData::GetUserColumnWidth(element, border);
    m_setting.StoreAdjustedColumnWidth(&element, border, width);
    return m_data.LogColumnWidthChange(element, border, old);
}
