// The parts of a program element that most elements leave empty.
#include "model/prg_element_extras.h"

#include "model/pooled_text.h"
#include "model/record_pool.h"

namespace {

constexpr std::size_t kExtrasPerRegion = 256;

CRecordPool& ExtrasPool() {
    static CRecordPool* pool = new CRecordPool(sizeof(CPrgElementExtras), kExtrasPerRegion);  // for the whole process
    return *pool;
}

}  // namespace

void* CPrgElementExtras::operator new(std::size_t size) { return ExtrasPool().AllocRecord(size); }

void CPrgElementExtras::operator delete(void* block, std::size_t size) { ExtrasPool().FreeRecord(block, size); }

CPrgElementExtras::~CPrgElementExtras() { SetPooledText(&typeText, nullptr); }

bool CPrgElementExtras::IsEmpty() const {
    for (std::uint32_t word : editInfo)
        if (word) return false;
    return !typeText && blockMark == 0 && !value.IsHeld() && !lineText.IsHeld() &&
           attributes.GetCount() == 0 && !marks;
}
