#include "editor/info/attribute_name_target.h"

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/ptr_array.h"
#include "editor/info/doc_info_context.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

const CPrgAttrDef* FindAttrDefByName(const CPrgAttrDef* table, const WCHAR* name, std::uint32_t hash) {
    for (; table && !IsEmptyText(table->name); ++table)
        if (table->IsWellFormed() && table->MatchName(name, hash)) return table;
    return nullptr;
}

const CPrgElement* FindMemberVariable(const CPrgElement& cls, const WCHAR* name, std::uint32_t hash) {
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() == kPrgKindVariable && member->HasName(name, hash)) return member;
    }
    return nullptr;
}

// The class whose properties the element's attributes set: a class itself, a variable's class type,
// else the class the element belongs to.
CPrgElement* StartClass(const DocInfoContext& context, const CPrgElement& element) {
    if (element.GetKind() == kPrgKindClass) return const_cast<CPrgElement*>(&element);
    if (element.GetKind() == kPrgKindVariable && !IsEmptyText(element.GetDataTypeText()))
        if (CPrgElement* type = context.group.FindClassByTypeText(element.GetDocPackageElement(),
                                                                   element.GetDataTypeText(), false, nullptr, true))
            return type;
    return element.GetOwnerClass();
}

}  // namespace

AttributeNameTarget ResolveAttributeName(const DocInfoContext& context, const CPrgElement& element,
                                         const WCHAR* name) {
    AttributeNameTarget target;
    if (IsEmptyText(name)) return target;
    const std::uint32_t hash = HashWideText(name);
    if (name[0] == u'@') {
        const CPrgAttrDef* row = FindAttrDefByName(AttributeInfoTable, name, hash);
        if (!row) row = FindAttrDefByName(context.projectAttributes, name, hash);
        if (row) {
            target.specialAttrId = row->id;
            target.specialAttrText = row->name;
        }
        return target;
    }
    CPrgElement* cls = StartClass(context, element);
    CMPtrArray chain;
    for (; cls && !target.member; cls = context.group.ResolveBaseClass(cls, chain))
        target.member = FindMemberVariable(*cls, name, hash);
    return target;
}
