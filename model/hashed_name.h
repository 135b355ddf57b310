// A text kept together with its 31-bit hash, so that look-ups compare two integers before any text. Most
// names of a program (operators, numbers, short identifiers) have at most three units: those are held in
// place, longer ones in a block of their exact size. Twelve bytes either way.
#pragma once

#include <cstdint>
#include <cstring>

#include "port/win_types.h"

class CHashedName {
public:
    static constexpr std::int64_t kUnitsInPlace = 3;

    CHashedName() = default;
    ~CHashedName() {
        if (IsInBlock()) Clear();
    }
    CHashedName(const CHashedName&) = delete;
    CHashedName& operator=(const CHashedName&) = delete;

    // Never null. A text held in place moves with the name.
    const WCHAR* GetText() const { return IsInBlock() ? BlockUnits() : m_units; }
    // 0 for the empty text.
    std::uint32_t GetHash() const { return m_hash & ~kInBlock; }
    std::int64_t GetLength() const;
    bool IsInBlock() const { return (m_hash & kInBlock) != 0; }

    // Copies the text (null or empty empties the name; it may be this name's own) and stores its hash.
    void SetText(const WCHAR* value);
    // The same for n units, not terminated.
    void SetUnits(const WCHAR* units, std::int64_t n);
    // Takes a block from the memory pool holding n units and a terminator (n > 0): kept when the text
    // does not fit in place, else copied and freed.
    void AdoptBlock(WCHAR* block, std::int64_t n);
    // The other's text and hash (no hashing again).
    void CopyFrom(const CHashedName& other);
    // Hash first, then the text unit by unit; a null text counts as empty.
    bool Equals(const WCHAR* value, std::uint32_t valueHash) const;
    // Trims characters up to U+0020 at both ends; true when the text changed.
    bool Trim();
    void Clear();

private:
    // Set in the hash word when the units lie in a block (hashes have 31 bits).
    static constexpr std::uint32_t kInBlock = 0x80000000u;

    WCHAR* BlockUnits() const {
        WCHAR* block;
        std::memcpy(&block, m_units, sizeof block);
        return block;
    }

    // Up to three units and their terminator, or the address of the block.
    WCHAR m_units[kUnitsInPlace + 1] = {};
    std::uint32_t m_hash = 0;
};

// Texts equal unit by unit; null counts as the empty text.
bool TextsEqual(const WCHAR* a, const WCHAR* b);
