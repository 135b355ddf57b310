// Arrays and holders that own objects: CMObjArray destroys its items, CMRefArray releases one
// reference of each, and the holder functions do the same for a single pointer variable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/common_base.h"
#include "base/ptr_array.h"

// Items are owned objects or null. Only typed operations are offered, so every item is stored as a
// pointer to its CCommonBaseWithDestroyer part.
class CMObjArray : protected CMPtrArray {
public:
    CMObjArray() = default;
    ~CMObjArray() { DestroyAll(); }
    CMObjArray(const CMObjArray&) = delete;
    CMObjArray& operator=(const CMObjArray&) = delete;

    using CMMem::SetStep;
    using CMPtrArray::GetCount;
    CCommonBaseWithDestroyer* GetAt(std::int64_t index) const {
        return static_cast<CCommonBaseWithDestroyer*>(CMPtrArray::GetAt(index));
    }
    void Append(CCommonBaseWithDestroyer* obj) { CMPtrArray::Append(obj); }
    void InsertPtrAt(std::int64_t index, CCommonBaseWithDestroyer* obj) {
        CMPtrArray::InsertPtrAt(index, obj);
    }

    // Destroy on every non-null item in index order, then the storage is freed.
    void DestroyAll();
};

// Items are reference-counted objects or null, each holding one reference.
class CMRefArray : protected CMPtrArray {
public:
    CMRefArray() = default;
    ~CMRefArray() { ReleaseAll(); }
    CMRefArray(const CMRefArray&) = delete;
    CMRefArray& operator=(const CMRefArray&) = delete;

    using CMMem::SetStep;
    using CMPtrArray::GetCount;
    CCommonRefBase* GetAt(std::int64_t index) const {
        return static_cast<CCommonRefBase*>(CMPtrArray::GetAt(index));
    }
    // The array takes over the caller's reference.
    void Append(CCommonRefBase* obj) { CMPtrArray::Append(obj); }
    void InsertPtrAt(std::int64_t index, CCommonRefBase* obj) { CMPtrArray::InsertPtrAt(index, obj); }

    // Release (without the final-release hook) on every non-null item, then the storage is freed.
    void ReleaseAll();
    // For owners that keep no null items; a null item is still skipped.
    void ReleaseAllItems() { ReleaseAll(); }
};

// Deletes the object a holder points to, when there is one, and empties the holder.
template <typename T>
void DeleteHeldObject(T*& holder) {
    T* obj = holder;
    holder = nullptr;
    delete obj;
}

// Releases the reference a pointer variable holds, when there is one, and empties the variable.
template <typename T>
void SafeReleaseRef(T*& pRef) {
    static_assert(std::is_base_of_v<CCommonRefBase, T>, "holds a reference-counted object");
    if (T* obj = pRef) {
        pRef = nullptr;
        obj->Release(0);
    }
}

// Releases the held reference (when there is one) and stores obj in its place; obj's reference
// passes to the variable.
template <typename T>
void AssignHeldRef(T*& pRef, T* obj) {
    static_assert(std::is_base_of_v<CCommonRefBase, T>, "holds a reference-counted object");
    T* old = pRef;
    pRef = obj;
    if (old) old->Release(0);
}
