// Locals read before they are assigned: every path from a local's declaration is followed until the
// local is assigned or read. A reference read as an object is an error and any reference read first is
// warned about; a value local read first gets the zero of its type as its initial value.
#include <limits>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kLastNumericType = 7;

const CPrgElementCompilingData* ClassDataOf(const CDataTypeRef& type) {
    return type.classElement ? type.classElement->GetCompilingData() : nullptr;
}

bool IsConstantClassType(const CDataTypeRef& type) {
    const CPrgElementCompilingData* data = ClassDataOf(type);
    return data && data->Declaration().constClassType != -1;
}

// The locals whose first read the check looks for: references, and value locals without an initial
// value whose type is a basic type, a constant class or a native integer alias.
bool IsCheckedLocal(const CPrgElement* local, const CPrgElementCompilingData& data) {
    if (local->IsStatic() || (data.flags & PECD_MADE_BY_COMPILER)) return false;
    if (local->GetModifiers() & PRG_MOD_REFERENCE) return true;
    const CDataTypeRef& type = data.dataType;
    if (type.IsArray() || !IsEmptyText(local->GetValueText())) return false;
    if (type.basicTypeId >= 0) return true;
    const CPrgElementCompilingData* classData = ClassDataOf(type);
    return classData && (classData->Declaration().constClassType != -1 ||
                         classData->Declaration().aliasCategory == kAliasCategoryNativeInteger);
}

// The zero a value local starts from when it may be read first: "0", "假" or the empty text; null when
// the target starts it by itself.
const WCHAR* ZeroValueFor(const CPrgCompileContext& context, const CDataTypeRef& type) {
    int basic = type.basicTypeId;
    if (const CPrgElementCompilingData* classData = ClassDataOf(type))
        basic = classData->Declaration().aliasCategory == kAliasCategoryNativeInteger
                    ? 0
                    : classData->Declaration().constClassType;
    if (basic >= 0 && basic <= kLastNumericType) return u"0";
    if (basic == kBasicBool) return u"假";
    if (basic == kBasicText &&
        !(context.HasTargetTrait(TARGET_NULL_TEXT) && context.HasTargetTrait(TARGET_VALUE_SEMANTICS)))
        return u"\"\"";
    return nullptr;
}

CPrgElement* ResolvedOf(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node->GetCompilingData();
    return data ? data->resolvedElement : nullptr;
}

// The node reads a reference as an object: an operand used as one, or the object of a "." or an index.
bool IsReadAsObject(const CPrgElement* node) {
    const CPrgElement* parent = node->GetParentIfInGroup0();
    if (!parent) return false;
    const CPrgElementCompilingData* data = node->GetCompilingData();
    const int parentId = GetNodeId(parent);
    return (data && (data->flags2 & PECD2_USED_AS_OBJECT)) || parentId == kNodeIdDot ||
           parentId == kNodeIdArrayIndex;
}

}  // namespace

bool CPrgCompileContext::FindUseOfVariable(CPrgElement* expression, CPrgElement* variable) {
    if (ResolvedOf(expression) == variable) {
        const CPrgElementCompilingData* data = variable->GetCompilingData();
        if (IsConstantClassType(data->dataType))
            ReportCompileMessage(*this, expression, kCompileMsgConstantClassLocalUnassigned,
                                 variable->GetName(), data->dataType.classElement->GetName());
        if ((variable->GetModifiers() & PRG_MOD_REFERENCE) && !(data->flags2 & PECD2_UNINITIALISED_ALLOWED) &&
            IsReadAsObject(expression))
            ReportCompileMessage(*this, expression, kCompileMsgReferenceUsedUnassigned, variable->GetName());
        return true;
    }
    for (std::int64_t i = 0; i < expression->GetGroup0Count(); ++i)
        if (FindUseOfVariable(expression->GetGroup0ElementAt(i), variable)) return true;
    return false;
}

void CPrgCompileContext::CheckLocalVariable(CPrgElement* local, CPrgElement* method) {
    CPrgElementCompilingData* data = local->GetCompilingData();
    if (!data || !IsCheckedLocal(local, *data)) return;
    const FlowVisitor firstAccess = [this, local](CPrgElement* statement) {
        if (!statement) return kFlowGoOn;
        if (GetNodeId(statement) == kNodeIdAssign && statement->GetGroup0Count() == 2) {
            CPrgElement* target = statement->GetGroup0ElementAt(0);
            if (FindUseOfVariable(statement->GetGroup0ElementAt(1), local)) return kFlowFail;
            if (ResolvedOf(target) == local) return kFlowPathDone;
            return FindUseOfVariable(target, local) ? kFlowFail : kFlowGoOn;
        }
        return FindUseOfVariable(statement, local) ? kFlowFail : kFlowGoOn;
    };
    if (FlowWalk(method, local->GetParent(), local->GetIndexInGroup() + 1, firstAccess, flowStamp++)) return;
    if (local->GetModifiers() & PRG_MOD_REFERENCE) {
        if (data->flags2 & PECD2_UNINITIALISED_ALLOWED) return;
        ReportCompileMessage(*this, local, kCompileMsgUninitialisedReference, local->GetName());
        data->flags2 |= PECD2_WARNED_UNINITIALISED;
    } else if (GetTargetLanguage() != kTargetLanguageGo) {
        if (const WCHAR* zero = ZeroValueFor(*this, data->dataType)) local->SetValueText(zero);
    }
}

void CPrgCompileContext::CheckLocalInitialisation(CPrgElement* owner) {
    const bool isMethod = owner->GetKind() == kPrgKindMethod;
    CPrgElement* method = isMethod ? owner : owner->FindEnclosingMethod();
    // A flat body keeps its locals at its top level, before the statements that close it: neither those
    // statements nor the blocks of the others need reading.
    const bool intoBlocks = !isMethod || !walker.IsFlatBody(owner);
    const std::int64_t end =
        isMethod ? walker.FlatBodyDeclarationsEnd(owner) : std::numeric_limits<std::int64_t>::max();
    CPrgElementGroup* block = owner->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; block && i < block->GetCount() && i < end; ++i) {
        CPrgElement* element = block->GetAt(i);
        if (element->GetKind() == kPrgKindVariable)
            CheckLocalVariable(element, method);
        else if (intoBlocks && element->GetKind() == kPrgKindStatement)
            CheckLocalInitialisation(element);
    }
}
