// Typing into cells and lines: where a typed text or edit code goes in each kind of cell, how the codes
// split, join and delete lines, and the automatic closing of brackets and quotes. Runs inside an open
// undo group.
#include <algorithm>
#include <utility>

#include "editor/document/ne_row_cells.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_typed_cell.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_column_widths.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/viewer_owner.h"
#include "ui/message_beep.h"

namespace {

// What decides whether an edit of an element moves rows or ordinals: its data rows and its children. A
// statement's operands hold neither ordinals nor, while its parameter table is folded, rows: then they
// count as none, so the first character typed into a statement (which drops its operands) moves nothing.
struct ElementShape {
    std::int64_t rows, parameters, body;
    bool operator==(const ElementShape&) const = default;
};

ElementShape ShapeOf(const CPrgElement& e) {
    const bool operandsHidden = e.GetKind() == kPrgKindStatement && (e.GetEditFlags() & PRG_EDIT_FOLDED);
    return ElementShape{GetDataRowCount(e), operandsHidden ? 0 : e.GetChildGroupCount(0), e.GetChildGroupCount(1)};
}

// The rows of the table the row belongs to, from its key's first row down to its last row or the given
// bound, whichever comes first; {row, row} outside a table. A cell's new text may change the widths of
// every column of its table, so all of its rows are drawn again.
std::pair<std::int64_t, std::int64_t> TableRowsAround(CNEPrgDocData& data, std::int64_t row, std::int64_t bound) {
    ElementRowPos pos;
    const CPrgElement* key = data.FindRow(row, pos) ? GetColumnWidthKey(pos) : nullptr;
    if (!key) return {row, row};
    std::int64_t last = row;
    while (last < bound && FindNextRow(pos) && GetColumnWidthKey(pos) == key) ++last;
    return {std::min(row, key->GetDisplayRow()), last};
}

bool HasLineFeed(const WCHAR* text) {
    for (; *text; ++text)
        if (*text == u'\n') return true;
    return false;
}

// Typing refused with the warning beep: folded attribute tables and remarks, hidden attribute values,
// and later sub-rows of single-line cells (the row-making codes excepted).
bool IsTypingRefused(const ElementRowPos& pos, int cellKind, int code) {
    const CPrgElement& element = *pos.element;
    const bool attributeCell = cellKind == kCellAttributeName || cellKind == kCellAttributeValue;
    const bool rowCode = code == kEditRowBefore || code == kEditRowAfter || code == kEditRowOuter || code == kEditEnter;
    return (attributeCell && (element.GetEditFlags() & PRG_EDIT_ONE_ROW) && element.GetAttributeCount() > 0) ||
           (cellKind == kCellAttributeValue && pos.subRow < element.GetAttributeCount() &&
            (element.GetAttributeAt(pos.subRow)->GetFlags() & 1)) ||
           (cellKind == kCellRemark && element.IsMultiLineTextFolded()) ||
           (pos.subRow != 0 && !attributeCell && !IsMultiLineCell(cellKind) && !rowCode);
}

// A space typed where the completion list should open instead: an empty cell that holds no free text,
// or an attribute name that is just "@".
bool SpaceOpensList(int cellKind, const std::u16string& text) {
    if (text.empty()) return !IsMultiLineCell(cellKind) && cellKind != kCellLine;
    return cellKind == kCellAttributeName && text == u"@";
}

// The insertion offset of a caret character: in multi-line cells inside line subRow, which is made
// when the text has fewer lines.
std::int64_t InsertionOffset(std::u16string& text, int cellKind, std::int64_t subRow, std::int64_t character) {
    if (!IsMultiLineCell(cellKind)) return std::clamp<std::int64_t>(character, 0, std::int64_t(text.size()));
    std::int64_t lineLength = 0;
    std::int64_t start = FindCellLine(text.c_str(), subRow, &lineLength);
    if (start < 0) {
        while (start < 0) {
            text += u'\n';
            start = FindCellLine(text.c_str(), subRow, &lineLength);
        }
        return std::int64_t(text.size());
    }
    return start + std::clamp<std::int64_t>(character, 0, lineLength);
}

}  // namespace

bool CNEPrgViewerWnd::InsertTextAtCaret(const WCHAR* text) {
    if (!text || !*text) return false;
    return RunEditFrame([&] { InsertTextAt(Caret(), text); });
}

void CNEPrgViewerWnd::InsertTextAt(const RowPos& position, const WCHAR* text, std::int64_t length,
                                   bool* spaceConsumed) {
    if (spaceConsumed) *spaceConsumed = false;
    if (!text) return;
    if (length > 0) {
        // Clip bytes travel in the text pointer with their byte length.
        InsertClipDataAt(position, text, length);
        return;
    }
    if (!*text || length < -3) return;
    // Program text goes in as elements; text that does not read as program text goes in as characters
    // unless only program text was asked for. A plain paste of one line is characters for its cell.
    const bool asProgram = length == -3 || (length == -2 && HasLineFeed(text));
    if (asProgram && InsertProgramTextAt(position, text, length == -3)) return;
    if (length == -3) return;
    ElementRowPos pos;
    if (!m_data.FindRow(position.row, pos)) return;
    const int code = text[1] ? 0 : text[0];
    const int cellKind = GetRowCellKind(pos, position.cell);
    if (cellKind < 0) return;
    const bool lineRow = pos.rowKind >= kRowComment;
    if (pos.rowKind < kRowReturnValue || cellKind > kCellLine) {
        // Header rows and flag cells take only the row-making codes.
        if (code == kEditEnter || code == kEditRowAfter || code == kEditRowOuter)
            InsertRowAt(position, true, code != kEditRowAfter);
        else if (code == kEditRowBefore)
            InsertRowAt(position, false, false);
        return;
    }
    if (lineRow && HasLineFeed(text)) {
        InsertLinesBefore(*this, pos, text);
        return;
    }
    if (IsTypingRefused(pos, cellKind, code)) {
        MessageBeep(kBeepWarning);
        return;
    }
    CWString scratch;
    NETypedCell cell{*this, pos, cellKind, position.cell, GetCellText(*pos.element, cellKind, pos.subRow, scratch), 0};
    if (spaceConsumed && m_setting.enable_auto_tip_list && (code == u' ' || code == 0x3000) &&
        SpaceOpensList(cellKind, cell.text)) {
        *spaceConsumed = true;
        return;
    }
    cell.offset = InsertionOffset(cell.text, cellKind, pos.subRow, position.character);
    switch (code) {
        case kEditDeleteForward:
        case kEditBackspace: RemoveCharacter(cell, code == kEditBackspace); return;
        case kEditRowBefore:
        case kEditRowAfter: InsertRowAt(position, code == kEditRowAfter, false); return;
        case kEditEnter:
        case kEditRowOuter:
            if (lineRow)
                BreakLine(cell, code);
            else if (IsMultiLineCell(cellKind) ||
                     (code == kEditRowOuter && (cellKind == kCellValue || cellKind == kCellAttributeValue)))
                InsertTypedText(cell, u"\n", false);
            else
                InsertRowAt(position, true, true);
            return;
        default: InsertTypedText(cell, text, GetNEGlobalSetting().input_auto_close != 0); return;
    }
}

bool CNEPrgViewerWnd::SetCellText(const WCHAR* text, CPrgElement& element, int cellKind, std::int64_t subRow,
                                  std::int64_t firstRow, std::int64_t character, std::int64_t cell) {
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    const ElementShape before = ShapeOf(element);
    const std::int32_t heightBefore = RowHeightOf(firstRow);
    const int blockMarkBefore = element.GetBlockMark();
    const bool boundedSoFar = m_editedRows.first < 0 || m_editedRows.known;
    const std::uint64_t revisionBefore = m_data.GetContentRevision();
    WriteCellText(element, cellKind, subRow, text);
    if (!m_data.LogElementChange(element, snapshot, element.GetKind() == kPrgKindStatement)) return false;
    // An embedded-block mark changes how the lines after it look.
    if (boundedSoFar && ShapeOf(element) == before && element.GetBlockMark() == blockMarkBefore) {
        // No count, row or ordinal moved: nothing to renumber; a changed height repaints what follows.
        m_data.TakeChangedFlag();
        const std::int64_t last = firstRow + std::max<std::int64_t>(before.rows, 1) - 1;
        KeepLayoutAcrossEdit(firstRow, last - firstRow + 1, revisionBefore);
        const bool grew = RowHeightOf(firstRow) != heightBefore;
        const std::int64_t shownEnd =
            m_owner ? m_owner->GetScrollPos(kViewerBarVertical) + GetMaxVisibleRowCount(nullptr) : last;
        const auto [tableFirst, tableLast] = TableRowsAround(m_data, firstRow, std::max(last, shownEnd));
        m_editedRows.first = m_editedRows.first < 0 ? tableFirst : std::min(m_editedRows.first, tableFirst);
        m_editedRows.last = grew ? INT64_MAX : std::max({m_editedRows.last, last, tableLast});
        m_editedRows.known = true;
    } else {
        m_editedRows.known = false;
        m_editedRows.first = 0;
    }
    std::int64_t row = firstRow;
    if (cellKind == kCellAttributeName || cellKind == kCellAttributeValue) {
        row += subRow;
    } else if (IsMultiLineCell(cellKind)) {
        std::int64_t lineStart = 0;
        for (std::int64_t i = 0; i < character && text[i]; ++i)
            if (text[i] == u'\n') {
                ++row;
                lineStart = i + 1;
            }
        character -= lineStart;
    }
    // The caret is kept as an element position across the recount of the rows.
    ElementPos kept;
    m_data.RowPosToElementPos(RowPos{row, cell, 0}, kept);
    kept.character = character;
    if (!m_editedRows.known && m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    RowPos caret{row, cell, character};
    if (kept.elementId) m_data.ElementPosToRowPos(kept, caret);
    MoveCaretTo(caret.row, caret.cell, caret.character, false, false, 0, false, -1);
    return true;
}

std::int32_t CNEPrgViewerWnd::RowHeightOf(std::int64_t row) {
    ElementRowPos pos;
    if (!m_host || !m_data.FindRow(row, pos)) return 0;
    return RowHeight(pos, m_host->GetViewSize().cx);
}

void CNEPrgViewerWnd::KeepLayoutAcrossEdit(std::int64_t firstRow, std::int64_t rowCount,
                                           std::uint64_t revisionBefore) {
    const std::uint64_t revisionAfter = m_data.GetContentRevision();
    std::vector<const CPrgElement*> tables;
    ElementRowPos pos;
    if (m_data.FindRow(firstRow, pos))
        if (const CPrgElement* key = GetColumnWidthKey(pos)) tables.push_back(key);
    const auto keep = [&](CNEPrgViewerWnd& view) {
        view.m_shownRowHeights.KeepAcrossEdit(revisionBefore, revisionAfter, firstRow, firstRow + rowCount - 1);
        view.m_widthCache.KeepAcrossEdit(revisionBefore, revisionAfter, tables);
    };
    for (CComNEDocViewer* viewer : m_data.GetViewers())
        if (CNEPrgViewerWnd* view = viewer->GetView()) keep(*view);
    if (!m_viewer) keep(*this);
}

void CNEPrgViewerWnd::RefreshRows(const EditedRows& rows, int showMode) {
    if (!m_host) return;
    UpdateCaret(showMode, true, true, -1);
    if (rows.last != INT64_MAX) {
        InvalidateRowRange(rows.first, rows.last);
        return;
    }
    // A height changed: everything from the first edited row down.
    const std::int64_t top = GetRowTop(rows.first);
    if (top == -2) return;
    const UiSize client = m_host->GetViewSize();
    const UiRect below{0, std::int32_t(std::max<std::int64_t>(top, 0)), client.cx, client.cy};
    m_host->Invalidate(&below);
}
