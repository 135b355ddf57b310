#include "model/global_classes.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "base/prg_element_kind.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/top_group_changes.h"

namespace {

// The counts a kept list saw when it was made; zero stands for a count the list does not depend on.
struct Validity {
    std::uint64_t topGroupStamp = 0;
    std::uint64_t attributeChanges = 0;
    std::uint64_t memberChanges = 0;
    bool operator==(const Validity&) const = default;
};

struct KeptLists {
    Validity classesSaw, methodsSaw;
    std::shared_ptr<const KeptNameList> classes, methods;
};

// Lists of closed documents are never read again (their stamps are gone); past this many documents the
// memory is taken back at once.
constexpr std::size_t kKeptDocuments = 4096;

// Collects names with their texts copied into one buffer; the pointers are set once the buffer is whole.
class NameListMaker {
public:
    void Add(CPrgElement* element, CPrgElement* owner) {
        m_starts.push_back(m_list->texts.size());
        m_list->texts.append(element->GetName()).push_back(u'\0');
        m_list->names.push_back(KeptName{nullptr, element, owner});
    }
    std::shared_ptr<const KeptNameList> Finish() {
        for (std::size_t i = 0; i < m_starts.size(); ++i) m_list->names[i].text = m_list->texts.data() + m_starts[i];
        return m_list;
    }

private:
    std::shared_ptr<KeptNameList> m_list = std::make_shared<KeptNameList>();
    std::vector<std::size_t> m_starts;
};

std::shared_ptr<const KeptNameList> MakeClassNames(const CPrgElementGroup& top) {
    NameListMaker maker;
    for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
        CPrgElement* e = top.GetAt(i);
        if (e->GetKind() == kPrgKindClass && !e->IsCommentOrNoName()) maker.Add(e, nullptr);
    }
    return maker.Finish();
}

std::shared_ptr<const KeptNameList> MakeGlobalClassMethods(const CPrgElementGroup& top) {
    NameListMaker maker;
    for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
        CPrgElement* cls = top.GetAt(i);
        if (!cls->IsGlobalClass()) continue;
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t k = 0, count = members ? members->GetCount() : 0; k < count; ++k)
            if (members->GetAt(k)->GetKind() == kPrgKindMethod) maker.Add(members->GetAt(k), cls);
    }
    return maker.Finish();
}

// The document's list of the kind, made again when the counts it depends on moved.
std::shared_ptr<const KeptNameList> GetKept(const CPrgDocData& data, bool methods) {
    static std::mutex mutex;
    static std::unordered_map<const CPrgDocData*, KeptLists> kept;
    const CPrgElementGroup& top = data.GetTopGroup();
    Validity now{top.GetChangeStamp()};
    if (methods) now = Validity{top.GetChangeStamp(), CountAttributeChanges(), CountClassMemberChanges()};
    const std::lock_guard<std::mutex> lock(mutex);
    KeptLists& lists = kept[&data];
    Validity& saw = methods ? lists.methodsSaw : lists.classesSaw;
    std::shared_ptr<const KeptNameList>& list = methods ? lists.methods : lists.classes;
    if (list && saw == now) return list;
    auto made = methods ? MakeGlobalClassMethods(top) : MakeClassNames(top);
    if (kept.size() > kKeptDocuments) {
        kept.clear();
        return made;
    }
    saw = now;
    list = made;
    return made;
}

}  // namespace

std::shared_ptr<const KeptNameList> GetTopClassNames(const CPrgDocData& data) { return GetKept(data, false); }

std::shared_ptr<const KeptNameList> GetGlobalClassMethods(const CPrgDocData& data) { return GetKept(data, true); }
