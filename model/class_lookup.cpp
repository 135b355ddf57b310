// Class look-up across the documents of a document group: class types by name and package, base
// classes with template types replaced and the default base class, and derivation tests.
#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/text_array.h"
#include "model/class_index.h"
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

    // The class counts as an answer (own: it lies in the requester's package).
    bool Accepts(const CPrgElement* e, bool own) const {
        return e->HasName(type.name.GetText(), type.nameHash) && (e->IsPublic() || own || includePrivate) &&
               !(filter && filter(e, filterContext) != 0);
    }
};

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
    if (GetCount() == 0 || type.typeIndex != -1 || type.name.IsEmpty()) return nullptr;
    const ClassQuery query{type, out, includePrivate, filter, filterContext};
    const ClassIndex::List& candidates = GetClassIndex().Named(type.name.GetText());
    // The candidates stand in document order, so the first accepted one of a pass is the one a walk
    // over the documents would meet first.
    const auto take = [&](const CPrgElement* docPackage, CPrgElement* e) {
        if (!query.Accepts(e, package && package->IsSameName(docPackage))) return false;
        if (!out) return true;
        out->Append(e);
        return false;
    };
    if (!type.package.IsEmpty()) {
        for (const ClassIndex::Entry& c : candidates) {
            const CPrgElement* docPackage = Entries()[c.document].data->GetPackageElement();
            if (docPackage && docPackage->HasName(type.package.GetText(), type.packageHash) &&
                take(docPackage, c.element))
                return c.element;
        }
        return out && out->GetCount() > 0 ? static_cast<CPrgElement*>(out->GetAt(0)) : nullptr;
    }
    CMTextArray externalNames;
    CMPtrArray externalHashes;
    if (package) package->GetExternalPackageNames(externalNames, externalHashes);
    // 0: the requester's own package, 1: a package its "@外部包" names, 2: any other.
    const auto passOf = [&](const CPrgElement* docPackage) {
        if (package && package->IsSameName(docPackage)) return 0;
        return IsNamedAmong(docPackage, externalNames, externalHashes) ? 1 : 2;
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (const ClassIndex::Entry& c : candidates) {
            const CPrgElement* docPackage = Entries()[c.document].data->GetPackageElement();
            if (passOf(docPackage) == pass && take(docPackage, c.element)) return c.element;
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

CPrgElement* CPrgDocDataGroup::FindClassInPackage(const WCHAR* name, const CPrgElement* package) const {
    return package ? FindClassInPackageNamed(name, package->GetName(), nullptr) : nullptr;
}

CPrgElement* CPrgDocDataGroup::FindClassInPackageNamed(const WCHAR* name, const WCHAR* packageName,
                                                       std::int64_t* documentIndex) const {
    if (IsEmptyText(name) || !packageName || GetCount() == 0) return nullptr;
    const std::uint32_t hash = HashWideText(name);
    const std::uint32_t packageHash = HashWideText(packageName);
    for (const ClassIndex::Entry& c : GetClassIndex().Named(name)) {
        const CPrgElement* docPackage = Entries()[c.document].data->GetPackageElement();
        if (!docPackage || !docPackage->HasName(packageName, packageHash) || !c.element->HasName(name, hash))
            continue;
        if (documentIndex) *documentIndex = c.document;
        return c.element;
    }
    return nullptr;
}
