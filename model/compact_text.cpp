// Texts in blocks of their own size step.
#include "model/compact_text.h"

#include <string>

#include "model/text_blocks.h"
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

// Up to a terminator among the units: a block is given back for the length its text has.
void CCompactText::Set(const WCHAR* units, std::int64_t n) {
    if (n > 0) {
        const WCHAR* terminator = std::char_traits<WCHAR>::find(units, static_cast<std::size_t>(n), 0);
        if (terminator) n = terminator - units;
    }
    if (n <= 0) {
        Free();
        return;
    }
    Replace(units, n);
}

// Most of a document's records hold no value or line text: those make no call into the allocator.
void CCompactText::Free() {
    if (!m_units) return;
    FreeTextBlock(m_units, GetLength());
    m_units = nullptr;
}

void CCompactText::Replace(const WCHAR* units, std::int64_t n) {
    WCHAR* block = CopyToTextBlock(units, n);
    Free();  // after the copy: the units may be this text's own
    m_units = block;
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
