// The routing of the host's standard commands and of the editor's own commands to their workers in the
// editor window; a command without a worker yet is reported as not handled.
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_edit_caret_state.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/message_beep.h"

namespace {

bool Report(CQDocCommandState* state, bool enabled) {
    state->flags = enabled ? 1 : 0;
    return true;
}

}  // namespace

bool CNEPrgViewerWnd::RunEditorCommand(std::int64_t id, CQDocCommandState* state, std::int64_t) {
    CPrgElement* element = nullptr;
    switch (id) {
        case 4:
        case 5:
        case 6:
            GetCaretRowKind(&element);
            if (state) return Report(state, element != nullptr);
            if (element) GotoSiblingElement(element, int(id));
            return true;
        case 18:
        case 19:
            if (state) return Report(state, true);
            GotoMatchingBracket(id == 19);
            return true;
        case 36:
            if (state) return Report(state, true);
            ShowGotoLineDialog();
            return true;
        case 8:
        case 10:
            if (state) return Report(state, true);
            FoldAtCaret(id == 8 ? 2 : 1);
            return true;
        case 9:
        case 40:
            if (state) return Report(state, true);
            ExpandOrCollapseAll(id == 9);
            return true;
        default: return false;
    }
}
