// The class index of a document group: made from the documents' top groups, checked against their
// change stamps before use.
#include "model/class_index.h"

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/top_group_changes.h"
#include "port/wide_crt.h"

void CPrgDocDataGroup::ClassIndex::Build(const CPrgDocDataGroup& group) {
    topGroupChanges = CountTopGroupChanges();
    std::int64_t place = 0;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d) {
        const CPrgElementGroup& top = group.GetAt(d).data->GetTopGroup();
        stamps.push_back(top.GetChangeStamp());
        for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
            CPrgElement* e = top.GetAt(i);
            if (e->GetKind() != kPrgKindClass) continue;
            const Entry entry{place++, d, e};
            byName[e->GetName()].push_back(entry);
            if (!IsEmptyText(e->GetValueText())) byBase[e->GetValueText()].push_back(entry);
        }
    }
}

bool CPrgDocDataGroup::ClassIndex::IsCurrent(const CPrgDocDataGroup& group) {
    const std::uint64_t changes = CountTopGroupChanges();
    if (changes == topGroupChanges) return true;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (stamps[std::size_t(d)] != group.GetAt(d).data->GetTopGroup().GetChangeStamp()) return false;
    topGroupChanges = changes;
    return true;
}

const CPrgDocDataGroup::ClassIndex::List& CPrgDocDataGroup::ClassIndex::Find(
    const std::unordered_map<std::u16string_view, List>& map, const WCHAR* key) {
    static const List kNone;
    const auto found = map.find(key ? key : kEmptyText);
    return found == map.end() ? kNone : found->second;
}

const CPrgDocDataGroup::ClassIndex& CPrgDocDataGroup::GetClassIndex() const {
    if (m_classIndex && m_classIndex->IsCurrent(*this)) return *m_classIndex;
    m_classIndex = std::make_unique<ClassIndex>();
    m_classIndex->Build(*this);
    return *m_classIndex;
}
