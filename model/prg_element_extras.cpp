// The parts of a program element that most elements leave empty.
#include "model/prg_element_extras.h"

#include "model/pooled_text.h"
#include "model/record_pool.h"

namespace {

constexpr std::size_t kExtrasPerRegion = 256;

// Its regions come from the heap, as the groups' do, to reuse what a load's scratch work freed.
CRecordPool& Pool() {
    static CRecordPool* pool = new CRecordPool(sizeof(CPrgElementExtras), kExtrasPerRegion,
                                               BlockPoolRegions::kHeap);  // for the whole process
    return *pool;
}

}  // namespace

// Extras are made one at a time: a thread hands them out from a run it took ahead.
void* CPrgElementExtras::operator new(std::size_t size) {
    thread_local CRecordSpares spares(Pool());
    return spares.TakeRecord(size);
}

void CPrgElementExtras::operator delete(void* block, std::size_t size) { Pool().FreeRecord(block, size); }

std::size_t CPrgElementExtras::CountPooled() { return Pool().GetUsedCount(); }

CPrgElementExtras::~CPrgElementExtras() { SetPooledText(&typeText, nullptr); }

bool CPrgElementExtras::IsEmpty() const {
    for (std::uint32_t word : editInfo)
        if (word) return false;
    return !typeText && blockMark == 0 && !value.IsHeld() && !lineText.IsHeld() &&
           attributes.GetCount() == 0 && !marks;
}
