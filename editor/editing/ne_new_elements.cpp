// Where the insert commands put a new element: an empty line beside the caret's element, a class after
// its top-level element, constants and variables among members or local declarations, parameters and
// methods in the caret's method and class.
#include "editor/editing/ne_new_elements.h"

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

bool IsLocalKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// The element itself counts, so a method row finds its own method; null means the element lies
// outside every method.
CPrgElement* NearestMethod(CPrgElement& e) {
    for (CPrgElement* m = &e; m; m = m->GetParent())
        if (m->GetKind() == kPrgKindMethod) return m;
    return nullptr;
}

// The group belongs to an element that is not a class (a method body, a block, a parameter list).
bool InElementGroup(const CPrgElement& e) {
    // An element without a parent is at top level and gives false, as does a direct member of a
    // class.
    const CPrgElement* parent = e.GetParent();
    return parent && parent->GetKind() != kPrgKindClass;
}

// e's group is the second child group of an element that is not a class.
bool IsBodyLevel(const CPrgElement& e) { return InElementGroup(e) && e.GetGroup()->GetIndexInParent() == 1; }

// Skips a folded table run after its head.
std::int64_t AfterRun(const CPrgElement& e, std::int64_t i) {
    // The index behind the element, or behind the whole run when the element is a folded constant
    // or variable. With variables at 2, 3 and 4 and a method at 5, index 2 gives 5 when folded and
    // 3 when not.
    const CPrgElementGroup& g = *e.GetGroup();
    ++i;
    if (IsLocalKind(e.GetKind()) && (e.GetEditFlags() & PRG_EDIT_RUN_COLLAPSED))
        while (i < g.GetCount() && g.GetAt(i)->GetKind() == e.GetKind()) ++i;
    return i;
}

}  // namespace

// For constant, variable, variable, statement, the kind variable gives 3 and the kind constant 1.
// For variable, statement, the kind constant gives 1, in front of the statement.
std::int64_t IndexAfterLeadingLocals(const CPrgElementGroup& group, int kind) {
    std::int64_t after = -1, i = 0;
    for (; i < group.GetCount() && IsLocalKind(group.GetAt(i)->GetKind()); ++i)
        if (group.GetAt(i)->GetKind() == kind) after = i + 1;
    if (after >= 0) return after;
    // When the loop has run through the whole group, all its elements are locals of the other kind
    // and the new one goes to the front. An empty group gives 0 too.
    return i < group.GetCount() ? i : 0;
}

bool LocalDeclarationsOnTop() { return GetNEGlobalSetting().local_const_var_on_top != 0; }

// The result stays null when the caret's row has no element or the kind has no place there.
CPrgElement* InsertNewElementWithUndo(CNEPrgViewerWnd& view, int insertionKind) {
    CPrgElement* made = nullptr;
    view.RunEditFrame([&] {
        CPrgElement* element = nullptr;
        const int rowKind = view.GetCaretRowKind(&element);
        if (element) made = view.InsertNewElementOfKind(*element, rowKind == kRowReturnValue, insertionKind);
    });
    return made;
}

// Child group 0 holds a method's parameters, group 1 its body or a class's members. The element
// must be in a group, since its index there is the starting point. Null means that nothing was
// inserted.
CPrgElement* CNEPrgViewerWnd::InsertNewElementOfKind(CPrgElement& e, bool onReturnRow, int kind) {
    CPrgElementGroup& g = *e.GetGroup();
    const std::int64_t i = g.IndexOf(&e);
    CPrgElement* m = NearestMethod(e);
    switch (kind) {
        case kInsertLineBefore:
        case kInsertLineAfter: {
            // Without the step over a folded run, the new line would land inside it and split the
            // table.
            const std::int64_t at = kind == kInsertLineAfter ? AfterRun(e, i) : i;
            // From the return-value row, both directions give the first statement of the body.
            if (onReturnRow) return CreateElementInGroup(*e.GetChildGroup(1), 0, kPrgKindStatement);
            if (InElementGroup(e)) {
                if (IsBodyLevel(e)) return CreateElementInGroup(g, at, kPrgKindStatement);
                // The element is in a first child group, such as a parameter list, where a
                // statement can't stand next to it. The line goes to the start of the method's
                // body instead.
                return m ? CreateElementInGroup(*m->GetChildGroup(1), 0, kPrgKindStatement) : nullptr;
            }
            // Index 0 at the package row becomes 1, so that the package stays the first element.
            return CreateElementInGroup(g, at == 0 && e.GetKind() == kPrgKindPackage ? 1 : at, kPrgKindTextLine);
        }
        case kInsertClass:
        case kInsertClassAtEnd: {
            CPrgElementGroup& top = m_data.GetTopGroup();
            // On a top-level element the class goes in front of it, except that it never goes
            // before a package at index 0. From deeper inside, the climb below finds the top-level
            // element and the class goes right after that.
            std::int64_t at = i == 0 && e.GetKind() == kPrgKindPackage ? 1 : i;
            if (e.GetParent()) {
                CPrgElement* outer = &e;
                while (outer->GetParent()) outer = outer->GetParent();
                at = top.IndexOf(outer) + 1;
            }
            return CreateElementInGroup(top, kind == kInsertClassAtEnd ? top.GetCount() : at, kPrgKindClass);
        }
        case kInsertParameter:
        case kInsertParameterAtEnd: {
            // Only a variable directly in a method's first child group is a parameter; local
            // variables are in the second group and fail the index test.
            const bool parameter = e.GetKind() == kPrgKindVariable && e.GetParent() &&
                                   e.GetParent()->GetKind() == kPrgKindMethod && g.GetIndexInParent() == 0;
            if (parameter) return CreateElementInGroup(g, kind == kInsertParameter ? i : g.GetCount(), kPrgKindVariable);
            if (!m) return nullptr;
            CPrgElementGroup& parameters = *m->GetChildGroup(0);
            // On the method's own row a plain insertion puts the parameter first. From elsewhere
            // in the method it goes last.
            const bool last = kind == kInsertParameterAtEnd || &e != m;
            return CreateElementInGroup(parameters, last ? parameters.GetCount() : 0, kPrgKindVariable);
        }
        case kInsertMethod:
        case kInsertMethodAtEnd: {
            if (e.GetKind() == kPrgKindClass) {
                CPrgElementGroup& members = *e.GetChildGroup(1);
                return CreateElementInGroup(members, kind == kInsertMethod ? 0 : members.GetCount(), kPrgKindMethod);
            }
            // Climbs to the direct member of the class that holds the element. With that member at
            // index 2 the new method goes to 3, or to the end if asked. A top-level element other
            // than a class has no such member and gives null.
            CPrgElement* member = &e;
            while (member->GetParent() && member->GetParent()->GetKind() != kPrgKindClass) member = member->GetParent();
            if (!member->GetParent()) return nullptr;
            CPrgElementGroup& members = *member->GetGroup();
            return CreateElementInGroup(members, kind == kInsertMethod ? members.IndexOf(member) + 1 : members.GetCount(),
                                        kPrgKindMethod);
        }
        default: break;
    }
    const bool constant = kind == kInsertConstant || kind == kInsertConstantAtEnd || kind == kInsertLocalConstantOnTop;
    const bool variable = kind == kInsertVariable || kind == kInsertVariableAtEnd || kind == kInsertLocalVariableOnTop;
    if (!constant && !variable) return nullptr;
    const int c = constant ? kPrgKindConstant : kPrgKindVariable;
    const bool atEnd = kind == kInsertConstantAtEnd || kind == kInsertVariableAtEnd;
    const bool onTop = kind == kInsertLocalConstantOnTop || kind == kInsertLocalVariableOnTop;
    // At class level, here and for a direct member below, the on-top kinds act like the plain
    // ones.
    if (e.GetKind() == kPrgKindClass) {
        CPrgElementGroup& members = *e.GetChildGroup(1);
        return CreateElementInGroup(members, atEnd ? members.GetCount() : 0, c);
    }
    if (e.GetParent() && e.GetParent()->GetKind() == kPrgKindClass) return CreateElementInGroup(g, atEnd ? g.GetCount() : i, c);
    if (IsBodyLevel(e)) {
        if (atEnd) return CreateElementInGroup(g, g.GetCount(), c);
        if (!onTop || !m) return CreateElementInGroup(g, i, c);
        // Beside a declaration of the same kind in the method's own body, the new one stays at the
        // caret. With a variable at 0 and the caret on a statement at 1, a new variable goes to 1.
        const bool amongLocals = &g == m->GetChildGroupIfAny(1) &&
                                 (g.GetAt(i)->GetKind() == c || (i > 0 && g.GetAt(i - 1)->GetKind() == c));
        if (amongLocals) return CreateElementInGroup(g, i, c);
        // The on-top kinds leave a nested block here and go to the declarations that lead the
        // method's body.
        CPrgElementGroup& body = *m->GetChildGroup(1);
        return CreateElementInGroup(body, IndexAfterLeadingLocals(body, c), c);
    }
    // What is left are elements in a first child group, such as parameters; their declarations go
    // into the body of the method around them.
    if (!m) return nullptr;
    CPrgElementGroup& body = *m->GetChildGroup(1);
    const std::int64_t at = atEnd ? body.GetCount() : onTop ? IndexAfterLeadingLocals(body, c) : 0;
    return CreateElementInGroup(body, at, c);
}
