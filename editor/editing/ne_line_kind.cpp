// Comment lines and embedded text lines: "// " or "@ " put in front of the selected lines' texts, or
// taken away, each line written with its undo record; a statement becomes a draft of the new text and
// is parsed again at once.
#include <string>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"

namespace {

bool IsDeclaration(const CPrgElement& e) { return e.GetKind() >= kPrgKindPackage && e.GetKind() <= kPrgKindMethod; }

// The text a line command reads: a declaration's name, a text line's text, a statement's full line (with
// its remark) or, for the embedded-text commands, its statement text alone.
std::u16string LineTextOf(const CPrgElement& e, bool statementTextOnly) {
    if (IsDeclaration(e)) return e.GetName();
    if (e.GetKind() == kPrgKindStatement && statementTextOnly) {
        CMMem buffer;
        e.RenderStatementText(buffer, 0);
        return std::u16string(reinterpret_cast<const WCHAR*>(buffer.GetData()), std::size_t(buffer.GetSize() / 2));
    }
    CWString scratch;
    return GetCellText(e, kCellLine, 0, scratch);
}

std::size_t SkipBlanks(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] <= 32) ++i;
    return i;
}

bool IsBareComment(const std::u16string& text) {
    const std::size_t start = SkipBlanks(text);
    return text.compare(start, 2, u"//") == 0 && text.find_first_not_of(u' ', start + 2) == std::u16string::npos;
}

// The new text of command 11 or 12; false when the command leaves the line alone.
bool CommentText(int command, const CPrgElement& e, const std::u16string& text, std::u16string& out) {
    if (command == 11) {
        if (e.GetKind() == kPrgKindTextLine && text.rfind(u"@", 0) != 0 && text.rfind(u"//", 0) != 0) return false;
        out = u"// " + text;
        return true;
    }
    const std::size_t start = SkipBlanks(text);
    if (text.compare(start, 2, u"//") != 0) return false;
    std::size_t rest = start + 2;
    if (rest < text.size() && text[rest] == u' ') ++rest;
    out = text.substr(rest);
    return true;
}

// The new text of command 13 or 14; false when the command leaves the line alone.
bool EmbeddedText(int command, const std::u16string& text, std::u16string& out) {
    const bool embedded = !text.empty() && text[0] == u'@' && (text.size() == 1 || text[1] <= 32);
    if (embedded != (command == 14)) return false;
    if (command == 13) {
        out = u"@ " + text;
        return true;
    }
    out = text.substr(text.size() > 1 && text[1] == u' ' ? 2 : 1);
    return true;
}

}  // namespace

void CNEPrgViewerWnd::WriteLineWithUndo(CPrgElement& element, const std::u16string& text) {
    const bool statement = element.GetKind() == kPrgKindStatement;
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    if (IsDeclaration(element)) element.SetName(text.c_str());
    else WriteCellText(element, kCellLine, 0, text.c_str());
    m_data.LogElementChange(element, snapshot, statement);
    // A bare "//" parses into an empty statement and would lose its slashes: it stays a draft.
    if (!statement || IsBareComment(text)) return;
    // The draft is parsed at once; a failure leaves it a draft without a message.
    m_data.SnapshotElement(element, snapshot);
    if (element.ReparseStatement() == 0) m_data.LogElementChange(element, snapshot, true);
}

void CNEPrgViewerWnd::CommentOrEmbedLines(int command) {
    if (command < 11 || command > 14) return;
    std::vector<CPrgElement*> elements;
    CollectSelectedElements(m_selection, elements, true, false);
    CPrgElement* handled = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        CPrgElement& e = **it;
        const bool line = e.GetKind() == kPrgKindTextLine || (e.GetKind() == kPrgKindStatement && e.IsStatementInBlock());
        std::u16string text;
        if (command <= 12) {
            if (!line && !IsDeclaration(e)) continue;
            if (!CommentText(command, e, LineTextOf(e, false), text)) continue;
        } else {
            if (!line || e.GetBlockMark() != kPrgBlockMarkNone) continue;
            if (!EmbeddedText(command, LineTextOf(e, true), text)) continue;
        }
        WriteLineWithUndo(e, text);
        handled = &e;
    }
    FinishLineCommand(handled);
}

void CNEPrgViewerWnd::FinishLineCommand(CPrgElement* handled) {
    // A selection stays while its rows do; moved rows put the caret on the element handled last.
    const bool renumbered = m_data.TakeChangedFlag();
    if (renumbered) m_data.RenumberChangedLines();
    if (handled && (renumbered || !HasSelection())) RevealElement(handled, 0, 0, 0, 1, true, false, -1);
}
