// Sorted arrays of fixed-size elements kept by value in a CMMem and ordered by a virtual Compare:
// CSortArray (equal elements may repeat), CUniqueArray (a set) and their numeric forms.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/common_base.h"
#include "base/mem.h"

// The element-level search and sort that every sorted array shares, text arrays included.
struct SortedElements {
    // Compare(owner, a, b): negative, 0 or positive for a before, equal to or after b.
    using CompareFn = int (*)(const void* owner, const void* a, const void* b);

    BYTE* data;
    std::int64_t count;
    std::int64_t elementSize;
    CompareFn compare;
    const void* owner;

    BYTE* At(std::int64_t index) const { return data + index * elementSize; }
    int CompareWith(const void* candidate, std::int64_t index) const {
        return compare(owner, candidate, At(index));
    }
};

// What the search does on meeting an element equal to the candidate.
enum class EqualElement { kInsertBefore, kInsertAfter, kStop };

// The place where the candidate belongs. With kStop, an equal element found gives -1 and its index
// in *pFound (when given).
std::int64_t FindSortedPlace(const SortedElements& elements, const void* candidate, EqualElement onEqual,
                             std::int64_t* pFound);
// Inserts the candidate (zero bytes for a null candidate) into items at its sorted place; returns the
// place, or -1 when onEqual is kStop and an equal element is present.
std::int64_t InsertSortedElement(CMMem& items, const SortedElements& elements, const void* candidate,
                                 EqualElement onEqual);
// Shell sort with halving gaps.
void ShellSortElements(const SortedElements& elements);

// Numbers compare signed or unsigned as their type is; pointers compare as unsigned addresses.
template <typename T>
int CompareNumbers(const T& a, const T& b) {
    static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>, "numbers or pointers");
    if constexpr (std::is_pointer_v<T>) {
        return CompareNumbers(reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b));
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}

template <typename T>
class CSortArray : public CCommonBase {
    static_assert(std::is_trivially_copyable_v<T>, "elements are kept by value");

public:
    CSortArray() = default;
    virtual ~CSortArray() = default;
    CSortArray(const CSortArray&) = delete;
    CSortArray& operator=(const CSortArray&) = delete;

    // Inserts a copy of *pItem at its sorted place (after its equals with afterEqual); returns the place.
    virtual std::int64_t Add(const T* pItem, bool afterEqual) {
        return InsertSortedElement(m_items, Elements(), pItem,
                                   afterEqual ? EqualElement::kInsertAfter : EqualElement::kInsertBefore);
    }
    virtual std::int64_t Insert(const T* pItem) { return Add(pItem, false); }
    virtual int Compare(const T* pA, const T* pB) const = 0;

    std::int64_t GetCount() const { return m_items.GetSize() / static_cast<std::int64_t>(sizeof(T)); }
    const T& GetAt(std::int64_t index) const { return GetData()[index]; }
    const T* GetData() const { return reinterpret_cast<const T*>(m_items.GetBlock()); }

    void Sort() { ShellSortElements(Elements()); }
    // Frees the element storage; what pointer elements point to is the owner's to free first.
    void FreeStorage() { m_items.Free(); }

protected:
    SortedElements Elements() const {
        return SortedElements{m_items.GetBlock(), GetCount(), sizeof(T), &CompareElements, this};
    }

    CMMem m_items;

private:
    static int CompareElements(const void* owner, const void* a, const void* b) {
        return static_cast<const CSortArray*>(owner)->Compare(static_cast<const T*>(a),
                                                              static_cast<const T*>(b));
    }
};

template <typename T>
class CUniqueArray : public CSortArray<T> {
public:
    // Inserts a copy of *pItem at its sorted place; -1 when an equal element is present.
    virtual std::int64_t AddUnique(const T* pItem) {
        return InsertSortedElement(this->m_items, this->Elements(), pItem, EqualElement::kStop);
    }
};

template <typename T>
class CNumSortArray : public CSortArray<T> {
public:
    int Compare(const T* pA, const T* pB) const override { return CompareNumbers(*pA, *pB); }
};

template <typename T>
class CNumUniqueArray : public CUniqueArray<T> {
public:
    int Compare(const T* pA, const T* pB) const override { return CompareNumbers(*pA, *pB); }
};
