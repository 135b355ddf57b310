// Checks the driver runs itself between the passes: keyword support of the project type, the place of
// the startup method, and members that declare the same exclusive identifier, with the last adjustments
// of every element made on the same walk.
#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "compiler/attribute_value.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/name_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

bool IsKeywordSupported(const KEYWORD_SUPPORT_TABLE& table, std::int64_t id) {
    return id >= 0 && id < table.count && table.flags[id] != 0;
}

void CheckKeywordId(CPrgCompileContext& context, CPrgElement* element, std::int64_t id) {
    if (id == -1 || IsKeywordSupported(*context.environment->keywordSupport, id)) return;
    const WCHAR* name = id >= 0 && id < kLangTableSize ? KeywordInfoTable[id].name : kEmptyText;
    ReportCompileMessage(context, element, kCompileMsgKeywordUnsupported, name);
}

int CheckElementKeywords(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData* data,
                         std::int64_t, std::int64_t*, void*, void*) {
    if (!data) return kWalkContinue;
    CheckKeywordId(context, element, data->dataType.basicTypeId);
    CheckKeywordId(context, element, data->Declaration().constClassType);
    CheckKeywordId(context, element, data->Declaration().constClassLiteralType);
    CheckKeywordId(context, element, data->nodeId);
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const auto* converted =
            static_cast<const CAttrCompilingData*>(element->GetAttributeAt(i)->GetParsedValue());
        if (converted) CheckKeywordId(context, element, converted->valueBasicType);
    }
    return kWalkContinue;
}

struct ExclusiveIdLists {
    CMStringSortArray keys;  // case-sensitive, equal keys in the order they were met
    CMPtrArray elements;     // parallel to keys
};

int CollectExclusiveIdsCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                                std::int64_t, std::int64_t*, void* user1, void*) {
    auto* lists = static_cast<ExclusiveIdLists*>(user1);
    context.CollectExclusiveIds(element, lists->keys, lists->elements);
    return kWalkContinue;
}

// Messages 436 and 8 for the run of equal keys [first, last).
void ReportConflictRun(CPrgCompileContext& context, const CMPtrArray& elements, std::int64_t first,
                       std::int64_t last) {
    CWString names;
    for (std::int64_t i = first; i < last; ++i) {
        const WCHAR* name = static_cast<CPrgElement*>(elements.GetAt(i))->GetName();
        if (IsEmptyText(name)) continue;
        if (!names.IsEmpty()) names.Append(u", ");
        names.Append(name);
    }
    ReportCompileMessage(context, nullptr, kCompileMsgMemberConflict, names.GetText());
    for (std::int64_t i = first; i < last; ++i) {
        auto* element = static_cast<CPrgElement*>(elements.GetAt(i));
        ReportCompileMessage(context, element, kCompileMsgCategoryAndName,
                             GetMemberCategoryWord(element->GetMemberCategory()), element->GetName());
    }
}

// The parameters of an embedded method have done with their required types.
void ClearRequiredTypes(CPrgElement* method) {
    for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i)
        if (CPrgElementCompilingData* data = method->GetGroup0ElementAt(i)->GetCompilingData())
            data->MakeDeclaration().requiredTypeMode = -1;
}

// A type that is a constant class becomes the class's basic type, the class kept as the related
// element; a class named before the point of a "." stays a class reference.
void ReplaceConstantClassType(CPrgElement* element, CPrgElementCompilingData& data) {
    CPrgElement* cls = data.dataType.classElement;
    const CPrgElementCompilingData* classData = cls ? cls->GetCompilingData() : nullptr;
    if (!classData || classData->Declaration().constClassType == -1) return;
    const CPrgElement* parent = element->GetParentIfInGroup0();
    if (IsTypeReferenceNode(element) && parent && GetNodeId(parent) == kNodeIdDot) return;
    data.dataType.basicTypeId = classData->Declaration().constClassType;
    data.dataType.classElement = nullptr;
    data.MakeDeclaration().relatedElement = cls;
}

// Whether a top-level class of any document of the compile is a constant class: only then can an element
// inside a method have a type the member-conflict walk replaces by the class's basic type.
bool HasConstantClass(const CPrgDocDataGroup& documents) {
    return AnyTopLevelElement(documents, [](const CPrgElement* element) {
        const CPrgElementCompilingData* data = element->GetCompilingData();
        return element->GetKind() == kPrgKindClass && data && data->Declaration().constClassType != -1;
    });
}

}  // namespace

void CPrgCompileContext::CheckKeywordSupport() {
    walker.ForEachElement(kPrgKindAny, WALK_STATEMENT_OPERANDS, &CheckElementKeywords, nullptr, nullptr);
}

void CPrgCompileContext::CheckStartupMethodPlacement(const CCompileOutput& output) {
    if (!output.startupMethod) return;
    CPrgElement* owner = output.startupMethod->GetParent();
    while (owner && owner->GetKind() != kPrgKindClass) owner = owner->GetParent();
    if (owner != output.startupClass)
        ReportCompileMessage(*this, output.startupMethod, kCompileMsgStartupMethodOutsideClass);
}

void CPrgCompileContext::CollectExclusiveIds(CPrgElement* element, CMStringSortArray& keys,
                                             CMPtrArray& elements) {
    if (CPrgElementCompilingData* data = element->GetCompilingData()) {
        if (data->IsEmbeddedMethod()) ClearRequiredTypes(element);
        ReplaceConstantClassType(element, *data);
    }
    const int kind = element->GetKind();
    if (kind != kPrgKindClass && kind != kPrgKindMethod) return;
    const HASHED_TEXT& attribute = kAttrNameExclusiveId;
    std::int64_t index = -1;
    while (const CPrgAttribute* record = element->FindAttribute(attribute.text, attribute.hash, &index)) {
        CWString text;
        CMTextArray parts;
        SplitText(GetAttributeValueText(record, text), parts, u",\r\n", true, true);
        for (std::int64_t i = 0; i < parts.GetCount(); ++i) {
            const WCHAR* part = parts.GetAt(i);
            if (!IsQualifiedNameText(part)) {
                ReportCompileMessage(*this, element, kCompileMsgBadExclusiveId, part);
                continue;
            }
            elements.InsertPtrAt(keys.InsertSorted(part, true), element);
        }
        element->RemoveAttributes(index, 1);
    }
}

void CPrgCompileContext::CheckMemberConflicts() {
    ExclusiveIdLists lists;
    // Keys are declared by classes and methods only; what lies inside a method matters only for the types
    // of constant classes.
    const std::uint32_t flags =
        HasConstantClass(*documents) ? WALK_STATEMENT_OPERANDS : WALK_NOT_INTO_METHODS;
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        CPrgDocData* document = documents->GetAt(d).data;
        if (!document) continue;
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* element = top.GetAt(i);
            const CPrgElementCompilingData* data = element->GetCompilingData();
            if (element->GetKind() == kPrgKindClass && data && data->IsTemplateBase()) continue;
            CollectExclusiveIds(element, lists.keys, lists.elements);
            for (int which = 0; which < 2; ++which)
                if (element->GetChildGroupCount(which) > 0)
                    walker.WalkGroup(element->GetChildGroup(which), kPrgKindAny, flags,
                                     &CollectExclusiveIdsCallback, &lists, nullptr);
        }
    }
    if (IsAborted()) return;
    for (std::int64_t first = 0; first < lists.keys.GetCount();) {
        std::int64_t last = first + 1;
        while (last < lists.keys.GetCount() &&
               CompareTextUnits(lists.keys.GetAt(first), lists.keys.GetAt(last)) == 0)
            ++last;
        if (last - first >= 2) ReportConflictRun(*this, lists.elements, first, last);
        first = last;
    }
}
