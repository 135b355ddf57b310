// Texts in blocks of their own size.
#include "model/compact_text.h"

#include <cstring>

#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {
bool IsBlankUnit(WCHAR c) { return c <= 0x20; }
}  // namespace

std::int64_t CCompactText::GetLength() const {
    return m_units ? static_cast<std::int64_t>(wcslen(m_units)) : 0;
}

void CCompactText::Set(const WCHAR* text) {
    if (IsEmptyText(text)) {
        Free();
        return;
    }
    Replace(text, static_cast<std::int64_t>(wcslen(text)));
}

// Most of a document's records hold no value or line text: those make no call into the allocator.
void CCompactText::Free() {
    if (!m_units) return;
    MFreeMemory(m_units);
    m_units = nullptr;
}

void CCompactText::Adopt(WCHAR* block) {
    Free();
    m_units = block;
}

void CCompactText::Replace(const WCHAR* units, std::int64_t n) {
    auto* block = static_cast<WCHAR*>(_MAllocMemory(static_cast<std::size_t>(n + 1) * sizeof(WCHAR)));
    std::memcpy(block, units, static_cast<std::size_t>(n) * sizeof(WCHAR));
    block[n] = 0;
    Adopt(block);  // after the copy: the units may be this text's own
}

bool CCompactText::TrimLeft() {
    if (IsEmpty()) return false;
    std::int64_t skip = 0;
    while (m_units[skip] && IsBlankUnit(m_units[skip])) ++skip;
    if (skip == 0) return false;
    Replace(m_units + skip, GetLength() - skip);
    return true;
}

bool CCompactText::TrimRight() {
    if (IsEmpty()) return false;
    const std::int64_t length = GetLength();
    std::int64_t keep = length;
    while (keep > 0 && IsBlankUnit(m_units[keep - 1])) --keep;
    if (keep == length) return false;
    Replace(m_units, keep);
    return true;
}

bool CCompactText::Trim() {
    const bool left = TrimLeft();
    const bool right = TrimRight();
    return left || right;
}
