// CMPtrArray: a CMMem of 8-byte items (pointers or 64-bit integers), the one shape of every list of
// pointers, numbers and texts. Item i lies at byte i * 8; the kind of array lies in how it is cleared.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/mem.h"

class CMPtrArray : public CMMem {
public:
    static constexpr std::int64_t kItemSize = 8;
    static_assert(sizeof(void*) == kItemSize, "items hold pointers");

    std::int64_t GetCount() const { return GetSize() / kItemSize; }
    void* GetAt(std::int64_t index) const { return reinterpret_cast<void*>(LoadItem(index)); }
    std::int64_t GetValueAt(std::int64_t index) const { return static_cast<std::int64_t>(LoadItem(index)); }

    // The index of the first item equal to the pointer, or -1.
    std::int64_t IndexOfPtr(const void* item) const {
        for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
            if (GetAt(i) == item) return i;
        return -1;
    }

    void Append(const void* item) { AppendItem(reinterpret_cast<std::uintptr_t>(item)); }
    void AppendValue(std::int64_t value) { AppendItem(static_cast<std::uint64_t>(value)); }
    // Appends the 8-byte value that pItem points to, or 0 for a null pItem.
    template <typename T>
    void AppendPtr(const T* pItem) {
        AppendItem(ReadItem(pItem));
    }
    // Inserts before item index; an index at or past the end appends.
    void InsertPtrAt(std::int64_t index, const void* item) {
        InsertItem(index, reinterpret_cast<std::uintptr_t>(item));
    }
    // The same with the 8-byte value that pItem points to (0 for a null pItem).
    template <typename T>
    void InsertAt(std::int64_t index, const T* pItem) {
        InsertItem(index, ReadItem(pItem));
    }

    // Frees the pool block held at index (when not null) and stores another.
    void ReplaceAt(std::int64_t index, void* block);
    // Frees the pool blocks of n items from index and removes those items.
    void FreeRange(std::int64_t index, std::int64_t n);

    // Deletes every non-null item, stored as a T*, through its virtual destructor; then frees the storage.
    template <typename T>
    void DeleteObjects() {
        static_assert(std::has_virtual_destructor_v<T>, "items are deleted through a virtual destructor");
        for (std::int64_t i = 0, n = GetCount(); i < n; ++i) delete static_cast<T*>(GetAt(i));
        Free();
    }

protected:
    std::uint64_t LoadItem(std::int64_t index) const {
        std::uint64_t v;
        std::memcpy(&v, GetBlock() + index * kItemSize, kItemSize);
        return v;
    }
    void StoreItem(std::int64_t index, std::uint64_t v) {
        std::memcpy(GetBlock() + index * kItemSize, &v, kItemSize);
    }
    void AppendItem(std::uint64_t v) { CMMem::Append(&v, kItemSize); }
    void InsertItem(std::int64_t index, std::uint64_t v) { CMMem::Insert(index * kItemSize, &v, kItemSize); }

private:
    template <typename T>
    static std::uint64_t ReadItem(const T* pItem) {
        static_assert(sizeof(T) == kItemSize && std::is_trivially_copyable_v<T>, "items are 8-byte values");
        std::uint64_t v = 0;
        if (pItem) std::memcpy(&v, pItem, kItemSize);
        return v;
    }
};
