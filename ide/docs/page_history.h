// CPageHistory: the back and forward history of a page window: visited entries (each with its target
// and the vertical scroll position the page had when it was left) and the current index, -1 while
// nothing was shown. A new page drops the entries after the current one; a revisit moves the index.
#pragma once

#include <cstdint>
#include <vector>

template <class Entry>
class CPageHistory {
public:
    bool HasCurrent() const { return m_current >= 0 && m_current < std::int64_t(m_entries.size()); }
    std::int64_t GetCurrentIndex() const { return m_current; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::int64_t GetCount() const { return std::int64_t(m_entries.size()); }
    const Entry& GetAt(std::int64_t index) const { return m_entries[std::size_t(index)]; }
    const Entry* Current() const { return HasCurrent() ? &m_entries[std::size_t(m_current)] : nullptr; }
    bool IsValidIndex(std::int64_t index) const { return index >= 0 && index < GetCount(); }
    bool CanGoBack() const { return HasCurrent() && m_current > 0; }
    bool CanGoForward() const { return HasCurrent() && m_current + 1 < GetCount(); }

    // The scroll position of the page being left.
    void StoreScrollPosition(std::int64_t position) {
        if (HasCurrent()) m_entries[std::size_t(m_current)].scrollPosition = position;
    }
    // After a page was shown: historyIndex -1 drops the entries after the current one and appends entry
    // as the new current one; any other index becomes the current one.
    void Record(const Entry& entry, std::int64_t historyIndex) {
        if (historyIndex < 0) {
            m_entries.resize(std::size_t(m_current + 1));
            m_entries.push_back(entry);
            m_current = GetCount() - 1;
        } else {
            m_current = historyIndex;
        }
    }
    void Clear() {
        m_entries.clear();
        m_current = -1;
    }

private:
    std::vector<Entry> m_entries;
    std::int64_t m_current = -1;
};
