// The image list box's entries: texts and their pooled blocks.
#include "ui/image_list_entries.h"

// Keeps the entries as two parallel vectors, one of texts and one of pointers to pool blocks, so
// that one index names the same entry in both. Adding is an insertion at the end, and inserting
// and deleting change both vectors at the same position, because the count is read from the texts
// alone. Access to a block by index goes through one range check that yields null outside the
// list, and the callers turn that null into their own failure result.
std::int64_t CImageListEntries::AddItem(const WCHAR* text, std::int64_t image, std::uint64_t value) {
    return InsertItem(GetCount(), text, image, value);
}

std::int64_t CImageListEntries::InsertItem(std::int64_t index, const WCHAR* text, std::int64_t image,
                                           std::uint64_t value) {
    if (index < 0 || index > GetCount()) return kListBoxError;
    if (GetCount() >= m_limit) return kListBoxErrorSpace;
    // The initialiser below follows the field order flags, object, value, image, so a new entry
    // starts enabled and with the key 0.
    auto* entry = static_cast<CImageListEntry*>(m_pool.AllocBlock());
    *entry = CImageListEntry{0, 0, value, image};
    m_texts.emplace(m_texts.begin() + index, text);
    m_entries.insert(m_entries.begin() + index, entry);
    return index;
}

std::int64_t CImageListEntries::DeleteItem(std::int64_t index) {
    CImageListEntry* entry = EntryAt(index);
    if (!entry) return kListBoxError;
    m_pool.FreeBlock(entry);
    m_texts.erase(m_texts.begin() + index);
    m_entries.erase(m_entries.begin() + index);
    return GetCount();
}

CImageListEntry* CImageListEntries::EntryAt(std::int64_t index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<std::size_t>(index)] : nullptr;
}

const CImageListEntry* CImageListEntries::GetEntry(std::int64_t index) const { return EntryAt(index); }

std::uint64_t CImageListEntries::GetItemValue(std::int64_t index) const {
    const CImageListEntry* entry = EntryAt(index);
    return entry ? entry->value : 0;
}

bool CImageListEntries::SetItemEnabled(std::int64_t index, bool enabled) {
    CImageListEntry* entry = EntryAt(index);
    // The inner comparison is the present enabled state. With flags 1 and enabled true it is
    // false, which differs from true, so the xor below turns the flags to 0.
    if (!entry || ((entry->flags & kGrey) == 0) == enabled) return false;
    entry->flags ^= kGrey;
    return true;
}

bool CImageListEntries::IsGrey(std::int64_t index) const {
    const CImageListEntry* entry = EntryAt(index);
    return entry && (entry->flags & kGrey);
}

std::int64_t CImageListEntries::SetItemObject(std::int64_t index, std::uint64_t object) {
    CImageListEntry* entry = EntryAt(index);
    if (!entry) return kListBoxError;
    entry->object = object;
    return 1;
}

std::uint64_t CImageListEntries::GetItemObject(std::int64_t index) const {
    const CImageListEntry* entry = EntryAt(index);
    return entry ? entry->object : 0;
}

std::int64_t CImageListEntries::FindItemByKey(std::uint64_t key) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->object == key) return static_cast<std::int64_t>(i);
    return -1;
}

void CImageListEntries::Clear() {
    m_texts.clear();
    m_entries.clear();
    // Pointers handed out by GetEntry must not be used after this.
    m_pool.FreeAll();
}
