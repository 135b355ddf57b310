// The method generator: an override whose body calls the base class's method, or an event receiver
// with the event's parameters and a body that returns the event's default result, appended to the
// class as one inserted element.
#include "editor/editing/ne_generated_methods.h"

#include <memory>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/ptr_array.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_attribute.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// AddReceiverParameters declares the parameter under this name and AddObjectCheck refers to it by
// the same name, so both must keep using the one constant.
constexpr const WCHAR* kSourceObject = u"来源对象";
constexpr const WCHAR* kTagValue = u"标记值";

CPrgElement* Append(CPrgElementGroup& group, int kind, const WCHAR* name) {
    // Inserting at the current count appends, so the order of calls is the order of the
    // parameters, operands or statements.
    CPrgElement* e = group.InsertNewElement(kind, group.GetCount());
    e->SetName(name);
    return e;
}

CPrgElement* AppendStatement(CPrgElementGroup& group, const WCHAR* name, int type) {
    CPrgElement* s = Append(group, kPrgKindStatement, name);
    s->SetMethodType(type);
    return s;
}

CPrgElement* AppendOperand(CPrgElement& statement, const WCHAR* name, int type = kPrgStatementLeaf) {
    // Group 0 of a statement holds its operands and group 1 its block; in a method they are the
    // parameters and the body.
    return AppendStatement(*statement.GetChildGroup(0), name, type);
}

CPrgElement* DeclaringClass(const CPrgElement& method) {
    CPrgElement* e = method.GetParent();
    while (e && e->GetKind() != kPrgKindClass) e = e->GetParent();
    // Null when no class encloses the method; ListChainClasses then has no class to stop at and
    // follows the chain to its end.
    return e;
}

// The validly named classes from start up its base chain to, not including, the declaring class.
void ListChainClasses(const CPrgDocDataGroup& docs, CPrgElement* start, const CPrgElement* declaring, CMPtrArray& out) {
    // One list is passed to each ResolveBaseClass call. The loop has no check of its own for a
    // chain that returns to an earlier class.
    CMPtrArray visited;
    for (CPrgElement* cls = start; cls && cls != declaring; cls = docs.ResolveBaseClass(cls, visited))
        if (cls->HasValidName()) out.Append(cls);
}

// A template type text becomes the listed classes' implementing type at its index, when they name one.
const WCHAR* ParameterTypeText(const WCHAR* text, const CMPtrArray& listed, CWString& scratch) {
    // The offset from the first template id is the argument index: the id after
    // kLangIdFirstTemplateType gives 1. A text that is no template type, or one no listed class
    // fills in, is returned unchanged.
    const KEYWORD_INFO* templateType =
        LookupLangTableEntryByKey(text, HashWideText(text), kLangIdFirstTemplateType, kLangIdLastTemplateType);
    if (templateType && FindTemplateArgument(listed, templateType->id - kLangIdFirstTemplateType, scratch))
        return scratch.GetText();
    return text;
}

// The default result of a basic type without dimensions; null for any other type (or none).
const WCHAR* DefaultResultText(const WCHAR* typeText) {
    CPrgDataType type;
    // ParseText gives 0 on success. A missing type, an unreadable one and an array all end here,
    // so no default is made up for them.
    if (!typeText || !*typeText || type.ParseText(typeText) != 0 || type.dimensionCount != 0) return nullptr;
    // The cases meet without a gap: index 7 gives 0, index 8 gives 假, index 9 a text literal, and
    // index 10 gives null, which leaves the receiver without a 返回 line.
    if (type.typeIndex >= kLangIdFirstBasicType && type.typeIndex <= 7) return u"0";
    if (type.typeIndex == 8) return u"假";
    if (type.typeIndex == 9) return u"\"\"";
    return nullptr;
}

void CopyParameter(const CPrgElement& source, CPrgElementGroup& parameters, const CMPtrArray& listed, bool copy) {
    CPrgElement* p = Append(parameters, kPrgKindVariable, source.GetName());
    // Attributes are copied whatever the copy flag says; the flag governs only the remark.
    for (std::int64_t i = 0, n = source.GetAttributeCount(); i < n; ++i)
        p->InsertAttributeAt(p->GetAttributeCount())->CopyFrom(*source.GetAttributeAt(i));
    if (copy) p->SetLineText(source.GetLineText());
    // This must outlive the SetDataTypeText call, because ParameterTypeText may return a pointer
    // into it.
    CWString scratch;
    p->SetDataTypeText(ParameterTypeText(source.GetDataTypeText(), listed, scratch));
}

// The receiver's own first parameters: the object that raised the event and the tag value.
void AddReceiverParameters(CPrgElementGroup& parameters, const CPrgElement& sourceClass, bool copy) {
    // These two are added before the event's own parameters, so the event's first parameter
    // becomes the receiver's third.
    CPrgElement* object = Append(parameters, kPrgKindVariable, kSourceObject);
    object->SetDataTypeText(sourceClass.GetName());
    CPrgElement* tag = Append(parameters, kPrgKindVariable, kTagValue);
    tag->SetDataTypeText(u"整数");
    if (!copy) return;
    object->SetLineText(u"提供事件产生的具体来源对象");
    CWString remark;
    remark.Format(u"用户调用\"%s\"命令时所提供的\"标记值\"参数值,非此方式挂接事件则本参数值固定为0.", u"挂接事件");
    tag->SetLineText(remark.GetText());
}

// 父对象.<method> (<parameters>), returned when the method returns a value.
void AddBaseCall(CPrgElement& method, const CPrgElement& source, bool copy) {
    CPrgElementGroup& body = *method.GetChildGroup(1);
    const bool returns = source.GetDataTypeText() && *source.GetDataTypeText();
    // For a method 计算 with parameters a and b and a result, 返回 holds ".", which holds 父对象 and 计算,
    // and 计算 holds a and b. Without a result type, "." itself is the statement in the body.
    CPrgElement* outer = returns ? AppendStatement(body, u"返回", kPrgMethodTypeNone) : nullptr;
    CPrgElement* dot = outer ? AppendOperand(*outer, u".", kPrgMethodTypeNone)
                             : AppendStatement(body, u".", kPrgMethodTypeNone);
    AppendOperand(*dot, u"父对象");
    CPrgElement* call = AppendOperand(*dot, source.GetName(), kPrgMethodTypeNone);
    // The names come from the new method, not the source, so rows skipped while copying are not
    // passed as arguments. The group may be absent, since an empty one has been released by now.
    if (const CPrgElementGroup* parameters = method.GetChildGroupIfAny(0))
        for (std::int64_t i = 0, n = parameters->GetCount(); i < n; ++i) AppendOperand(*call, parameters->GetAt(i)->GetName());
    if (copy) (outer ? outer : dot)->SetLineText(u"调用基础类中的被覆盖虚拟方法");
}

// 如果 (来源对象 == <object>) with one empty line in its block, first in the body; the empty line.
CPrgElement* AddObjectCheck(CPrgElement& method, const WCHAR* objectName) {
    CPrgElementGroup& body = *method.GetChildGroup(1);
    // Index 0 puts the check ahead of the generated 返回 and of code an existing receiver already
    // has; behind a 返回 it would not be reached.
    CPrgElement* check = body.InsertNewElement(kPrgKindStatement, 0);
    check->SetName(u"如果");
    CPrgElement* compare = AppendOperand(*check, u"==", kPrgMethodTypeNone);
    AppendOperand(*compare, kSourceObject);
    AppendOperand(*compare, objectName);
    return check->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
}

// The new method at the end of the target class's members, logged as inserted.
CPrgElement* BuildGeneratedMethod(CNEPrgDocData& data, const CPrgDocDataGroup& docs, const NEOverrideRequest& request) {
    const CPrgElement& source = *request.sourceMethod;
    const bool receiver = request.eventSourceClass != nullptr;
    const bool copy = request.copyDescriptions != 0;
    CMPtrArray listed;
    // The chain starts at the class that raises the event or, for an override, at the class
    // receiving the method. CopyParameter uses the list to replace template types.
    ListChainClasses(docs, receiver ? request.eventSourceClass : request.targetClass, DeclaringClass(source), listed);
    CPrgElementGroup& members = *request.targetClass->GetChildGroup(1);
    CPrgElement* method = members.InsertNewElement(kPrgKindMethod, members.GetCount());
    if (receiver) {
        CWString name;
        // Class 按钮 with event 被单击 gives 按钮_被单击.
        name.Format(u"%s_%s", request.eventSourceClass->GetName(), source.GetName());
        method->SetName(name.GetText());
        method->SetMethodType(kPrgMethodEventReceiver);
    } else {
        method->SetName(source.GetName());
        method->AddAttribute(u"@虚拟方法", u"可覆盖");
        // Public access is carried over for overrides only; a receiver gets no modifiers here.
        if (source.IsPublic()) method->SetModifiers(PRG_MOD_PUBLIC);
    }
    method->SetDataTypeText(source.GetDataTypeText());
    if (copy) {
        method->SetLineText(source.GetLineText());
        method->SetValueText(source.GetValueText());
    }
    CPrgElementGroup& parameters = *method->GetChildGroup(0);
    if (receiver) AddReceiverParameters(parameters, *request.eventSourceClass, copy);
    if (const CPrgElementGroup* from = source.GetChildGroupIfAny(0))
        for (std::int64_t i = 0, n = from->GetCount(); i < n; ++i)
            if (!from->GetAt(i)->IsCommentOrNoName()) CopyParameter(*from->GetAt(i), parameters, listed, copy);
    // The parameters must be complete before this and before AddBaseCall, which reads them back to
    // build its arguments.
    method->ReleaseEmptyChildGroup(0);
    if (!receiver) AddBaseCall(*method, source, copy);
    else if (const WCHAR* result = DefaultResultText(source.GetDataTypeText()))
        AppendOperand(*AppendStatement(*method->GetChildGroup(1), u"返回", kPrgMethodTypeNone), result);
    // A receiver whose event has no default result has had nothing added to its body, so the empty
    // group is dropped.
    method->ReleaseEmptyChildGroup(1);
    // Logged only after parameters and body are filled in, so the method counts as one insertion
    // and not as one for each part.
    data.LogElementInserted(*method, members.IndexOf(method));
    return method;
}

}  // namespace

void CNEPrgViewerWnd::AddOverrideOrEventMethod(const NEOverrideRequest& request) {
    if (!request.targetClass || !request.sourceMethod) return;
    CPrgElement* method = request.existingMethod;
    // The group is a temporary that lives until the end of this statement, so nothing built here
    // may keep a pointer to it.
    if (!method) method = BuildGeneratedMethod(m_data, *MakeProgramDataGroup(), request);
    CPrgElement* caretTarget = method;
    const bool objectGiven = request.sourceObjectName && *request.sourceObjectName;
    if (request.eventSourceClass && objectGiven && GetNEGlobalSetting().auto_add_event_check_code) {
        // A receiver that exists already is completed with the check for this object.
        caretTarget = AddObjectCheck(*method, request.sourceObjectName);
        // AddObjectCheck does no logging, and a new method was logged before the check went in, so
        // the check at index 0 gets its own entry.
        m_data.LogElementInserted(*method->GetChildGroup(1)->GetAt(0), 0);
    }
    m_editedRows.known = false;
    // With an existing receiver and no check added, this function has changed nothing, and the
    // renumbering depends on the flag.
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    // The caret goes to the empty line inside the check if one was added, otherwise to the method.
    if (request.reveal) RevealElement(caretTarget, 0, 0, 0, 2, true, false, -1);
}

std::unique_ptr<CPrgDocDataGroup> CNEPrgViewerWnd::MakeProgramDataGroup() {
    // The caller owns the group. A document outside a project still gets one, and the step below
    // adds this document when it is not listed, so lookups cover its own declarations.
    std::unique_ptr<CPrgDocDataGroup> docs(MakeProjectGroup());
    if (!docs) docs = std::make_unique<CPrgDocDataGroup>();
    if (docs->IndexOfDocData(&m_data) < 0) {
        CPrgDocDataGroupEntry entry;
        entry.data = &m_data;
        docs->AddEntry(entry, true);
    }
    return docs;
}
