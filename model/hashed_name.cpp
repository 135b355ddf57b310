// Texts with their hashes, short ones held in place.
#include "model/hashed_name.h"

#include "base/wstring.h"
#include "model/few_units.h"
#include "model/text_blocks.h"
#include "port/wide_crt.h"

static_assert(sizeof(CHashedName) == 12, "names fill three words of the records that hold them");
static_assert(alignof(CHashedName) == alignof(std::uint32_t), "names keep the alignment of their hash");

namespace {
bool IsBlankUnit(WCHAR c) { return c <= 0x20; }
}  // namespace

static_assert(CHashedName::kUnitsInPlace <= kMaxFewUnits, "a name in place is copied without a call");

bool TextsEqual(const WCHAR* a, const WCHAR* b) {
    return wcscmp(a ? a : kEmptyText, b ? b : kEmptyText) == 0;
}

std::int64_t CHashedName::GetLength() const { return static_cast<std::int64_t>(wcslen(GetText())); }

void CHashedName::SetText(const WCHAR* value) { SetUnits(value, WideLength(value)); }

void CHashedName::SetUnitsOfAnyLength(const WCHAR* units, std::int64_t n) {
    if (n <= 0) {
        Clear();
        return;
    }
    if (n <= kUnitsInPlace) {
        WCHAR kept[kUnitsInPlace];
        CopyFewUnits(kept, units, n);  // before the old text goes
        Clear();
        SetInPlace(kept, n);
        return;
    }
    AdoptBlock(CopyToTextBlock(units, n), n);  // the old text goes after the copy: it may hold the units
}

// Units read from a stored form may hold a terminator: the name is then the text before it, the one that
// is written again, and the block goes back for the units it was made for.
void CHashedName::AdoptBlock(WCHAR* block, std::int64_t n) {
    const std::int64_t length = n <= kUnitsInPlace ? n : WideLength(block);
    if (length != n || n <= kUnitsInPlace) {
        SetUnits(block, length);
        FreeTextBlock(block, n);
        return;
    }
    Clear();
    std::memcpy(m_units, &block, sizeof block);
    SetHashWord(HashWideRange(block, n) | kInBlock);
}

void CHashedName::CopyFrom(const CHashedName& other) {
    if (&other == this) return;
    if (other.IsInBlock()) {
        SetText(other.GetText());
        return;
    }
    Clear();
    std::memcpy(m_units, other.m_units, sizeof m_units);
}

bool CHashedName::Equals(const WCHAR* value, std::uint32_t valueHash) const {
    return GetHash() == valueHash && TextsEqual(GetText(), value);
}

// Most names hold no blank at either end: those are told by their two end units, the length of one held
// in place counted without a call.
bool CHashedName::Trim() {
    const WCHAR* text = GetText();
    std::int64_t length = 0;
    if (IsInBlock())
        length = GetLength();
    else
        while (length < kUnitsInPlace && m_units[length]) ++length;
    if (length == 0 || (!IsBlankUnit(text[0]) && !IsBlankUnit(text[length - 1]))) return false;
    std::int64_t first = 0, last = length;
    while (first < last && IsBlankUnit(text[first])) ++first;
    while (last > first && IsBlankUnit(text[last - 1])) --last;
    if (first == 0 && last == length) return false;
    SetUnits(text + first, last - first);
    return true;
}

void CHashedName::Clear() {
    if (IsInBlock()) FreeTextBlock(BlockUnits(), GetLength());
    std::memset(m_units, 0, sizeof m_units);
}
