// Indenting and unindenting lines: a line moves into the block or container before it, or out after
// the element that holds it; a text line below a method becomes a draft statement of its body and back.
// Every move, insertion and removal is logged, so one undo takes back the whole command.
#include <string>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

bool IsConstOrVar(const CPrgElement& e) { return e.GetKind() == kPrgKindConstant || e.GetKind() == kPrgKindVariable; }

// Directly in a class's members or in the top group.
bool IsMemberLevel(const CPrgElement& e) {
    // No parent means the element lies in the top group.
    const CPrgElement* parent = e.GetParent();
    return !parent || parent->GetKind() == kPrgKindClass;
}

// A statement, local constant or local variable in a body or block.
bool IsBlockLine(const CPrgElement& e) {
    const CPrgElement* parent = e.GetParent();
    return (e.GetKind() == kPrgKindStatement || IsConstOrVar(e)) && parent && parent->GetKind() != kPrgKindClass &&
           e.GetIndexInParent() == 1;
}

// Used as a position, this count is the place behind the last child, so a moved line is appended.
std::int64_t ChildCount(const CPrgElement& e) { return e.GetChildGroupCount(1); }

// Turns a refused move into null, which the line commands take as "not handled".
CPrgElement* Moved(bool moved, CPrgElement& e) { return moved ? &e : nullptr; }

}  // namespace

CPrgElement* CNEPrgViewerWnd::InsertLineWithUndo(CPrgElement* parent, std::int64_t index, int kind,
                                                const std::u16string& text) {
    // A null parent stands for the top group, here as in the move calls.
    CPrgElementGroup& group = parent ? *parent->GetChildGroup(1) : m_data.GetTopGroup();
    CPrgElement* line = group.InsertNewElement(kind, index);
    // The text is written before the insertion is logged, so the element is complete when
    // LogElementInserted sees it.
    if (!text.empty()) WriteCellText(*line, kCellLine, 0, text.c_str());
    m_data.LogElementInserted(*line, index);
    return line;
}

void CNEPrgViewerWnd::RemoveLineWithUndo(CPrgElement& element) {
    // Parent and index are read, and the removal logged, while the element is still in its group;
    // afterwards they could no longer be asked for.
    CPrgElement* parent = element.GetParent();
    const std::int64_t index = element.GetIndexInGroup();
    m_data.LogElementRemoved(element, index);
    element.GetGroup()->RemoveElements(index, 1);
    if (parent) parent->ReleaseEmptyChildGroup(1);
}

// Returns the element that now stands for the line, which is a new one when a text line turns into
// a statement, or null if the line can't be indented.
CPrgElement* CNEPrgViewerWnd::IndentLine(CPrgElement& e) {
    CPrgElement* parent = e.GetParent();
    const std::int64_t index = e.GetIndexInGroup();
    CPrgElement* previous = e.GetPrevSibling();
    if (IsBlockLine(e)) {
        if (!previous || previous->GetKind() != kPrgKindStatement) {
            // An empty statement takes the line's place and the line goes into its block.
            previous = InsertLineWithUndo(parent, index, kPrgKindStatement, u"");
            // The new statement took the line's index and pushed it one down: a line at 0 is now
            // at 1 and moves from there to position 0 of the new block.
            return Moved(m_data.MoveElementWithUndo(parent, index + 1, previous, 0), e);
        }
        return Moved(m_data.MoveElementWithUndo(parent, index, previous, ChildCount(*previous)), e);
    }
    if (!previous || !IsMemberLevel(e)) return nullptr;
    const bool intoBody = IsConstOrVar(e) && previous->GetKind() == kPrgKindMethod;
    const bool intoClass = e.GetKind() == kPrgKindTextLine && previous->GetKind() == kPrgKindClass;
    if (intoBody || intoClass) return Moved(m_data.MoveElementWithUndo(parent, index, previous, ChildCount(*previous)), e);
    if (e.GetKind() != kPrgKindTextLine || previous->GetKind() != kPrgKindMethod) return nullptr;
    // A text line can't change its kind in place, so a statement with its text is added to the
    // method's body and the line removed. The text is read from e, hence insertion first.
    CPrgElement* draft = InsertLineWithUndo(previous, ChildCount(*previous), kPrgKindStatement, e.GetLineText());
    RemoveLineWithUndo(e);
    return draft;
}

// Moves a line to just behind its parent, at parentIndex + 1 in the group around it. A null outer
// is the top group; a line that is already there has no parent and is refused.
CPrgElement* CNEPrgViewerWnd::UnindentLine(CPrgElement& e) {
    CPrgElement* parent = e.GetParent();
    if (!parent) return nullptr;
    CPrgElement* outer = parent->GetParent();
    const std::int64_t parentIndex = parent->GetIndexInGroup();
    if (e.GetKind() == kPrgKindTextLine) {
        if (parent->GetKind() != kPrgKindClass && parent->GetKind() != kPrgKindPackage) return nullptr;
        return Moved(m_data.MoveElementWithUndo(parent, e.GetIndexInGroup(), outer, parentIndex + 1), e);
    }
    if (!IsBlockLine(e)) return nullptr;
    if (parent->GetKind() == kPrgKindMethod && e.GetKind() == kPrgKindStatement) {
        // The text line replacing the statement takes over only its text, so a statement with a
        // block of its own is refused rather than losing that block.
        if (e.HasChildrenInGroup(1)) return nullptr;
        CWString scratch;
        const std::u16string text = GetCellText(e, kCellLine, 0, scratch);
        CPrgElement* line = InsertLineWithUndo(outer, parentIndex + 1, kPrgKindTextLine, text);
        RemoveLineWithUndo(e);
        return line;
    }
    return Moved(m_data.MoveElementWithUndo(parent, e.GetIndexInGroup(), outer, parentIndex + 1), e);
}

void CNEPrgViewerWnd::IndentLines() {
    std::vector<CPrgElement*> elements;
    CollectSelectedElements(m_selection, elements, false, false);
    CPrgElement* handled = nullptr;
    // Runs from top to bottom to keep the order. With S, A, B and the last two selected, A goes
    // into S, then B finds S before it and is appended behind A; the other way round B would land
    // in A's block.
    for (CPrgElement* e : elements)
        if (CPrgElement* now = IndentLine(*e)) handled = now;
    FinishLineCommand(handled);
}

void CNEPrgViewerWnd::UnindentLines() {
    std::vector<CPrgElement*> elements;
    CollectSelectedElements(m_selection, elements, false, false);
    CPrgElement* handled = nullptr;
    // Runs from bottom to top because each line lands directly behind the parent. From P holding A
    // and B, B comes out first and then A, which gives P, A, B.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (CPrgElement* now = UnindentLine(**it)) handled = now;
    // handled is the last line that moved, here the topmost; it stays null if none did.
    FinishLineCommand(handled);
}
