// CMPtrArray: the operations on items that are pool blocks.
#include "base/ptr_array.h"

#include "port/heapkit/heapkit.h"

// Frees the pool blocks that items point to, skipping null items, before the items are overwritten
// or cut out.
void CMPtrArray::ReplaceAt(std::int64_t index, void* block) {
    if (void* old = GetAt(index)) MFreeMemory(old);
    StoreItem(index, reinterpret_cast<std::uintptr_t>(block));
}

void CMPtrArray::FreeRange(std::int64_t index, std::int64_t n) {
    if (n <= 0) return;
    for (std::int64_t i = index; i < index + n; ++i)
        if (void* block = GetAt(i)) MFreeMemory(block);
    // Index 2 with n = 3 removes bytes 16 to 39.
    CMMem::Remove(index * kItemSize, n * kItemSize);
}
