// Compiling draft statements: a statement typed as text is parsed into its operand tree, a failure is
// reported on the element and leaves the draft; one statement compiled alone also collects the names in
// it that nothing declares. Commands 15 and 16, the document's request to compile every draft, and the
// line split with inner indent (command 7) end here.
#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_draft_statement.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/compile/compile_message_texts.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kLevelInformation = 1, kLevelError = 3;

// Argument of edit action 4: the names list (may be null) and whether arguments are completed.
struct CompileSelectionRequest {
    UndeclaredVarList* list;
    bool complete;
};

}  // namespace

bool IsDraftStatement(const CPrgElement& element) {
    return element.GetKind() == kPrgKindStatement && element.ContainsFlaggedStatement();
}

// Returns 0 on success and the parser's message number otherwise. A failed parse writes no undo
// record here.
int CNEPrgViewerWnd::CompileStatement(CPrgElement& statement, bool withElement, bool quiet, UndeclaredVarList* list,
                                      bool complete) {
    CMMem snapshot;
    // Taken before parsing, because the undo record needs the element as it was while it still
    // held the typed text.
    m_data.SnapshotElement(statement, snapshot);
    const int message = ParseStatement(statement, withElement, quiet, list, complete);
    if (message == 0) m_data.LogElementChange(statement, snapshot, true);
    return message;
}

int CNEPrgViewerWnd::ParseStatement(CPrgElement& statement, bool withElement, bool quiet, UndeclaredVarList* list,
                                    bool complete) {
    // A nonzero result is the message number. It ends the method before the list is touched, so no
    // names are gathered from a statement that failed to parse.
    if (const int message = statement.ReparseStatement()) {
        if (!quiet)
            m_data.ReportElementMessage(GetNEPluginOwner(), 0, kLevelError, GetCompileMessageText(message),
                                        withElement ? &statement : nullptr);
        return message;
    }
    if (list || complete) {
        if (list) list->statement = &statement;
        CollectUndeclaredNames(statement, list, complete);
    }
    return 0;
}

void CNEPrgViewerWnd::ReportCompiled() {
    m_data.ReportElementMessage(GetNEPluginOwner(), 0, kLevelInformation, u"语句编译成功", nullptr);
}

// Runs inside the group that DoEditAction has opened. Undeclared names are collected just for a
// single selected statement; with several, each draft is compiled without a list.
void CNEPrgViewerWnd::CompileSelectedStatements(UndeclaredVarList* list, bool complete) {
    std::vector<CPrgElement*> elements;
    CollectSelectedElements(m_selection, elements, true, true);
    std::vector<CPrgElement*> statements;
    for (CPrgElement* e : elements)
        if (e->GetKind() == kPrgKindStatement && e->IsStatementInBlock()) statements.push_back(e);
    if (statements.size() == 1 && (list || complete)) {
        CPrgElement& statement = *statements.front();
        if (IsDraftStatement(statement)) {
            // A failure leaves here before variables are offered; the error has already been
            // reported on the statement.
            if (CompileStatement(statement, true, false, list, complete) != 0) return;
            ReportCompiled();
        } else {
            // A parsed statement is not parsed again; its names are still collected.
            if (list) list->statement = &statement;
            CollectUndeclaredNames(statement, list, complete);
        }
        // In this mode the variables are inserted while the edit is still open, so they belong to
        // the same undo step. Clearing the list afterwards keeps the same names from being offered
        // twice.
        if (list && GetNEGlobalSetting().auto_insert_var_ask_mode == CNEGlobalSetting::kInsertWithoutAsking) {
            OfferUndeclaredVariables(*list);
            *list = UndeclaredVarList{};
        }
        return;
    }
    for (CPrgElement* statement : statements)
        if (IsDraftStatement(*statement) && CompileStatement(*statement, true, false, nullptr, false) == 0)
            ReportCompiled();
}

void CNEPrgViewerWnd::CompileCaretStatements() {
    CNEGlobalSetting& global = GetNEGlobalSetting();
    UndeclaredVarList list;
    // A null list stands for mode 0 and switches the collecting of names off.
    CompileSelectionRequest request{global.auto_insert_var_ask_mode != 0 ? &list : nullptr,
                                    global.auto_complement_arg != 0};
    // The request lives on this stack frame and travels as an integer. That works because
    // DoEditAction runs the action before it returns; a deferred call would read a dead object.
    DoEditAction(kEditActionCompileSelection, reinterpret_cast<std::intptr_t>(&request));
    // The question waits until DoEditAction has closed its group, so no undo group stays open
    // while the user is asked.
    if (global.auto_insert_var_ask_mode == CNEGlobalSetting::kAskBeforeInsert) OfferUndeclaredVariables(list);
}

void CNEPrgViewerWnd::RunCompileSelection(std::int64_t argument) {
    const auto& request = *reinterpret_cast<const CompileSelectionRequest*>(argument);
    CompileSelectedStatements(request.list, request.complete);
}

// Compiles the element itself, then descends into child group 1, calling back and forth with
// CompileDraftStatementsInGroup. The result is ignored, so one draft that fails does not stop the
// rest.
void CNEPrgViewerWnd::CompileDraftStatementTree(CPrgElement& element, bool quiet) {
    if (IsDraftStatement(element)) CompileStatement(element, true, quiet, nullptr, false);
    if (CPrgElementGroup* children = element.GetChildGroupIfAny(1)) CompileDraftStatementsInGroup(*children, quiet);
}

void CNEPrgViewerWnd::CompileDraftStatementsInGroup(CPrgElementGroup& group, bool quiet) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) CompileDraftStatementTree(*group.GetAt(i), quiet);
}

void CNEPrgViewerWnd::CompileAllStatements(bool quiet, bool moveCaret) {
    ElementRowPos before;
    const bool onStatement = moveCaret && m_data.FindRow(m_selection.caretRow, before) && before.rowKind == kRowStatement;
    // The caret's statement is remembered by id, since compiling may change rows and the old row
    // number could then point elsewhere. An id of 0 means the caret is not to be moved.
    const std::uint64_t caretId = onStatement ? before.element->GetId() : 0;
    CompileDraftStatementsInGroup(m_data.GetTopGroup(), quiet);
    // Rows have to be renumbered before GetFirstDataRow is asked below, or it would answer from
    // stale numbers.
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    if (!caretId) return;
    CPrgElement* caretElement = m_data.FindElementById(caretId);
    if (!caretElement) return;
    ElementRowPos next;
    // The caret goes to the row after the statement's first: from row 7 to row 8. If row 8 is
    // missing or is not a statement row, the caret stays.
    const std::int64_t row = GetFirstDataRow(*caretElement) + 1;
    if (m_data.FindRow(row, next) && next.rowKind == kRowStatement) MoveCaretTo(row, 0, 0, false, false, 1, false, -1);
}

void CNEPrgViewerWnd::CompileAllStatementsCommand() {
    if (!BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    CompileAllStatements(false, GetNEGlobalSetting().shift_enter_to_next_line != 0);
    FinishEdit(start, false, 1, false);
}

void CNEPrgViewerWnd::CompileAllStatementsAsEdit() {
    // An internal edit: a read-only document's drafts compile too.
    m_data.SetInternalEdit(true);
    if (BeginEdit(0)) {
        const EditStart start = StartEdit(false);
        // Quiet, so drafts that fail to parse remain drafts without a message.
        CompileAllStatements(true, false);
        FinishEdit(start, false, 1, false);
    }
    // Reached also when BeginEdit refuses, so the internal mode does not outlast this call.
    m_data.SetInternalEdit(false);
}

void CNEPrgViewerWnd::SplitLineIndented() {
    CNEGlobalSetting& global = GetNEGlobalSetting();
    UndeclaredVarList list;
    RunWithLineNames(global.auto_insert_var_ask_mode != 0 ? &list : nullptr, global.auto_complement_arg != 0, [&] {
        // The line break is passed as a one-character text holding an edit code, in the way typed
        // characters reach InsertTextAt.
        const WCHAR code[2] = {WCHAR(kEditRowOuter), 0};
        RunEditFrame([&] {
            InsertTextAt(Caret(), code, -1);
            DeclareLineNamesInEdit();
        });
    });
}

void CNEPrgViewerWnd::RunWithLineNames(UndeclaredVarList* list, bool complete, const std::function<void()>& edit) {
    // Publishes the caller's list to CompileLeftLine and DeclareLineNamesInEdit for the length of
    // the edit. It is reset straight afterwards, because the pointer refers to a local variable of
    // the caller.
    m_lineNames = LineNames{list, complete};
    edit();
    m_lineNames = LineNames{};
    if (list && GetNEGlobalSetting().auto_insert_var_ask_mode == CNEGlobalSetting::kAskBeforeInsert)
        OfferUndeclaredVariables(*list);
}

void CNEPrgViewerWnd::CompileLeftLine(CPrgElement& statement) {
    // Outside RunWithLineNames the list is normally null, and the statement is then compiled
    // without collecting names.
    if (IsDraftStatement(statement)) CompileStatement(statement, true, false, m_lineNames.list, m_lineNames.complete);
}

void CNEPrgViewerWnd::DeclareLineNamesInEdit() {
    UndeclaredVarList* list = m_lineNames.list;
    if (!list || GetNEGlobalSetting().auto_insert_var_ask_mode != CNEGlobalSetting::kInsertWithoutAsking) return;
    // Inside the key's edit: the variables come with its undo step.
    OfferUndeclaredVariables(*list);
    *list = UndeclaredVarList{};
}
