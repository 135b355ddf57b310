// The entries of the image list box: each a text with a pooled block holding its flags (bit 0: grey),
// its object (the key it is found by), a 64-bit value and an image index (negative: no image). No window
// is needed to keep them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"
#include "port/heapkit/heapkit.h"

inline constexpr std::int64_t kListBoxError = -1;       // the list box refused the entry
inline constexpr std::int64_t kListBoxErrorSpace = -2;  // the list box has no room for it

struct CImageListEntry {
    std::uint64_t flags;   // bit 0: grey
    std::uint64_t object;  // the entry's key; 0 until one is set
    std::uint64_t value;
    std::int64_t image;  // negative: no image
};
static_assert(sizeof(CImageListEntry) == 32);

class CImageListEntries {
public:
    static constexpr std::uint64_t kGrey = 1;
    // A list box's index is a 32-bit number.
    static constexpr std::int64_t kDefaultLimit = 0x7FFFFFFE;

    CImageListEntries() : m_pool(sizeof(CImageListEntry), 64) {}
    CImageListEntries(const CImageListEntries&) = delete;
    CImageListEntries& operator=(const CImageListEntries&) = delete;

    // The new entry's index; kListBoxErrorSpace (and no block taken) when the list holds its limit.
    std::int64_t AddItem(const WCHAR* text, std::int64_t image, std::uint64_t value);
    // The value of an entry; 0 for an entry without a block or an index outside the list.
    std::uint64_t GetItemValue(std::int64_t index) const;
    // Clears (enabled) or sets the grey bit; false when the entry has no block or the bit already had
    // that value.
    bool SetItemEnabled(std::int64_t index, bool enabled);
    bool IsGrey(std::int64_t index) const;
    // Stores the entry's object (its key); kListBoxError for an index outside the list, else 1. Every
    // entry has its block from its creation, so there is never one to make here.
    std::int64_t SetItemObject(std::int64_t index, std::uint64_t object);
    // The object of an entry; 0 for an index outside the list.
    std::uint64_t GetItemObject(std::int64_t index) const;
    // The first entry whose object is key (an entry whose object was never set has the key 0); -1 when
    // none has it.
    std::int64_t FindItemByKey(std::uint64_t key) const;
    // The entry's block; null for an index outside the list.
    const CImageListEntry* GetEntry(std::int64_t index) const;
    const WCHAR* GetText(std::int64_t index) const {
        return m_texts[static_cast<std::size_t>(index)].GetText();
    }
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_texts.size()); }
    // Removes every entry and gives every block back to the pool.
    void Clear();
    // Takes the entry out and gives its block back; the remaining count, or kListBoxError for an index
    // outside the list.
    std::int64_t DeleteItem(std::int64_t index);
    // A new entry at index (0 to the count) with a fresh block; its index, or kListBoxErrorSpace when
    // the list holds its limit, kListBoxError for an index outside 0 to the count.
    std::int64_t InsertItem(std::int64_t index, const WCHAR* text, std::int64_t image, std::uint64_t value);

    // How many entries the list takes (kDefaultLimit unless lowered).
    void SetLimit(std::int64_t limit) { m_limit = limit; }
    std::size_t GetBlocksInUse() const { return m_pool.GetUsedCount(); }

private:
    CImageListEntry* EntryAt(std::int64_t index) const;

    CBlockPoolMem m_pool;
    std::vector<CWString> m_texts;
    std::vector<CImageListEntry*> m_entries;
    std::int64_t m_limit = kDefaultLimit;
};
