// The parts of a program element that most elements leave empty.
#include "model/prg_element_extras.h"

#include "model/record_pool.h"
#include "port/heapkit/heapkit.h"

namespace {

constexpr std::size_t kExtrasPerRegion = 256;

// Their regions come from the heap, as the groups' do, to reuse what a load's scratch work freed.
CRecordPool& Pool(PrgExtrasPool which) {
    static CRecordPool* pools[] = {  // for the whole process
        new CRecordPool(sizeof(CPrgElementExtras), kExtrasPerRegion, BlockPoolRegions::kHeap),
        new CRecordPool(sizeof(CPrgElementExtras), kExtrasPerRegion, BlockPoolRegions::kHeap)};
    return *pools[static_cast<int>(which)];
}

// Records are made one at a time: a thread hands them out from a run of each pool it took ahead.
CRecordSpares& Spares(PrgExtrasPool which) {
    thread_local CRecordSpares spares[] = {CRecordSpares(Pool(PrgExtrasPool::kBody)),
                                           CRecordSpares(Pool(PrgExtrasPool::kDeclarations))};
    return spares[static_cast<int>(which)];
}

}  // namespace

CPrgElementExtras* CPrgElementExtras::Make(PrgExtrasPool pool) {
    auto* extras = ::new (Spares(pool).Take()) CPrgElementExtras;
    extras->pool = pool;
    return extras;
}

void* CPrgElementExtras::operator new(std::size_t) { return Spares(PrgExtrasPool::kBody).Take(); }

// A release frees its elements' extras one at a time: each goes to this thread's run of its pool, which
// hands it out again or gives the pool half a run back under one lock, instead of a lock for each.
void CPrgElementExtras::operator delete(CPrgElementExtras* extras, std::destroying_delete_t) {
    const PrgExtrasPool pool = extras->pool;
    extras->~CPrgElementExtras();
    Spares(pool).Give(extras);
}

std::size_t CPrgElementExtras::CountPooled(PrgExtrasPool pool) { return Pool(pool).GetUsedCount(); }

// Most records hold no type text: those make no call into the pool.
CPrgElementExtras::~CPrgElementExtras() {
    if (typeText) gRemoveFromConstTextPool(typeText);
}

bool CPrgElementExtras::IsEmpty() const {
    for (std::uint32_t word : editInfo)
        if (word) return false;
    return !typeText && blockMark == 0 && !value.IsHeld() && !lineText.IsHeld() &&
           attributes.GetCount() == 0 && !marks;
}
