// Text typed into a cell or line: inserting it with the automatic closing of brackets and quotes, and
// removing one character with Backspace or Delete, joining lines at a line row's ends.
#include <algorithm>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_typed_cell.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

bool IsQuote(WCHAR c) { return c == u'"' || c == u'\''; }

// End (exclusive) of the literal whose opening quote is at start; -1 when it is not terminated.
std::int64_t LiteralEnd(const WCHAR* text, std::int64_t start, std::int64_t length) {
    for (std::int64_t i = start + 1; i < length; ++i) {
        if (text[i] == u'\\') ++i;
        else if (text[i] == text[start]) return i + 1;
    }
    return -1;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c < 0xE000; }

// Units one Backspace or Delete takes at the offset: a CR LF pair and a surrogate pair count as one.
std::int64_t UnitsBefore(const std::u16string& t, std::int64_t offset) {
    if (offset >= 2 && ((t[offset - 2] == u'\r' && t[offset - 1] == u'\n') ||
                        (IsHighSurrogate(t[offset - 2]) && IsLowSurrogate(t[offset - 1]))))
        return 2;
    return 1;
}
std::int64_t UnitsAfter(const std::u16string& t, std::int64_t offset) {
    if (offset + 1 < std::int64_t(t.size()) && ((t[offset] == u'\r' && t[offset + 1] == u'\n') ||
                                                (IsHighSurrogate(t[offset]) && IsLowSurrogate(t[offset + 1]))))
        return 2;
    return 1;
}

bool WriteCell(NETypedCell& cell, const std::u16string& text, std::int64_t caret) {
    return cell.view.SetCellText(text.c_str(), *cell.pos.element, cell.kind, cell.pos.subRow,
                                 cell.pos.row - cell.pos.subRow, caret, cell.cell);
}

// The block of a statement when its lines show rows (a folded block shows none).
const CPrgElementGroup* ShownBlock(const CPrgElement& statement) {
    const CPrgElementGroup* block = statement.GetChildGroupIfAny(1);
    return block && !block->IsEmpty() && block->GetAt(0)->GetDisplayRow() >= 0 ? block : nullptr;
}

// The element of the display row above a line: for a statement the last shown line of its previous
// sibling (inside that one's blocks while they are unfolded), else the statement or method holding its
// group; for a text line its previous sibling.
CPrgElement* ElementOfRowAbove(CPrgElement& element) {
    CPrgElement* previous = element.GetPrevSibling();
    if (!previous) return element.GetKind() == kPrgKindStatement ? element.GetParent() : nullptr;
    if (element.GetKind() != kPrgKindStatement) return previous;
    while (const CPrgElementGroup* block = ShownBlock(*previous)) previous = block->GetAt(block->GetCount() - 1);
    return previous;
}

// The element of the display row below a line: the first line of its own parameter lines or block when
// those show rows, else for a statement the next shown element after it.
CPrgElement* ElementOfRowBelow(CPrgElement& element, std::int64_t index) {
    if (element.GetKind() != kPrgKindStatement) return element.NextInTreeOrder();
    for (int which : {0, 1}) {
        const CPrgElementGroup* lines = element.GetChildGroupIfAny(which);
        if (lines && !lines->IsEmpty() && lines->GetAt(0)->GetDisplayRow() >= 0) return lines->GetAt(0);
    }
    return FindNextShownElement(element, index);
}

// Joins the line with the one above (backspace) or below: the earlier line's text then the later one's,
// kept in the earlier line unless its text is empty; the other line is removed. Without a partner of the
// same kind an empty line is removed.
void JoinLines(NETypedCell& cell, bool backspace) {
    CNEPrgViewerWnd& view = cell.view;
    CNEPrgDocData& data = view.GetDocData();
    CPrgElement& element = *cell.pos.element;
    CPrgElement* partner = backspace ? ElementOfRowAbove(element) : ElementOfRowBelow(element, cell.pos.index);
    if (!partner || partner->GetKind() != element.GetKind()) {
        if (!cell.text.empty()) return;
        const std::int64_t row = cell.pos.row;
        if (!view.DeleteElementWithUndo(&element, cell.pos.index, nullptr, nullptr)) return;
        if (data.TakeChangedFlag()) data.RenumberChangedLines();
        view.MoveCaretTo(backspace && row > 0 ? row - 1 : row, 0, backspace ? INT64_MAX : 0, false, false, 1, false, -1);
        return;
    }
    CPrgElement& earlier = backspace ? *partner : element;
    CPrgElement& later = backspace ? element : *partner;
    CWString scratch;
    const std::u16string earlierText = GetCellText(earlier, kCellLine, 0, scratch);
    const std::u16string joined = earlierText + GetCellText(later, kCellLine, 0, scratch);
    CPrgElement& keeper = earlierText.empty() ? later : earlier;
    CPrgElement& removed = earlierText.empty() ? earlier : later;
    CMMem snapshot;
    data.SnapshotElement(keeper, snapshot);
    WriteCellText(keeper, kCellLine, 0, joined.c_str());
    data.LogElementChange(keeper, snapshot, keeper.GetKind() == kPrgKindStatement);
    view.DeleteElementWithUndo(&removed, -1, nullptr, nullptr);
    if (data.TakeChangedFlag()) data.RenumberChangedLines();
    view.RevealElement(&keeper, 0, 0, std::int64_t(earlierText.size()), 1, true, false, -1);
}

}  // namespace

WCHAR ClosingCharacterOf(WCHAR opener) {
    switch (opener) {
        case u'"':
        case u'\'': return opener;
        case u'(': return u')';
        case u'[': return u']';
        case u'{': return u'}';
        default: return 0;
    }
}

std::int64_t FindOpenLiteral(const WCHAR* text, std::int64_t length, std::int64_t limit) {
    for (std::int64_t i = 0; i < length && i < limit; ++i) {
        if (text[i] == u'\\') {
            ++i;  // an escaped character
            continue;
        }
        if (!IsQuote(text[i])) continue;
        const std::int64_t end = LiteralEnd(text, i, length);
        if (end < 0) return i;
        i = end - 1;
    }
    return -1;
}

void InsertTypedText(NETypedCell& cell, const WCHAR* typed, bool autoClose) {
    std::u16string inserted;
    for (const WCHAR* p = typed; *p; ++p) {
        if (*p == u'\t') inserted += u' ';
        else if (*p >= 32 || (*p == u'\n' && KeepsLineFeeds(cell.kind))) inserted += *p;
    }
    if (inserted.empty()) return;
    const std::u16string before = cell.text.substr(0, std::size_t(cell.offset));
    const std::u16string after = cell.text.substr(std::size_t(cell.offset));
    const WCHAR closing = autoClose && inserted.size() == 1 ? ClosingCharacterOf(inserted[0]) : 0;
    std::u16string next = before + inserted;
    const std::int64_t typedAt = std::int64_t(before.size());
    if (closing && FindOpenLiteral(before.c_str(), typedAt, typedAt) < 0) {
        next += closing;
        // Text after the caret keeps the closer only when no literal left open starts before it.
        const bool textFollows = std::any_of(after.begin(), after.end(), [](WCHAR c) { return c > 32; });
        const std::u16string whole = next + after;
        if (textFollows && FindOpenLiteral(whole.c_str(), std::int64_t(whole.size()), std::int64_t(next.size())) >= 0)
            next.pop_back();
    }
    WriteCell(cell, next + after, cell.offset + std::int64_t(inserted.size()));
}

void RemoveCharacter(NETypedCell& cell, bool backspace) {
    const std::int64_t length = std::int64_t(cell.text.size());
    std::int64_t from = cell.offset, to = cell.offset;
    if (backspace && cell.offset > 0) from -= UnitsBefore(cell.text, cell.offset);
    else if (!backspace && cell.offset < length) to += UnitsAfter(cell.text, cell.offset);
    if (from < to) {
        WriteCell(cell, cell.text.substr(0, std::size_t(from)) + cell.text.substr(std::size_t(to)), from);
        return;
    }
    if (cell.kind == kCellLine) JoinLines(cell, backspace);
}
