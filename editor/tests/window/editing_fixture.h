// The small class program in an editor window with helpers for edits: the text form, the caret on an
// element's cell, undo and redo, and a cell's text.
#pragma once

#include <string>

#include "editor/editing/ne_cell_text.h"
#include "editor/tests/window/view_fixture.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/function_processor.h"

class EditorEditingFixture : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        OpenText(kSmallClassProgram);
        method = Find(u"计算", kPrgKindMethod);
        body = method->GetChildGroup(1);
        assignment = body->GetAt(0);
        condition = body->GetAt(1);
    }
    std::u16string Text() {
        CWString out;
        data.WriteSourceText(out);
        return out.GetText();
    }
    std::u16string CellText(const CPrgElement& e, int kind = kCellLine, std::int64_t subRow = 0) {
        CWString scratch;
        return GetCellText(e, kind, subRow, scratch);
    }
    void PutCaret(const CPrgElement& e, std::int64_t cell, std::int64_t character) {
        view->MoveCaretTo(GetFirstDataRow(e), cell, character, false, false, 0, false, -1);
    }
    void Select(const CPrgElement& from, std::int64_t fromChar, const CPrgElement& to, std::int64_t toChar) {
        ViewSelection selection;
        selection.anchorRow = GetFirstDataRow(from);
        selection.anchorChar = fromChar;
        selection.caretRow = GetFirstDataRow(to);
        selection.caretChar = toChar;
        view->SetSelection(selection, 0, false, -1);
    }
    void Type(const std::u16string& characters) {
        for (WCHAR c : characters) view->OnChar(c);
    }
    bool Undo() { return view->RunStandardCommand(2, nullptr); }
    bool Redo() { return view->RunStandardCommand(3, nullptr); }
    bool Enabled(int command) {
        CQDocCommandState state{};
        view->RunStandardCommand(command, &state);
        return !(state.flags & kCommandStateDisabled);
    }
    // Undo steps the log holds before its mark.
    int Steps() {
        int steps = 0;
        while (data.GetUndoLog().GetMark() > 0 && Undo()) ++steps;
        for (int i = 0; i < steps; ++i) Redo();
        return steps;
    }

    CPrgElement* method = nullptr;
    CPrgElementGroup* body = nullptr;
    CPrgElement* assignment = nullptr;  // 和 = 1
    CPrgElement* condition = nullptr;   // 如果 (n > 0) with one statement in its block
};
