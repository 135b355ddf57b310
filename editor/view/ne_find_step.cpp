// Find and replace in an editor window: the search starts at the caret's cell and character and walks
// the program from there; the cell holding the start is searched on the side of the start the walk is
// heading for; a match is selected (the caret at its start going forward, at its end going back), and a
// replacement replaces the selected match, or every match for replace all, with undo records. Replace all
// of a name by a name renames the names in a parsed statement's tree instead of parsing its new line.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/view/ne_find_all.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/statements/statement_rename.h"
#include "plugin_api/owner_interfaces.h"

// One request of the find pane.
struct FindReplaceContext {
    const NEFindRequest& find;
    std::int64_t findLength = 0;
    const WCHAR* replacement = nullptr;  // null: find only
    std::int64_t replacementLength = 0;
    bool renamesNames = false;  // pattern and replacement are both plain names
    std::vector<CPrgElement*> named;
    bool backward = false;
    bool all = false;
    CPrgElement* startElement = nullptr;
    std::int64_t startAttribute = 0;
    int startKind = 0;
    std::int64_t startOffset = 0;
    const CNEFindWalk* walk = nullptr;
    std::int64_t count = 0;
};

namespace {

constexpr int kNoCell = 0x8000;  // the caret stands on a table's header row

std::int64_t LengthOf(const WCHAR* text) { return std::int64_t(std::char_traits<WCHAR>::length(text)); }

bool IsLineElement(const CPrgElement& element) {
    return element.GetKind() == kPrgKindTextLine || element.GetKind() == kPrgKindStatement;
}

bool IsAttributeCell(int kind) { return kind == kCellAttributeName || kind == kCellAttributeValue; }

// The line breaks before the offset; lineStart gets where the offset's line begins.
std::int64_t LineOfOffset(const WCHAR* text, std::int64_t offset, std::int64_t& lineStart) {
    std::int64_t lines = 0;
    lineStart = 0;
    for (std::int64_t i = 0; i < offset && text[i]; ++i)
        if (text[i] == u'\n') {
            ++lines;
            lineStart = i + 1;
        }
    return lines;
}

// Where a found cell of the start element lies against the start cell: -1 before, 1 after, 0 the start
// cell itself, 2 unordered (the caret on a header row, or a kind the element's order lacks).
int PlaceAgainstStart(const NEFoundText& found, const FindReplaceContext& c) {
    if (c.startKind == kNoCell) return 2;
    const int place = GetFindTextPlace(*found.element, found.kind);
    const int startPlace = GetFindTextPlace(*found.element, c.startKind);
    if (place < 0 || startPlace < 0) return 2;
    if (place != startPlace) return place > startPlace ? 1 : -1;
    if (IsAttributeCell(found.kind) && found.attribute != c.startAttribute) return found.attribute > c.startAttribute ? 1 : -1;
    if (found.kind != c.startKind) return found.kind > c.startKind ? 1 : -1;  // a record's name before its value
    return 0;
}

}  // namespace

std::int64_t CNEPrgViewerWnd::FindOrReplace(const NEFindRequest& find, int operation, const WCHAR* replacement,
                                            BOOL* wrapped) {
    if (operation < 0 || operation > 2 || IsEmptyText(find.pattern)) return 0;
    FindReplaceContext context{find, LengthOf(find.pattern)};
    context.backward = operation == 0;
    context.all = operation == 2;
    if (replacement && std::u16string_view(replacement) != std::u16string_view(find.pattern)) {
        context.replacement = replacement;
        context.replacementLength = LengthOf(replacement);
        context.renamesNames = IsPlainStatementName(find.pattern) && IsPlainStatementName(replacement);
        if (!BeginEdit(0)) return 0;
        const EditStart start = StartEdit(false);
        DropSelection(false);
        const std::int64_t count = RunFindReplace(Caret(), context, wrapped);
        FinishEdit(start, false, 2, false);
        return count;
    }
    const ViewSelection before = m_selection;
    const std::int64_t count = RunFindReplace(Caret(), context, wrapped);
    if (!(m_selection == before)) {
        UpdateCaret(2, false, false, 0);
        if (m_host) m_host->Invalidate(nullptr);
    }
    return count;
}

std::int64_t CNEPrgViewerWnd::RunFindReplace(const RowPos& caret, FindReplaceContext& context, BOOL* wrapped) {
    if (!context.all) {
        ElementRowPos pos;
        if (!m_data.FindRow(caret.row, pos) || !pos.element) return 0;
        context.startElement = pos.element;
        context.startKind = kNoCell;
        context.startOffset = caret.character;
        if (pos.rowKind >= kRowReturnValue) {
            const int kind = GetRowCellKind(pos, caret.cell);
            if (kind < 0) return 0;
            context.startKind = kind;
            if (IsAttributeCell(kind)) {
                context.startAttribute = pos.subRow;
            } else if (IsMultiLineCell(kind)) {
                // The caret's line and character as an offset in the whole text.
                std::int64_t base = 0;
                int column = 0;
                FindColumnOfKind(*pos.element, kind, base, column);
                CWString scratch;
                const WCHAR* text = GetCellText(*pos.element, kind, 0, scratch);
                std::int64_t length = 0;
                const std::int64_t start = FindCellLine(text, std::max<std::int64_t>(pos.subRow - base, 0), &length);
                context.startOffset = start < 0 ? LengthOf(text) : start + std::min(caret.character, length);
            }
        }
    }
    CNEFindWalk walk(context.find, context.backward, context.startElement);
    context.walk = &walk;
    walk.Run(m_data.GetTopGroup(), [&](const NEFoundText& found) { return MatchElementCell(found, context); });
    if (context.count > 0 && wrapped) *wrapped = walk.HasWrapped() ? 1 : 0;
    return context.count;
}

bool CNEPrgViewerWnd::ReplaceAllInCell(const NEFoundText& found, FindReplaceContext& c) {
    CWString scratch;
    m_data.ReportElementMessage(GetNEPluginOwner(), kChannelFind, kOutputError, GetSearchedText(found, scratch),
                                found.element);
    if (!c.replacement) {
        c.count += CountOccurrences(c.find, found.text, found.length);
        return true;
    }
    if (c.renamesNames && found.element->GetKind() == kPrgKindStatement && RenameInStatement(found, c)) return true;
    // Every occurrence, left to right and without overlap, in a copy written once.
    std::u16string text;
    std::int64_t replaced = 0, done = 0;
    for (std::int64_t at = FindPatternIn(c.find, found.text, found.length, 0, found.length, false); at >= 0;
         at = FindPatternIn(c.find, found.text, found.length, done, found.length, false)) {
        text.append(found.text + done, std::size_t(at - done)).append(c.replacement);
        done = at + c.findLength;
        ++replaced;
    }
    text.append(found.text + done);
    if (replaced && SetCellTextWithUndo(text.c_str(), *found.element, found.kind, found.attribute)) c.count += replaced;
    return true;
}

bool CNEPrgViewerWnd::RenameInStatement(const NEFoundText& found, FindReplaceContext& c) {
    const auto isPattern = [&c](const WCHAR* name) {
        const std::int64_t n = LengthOf(name);
        return n == c.findLength && FindPatternIn(c.find, name, n, 0, n, false) == 0;
    };
    c.named.clear();
    if (!CollectStatementNames(*found.element, isPattern, c.named) || c.named.empty()) return false;
    // Each name is a whole name token of the line, so it is one of the occurrences: as many names as
    // occurrences leaves none in a literal, a remark or a longer name. A search cut before the remark
    // must also have found every occurrence of the whole line.
    const std::int64_t occurrences = CountOccurrences(c.find, found.text, found.length);
    if (std::int64_t(c.named.size()) != occurrences) return false;
    if (found.text[found.length] != 0 && CountOccurrences(c.find, found.text, LengthOf(found.text)) != occurrences)
        return false;
    // The record holds the names alone: nothing else of the tree changes.
    if (m_data.LogNamesRenamed(c.named, c.replacement)) {
        RenameStatementNames(*found.element, c.named, c.replacement);
        m_editedRows.known = false;
        c.count += occurrences;
    }
    return true;
}

bool CNEPrgViewerWnd::MatchElementCell(const NEFoundText& found, FindReplaceContext& c) {
    if (c.all) return ReplaceAllInCell(found, c);
    // A copy: a replacement rewrites the element's text.
    std::u16string text(found.text);
    std::int64_t searched = found.length, from = 0, to = found.length;
    if (found.element == c.startElement) {
        const bool ahead = c.backward == c.walk->HasWrapped();
        const int place = PlaceAgainstStart(found, c);
        if (place == 1 || place == -1) {
            if ((place == 1) != ahead) return true;
        } else if (place == 0 && !c.walk->HasWrapped()) {
            std::int64_t offset = std::min(c.startOffset, searched);
            bool replaced = false;
            const std::int64_t at = c.backward ? offset - c.findLength : offset;
            if (c.replacement && at >= 0 && FindPatternIn(c.find, text.c_str(), searched, at, at + c.findLength, false) == at) {
                // The match at the caret is the selection: it is replaced, the caret put behind (going
                // back: before) the replacement.
                text.replace(std::size_t(at), std::size_t(c.findLength), c.replacement);
                searched += c.replacementLength - c.findLength;
                if (!SetCellTextWithUndo(text.c_str(), *found.element, found.kind, found.attribute)) return false;
                if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
                offset = c.backward ? at : at + c.replacementLength;
                SelectFoundText(*found.element, found.kind, text.c_str(), offset, found.attribute, nullptr, 0);
                replaced = true;
            }
            if (c.backward) {
                to = replaced ? offset : offset - 1;
            } else {
                from = replaced ? offset : offset + 1;
                to = searched;
            }
        }
    }
    const std::int64_t at = FindPatternIn(c.find, text.c_str(), searched, from, to, c.backward);
    if (at < 0) return true;
    const std::int64_t caret = c.backward ? at + c.findLength : at, anchor = c.backward ? at : at + c.findLength;
    std::int64_t caretLines = 0;
    SelectFoundText(*found.element, found.kind, text.c_str(), caret, found.attribute, &caretLines, 2);
    ViewSelection selection = m_selection;
    selection.anchorCell = selection.caretCell;
    selection.anchorRow = selection.caretRow;
    selection.anchorChar = anchor;
    if (IsMultiLineCell(found.kind) && !IsLineElement(*found.element)) {
        std::int64_t lineStart = 0;
        selection.anchorRow += LineOfOffset(text.c_str(), anchor, lineStart) - caretLines;
        selection.anchorChar = anchor - lineStart;
    }
    SetSelection(selection, 0, true, -1);
    ++c.count;
    return false;
}

void CNEPrgViewerWnd::SelectFoundText(CPrgElement& element, int cellKind, const WCHAR* text, std::int64_t offset,
                                      std::int64_t attribute, std::int64_t* lines, int revealMode) {
    if (lines) *lines = 0;
    const bool line = IsLineElement(element);
    std::int64_t row = 0;
    int column = 0;
    if (!FindColumnOfKind(element, line ? kColumnLineText : cellKind, row, column)) return;
    bool relayout = false;
    if (!line && (IsAttributeCell(cellKind) || cellKind == kCellRemark) && (element.GetEditFlags() & PRG_EDIT_ONE_ROW)) {
        element.SetEditFlags(element.GetEditFlags() & ~PRG_EDIT_ONE_ROW);  // the table or the remark unfolded
        relayout = true;
    }
    if (!line && IsAttributeCell(cellKind) && attribute >= 0 && attribute < element.GetAttributeCount()) {
        CPrgAttribute& record = *element.GetAttributeAt(attribute);
        if (cellKind == kCellAttributeValue && record.IsValueHidden()) {
            record.SetFlags(record.GetFlags() & ~PRG_ATTR_RECORD_HIDDEN);
            relayout = true;
        }
        row += attribute;
    } else if (!line && IsMultiLineCell(cellKind)) {
        std::int64_t lineStart = 0;
        const std::int64_t breaks = LineOfOffset(text, offset, lineStart);
        row += breaks;
        offset -= lineStart;
        if (lines) *lines = breaks;
    }
    if (relayout) {
        m_data.RenumberChangedLines();
        m_data.RefreshViews(nullptr, 0, true);
        if (!m_viewer) RefreshView(0, false);
    }
    RevealElement(&element, row, column, offset, revealMode, true, false, -1);
}

bool CNEPrgViewerWnd::SetCellTextWithUndo(const WCHAR* text, CPrgElement& element, int cellKind, std::int64_t attribute) {
    const bool line = IsLineElement(element);
    if (!line && IsAttributeCell(cellKind) && (attribute < 0 || attribute >= element.GetAttributeCount())) return false;
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    // A statement is parsed before its change is logged: the new text and its parse make one record. The
    // text is parsed straight into it; text that does not parse stays a draft of the line, whose parse
    // reports the failure.
    const bool statement = element.GetKind() == kPrgKindStatement;
    if (!statement || element.SetStatementFromText(text) != 0) {
        WriteCellText(element, line ? kCellLine : cellKind, attribute, text);
        if (statement) ParseStatement(element, true, false, nullptr, false);
    }
    if (!line && cellKind == kCellAttributeValue) {
        CPrgAttribute& record = *element.GetAttributeAt(attribute);
        record.SetFlags(record.GetFlags() & ~PRG_ATTR_RECORD_HIDDEN);
    }
    if (!m_data.LogElementChange(element, snapshot, statement)) return false;
    m_editedRows.known = false;
    return true;
}
