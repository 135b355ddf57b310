// The marks of one element: kept sorted by mark id as the mark margin draws them, or in the order they
// were collected.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "port/win_types.h"

struct CPrgElementMarkInfo {
    std::int64_t value;       // taken from the mark
    const WCHAR* processor;   // name of the plug-in that draws it; empty for the editor's own marks
    std::uint32_t markId;
    const WCHAR* text1;
    const WCHAR* text2;
    std::int64_t docSerial;
    std::uint64_t elementId;
};
static_assert(sizeof(CPrgElementMarkInfo) == 56);

class CPrgElementMarkInfoArray {
public:
    CPrgElementMarkInfoArray() { m_records.SetStep(32 * sizeof(CPrgElementMarkInfo)); }
    virtual ~CPrgElementMarkInfoArray() = default;

    // Places the record by its mark id; among equal ids before them, or after them with afterEqual.
    // Returns its index.
    virtual std::int64_t Insert(const CPrgElementMarkInfo& record, bool afterEqual);
    virtual std::int64_t Add(const CPrgElementMarkInfo& record) { return Insert(record, false); }
    // Orders two records by their unsigned mark id, the smaller first; 0 for equal ids.
    static int Compare(const CPrgElementMarkInfo& a, const CPrgElementMarkInfo& b) {
        return a.markId < b.markId ? -1 : a.markId > b.markId ? 1 : 0;
    }
    // Puts the record last, whatever its mark id.
    void Append(const CPrgElementMarkInfo& record) { m_records.Append(&record, sizeof record); }

    std::int64_t GetCount() const { return m_records.GetSize() / std::int64_t(sizeof(CPrgElementMarkInfo)); }
    const CPrgElementMarkInfo& GetAt(std::int64_t index) const {
        return reinterpret_cast<const CPrgElementMarkInfo*>(m_records.GetData())[index];
    }

private:
    CMMem m_records;
};
