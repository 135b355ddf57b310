// The class index of a document group: made from the documents' top groups, checked against their
// change stamps before use.
#include "model/class_index.h"

#include "base/attr_words.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/top_group_changes.h"
#include "port/wide_crt.h"

void CPrgDocDataGroup::ClassIndex::Build(const CPrgDocDataGroup& group) {
    topGroupChanges = CountTopGroupChanges();
    std::int64_t place = 0;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d) {
        const CPrgDocData* data = group.GetAt(d).data;
        const CPrgElementGroup& top = data->GetTopGroup();
        documents.push_back(data);
        stamps.push_back(top.GetChangeStamp());
        for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
            CPrgElement* e = top.GetAt(i);
            if (e->GetKind() != kPrgKindClass) continue;
            const Entry entry{place++, d, e};
            byName.Add(e->GetName(), entry);
            const WCHAR* base = e->GetValueText();
            if (IsEmptyText(base)) continue;
            byBase.Add(base, entry);
            anyQualifiedBase = anyQualifiedBase || wcschr(base, u'.') != nullptr;
        }
    }
    byName.Finish();
    byBase.Finish();
    m_members.resize(documents.size());
}

std::vector<CPrgElement*> CPrgDocDataGroup::ClassIndex::MembersNamed(std::int64_t document, std::u16string_view name) {
    const std::lock_guard<std::mutex> lock(m_membersMutex);
    const CPrgDocData& data = *documents[std::size_t(document)];
    DocumentMembers& members = m_members[std::size_t(document)];
    const std::uint64_t changes = CountClassMemberChanges();
    if (!members.made || members.memberChanges != changes) {
        members.byName.clear();
        const CPrgElementGroup& top = data.GetTopGroup();
        for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
            const CPrgElement* cls = top.GetAt(i);
            const CPrgElementGroup* group = cls->GetKind() == kPrgKindClass ? cls->GetChildGroupIfAny(1) : nullptr;
            for (std::int64_t k = 0, count = group ? group->GetCount() : 0; k < count; ++k)
                members.byName[group->GetAt(k)->GetName()].push_back(group->GetAt(k));
        }
        members.made = true;
        members.memberChanges = changes;
    }
    const auto found = members.byName.find(name);
    return found == members.byName.end() ? std::vector<CPrgElement*>() : found->second;
}

namespace {

// Appends the class's members that hold a "@类型转换" record, in member order.
void AppendConversionCandidates(const CPrgElement& cls, std::vector<CPrgElement*>& out) {
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        CPrgElement* member = members->GetAt(i);
        if (member->FindAttribute(kAttrNameTypeConversion.text, kAttrNameTypeConversion.hash)) out.push_back(member);
    }
}

}  // namespace

std::vector<CPrgElement*> CPrgDocDataGroup::ClassIndex::ConversionCandidates(const CPrgElement& cls) {
    const std::lock_guard<std::mutex> lock(m_membersMutex);
    const std::uint64_t memberChanges = CountClassMemberChanges();
    const std::uint64_t attributeChanges = CountAttributeChanges();
    if (!m_conversions.made || m_conversions.memberChanges != memberChanges ||
        m_conversions.attributeChanges != attributeChanges) {
        m_conversions.byClass.clear();
        for (const CPrgDocData* data : documents) {
            const CPrgElementGroup& top = data->GetTopGroup();
            for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
                const CPrgElement* e = top.GetAt(i);
                if (e->GetKind() != kPrgKindClass) continue;
                std::vector<CPrgElement*> found;
                AppendConversionCandidates(*e, found);
                if (!found.empty()) m_conversions.byClass[e] = std::move(found);
            }
        }
        m_conversions.made = true;
        m_conversions.memberChanges = memberChanges;
        m_conversions.attributeChanges = attributeChanges;
    }
    const auto found = m_conversions.byClass.find(&cls);
    return found == m_conversions.byClass.end() ? std::vector<CPrgElement*>() : found->second;
}

bool CPrgDocDataGroup::ClassIndex::IsCurrent(const CPrgDocDataGroup& group) {
    const std::uint64_t changes = CountTopGroupChanges();
    if (changes == topGroupChanges) return true;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (stamps[std::size_t(d)] != group.GetAt(d).data->GetTopGroup().GetChangeStamp()) return false;
    topGroupChanges = changes;
    return true;
}

bool CPrgDocDataGroup::ClassIndex::Describes(const CPrgDocDataGroup& group) {
    if (std::int64_t(documents.size()) != group.GetCount()) return false;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (documents[std::size_t(d)] != group.GetAt(d).data) return false;
    // Stamps are compared even when no top group changed since: a document made where a closed one
    // lay has the same address but a stamp of its own.
    const std::uint64_t changes = CountTopGroupChanges();
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (stamps[std::size_t(d)] != group.GetAt(d).data->GetTopGroup().GetChangeStamp()) return false;
    topGroupChanges = changes;
    return true;
}

std::shared_ptr<CPrgDocDataGroup::ClassIndex> CPrgDocDataGroup::ClassIndex::Lend(const CPrgDocDataGroup& group) {
    static std::mutex mutex;
    static std::shared_ptr<ClassIndex> kept;  // its element pointers are read only after Describes
    const std::lock_guard<std::mutex> lock(mutex);
    if (!kept || !kept->Describes(group)) {
        kept = std::make_shared<ClassIndex>();
        kept->Build(group);
    }
    return kept;
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindClassesNamedIn(std::u16string_view name, std::int64_t document) const {
    std::vector<CPrgElement*> out;
    const ClassIndex& index = GetClassIndex();
    for (const ClassIndex::Entry& entry : index.byName.Find(name))
        if (entry.document == document) out.push_back(entry.element);
    return out;
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindClassMembersNamedIn(std::u16string_view name,
                                                                    std::int64_t document) const {
    GetClassIndex();
    return m_classIndex->MembersNamed(document, name);
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindTypeConversionCandidates(const CPrgElement& cls) const {
    const CPrgDocData* data = cls.GetDocument();
    const bool indexed = cls.GetKind() == kPrgKindClass && data && cls.GetGroup() == &data->GetTopGroup() &&
                         IndexOfDocData(data) >= 0;
    if (indexed) {
        GetClassIndex();
        return m_classIndex->ConversionCandidates(cls);
    }
    std::vector<CPrgElement*> found;
    AppendConversionCandidates(cls, found);
    return found;
}

const CPrgDocDataGroup::ClassIndex& CPrgDocDataGroup::GetClassIndex() const {
    if (m_classIndex && m_classIndex->IsCurrent(*this)) return *m_classIndex;
    m_classIndex = ClassIndex::Lend(*this);
    return *m_classIndex;
}
