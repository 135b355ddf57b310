// Class look-up across the documents of a document group: class types by name and package, base
// classes with template types replaced and the default base class, and derivation tests.
#include <vector>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/text_array.h"
#include "model/literal_classify.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "port/wide_crt.h"

namespace {

struct ClassQuery {
    const CPrgDataType& type;
    CMPtrArray* out;
    bool includePrivate;
    PrgClassFilter filter;
    void* filterContext;
};

// Appends the document's candidates to the query's out array, or returns the first when there is none.
CPrgElement* SearchDocument(const CPrgDocData& data, bool own, const ClassQuery& query) {
    const CPrgElementGroup& top = data.GetTopGroup();
    for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
        CPrgElement* e = top.GetAt(i);
        if (e->GetKind() != kPrgKindClass || !e->HasName(query.type.name.GetText(), query.type.nameHash))
            continue;
        if (!e->IsPublic() && !own && !query.includePrivate) continue;
        if (query.filter && query.filter(e, query.filterContext) != 0) continue;
        if (!query.out) return e;
        query.out->Append(e);
    }
    return nullptr;
}

bool IsNamedAmong(const CPrgElement* package, const CMTextArray& names, const CMPtrArray& hashes) {
    if (!package) return false;
    for (std::int64_t i = 0, n = names.GetCount(); i < n; ++i)
        if (package->HasName(names.GetAt(i), static_cast<std::uint32_t>(hashes.GetValueAt(i)))) return true;
    return false;
}

}  // namespace

bool FindTemplateArgument(const CMPtrArray& chain, std::int64_t i, CWString& out) {
    for (std::int64_t k = chain.GetCount() - 1; k >= 0; --k) {
        const auto* cls = static_cast<const CPrgElement*>(chain.GetAt(k));
        CWString value;
        if (!cls->GetAttributeValueText(kAttrNameTemplateImplClass.text, kAttrNameTemplateImplClass.hash,
                                        value))
            continue;
        CMTextArray items;
        SplitText(value.GetText(), items, u",\n", true, true);
        if (i >= items.GetCount()) return false;
        out.Assign(items.GetAt(i));
        return !out.IsEmpty();
    }
    return false;
}

CPrgElement* CPrgDocDataGroup::FindClassByType(const CPrgElement* package, const CPrgDataType& type,
                                               CMPtrArray* out, bool includePrivate, PrgClassFilter filter,
                                               void* filterContext) const {
    if (out) out->SetSize(0);
    const std::int64_t count = GetCount();
    if (count == 0 || type.typeIndex != -1 || type.name.IsEmpty()) return nullptr;
    const ClassQuery query{type, out, includePrivate, filter, filterContext};
    if (!type.package.IsEmpty()) {
        for (std::int64_t i = 0; i < count; ++i) {
            const CPrgDocData& data = *Entries()[i].data;
            const CPrgElement* docPackage = data.GetPackageElement();
            if (!docPackage || !docPackage->HasName(type.package.GetText(), type.packageHash)) continue;
            if (CPrgElement* found = SearchDocument(data, package && package->IsSameName(docPackage), query))
                return found;
        }
        return out && out->GetCount() > 0 ? static_cast<CPrgElement*>(out->GetAt(0)) : nullptr;
    }
    CMTextArray externalNames;
    CMPtrArray externalHashes;
    if (package) package->GetExternalPackageNames(externalNames, externalHashes);
    std::vector<bool> searched(static_cast<std::size_t>(count), false);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1 && externalNames.GetCount() == 0) continue;
        for (std::int64_t i = 0; i < count; ++i) {
            if (searched[static_cast<std::size_t>(i)]) continue;
            const CPrgDocData& data = *Entries()[i].data;
            const CPrgElement* docPackage = data.GetPackageElement();
            const bool own = package && package->IsSameName(docPackage);
            if ((pass == 0 && !own) ||
                (pass == 1 && !IsNamedAmong(docPackage, externalNames, externalHashes)))
                continue;
            searched[static_cast<std::size_t>(i)] = true;
            if (CPrgElement* found = SearchDocument(data, own, query)) return found;
        }
        if (pass < 2 && out && out->GetCount() > 0) break;
    }
    return out && out->GetCount() > 0 ? static_cast<CPrgElement*>(out->GetAt(0)) : nullptr;
}

CPrgElement* CPrgDocDataGroup::FindClassByTypeText(const CPrgElement* package, const WCHAR* typeText,
                                                   bool allowArrays, CMPtrArray* out, bool includePrivate,
                                                   PrgClassFilter filter, void* filterContext) const {
    if (out) out->SetSize(0);
    CPrgDataType type;
    if (type.ParseText(typeText) != 0 || (type.dimensionCount > 0 && !allowArrays)) return nullptr;
    return FindClassByType(package, type, out, includePrivate, filter, filterContext);
}

CPrgElement* CPrgDocDataGroup::ResolveBaseClass(CPrgElement* cls, CMPtrArray& chain) const {
    if (chain.IndexOfPtr(cls) >= 0) return nullptr;
    CPrgElement* result = nullptr;
    const WCHAR* text = cls->GetValueText();
    CWString argument;
    if (IsEmptyText(text)) {
        if (cls != m_defaultBaseClass && cls->GetClassPurpose() == 0) result = m_defaultBaseClass;
    } else {
        const KEYWORD_INFO* templateType = LookupLangTableEntryByKey(
            text, HashWideText(text), kLangIdFirstTemplateType, kLangIdLastTemplateType);
        if (templateType)
            text = FindTemplateArgument(chain, templateType->id - kLangIdFirstTemplateType, argument)
                       ? argument.GetText()
                       : nullptr;
        if (text) result = FindClassByTypeText(cls->GetDocPackageElement(), text, false, nullptr, false);
    }
    chain.Append(cls);
    return result;
}

bool CPrgDocDataGroup::IsSameOrDerivedClass(CPrgElement* derived, const CPrgElement* base) const {
    if (!derived || !base || derived->GetKind() != kPrgKindClass || base->GetKind() != kPrgKindClass)
        return false;
    CMPtrArray chain;
    for (CPrgElement* cls = derived; cls; cls = ResolveBaseClass(cls, chain))
        if (cls == base) return true;
    return false;
}
