// What the document outline shows of an element: its name, icon, sort key and ordinal.
#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/prg_doc_data.h"
#include "model/outline_attributes.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Works out how one element appears in an outline: icon number, shown name, sort key and position
// number. Each answer is computed from the element's kind, flags, attributes and sibling group
// when asked for. The name query blanks whatever IsValidOutlineName refuses, and the member sort
// key gathers the attribute records and hands them to OutlineSortKeyOf, which also serves callers
// that already hold them.
constexpr const WCHAR* kDefaultPackageName = u"Quarr.程序";
constexpr std::int64_t kMaxOutlineNameLength = 64;

}  // namespace

int CPrgElement::GetOutlineIconIndex() const {
    int icon = -1;
    bool publicAware = true;
    switch (GetMemberCategory()) {
        case kPrgKindPackage:
            return 22;
        case kPrgKindClass:
            icon = IsGlobalClass() ? 1 : 0;
            break;
        case kPrgCatMemberConstant:
            icon = 2;
            break;
        case kPrgCatLocalConstant:
            icon = 2;
            publicAware = false;
            break;
        case kPrgCatMemberVariable:
            icon = IsStatic() ? 7 : 8;
            break;
        case kPrgCatLocalVariable:
            icon = IsStatic() ? 7 : 8;
            publicAware = false;
            break;
        case kPrgCatParameter:
            return 8;
        case kPrgCatMethod:
            icon = 10;
            break;
        case kPrgCatStaticMethod:
            icon = 9;
            break;
        case kPrgCatPropertyGetter:
            icon = 3;
            break;
        case kPrgCatPropertySetter:
            icon = 4;
            break;
        case kPrgCatEventDefinition:
            icon = 5;
            break;
        case kPrgCatEventReceiver:
            icon = 6;
            break;
        default:
            return -1;
    }
    // Base icons run from 0 to 10, so the non-public forms fill 11 to 21: a non-public method
    // gives 10 + 11 = 21. Locals cleared publicAware and keep their base icon.
    return publicAware && !IsPublic() ? icon + 11 : icon;
}

bool CPrgElement::IsValidOutlineName(const WCHAR* name) const {
    if (IsEmptyText(name)) return false;
    const WCHAR* end = name + wcslen(name);
    if (m_kind == kPrgKindPackage) {
        // The scan must reach the end of the text, so a valid beginning with a stray tail is
        // refused. Only packages may be dotted, and the 64-unit limit does not apply to them.
        if (SkipDottedNameInRange(name, end) != end) return false;
    } else if (end - name > kMaxOutlineNameLength || SkipNameTokenInRange(name, end) != end) {
        return false;
    }
    // The element's own name keeps its hash.
    const std::uint32_t hash = name == GetName() ? GetNameHash() : HashWideText(name);
    return LookupLangTableEntryByKey(name, hash, 0, kLangIdLast) == nullptr;
}

const WCHAR* CPrgElement::GetOutlineName() const {
    if (!IsPrgDeclarationKind(m_kind)) return kEmptyText;
    const WCHAR* name = GetName();
    // The default stands in only for a package with an empty name; a package whose name is invalid
    // gets the empty text below.
    if (IsEmptyText(name)) return m_kind == kPrgKindPackage ? kDefaultPackageName : kEmptyText;
    if ((name[0] == u'/' && name[1] == u'/') || !IsValidOutlineName(name)) return kEmptyText;
    return name;
}

int CPrgElement::GetOutlineSortKey(bool libraryDocument) const {
    return OutlineSortKeyOf(*this, OutlineAttributes(*this), libraryDocument);
}

int OutlineSortKeyOf(const CPrgElement& e, const OutlineAttributes& records, bool libraryDocument) {
    if (e.GetKind() == kPrgKindClass)
        return ReadsTrue(records.globalClass) ? (libraryDocument ? 4 : 5) : (libraryDocument ? 6 : 7);
    if (e.GetKind() == kPrgKindMethod) {
        // The first match wins: a virtual method that is also a public type conversion sorts as
        // 20, not 22.
        if (VirtualMethodIndexOf(records.virtualMethod) != -1) return 20;
        if (e.IsPublic() && ReadsTrue(records.typeConversion)) return 22;
        if (e.IsGlobalMethod()) return 21;
    }
    if (e.GetMemberCategory() == kPrgCatMemberVariable && ReadsTrue(records.propertyVariable)) return 11;
    return e.GetMemberCategory();
}

// Counts from 1 within the group and skips siblings that are not declarations, so the third
// element after one such sibling has ordinal 2.
std::int64_t CPrgElement::GetSiblingOrdinal() const {
    if (!m_group) return 1;
    std::int64_t ordinal = 0;
    for (std::int64_t i = 0, n = m_group->GetCount(); i < n; ++i) {
        const CPrgElement* e = m_group->GetAt(i);
        if (IsPrgDeclarationKind(e->m_kind)) ++ordinal;
        if (e == this) return ordinal;
    }
    return 1;
}

std::int64_t CPrgElement::GetOutlineOrdinal() const {
    if (m_kind == kPrgKindPackage || m_kind == kPrgKindClass) return GetSiblingOrdinal();
    const CPrgElement* owner = GetParent();
    // The class ordinal sits above the low 16 bits, which hold the member's own: member 5 of class
    // 3 gives 3 * 65536 + 5 = 196613.
    if (IsPrgTypedKind(m_kind) && owner && owner->m_kind == kPrgKindClass)
        return (owner->GetSiblingOrdinal() << 16) | GetSiblingOrdinal();
    return 1;
}
