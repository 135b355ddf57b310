// The common bases: pool allocation and the reference count.
#include "base/common_base.h"

#include "port/heapkit/heapkit.h"

void* CPoolAllocated::operator new(std::size_t size) { return _MAllocMemory(size); }

void CPoolAllocated::operator delete(void* block) { MFreeMemory(block); }

bool CCommonRefBase::Release(std::intptr_t argument) {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
    if (argument) OnFinalRelease(argument);
    delete this;
    return true;
}
