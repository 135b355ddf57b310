// Sorted arrays of owned text copies: CMStringSortArray and CUniqueStringArray compare unit by unit,
// CIStringSortArray and CIUniqueStringArray without case. A null item compares as the empty text.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/sort_array.h"
#include "base/text_array.h"

// Unit by unit as unsigned 16-bit values, null as the empty text: -1, 0 or 1.
int CompareTextUnits(const WCHAR* a, const WCHAR* b);
// The runtime's case-insensitive comparison, null as the empty text.
int CompareTextNoCase(const WCHAR* a, const WCHAR* b);

class CMStringSortArray : public CCommonBase {
public:
    CMStringSortArray() = default;
    virtual ~CMStringSortArray() = default;
    CMStringSortArray(const CMStringSortArray&) = delete;
    CMStringSortArray& operator=(const CMStringSortArray&) = delete;

    virtual std::int64_t Add(const WCHAR* text) { return InsertSorted(text, false); }
    virtual int Compare(const WCHAR* a, const WCHAR* b) const { return CompareTextUnits(a, b); }

    // Inserts a copy of text at its sorted place (after its equals with afterEqual); returns the place.
    std::int64_t InsertSorted(const WCHAR* text, bool afterEqual);
    // Inserts a copy of text unless an equal text is present (then -1); pIndex receives the index of
    // the equal text or of the new one.
    std::int64_t InsertUnique(const WCHAR* text, std::int64_t* pIndex);
    // The index of an equal text, and the first and last of the run of equal texts; -1 when absent.
    std::int64_t Find(const WCHAR* text) const;
    std::int64_t FindFirst(const WCHAR* text) const;
    std::int64_t FindLast(const WCHAR* text) const;
    void Sort();
    // Sorts, then frees every text equal to its predecessor.
    void SortUnique();
    // Same count and every pair equal by this array's Compare.
    bool IsEqual(const CMStringSortArray& other) const;

    std::int64_t GetCount() const { return m_texts.GetCount(); }
    const WCHAR* GetAt(std::int64_t index) const { return m_texts.GetAt(index); }
    CMTextArray& Texts() { return m_texts; }
    const CMTextArray& Texts() const { return m_texts; }

private:
    SortedElements Elements() const;

    CMTextArray m_texts;
};

class CUniqueStringArray : public CMStringSortArray {
public:
    std::int64_t Add(const WCHAR* text) override { return InsertUnique(text, nullptr); }
};

class CIStringSortArray : public CMStringSortArray {
public:
    int Compare(const WCHAR* a, const WCHAR* b) const override { return CompareTextNoCase(a, b); }
};

class CIUniqueStringArray : public CUniqueStringArray {
public:
    int Compare(const WCHAR* a, const WCHAR* b) const override { return CompareTextNoCase(a, b); }
};
