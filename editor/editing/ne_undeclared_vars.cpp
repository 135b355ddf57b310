// Declaring the names a statement uses that nothing declares (edit action 13): each chosen name becomes
// a variable at its chosen place, above the statement, among the method's local variables or among the
// class's member variables.
#include <algorithm>

#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_draft_statement.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Places of the dialog's position list.
enum UndeclaredPosition : std::int64_t {
    kAboveStatement = 0,
    kAfterNearestLocal = 1,
    kAfterLeadingLocals = 2,
    kAfterLastMember = 3,
    kAfterLeadingMembers = 4,
    kBeforeMethod = 5,
};

bool IsVariable(const CPrgElement* e) { return e->GetKind() == kPrgKindVariable; }

// The variable declared nearest before the line, in its block and the blocks around it up to the body.
CPrgElement* NearestLocalVariable(CPrgElement* line, const CPrgElement* method) {
    for (CPrgElement* e = line; e && e != method; e = e->GetParent()) {
        const CPrgElementGroup& group = *e->GetGroup();
        for (std::int64_t i = group.IndexOf(e) - 1; i >= 0; --i)
            if (IsVariable(group.GetAt(i))) return group.GetAt(i);
    }
    return nullptr;
}

// The index after the first run of variables that comes before the body's line at index end; 0 for none.
std::int64_t AfterFirstLocalRun(const CPrgElementGroup& body, std::int64_t end) {
    std::int64_t i = 0;
    while (i < end && !IsVariable(body.GetAt(i))) ++i;
    if (i == end) return 0;
    while (i < end && IsVariable(body.GetAt(i))) ++i;
    return i;
}

std::int64_t AfterLastVariable(const CPrgElementGroup& members) {
    for (std::int64_t i = members.GetCount(); i > 0; --i)
        if (IsVariable(members.GetAt(i - 1))) return i;
    return 0;
}

std::int64_t AfterLeadingVariables(const CPrgElementGroup& members) {
    std::int64_t i = 0;
    while (i < members.GetCount() && IsVariable(members.GetAt(i))) ++i;
    return i;
}

}  // namespace

CPrgElement* GetStatementLine(CPrgElement* statement) {
    while (statement->GetGroup() && statement->GetGroup()->GetIndexInParent() == 0 && statement->GetParent() &&
           statement->GetParent()->GetKind() == kPrgKindStatement)
        statement = statement->GetParent();
    return statement;
}

void CNEPrgViewerWnd::InsertUndeclaredVariables(UndeclaredVarList& list) {
    if (!list.statement) return;
    CPrgElement* line = GetStatementLine(list.statement);
    CPrgElement* method = line->GetOwnerMethod(false);
    CPrgElement* cls = method ? method->GetOwnerClass() : nullptr;
    if (!cls) return;
    ElementPos caret;
    m_data.RowPosToElementPos(Caret(), caret);
    CPrgElement* nearest = NearestLocalVariable(line, method);
    CPrgElementGroup& body = *method->GetChildGroup(1);
    CPrgElementGroup& members = *cls->GetChildGroup(1);
    CPrgElement* bodyLine = line;
    while (bodyLine->GetGroup() != &body) bodyLine = bodyLine->GetParent();
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        const std::int64_t position = i < list.positions.size() ? list.positions[i] : kAboveStatement;
        CPrgElementGroup* group = line->GetGroup();
        std::int64_t at = group->IndexOf(line);
        if (position == kAfterNearestLocal && nearest) {
            group = nearest->GetGroup();
            at = group->IndexOf(nearest) + 1;
        } else if (position == kAfterLeadingLocals) {
            group = &body;
            at = AfterFirstLocalRun(body, body.IndexOf(bodyLine));
        } else if (position >= kAfterLastMember && position <= kBeforeMethod) {
            group = &members;
            at = position == kAfterLastMember      ? AfterLastVariable(members)
                 : position == kAfterLeadingMembers ? AfterLeadingVariables(members)
                                                    : std::max<std::int64_t>(members.IndexOf(method), 0);
        }
        CPrgElement* variable = group->InsertNewElement(kPrgKindVariable, at);
        variable->SetName(list.names[i].c_str());
        if (i < list.typeTexts.size() && list.typeTexts[i]) variable->SetDataTypeText(list.typeTexts[i]->c_str());
        if (group == &members && method->IsStatic()) variable->SetModifiers(PRG_MOD_STATIC);
        m_data.LogElementInserted(*variable, at);
        if (position == kAfterNearestLocal && nearest) nearest = variable;  // the next one follows it
    }
    m_editedRows.known = false;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    RowPos back;
    if (caret.elementId && m_data.ElementPosToRowPos(caret, back))
        MoveCaretTo(back.row, back.cell, back.character, false, false, 1, false, -1);
}
