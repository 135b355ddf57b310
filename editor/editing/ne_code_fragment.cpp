// Code fragments: a class written to be copied. Its members go into the class at the caret between two
// marker lines that name it (a second insertion only reveals the first); the body of its nameless
// method goes into the method at the caret. Types naming the fragment class are retargeted.
#include <string>

#include "editor/editing/ne_code_fragment.h"

#include "editor/document/ne_prg_doc_data.h"
#include "editor/document/ne_undo_records.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "ui/message_box.h"

// What one insertion copies and where to.
struct FragmentInsertRequest {
    CPrgElement* targetClass = nullptr;
    std::int64_t memberIndex = 0;
    CPrgElement* targetBlock = nullptr;  // the method or statement whose block takes the statements
    std::int64_t statementIndex = 0;
    CPrgElement* fragmentClass = nullptr;
    std::u16string startMarker, endMarker;
};

namespace {

bool IsNamelessMethod(const CPrgElement& e) { return e.GetKind() == kPrgKindMethod && !*e.GetName(); }

// The nearest ancestor of the kind (the element itself only when self is set).
CPrgElement* NearestOfKind(CPrgElement* e, int kind, bool self) {
    for (CPrgElement* p = self ? e : e->GetParent(); p; p = p->GetParent())
        if (p->GetKind() == kind) return p;
    return nullptr;
}

CPrgElement* FindTextLine(CPrgElementGroup& members, const std::u16string& a, const std::u16string& b) {
    for (std::int64_t i = 0; i < members.GetCount(); ++i) {
        CPrgElement* e = members.GetAt(i);
        if (e->GetKind() == kPrgKindTextLine && (e->GetLineText() == a || e->GetLineText() == b)) return e;
    }
    return nullptr;
}

// Copies get new ids of the document they are copied into.
bool NewIdOfDocument(CPrgElement*, std::uint64_t, std::uint64_t* newId, void* user) {
    if (newId) *newId = static_cast<CPrgDocData*>(user)->NextElementId();
    return true;
}

void ResetColumnWidths(CPrgElement& e) {
    CNEPrgDocData::SetUserColumnWidth(e, kUndoWidthInitialValue, 0);
    CNEPrgDocData::SetUserColumnWidth(e, kUndoWidthInitialValue + 1, 0);
}

void InsertMarker(CPrgElementGroup& group, std::int64_t index, const std::u16string& text) {
    group.InsertNewElement(kPrgKindTextLine, index)->SetLineText(text.c_str());
}

}  // namespace

namespace {

// The element's type, when it names the fragment class bare or in the fragment's package, names the
// target class, keeping its dimensions; then the same below it.
void RetargetElementTypes(CPrgElement& e, const std::u16string& packageName, const CPrgElement& fragment,
                          const WCHAR* targetName) {
    const WCHAR* typeText = e.GetDataTypeText();
    CPrgDataType type;
    if (*typeText && type.ParseText(typeText) == 0 && type.typeIndex < 0 && fragment.HasName(type.name.GetText()) &&
        (type.package.IsEmpty() || packageName == type.package.GetText())) {
        type.name.Assign(targetName);
        type.package.Free();
        CWString text;
        e.SetDataTypeText(type.GetText(text, nullptr));
    }
    RetargetFragmentTypes(e.GetChildGroupIfAny(0), packageName, fragment, targetName);
    RetargetFragmentTypes(e.GetChildGroupIfAny(1), packageName, fragment, targetName);
}

}  // namespace

void RetargetFragmentTypes(CPrgElementGroup* group, const std::u16string& packageName, const CPrgElement& fragment,
                           const WCHAR* targetName) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
        RetargetElementTypes(*group->GetAt(i), packageName, fragment, targetName);
}

void CNEPrgViewerWnd::InsertCodeFragment(CPrgElement& caretElement, CPrgElement& fragmentClass) {
    CPrgElementGroup* fragmentMembers = fragmentClass.GetChildGroupIfAny(1);
    if (!fragmentMembers || fragmentMembers->IsEmpty()) return;
    CPrgElement* caretMethod = caretElement.IsParameter() ? nullptr : NearestOfKind(&caretElement, kPrgKindMethod, false);
    CPrgElement* target = NearestOfKind(&caretElement, kPrgKindClass, true);
    if (!target || !target->HasValidName() || target == &fragmentClass) {
        ErrorBoxFormat(m_host ? m_host->GetToolkitWindow() : nullptr,
                       u"当前光标位置不位于类定义成员中或者该类定义成员没有有效的名称");
        return;
    }
    FragmentInsertRequest request;
    request.targetClass = target;
    request.fragmentClass = &fragmentClass;
    request.startMarker = std::u16string(u"-- 片段开始. 来自: ") + fragmentClass.GetName() + u" --";
    request.endMarker = std::u16string(u"-- 片段结束. 来自: ") + fragmentClass.GetName() + u" --";
    CPrgElementGroup& members = *target->GetChildGroup(1);
    if (CPrgElement* marker = FindTextLine(members, request.startMarker, request.endMarker)) {
        RevealElement(marker, 0, 0, 0, 2, true, true, 0);
        return;
    }
    if (&caretElement != target) {
        CPrgElement* member = caretElement.GetClassMemberAncestor();
        std::int64_t index = member && member->GetParent() == target ? members.IndexOf(member) : -1;
        if (index >= 0) {
            while (index < members.GetCount() && members.GetAt(index)->GetKind() != kPrgKindMethod) ++index;
            request.memberIndex = index < members.GetCount() && caretMethod ? index + 1 : index;
        }
    }
    if (caretMethod && caretElement.GetIndexInParent() == 1) {
        request.targetBlock = caretElement.GetParent();
        request.statementIndex = caretElement.GetIndexInGroup();
    }
    RunEditFrame([&] { CopyFragmentMembers(request); });
}

void CNEPrgViewerWnd::CopyFragmentMembers(const FragmentInsertRequest& request) {
    CPrgElementGroup& members = *request.targetClass->GetChildGroup(1);
    CPrgElementGroup& source = *request.fragmentClass->GetChildGroup(1);
    const std::int64_t first = request.memberIndex;
    if (!members.CopyElementsFrom(&source, source.GetCount(), first, NewIdOfDocument, &m_data)) return;
    std::int64_t end = first + source.GetCount();
    // Empty text lines go; the copies' types name the target class.
    for (std::int64_t i = end; i-- > first;)
        if (members.GetAt(i)->IsEmptyTextLine()) {
            members.RemoveElements(i, 1);
            --end;
        }
    const std::u16string packageName = request.fragmentClass->GetDocPackageName();
    for (std::int64_t i = first; i < end; ++i)
        RetargetElementTypes(*members.GetAt(i), packageName, *request.fragmentClass, request.targetClass->GetName());
    // The nameless methods' statements go into the target block; without one they are dropped.
    std::vector<CPrgElement*> nameless;
    for (std::int64_t i = first; i < end; ++i)
        if (IsNamelessMethod(*members.GetAt(i))) nameless.push_back(members.GetAt(i));
    bool dropped = false;
    std::vector<CPrgElement*> statements;
    std::int64_t at = request.statementIndex;
    for (CPrgElement* method : nameless) {
        if (CPrgElementGroup* body = method->GetChildGroupIfAny(1); body && !body->IsEmpty()) {
            if (request.targetBlock) {
                const std::int64_t count = body->GetCount();
                for (std::int64_t k = 0; k < count; ++k) statements.push_back(body->GetAt(k));
                body->MoveElements(0, count, request.targetBlock->GetChildGroup(1), at);
                at += count;
            } else {
                dropped = true;
            }
        }
        members.RemoveElements(members.IndexOf(method), 1);
        --end;
    }
    if (end > first) {
        InsertMarker(members, end, request.endMarker);
        InsertMarker(members, first, request.startMarker);
        end += 2;
    }
    // The insertion records, in final order, so that one undo takes everything back.
    CPrgElement* firstMoved = nullptr;
    for (std::int64_t i = first; i < end; ++i) {
        CPrgElement* copy = members.GetAt(i);
        ResetColumnWidths(*copy);
        m_data.LogElementInserted(*copy, i);
        if (!firstMoved) firstMoved = copy;
    }
    for (CPrgElement* statement : statements) {
        ResetColumnWidths(*statement);
        m_data.LogElementInserted(*statement, statement->GetIndexInGroup());
        if (!firstMoved) firstMoved = statement;
    }
    if (dropped) ShowStateText(u"\a欲插入程序类中的语句片段部分无法被插入到当前位置");
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    if (firstMoved) RevealElement(firstMoved, 0, 0, 0, 2, true, false, -1);
}
