#include "model/global_classes.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/top_group_changes.h"

namespace {

struct KeptList {
    std::uint64_t topGroupStamp = 0;
    std::uint64_t attributeChanges = 0;
    std::shared_ptr<const std::vector<CPrgElement*>> classes;
};

// Lists of closed documents are never read again (their stamps are gone); past this many documents the
// memory is taken back at once.
constexpr std::size_t kKeptDocuments = 4096;

}  // namespace

std::shared_ptr<const std::vector<CPrgElement*>> GetGlobalClasses(const CPrgDocData& data) {
    static std::mutex mutex;
    static std::unordered_map<const CPrgDocData*, KeptList> kept;
    const CPrgElementGroup& top = data.GetTopGroup();
    const std::lock_guard<std::mutex> lock(mutex);
    KeptList& list = kept[&data];
    const std::uint64_t changes = CountAttributeChanges();
    if (list.classes && list.topGroupStamp == top.GetChangeStamp() && list.attributeChanges == changes)
        return list.classes;
    auto classes = std::make_shared<std::vector<CPrgElement*>>();
    for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i)
        if (top.GetAt(i)->IsGlobalClass()) classes->push_back(top.GetAt(i));
    if (kept.size() > kKeptDocuments) {
        kept.clear();
        return classes;
    }
    list = KeptList{top.GetChangeStamp(), changes, classes};
    return classes;
}
