// Enter in a line row: where the new line goes (above, below, first in the statement's block, or with
// the statement moved out of its block), splitting the text at the caret, compiling the draft the caret
// leaves; and several lines typed or pasted into a line row.
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_typed_cell.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Where a new line goes: the group's owner (null: the top group) and the index in that group.
struct LinePlace {
    CPrgElement* owner;
    std::int64_t index;
};

CPrgElement* NewLineAt(CNEPrgDocData& data, CPrgElementGroup& group, std::int64_t index, int kind,
                       const std::u16string& text) {
    CPrgElement* line = group.InsertNewElement(kind, index);
    if (!text.empty()) WriteCellText(*line, kCellLine, 0, text.c_str());
    data.LogElementInserted(*line, index);
    return line;
}

// Moves the elements after index of the owner's body, in order, to the target's body from position on.
void MoveFollowers(CNEPrgDocData& data, CPrgElement* owner, std::int64_t index, CPrgElement* target,
                   std::int64_t position) {
    CPrgElementGroup* group = owner->GetChildGroupIfAny(1);
    while (group && group->GetCount() > index + 1) {
        data.MoveElementWithUndo(owner, index + 1, target, position++);
        group = owner->GetChildGroupIfAny(1);
    }
}

// The statement leaves its block and follows the block's statement; the lines after it in the block
// become its own block.
void MoveOutOfBlock(CNEPrgDocData& data, CPrgElement& statement) {
    CPrgElement* owner = statement.GetParent();
    const std::int64_t index = statement.GetGroup()->IndexOf(&statement);
    MoveFollowers(data, owner, index, &statement, statement.GetChildGroupCount(1));
    const std::int64_t ownerIndex = owner->GetGroup()->IndexOf(owner);
    data.MoveElementWithUndo(owner, index, owner->GetParent(), ownerIndex + 1);
}

}  // namespace

void BreakLine(NETypedCell& cell, int code) {
    CNEPrgViewerWnd& view = cell.view;
    CNEPrgDocData& data = view.GetDocData();
    CPrgElement& element = *cell.pos.element;
    CPrgElementGroup& group = *element.GetGroup();
    const std::int64_t index = cell.pos.index;
    const std::int64_t length = std::int64_t(cell.text.size());
    const bool statement = element.GetKind() == kPrgKindStatement;
    CPrgElementGroup* target = &group;
    std::int64_t at = cell.offset == 0 ? index : index + 1;
    bool moveOut = false;
    if (cell.offset > 0 && statement) {
        const int kind = element.HasChildrenInGroup(1)
                             ? 2
                             : view.ClassifyStatementLine(cell.text.substr(0, std::size_t(cell.offset)).c_str(),
                                                          element, index);
        if (kind == 1) {
            moveOut = true;
        } else if (kind == 2 && code == kEditEnter) {
            target = element.GetChildGroup(1);
            at = 0;
        } else if (kind == 2) {
            code = kEditEnter;  // code 4 here is Enter after the statement
        }
    }
    const bool split = cell.offset > 0 && cell.offset < length;
    CPrgElement* line =
        NewLineAt(data, *target, at, element.GetKind(), split ? cell.text.substr(std::size_t(cell.offset)) : u"");
    if (split) {
        CMMem snapshot;
        data.SnapshotElement(element, snapshot);
        WriteCellText(element, kCellLine, 0, cell.text.substr(0, std::size_t(cell.offset)).c_str());
        data.LogElementChange(element, snapshot, statement);
    }
    CPrgElement* caretLine = cell.offset == 0 ? &element : line;
    if (caretLine != &element && statement) view.CompileLeftLine(element);
    CPrgElement* owner = group.GetParent();
    if (code == kEditRowOuter && statement && owner && owner->GetKind() == kPrgKindStatement && target == &group) {
        // The new line and the lines after it leave the block and follow its statement.
        const std::int64_t ownerIndex = owner->GetGroup()->IndexOf(owner);
        MoveFollowers(data, owner, at - 1, owner->GetParent(), ownerIndex + 1);
    }
    if (moveOut && owner && owner->GetKind() == kPrgKindStatement) MoveOutOfBlock(data, element);
    if (data.TakeChangedFlag()) data.RenumberChangedLines();
    view.RevealElement(caretLine, 0, 0, 0, 1, true, false, -1);
}

void InsertLinesBefore(CNEPrgViewerWnd& view, const ElementRowPos& pos, const WCHAR* text) {
    CNEPrgDocData& data = view.GetDocData();
    CPrgElement& element = *pos.element;
    CPrgElementGroup& group = *element.GetGroup();
    std::int64_t index = pos.index;
    std::u16string piece;
    for (const WCHAR* p = text;; ++p) {
        if (*p == u'\n' || !*p) {
            // A line feed at the very end makes no extra line.
            if (*p || !piece.empty()) NewLineAt(data, group, index++, element.GetKind(), piece);
            piece.clear();
            if (!*p) break;
        } else if (*p == u'\t') {
            piece += u' ';
        } else if (*p >= 32) {
            piece += *p;
        }
    }
    if (data.TakeChangedFlag()) data.RenumberChangedLines();
    view.RevealElement(&element, 0, 0, 0, 1, true, false, -1);
}
