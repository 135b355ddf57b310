// Typed characters: each one edit of the program (typing merged into one step), then the code
// assistance; and the small operations of typing: toggling a check cell, replacing the word before the
// caret with a chosen completion, and tidying a declaration cell the caret leaves.
#include <algorithm>
#include <cstring>

#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_row_cells.h"
#include "editor/document/ne_undo_records.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"

namespace {

// Code 27 is taken up in OnChar before any other test, so Escape refreshes the views in whichever
// cell the caret stands.
constexpr WCHAR kEscape = 27;
constexpr int kCellMethodKind = 9, kCellPublic = 12, kCellStatic = 13, kCellReference = 14;

bool IsSpace(WCHAR c) { return c == u' ' || c == 0x3000; }

// A word character walking left from the caret: digits, ASCII letters, "_", and every unit of 128 or
// more except the ideographic space; full-width forms count as their ASCII counterparts.
bool IsWordUnit(WCHAR c) {
    // Folding comes before the tests, so a full-width "A" (0xFF21) becomes 0x41 and counts as a
    // letter, while a full-width "(" becomes 0x28 and ends the word although its own code is above
    // 128.
    if (c >= 0xFF01 && c <= 0xFF5E) c = WCHAR(c - 0xFF01 + 0x21);
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 128 && c != 0x3000);
}

// The column kind of the caret cell on a declaration data row's first sub-row; -1 elsewhere.
int DataCellKind(const CNEPrgDocData& data, const RowPos& caret, ElementRowPos& pos) {
    // The caller's pos is filled here as well, and callers may use pos.element only when the
    // result is not negative.
    if (!data.FindRow(caret.row, pos) || pos.rowKind < kRowFirstData || pos.rowKind > kRowLastData) return -1;
    return GetRowCellKind(pos, caret.cell);
}

// A declaration's data-type text tidied: the type name, one blank, and each dimension as "[n]".
std::u16string TidyDataType(const std::u16string& text) {
    // Text without a "[" goes back exactly as it came, so plain type names are not trimmed here.
    const std::size_t open = text.find(u'[');
    if (open == std::u16string::npos) return text;
    const auto trim = [](std::u16string s) {
        const std::size_t a = s.find_first_not_of(u" \t");
        if (a == std::u16string::npos) return std::u16string();
        return s.substr(a, s.find_last_not_of(u" \t") - a + 1);
    };
    // For "int [ 3 ] [4]" this starts with "int ", and the loop then adds "[3]" and "[4]", giving
    // "int [3][4]".
    std::u16string out = trim(text.substr(0, open)) + u" ";
    for (std::size_t i = open; i < text.size();) {
        const std::size_t close = text.find(u']', i);
        // Whatever is not a closed "[...]" is kept as typed apart from its outer blanks, and ends
        // the scan, so an unfinished dimension such as "[3" loses nothing.
        if (text[i] != u'[' || close == std::u16string::npos) {
            out += trim(text.substr(i));
            break;
        }
        out += u"[" + trim(text.substr(i + 1, close - i - 1)) + u"]";
        i = text.find_first_not_of(u" \t", close + 1);
        if (i == std::u16string::npos) break;
    }
    return out;
}

// The last applied undo group holds a content record of the element.
bool LastGroupChangedElement(const CDocUndoLog& log, std::uint64_t id) {
    const CMMem& bytes = log.GetLog();
    // A negative start means there is no group to read. Records lie back to back, each a header
    // followed by length bytes, so the step is always the sum of both.
    for (std::int64_t pos = log.GetLastGroupStart(); pos >= 0 && pos < log.GetMark();) {
        const auto* header = reinterpret_cast<const UndoRecordHeader*>(bytes.GetBlock() + pos);
        std::int64_t elementId = 0;
        // The length is checked before the id is copied out, and memcpy is used because the
        // payload need not be aligned for a 64-bit read.
        if (header->kind == kUndoContentChanged && header->length >= std::int32_t(sizeof elementId)) {
            std::memcpy(&elementId, header + 1, sizeof elementId);
            if (std::uint64_t(elementId) == id) return true;
        }
        if (header->kind == kUndoGroupEnd) break;
        pos += std::int64_t(sizeof *header) + header->length;
    }
    return false;
}

// Cuts every unit up to 32 from both ends, line breaks and tabs included; an ideographic space
// stays. Text made only of such units becomes empty.
std::u16string TrimControls(const std::u16string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && text[a] <= 32) ++a;
    while (b > a && text[b - 1] <= 32) --b;
    return text.substr(a, b - a);
}

}  // namespace

// Sorts a character into one of four ways: Escape refreshes, a blank in a method-kind cell opens
// the list of kinds, other control characters are dropped, and the rest is typed through
// DoEditAction and then handed to RunTypingAssistance.
void CNEPrgViewerWnd::OnChar(WCHAR character, std::int32_t, std::uint32_t flags) {
    if (flags >= 0xC000) return;  // a repeated key's release
    if (character == kEscape) {
        m_data.RefreshViews(nullptr, 0, true);
        if (!m_viewer) RefreshView(0, true);
        return;
    }
    ElementRowPos pos;
    if (IsSpace(character) && DataCellKind(m_data, Caret(), pos) == kCellMethodKind) {
        ShowMethodKindList(*pos.element);
        return;
    }
    // Control characters that Ctrl combinations produce end here, so they can't get into the
    // program text; Backspace, Tab and Enter pass.
    if (character < 32 && character != kEditBackspace && character != u'\t' && character != kEditEnter) return;
    bool listWanted = false;
    bool changed = false;
    // The action is a lambda so that Enter can have it run inside RunWithLineNames. It writes
    // changed and listWanted by reference, and both are read after either branch.
    const auto type = [&] { changed = DoEditAction(12, character == u'\t' ? u' ' : character, &listWanted); };
    if (character == kEditEnter) {
        // The line the caret leaves is compiled; its undeclared names are offered.
        const CNEGlobalSetting& global = GetNEGlobalSetting();
        UndeclaredVarList names;
        RunWithLineNames(global.auto_insert_var_ask_mode != 0 ? &names : nullptr, global.auto_complement_arg != 0, type);
    } else {
        type();
    }
    RunTypingAssistance(character, changed, listWanted);
}

// Offers help in a fixed order: a value list for the caret cell ends the matter if it opens, then
// the automatic list is updated, and the parameter tip comes last, only while that list is not
// shown.
void CNEPrgViewerWnd::RunTypingAssistance(WCHAR character, bool changed, bool listWanted) {
    if (!changed && !listWanted) return;
    if (listWanted && OfferCaretCellValueList()) return;
    // Tab arrives here still as 9 although a blank was typed for it, so like Enter it updates
    // neither the list nor an open tip.
    const bool typed = character >= 32 || character == kEditBackspace;
    if (typed) UpdateAutoTipList();
    if (listWanted || !m_setting.enable_param_tip || IsAutoTipListShown()) return;
    // These three characters can open a parameter tip; once one is open, every typed character
    // updates it.
    const bool opener = character == u'(' || character == u',' || character == u'=';
    if (IsParamTipShown()) {
        if (typed) UpdateParamTip(opener);
    } else if (opener) {
        UpdateParamTip(true);
    }
}

void CNEPrgViewerWnd::OnMethodKindChosen(CPrgElement& method, int kind) {
    // Choosing the kind the method already has returns before BeginEdit, so it leaves no undo
    // step.
    if (method.GetMethodType() == kind || !BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    SetMethodKindWithUndo(method, kind);
    m_editedRows.known = false;
    FinishEdit(start, false, 1, false);
}

void CNEPrgViewerWnd::SetMethodKindWithUndo(CPrgElement& method, int kind) {
    CMMem snapshot;
    // The snapshot has to be taken before the kind is set, since it is the old state that
    // LogElementChange receives.
    m_data.SnapshotElement(method, snapshot);
    method.SetMethodType(kind);
    m_data.LogElementChange(method, snapshot, false);
}

// Returns true only when a flag was flipped; a cell of another kind or a later sub-row gives false
// and changes nothing. Unlike OnMethodKindChosen, it does not open or finish an edit itself.
bool CNEPrgViewerWnd::ToggleCheckCell(const RowPos& caret) {
    ElementRowPos pos;
    const int kind = DataCellKind(m_data, caret, pos);
    if (kind < 0 || pos.subRow != 0) return false;
    const std::uint32_t bit = kind == kCellPublic      ? PRG_MOD_PUBLIC
                              : kind == kCellStatic    ? PRG_MOD_STATIC
                              : kind == kCellReference ? PRG_MOD_REFERENCE
                                                       : 0;
    if (!bit) return false;
    CPrgElement& element = *pos.element;
    const std::uint32_t old = element.GetModifiers();
    // The exclusive or flips this one flag and keeps the others, so a second toggle restores the
    // old value.
    element.SetModifiers(old ^ bit);
    m_data.LogFlagsChange(element, old);
    m_editedRows.known = false;
    return true;
}

void CNEPrgViewerWnd::ReplaceWordBeforeCaret(const WCHAR* text) {
    ElementRowPos pos;
    if (!m_data.FindRow(m_selection.caretRow, pos) || pos.rowKind < kRowReturnValue) return;
    const int cellKind = GetRowCellKind(pos, m_selection.caretCell);
    if (cellKind < 0 || cellKind > kCellLine) return;
    CWString scratch;
    const std::u16string cellText = GetCellText(*pos.element, cellKind, pos.subRow, scratch);
    // The stored caret may lie beyond the end of the cell's text; clamping keeps the indexing and
    // both substr calls in range.
    const std::int64_t caret = std::clamp<std::int64_t>(m_selection.caretChar, 0, std::int64_t(cellText.size()));
    std::int64_t start = caret;
    const std::int64_t floor = cellKind == kCellAttributeName && !cellText.empty() && cellText[0] == u'@' ? 1 : 0;
    while (start > floor && IsWordUnit(cellText[std::size_t(start - 1)])) --start;
    const std::u16string chosen = text ? text : u"";
    // With "a.Len", the caret at 5 and "Length" chosen, start walks back to 2, the text becomes
    // "a.Length" and the caret goes to 2 + 6 = 8. With no word before the caret the choice is
    // simply inserted, and a null text removes the word.
    const std::u16string next = cellText.substr(0, std::size_t(start)) + chosen + cellText.substr(std::size_t(caret));
    SetCellText(next.c_str(), *pos.element, cellKind, pos.subRow, pos.row - pos.subRow,
                start + std::int64_t(chosen.size()), m_selection.caretCell);
}

// Reads the cell at the current caret, so it has to run before the caret moves on. Returns true
// only if SetCellText accepted a changed text.
bool CNEPrgViewerWnd::TidyEditedCell() {
    ElementRowPos pos;
    const int kind = DataCellKind(m_data, Caret(), pos);
    if (kind < 0) return false;
    CPrgElement& element = *pos.element;
    if (kind < kCellName || kind > kCellAttributeValue || !IsPrgDeclarationKind(element.GetKind())) return false;
    // A cell the caret merely passes through stays as it is: without a change to this element in
    // the last undo group, tidying would add an edit the user did not start.
    if (!LastGroupChangedElement(m_data.GetUndoLog(), element.GetId())) return false;
    CWString scratch;
    const std::u16string text = GetCellText(element, kind, pos.subRow, scratch);
    if (text.empty()) return false;
    std::u16string tidy = TrimControls(text);
    if (kind == kCellDataType) tidy = TidyDataType(tidy);
    // Compared with the untrimmed text, so already tidy cells cause no write.
    if (tidy == text) return false;
    // Tidying can shorten the text, so the caret is held to the new length.
    return SetCellText(tidy.c_str(), element, kind, pos.subRow, pos.row - pos.subRow,
                       std::min<std::int64_t>(m_selection.caretChar, std::int64_t(tidy.size())), m_selection.caretCell);
}
