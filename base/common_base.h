// The bases under the program's own classes: a marker, a singly owned object with Destroy, and a
// reference-counted object whose last Release deletes it. Their memory comes from the memory pool.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class CCommonBase {};

// Objects whose memory comes from the shared memory pool, so that any library may free them.
class CPoolAllocated {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};

class CCommonBaseWithDestroyer : public CCommonBase, public CPoolAllocated {
public:
    virtual ~CCommonBaseWithDestroyer() = default;
    // Destroys the object and returns its memory to the pool. Only for objects made with new.
    void Destroy() { delete this; }
};

class CCommonRefBase : public CCommonBase, public CPoolAllocated {
public:
    CCommonRefBase() = default;
    CCommonRefBase(const CCommonRefBase&) = delete;
    CCommonRefBase& operator=(const CCommonRefBase&) = delete;
    virtual ~CCommonRefBase() = default;

    // Called just before the last reference goes, when Release is given a non-zero argument.
    virtual void OnFinalRelease(std::intptr_t argument) {}
    // Drops one reference; true when it was the last and the object is gone.
    virtual bool Release(std::intptr_t argument = 0);

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    std::int64_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> m_refCount{1};  // the creator's reference
};
