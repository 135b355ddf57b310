// Class look-up across the documents of a document group: class types by name and package, base
// classes with template types replaced and the default base class, and derivation tests.
#include <array>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "model/class_index.h"
#include "model/literal_classify.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "port/wide_crt.h"

namespace {

// A class name with its hashes; package is empty when the name is not qualified.
struct ClassName {
    const WCHAR* name;
    std::int64_t nameLength;
    std::uint32_t nameHash;
    const WCHAR* package;
    std::uint32_t packageHash;
};

struct ClassQuery {
    const ClassName& type;
    CMPtrArray* out;
    bool includePrivate;
    PrgClassFilter filter;
    void* filterContext;

    // The class counts as an answer (own: it lies in the requester's package).
    bool Accepts(const CPrgElement* e, bool own) const {
        return e->HasName(type.name, type.nameHash) && (e->IsPublic() || own || includePrivate) &&
               !(filter && filter(e, filterContext) != 0);
    }
};

bool IsNamedAmong(const CPrgElement* package, const CMTextArray& names, const CMPtrArray& hashes) {
    if (!package) return false;
    for (std::int64_t i = 0, n = names.GetCount(); i < n; ++i)
        if (package->HasName(names.GetAt(i), static_cast<std::uint32_t>(hashes.GetValueAt(i)))) return true;
    return false;
}

// The class look-up over the group's class index; out (when given) is empty on entry.
template <class Index>
CPrgElement* FindNamedClass(const Index& index, const CPrgElement* package, const ClassName& type,
                            CMPtrArray* out, bool includePrivate, PrgClassFilter filter, void* filterContext) {
    const ClassQuery query{type, out, includePrivate, filter, filterContext};
    const auto& candidates = index.Named({type.name, std::size_t(type.nameLength)});
    // No class has the name (the first part of most "." chains): no pass has anything to read.
    if (candidates.empty()) return nullptr;
    // The candidates stand in document order, so the first accepted one of a pass is the one a walk
    // over the documents would meet first.
    const auto take = [&](const CPrgElement* docPackage, CPrgElement* e) {
        if (!query.Accepts(e, package && package->IsSameName(docPackage))) return false;
        if (!out) return true;
        out->Append(e);
        return false;
    };
    if (!IsEmptyText(type.package)) {
        for (const auto& c : candidates) {
            if (c.package && c.package->HasName(type.package, type.packageHash) && take(c.package, c.element))
                return c.element;
        }
        return out && out->GetCount() > 0 ? static_cast<CPrgElement*>(out->GetAt(0)) : nullptr;
    }
    // The names "@外部包" lists are read only when the own package has not answered: most look-ups end
    // in the first pass.
    CMTextArray externalNames;
    CMPtrArray externalHashes;
    // 0: the requester's own package, 1: a package its "@外部包" names, 2: any other.
    const auto passOf = [&](const CPrgElement* docPackage) {
        if (package && package->IsSameName(docPackage)) return 0;
        return IsNamedAmong(docPackage, externalNames, externalHashes) ? 1 : 2;
    };
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1 && package) package->GetExternalPackageNames(externalNames, externalHashes);
        for (const auto& c : candidates) {
            if (passOf(c.package) == pass && take(c.package, c.element)) return c.element;
        }
        if (pass < 2 && out && out->GetCount() > 0) break;
    }
    return out && out->GetCount() > 0 ? static_cast<CPrgElement*>(out->GetAt(0)) : nullptr;
}

// The basic and template type rows of the language table by hash: a base text that is one of these
// words names no class.
const KEYWORD_INFO* FindTypeWord(const WCHAR* text, std::uint32_t hash) {
    constexpr std::uint32_t kSlots = 64;
    static const std::array<std::int8_t, kSlots> slots = [] {
        std::array<std::int8_t, kSlots> table;
        table.fill(-1);
        for (int id = kLangIdFirstBasicType; id <= kLangIdLastTemplateType; ++id) {
            std::uint32_t i = KeywordInfoTable[id].hash % kSlots;
            while (table[i] >= 0) i = (i + 1) % kSlots;
            table[i] = static_cast<std::int8_t>(id);
        }
        return table;
    }();
    for (std::uint32_t i = hash % kSlots; slots[i] >= 0; i = (i + 1) % kSlots) {
        const KEYWORD_INFO& row = KeywordInfoTable[slots[i]];
        if (row.hash == hash && wcscmp(row.name, text) == 0) return &row;
    }
    return nullptr;
}

// The text is one name token and nothing else: no package, no dimensions, no blanks.
bool IsPlainName(const WCHAR* text, std::int64_t length) { return SkipNameToken(text) == text + length; }

}  // namespace

bool IsPlainClassNameText(const WCHAR* text) {
    std::int64_t length = 0;
    const std::uint32_t hash = HashWideText(text, &length);
    return IsPlainName(text, length) && !FindTypeWord(text, hash);
}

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
    const ClassName name{type.name.GetText(), type.name.GetLength(), type.nameHash, type.package.GetText(),
                         type.packageHash};
    return FindNamedClass(GetClassIndex(), package, name, out, includePrivate, filter, filterContext);
}

bool CPrgDocDataGroup::FindClassesByPlainName(const CPrgElement* package, const WCHAR* text, CMPtrArray& out,
                                              bool includePrivate, PrgClassFilter filter,
                                              void* filterContext) const {
    if (IsEmptyText(text)) return false;
    std::int64_t length = 0;
    const std::uint32_t hash = HashWideText(text, &length);
    if (!IsPlainName(text, length) || FindTypeWord(text, hash)) return false;
    out.SetSize(0);
    if (GetCount() > 0)
        FindNamedClass(GetClassIndex(), package, ClassName{text, length, hash, u"", 0}, &out,
                       includePrivate, filter, filterContext);
    return true;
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
    std::int32_t place = GetCount() ? GetClassIndex().PlaceOf(cls) : -1;
    CPrgElement* result = StepBaseChain(cls, place, chain);
    chain.Append(cls);
    return result;
}

void CPrgDocDataGroup::CollectBaseChain(CPrgElement* cls, CMPtrArray& chain, std::vector<CPrgElement*>& bases) const {
    std::int32_t place = GetCount() ? GetClassIndex().PlaceOf(cls) : -1;
    while (cls && chain.IndexOfPtr(cls) < 0) {
        CPrgElement* base = StepBaseChain(cls, place, chain);
        chain.Append(cls);
        if (base) bases.push_back(base);
        cls = base;
    }
}

CPrgElement* CPrgDocDataGroup::StepBaseChain(CPrgElement* cls, std::int32_t& place, const CMPtrArray& chain) const {
    // A kept answer reads neither the class's base text nor the classes of that name, and gives the
    // base's place too: a chain of kept bases reads only the index's arrays and each base's public flag.
    CPrgElement* base = nullptr;
    std::int32_t basePlace = -1;
    if (place < 0 || !m_classIndex->KeptBase(place, &base, &basePlace)) {
        base = ResolveBaseText(cls, chain);
        basePlace = base && GetCount() ? GetClassIndex().PlaceOf(base) : -1;
    }
    place = basePlace;
    return base;
}

CPrgElement* CPrgDocDataGroup::ResolveBaseText(CPrgElement* cls, const CMPtrArray& chain) const {
    CPrgElement* result = nullptr;
    const WCHAR* text = cls->GetValueText();
    CWString argument;
    if (IsEmptyText(text)) {
        if (cls != m_defaultBaseClass && cls->GetClassPurpose() == 0) result = m_defaultBaseClass;
    } else {
        std::int64_t length = 0;
        std::uint32_t hash = HashWideText(text, &length);
        const KEYWORD_INFO* typeWord = FindTypeWord(text, hash);
        if (typeWord && typeWord->id >= kLangIdFirstTemplateType) {
            text = FindTemplateArgument(chain, typeWord->id - kLangIdFirstTemplateType, argument)
                       ? argument.GetText()
                       : nullptr;
            hash = HashWideText(text, &length);
            typeWord = text ? FindTypeWord(text, hash) : nullptr;
        }
        // A plain name is looked up as it is; a type word names no class; anything else is parsed.
        if (!text || typeWord)
            result = nullptr;
        else if (IsPlainName(text, length))
            result = GetCount() ? FindNamedClass(GetClassIndex(), cls->GetDocPackageElement(),
                                                 ClassName{text, length, hash, u"", 0}, nullptr, false, nullptr, nullptr)
                                : nullptr;
        else
            result = FindClassByTypeText(cls->GetDocPackageElement(), text, false, nullptr, false);
    }
    return result;
}

void CPrgDocDataGroup::FetchClassRelations(const CPrgElement& cls) const {
    if (GetCount() == 0) return;
    const ClassIndex& index = GetClassIndex();
    // Once the class's answers are kept, the description reads only those.
    if (m_classIndex->FetchKeptAnswers(cls)) return;
    using StagedFind = TextKeyedLists<ClassIndex::Entry>::StagedFind;
    const WCHAR* base = cls.GetValueText();
    StagedFind named(index.byName, IsEmptyText(base) ? u"" : base);
    StagedFind deriving(index.byBase, cls.GetName());
    for (int stage = 0; stage < 2; ++stage) {
        named.Advance();
        deriving.Advance();
    }
    // Both lines of each class's record: its group and its extras (the base text) lie apart. The lists
    // are taken unchecked: a wrong one only asks for memory in vain, where checking them would wait for
    // the keys' texts (in a large project, a derived class's base text is far off).
    for (const ClassIndex::List& list : {named.Candidates(), deriving.Candidates()})
        for (const ClassIndex::Entry& entry : list) {
            __builtin_prefetch(entry.element);
            __builtin_prefetch(reinterpret_cast<const char*>(entry.element) + sizeof(CPrgElement) - 1);
        }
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
        if (!c.package || !c.package->HasName(packageName, packageHash) || !c.element->HasName(name, hash))
            continue;
        if (documentIndex) *documentIndex = c.document;
        return c.element;
    }
    return nullptr;
}
