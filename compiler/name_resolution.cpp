// Which declaration a name denotes: the constant that an initial value names, through the local scope,
// the class chain of the element's class or a class named before the last point; and class derivation.
#include <string_view>
#include <unordered_set>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "model/prg_element.h"

namespace {

CPrgElement* BaseOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return data ? data->baseClass : nullptr;
}

// The member of that name in the searched class or the nearest of its base classes; a member that is not
// public only when that class is the accessing class or one of its bases.
CPrgElement* FindMemberInChain(const CPrgElement* searched, const WCHAR* name, const CPrgElement* accessing) {
    const std::uint32_t hash = HashWideText(name);
    std::unordered_set<const CPrgElement*> seen;
    for (const CPrgElement* cls = searched; cls && seen.insert(cls).second; cls = BaseOf(cls)) {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        CPrgElement* member = members ? members->FindByName(name, hash, kPrgKindAny, false) : nullptr;
        if (member && (member->IsPublic() || IsClassDerivedFrom(accessing, cls))) return member;
    }
    return nullptr;
}

}  // namespace

bool IsClassDerivedFrom(const CPrgElement* derived, const CPrgElement* base) {
    if (!derived || !base || derived->GetKind() != kPrgKindClass || base->GetKind() != kPrgKindClass)
        return false;
    std::unordered_set<const CPrgElement*> seen;
    for (const CPrgElement* cls = derived; cls && seen.insert(cls).second; cls = BaseOf(cls))
        if (cls == base) return true;
    return false;
}

CPrgElement* CPrgCompileContext::FindConstantForValue(CPrgElement* element, const WCHAR* text) {
    const CPrgElement* cls = element->GetOwnerClass();
    if (!cls || IsEmptyText(text)) return nullptr;
    const std::u16string_view name(text);
    if (SkipDottedNameInRange(text, text + name.size()) != text + name.size()) return nullptr;
    const std::size_t point = name.rfind(u'.');
    if (point == std::u16string_view::npos) {
        if (CPrgElement* local = element->FindLocalInScope(text, HashWideText(text))) return local;
        return FindMemberInChain(cls, text, cls);
    }
    CWString className;
    className.AssignN(text, static_cast<std::int64_t>(point));
    const CPrgElement* searched =
        ResolveClassByName(element->GetDocPackageElement(), className.GetText(), element);
    return searched ? FindMemberInChain(searched, text + point + 1, cls) : nullptr;
}
