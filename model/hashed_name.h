// A text kept together with its 31-bit hash, so that look-ups compare two integers before any text. Most
// names of a program (operators, numbers, identifiers, numbered names such as "类1000") have at most five
// units: those are held in place, longer ones in a text block of their size. Twelve bytes either way.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/hashed_text.h"
#include "port/win_types.h"

class CHashedName {
public:
    static constexpr std::int64_t kUnitsInPlace = 5;

    CHashedName() = default;
    ~CHashedName() {
        if (IsInBlock()) Clear();
    }
    CHashedName(const CHashedName&) = delete;
    CHashedName& operator=(const CHashedName&) = delete;

    // Never null. A text held in place moves with the name.
    const WCHAR* GetText() const { return IsInBlock() ? BlockUnits() : m_units; }
    // 0 for the empty text.
    std::uint32_t GetHash() const {
        return IsLongInPlace() ? HashWideRange(m_units, LongInPlaceLength()) : HashWord() & ~kInBlock;
    }
    std::int64_t GetLength() const;
    bool IsInBlock() const { return (HashWord() & kInBlock) != 0; }
    // Holds nothing at all, as a name made or cleared does.
    bool IsClear() const {
        static constexpr WCHAR kClear[kUnitsInPlace + 1] = {};
        return std::memcmp(m_units, kClear, sizeof m_units) == 0;
    }

    // Copies the text (null or empty empties the name; it may be this name's own) and stores its hash.
    void SetText(const WCHAR* value);
    // The same for n units, not terminated. Most names are short and replace a name held in place: those
    // are set here, without a call.
    void SetUnits(const WCHAR* units, std::int64_t n) {
        if (n > 0 && n <= kUnitsInPlace && !IsInBlock())
            SetInPlace(units, n);
        else
            SetUnitsOfAnyLength(units, n);
    }
    // Takes a text block (model/text_blocks.h) made for n units and holding them with a terminator (n > 0):
    // kept when the text does not fit in place, else copied and given back.
    void AdoptBlock(WCHAR* block, std::int64_t n);
    // The other's text and hash (no hashing again).
    void CopyFrom(const CHashedName& other);
    // Hash first, then the text unit by unit; a null text counts as empty.
    bool Equals(const WCHAR* value, std::uint32_t valueHash) const;
    // Trims characters up to U+0020 at both ends; true when the text changed.
    bool Trim();
    void Clear();

private:
    // Three layouts share the twelve bytes. Up to three units with their terminator stand in the first
    // eight bytes and the hash in the last four; four or five units fill all twelve with their terminator
    // (the last unit is always 0) and their hash is worked out when asked, five multiplications; a longer
    // text leaves the block's address in the first eight and the hash, with kInBlock set, in the last
    // four. The fourth unit tells the second layout from the first, kInBlock the third from both (in the
    // second, the last unit holds the flag's bit and is 0).
    static constexpr std::int64_t kUnitsBesideHash = 3;
    static constexpr std::int64_t kHashWordUnit = 4;  // where the hash word starts, in units
    // Set in the hash word when the units lie in a block (hashes have 31 bits).
    static constexpr std::uint32_t kInBlock = 0x80000000u;

    // n units, 1 to kUnitsInPlace, over a name held in place; they may be its own. The twelve bytes are
    // put together in two words and stored once each: gathered in a buffer first, they would be read back
    // wider than they were written, and such a load waits until the narrow stores have gone.
    void SetInPlace(const WCHAR* units, std::int64_t n) {
        std::uint64_t head = 0;  // units 0 to 3
        std::uint32_t tail = 0;  // units 4 and 5, or the hash
        if (n >= 4) {
            std::memcpy(&head, units, sizeof head);
            if (n == 5) tail = units[4];
        } else if (n >= 2) {
            std::uint32_t pair;
            std::memcpy(&pair, units, sizeof pair);
            head = n == 3 ? pair | std::uint64_t{units[2]} << 32 : pair;
        } else {
            head = units[0];
        }
        if (n <= kUnitsBesideHash) tail = HashWideRange(units, n);
        std::memcpy(m_units, &head, sizeof head);
        std::memcpy(m_units + kHashWordUnit, &tail, sizeof tail);
    }
    void SetUnitsOfAnyLength(const WCHAR* units, std::int64_t n);

    std::uint32_t HashWord() const {
        std::uint32_t word;
        std::memcpy(&word, m_units + kHashWordUnit, sizeof word);
        return word;
    }
    void SetHashWord(std::uint32_t word) { std::memcpy(m_units + kHashWordUnit, &word, sizeof word); }
    bool IsLongInPlace() const { return m_units[kUnitsBesideHash] != 0 && !IsInBlock(); }
    std::int64_t LongInPlaceLength() const { return m_units[kUnitsBesideHash + 1] ? 5 : 4; }
    WCHAR* BlockUnits() const {
        WCHAR* block;
        std::memcpy(&block, m_units, sizeof block);
        return block;
    }

    alignas(std::uint32_t) WCHAR m_units[kUnitsInPlace + 1] = {};

    static_assert(std::endian::native == std::endian::little, "a unit's place in a word is its low bits first");
};

// Texts equal unit by unit; null counts as the empty text.
bool TextsEqual(const WCHAR* a, const WCHAR* b);
