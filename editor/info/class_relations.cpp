#include "editor/info/class_relations.h"

#include <algorithm>

#include "base/ptr_array.h"
#include "editor/info/doc_info_context.h"
#include "editor/info/fetch_ahead.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Room for the bases of most chains, so that listing them takes one block.
constexpr std::size_t kUsualChainDepth = 16;

bool IsListedMember(const CPrgElement& member) {
    const WCHAR* name = member.GetName();
    if (IsEmptyText(name) || (name[0] == u'/' && name[1] == u'/')) return false;
    return member.IsPublic() || member.IsInterfaceMember();
}

// The class a data-type text names in the project; null for basic types, arrays and unknown classes.
const CPrgElement* ClassOfTypeText(const DocInfoContext& context, const CPrgElement& from, const WCHAR* text) {
    if (IsEmptyText(text)) return nullptr;
    return context.group.FindClassByTypeText(from.GetDocPackageElement(), text, false, nullptr, true);
}

bool IsArrayTypeText(const WCHAR* text) {
    const std::size_t length = text ? wcslen(text) : 0;
    return length && text[length - 1] == u']';
}

bool IsTypeConversionMethod(const CPrgElement& method) {
    bool value = false;
    return method.GetKind() == kPrgKindMethod && method.IsPublic() && method.HasValidName() &&
           method.GetBoolAttribute(u"@类型转换", &value) && value;
}

// A base's members asked for in stages, each stage reading only what the one before asked for: the
// member group, then the members, then their names and records. The walk over the chain takes every base
// listed so far one stage on per step, so that the members of a base far off in memory come in while the
// walk reads the next base instead of after it.
class MemberFetch {
public:
    explicit MemberFetch(const CPrgElement& cls) : m_members(MemberGroupOfClass(cls)) {
        if (m_members) __builtin_prefetch(m_members);
    }
    void Advance() {
        if (!m_members || m_stage > 1) return;
        const std::int64_t count = std::min(m_members->GetCount(), kFetchAhead);
        for (std::int64_t i = 0; i < count; ++i) {
            const CPrgElement& member = *m_members->GetAt(i);
            if (m_stage == 0)
                FetchElement(member);
            else
                FetchNameAndAttributes(member);
        }
        ++m_stage;
    }

private:
    const CPrgElementGroup* m_members;
    int m_stage = 0;
};

}  // namespace

void CElementDocInfoSortArray::Sort() {
    const auto before = [](const ElementDocInfoEntry& a, const ElementDocInfoEntry& b) {
        if (a.kindIndex != b.kindIndex) return a.kindIndex < b.kindIndex;
        return _wcsicmp(a.member->GetName(), b.member->GetName()) < 0;
    };
    // A class's few members sort in place; the library's stable sort would borrow a buffer every time.
    constexpr std::size_t kInPlaceLimit = 16;
    if (m_entries.size() > kInPlaceLimit) return std::stable_sort(m_entries.begin(), m_entries.end(), before);
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        const ElementDocInfoEntry entry = m_entries[i];
        std::size_t j = i;
        for (; j > 0 && before(entry, m_entries[j - 1]); --j) m_entries[j] = m_entries[j - 1];
        m_entries[j] = entry;
    }
}

std::vector<ELEMENT_DOC_INFO> CollectBaseClasses(const DocInfoContext& context, const CPrgElement& cls) {
    struct Listed {
        CPrgElement* base;
        std::int64_t key;
        bool library;
        MemberFetch fetch;
    };
    // The listed bases first, so the records (a text and an array each) are made in place once.
    std::vector<Listed> listed;
    listed.reserve(kUsualChainDepth);
    const bool libraryClass = context.IsLibraryElement(cls);
    CMPtrArray chain;
    std::vector<CPrgElement*> chainBases;
    chainBases.reserve(kUsualChainDepth);
    context.group.CollectBaseChain(const_cast<CPrgElement*>(&cls), chain, chainBases);
    for (CPrgElement* base : chainBases) {
        for (Listed& earlier : listed) earlier.fetch.Advance();
        std::int64_t key = 0;
        if (!base->HasValidName() || !context.FindDocumentKey(*base, &key)) continue;
        const bool libraryBase = context.IsLibraryElement(*base);
        if (!libraryClass || libraryBase) listed.push_back({base, key, libraryBase, MemberFetch(*base)});
    }
    // The stages left, each for every base before the next: the bases lie far apart in memory (in
    // several documents), and the waits for them then overlap.
    for (int stage = 0; stage < 2; ++stage)
        for (Listed& base : listed) base.fetch.Advance();
    std::vector<ELEMENT_DOC_INFO> bases(listed.size());
    for (std::size_t b = 0; b < listed.size(); ++b) {
        ELEMENT_DOC_INFO& info = bases[b];
        info.documentKey = listed[b].key;
        info.baseClass = listed[b].base;
        const CPrgElementGroup* members = info.baseClass->GetChildGroupIfAny(1);
        // One block for the base's list, however many of its members are listed.
        if (members) info.members.Reserve(std::size_t(members->GetCount()));
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
            const CPrgElement& member = *members->GetAt(i);
            if (IsListedMember(member))
                info.members.Add(member.GetOutlineSortKey(listed[b].library), &member);
        }
        info.members.Sort();
    }
    return bases;
}

bool HasUnresolvedTemplateBase(const DocInfoContext& context, const CPrgElement& cls) {
    CPrgDataType type;
    const WCHAR* text = cls.GetValueText();
    if (IsEmptyText(text) || type.ParseText(text) != 0 || type.typeIndex < kLangIdFirstTemplateType ||
        type.typeIndex > kLangIdLastTemplateType)
        return false;
    CMPtrArray chain;
    return context.group.ResolveBaseClass(const_cast<CPrgElement*>(&cls), chain) == nullptr;
}

DerivedClasses CollectDerivedClasses(const DocInfoContext& context, const CPrgElement& cls) {
    DerivedClasses result;
    const bool libraryClass = context.IsLibraryElement(cls);
    CMPtrArray found;
    context.group.FindDerivedClasses(&cls, found);
    for (std::int64_t i = 0; i < found.GetCount(); ++i) {
        const auto* derived = static_cast<const CPrgElement*>(found.GetAt(i));
        std::int64_t key = 0;
        if (!derived->HasValidName() || !context.FindDocumentKey(*derived, &key)) continue;
        if (!context.IsLibraryElement(*derived))
            result.user.push_back(derived);
        else if (libraryClass)
            result.library.push_back(derived);
    }
    return result;
}

TypeConversions CollectTypeConversions(const DocInfoContext& context, const CPrgElement& cls) {
    TypeConversions result;
    // Only members holding the attribute can be conversion methods; the group lists them without a walk.
    for (const CPrgElement* candidate : context.group.FindTypeConversionCandidates(cls)) {
        const CPrgElement& method = *candidate;
        if (!IsTypeConversionMethod(method)) continue;
        const WCHAR* resultType = method.GetDataTypeText();
        const bool resultIsClass = ClassOfTypeText(context, method, resultType) == &cls;
        const std::int64_t parameterCount = method.GetGroup0Count();
        if (method.IsStatic() && parameterCount == 1) {
            const CPrgElement& parameter = *method.GetGroup0ElementAt(0);
            const WCHAR* parameterType = parameter.GetDataTypeText();
            const bool parameterIsClass = ClassOfTypeText(context, method, parameterType) == &cls;
            if (parameterIsClass && !resultIsClass && !IsArrayTypeText(resultType))
                result.to.push_back(&method);
            else if (resultIsClass && !parameterIsClass && !IsArrayTypeText(parameterType))
                result.from.push_back(&parameter);
        } else if (!method.IsStatic() && parameterCount == 0 && !IsArrayTypeText(resultType)) {
            result.to.push_back(&method);
        }
    }
    return result;
}

const WCHAR* GetKindIndexName(std::int32_t kindIndex) {
    return kindIndex == -1 ? u"[无类别]" : GetMemberCategoryWord(kindIndex);
}
