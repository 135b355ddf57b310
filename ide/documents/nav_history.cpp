// The navigation history.
#include "ide/documents/nav_history.h"

#include <algorithm>

#include "ide/solution/global_setting.h"
#include "port/wide_crt.h"

namespace {

// The user's limit is held between these two: a setting of 10 works as 32, one of 1000 as 256.
constexpr int kMinRecords = 32;
constexpr int kMaxRecords = 256;
// How far an entry's nearby value may lie outside the range of a run and still join it in Compact.
constexpr std::int64_t kNearbySpan = 2;

bool SamePath(const CWString& a, const CWString& b) { return _wcsicmp(a.GetText(), b.GetText()) == 0; }

CNavEntry MakeEntry(CQFilter* project, const WCHAR* path, std::int64_t element, std::int64_t nearby, int kind) {
    CNavEntry entry;
    entry.project = project;
    entry.path.Assign(path);
    entry.element = element;
    entry.nearby = nearby;
    entry.kind = kind;
    return entry;
}

}  // namespace

void CNavigationHistory::Record(CQFilter* project, const WCHAR* path, std::int64_t element, std::int64_t nearby,
                                int kind) {
    if (!m_recording || IsEmptyText(path) || element == 0) return;
    // Kept apart from the list, so the last modification survives when its entry is trimmed or
    // merged away.
    if (kind == kNavKindModification) m_lastModification = MakeEntry(project, path, element, nearby, kind);
    if (m_current >= 0) {
        CNavEntry& current = m_entries[m_current];
        if (current.element == element && _wcsicmp(current.path.GetText(), path) == 0) {
            // The same element again updates the current entry instead of adding one, but a lower
            // kind never replaces a higher: a plain visit after a modification leaves the
            // modification mark in place.
            if (kind < current.kind) return;
            current.project = project;
            current.nearby = nearby;
            current.kind = kind;
            return;
        }
    }
    // The new entry goes right behind the current one and the forward entries stay: with A, B, C
    // and A current, recording D gives A, D, B, C with D current.
    ++m_current;
    m_entries.insert(m_entries.begin() + m_current, MakeEntry(project, path, element, nearby, kind));
    Trim();
}

void CNavigationHistory::Trim() {
    const int limit = std::clamp<int>(GetGlobalSetting().jumpMaxNumRecords, kMinRecords, kMaxRecords);
    int length = static_cast<int>(m_entries.size());
    if (length <= limit) return;
    // The oldest entries go first, but never the current one or those after it. With limit 32, 33
    // entries and index 32 current, one is dropped in front and the index becomes 31. With index 0
    // current nothing can go in front, and the last entry is cut below instead.
    const int front = std::min(m_current, length - limit);
    m_entries.erase(m_entries.begin(), m_entries.begin() + front);
    m_current -= front;
    length -= front;
    if (length > limit) m_entries.resize(length - std::min(length - 1, length - limit));
}

void CNavigationHistory::Clear() {
    m_entries.clear();
    m_current = -1;
    m_recording = true;
    m_lastModification = CNavEntry{};
}

void CNavigationHistory::Compact() {
    for (CNavEntry& entry : m_entries)
        if (entry.project && !m_jumper.IsProjectInSolution(entry.project)) entry.project = nullptr;
    for (int first = 0; first < static_cast<int>(m_entries.size()); ++first) {
        const CNavEntry& head = m_entries[first];
        // An entry without a nearby value starts no run, though it can join one through the same
        // element.
        if (head.nearby == 0) continue;
        std::int64_t low = head.nearby - kNearbySpan, high = head.nearby + kNearbySpan;
        int last = first;
        for (int next = first + 1; next < static_cast<int>(m_entries.size()); ++next) {
            const CNavEntry& entry = m_entries[next];
            const bool near = entry.nearby != 0 && entry.nearby >= low && entry.nearby <= high;
            if (!SamePath(entry.path, head.path) || (entry.element != head.element && !near)) break;
            // The range grows with each entry that joins. Starting at 10 it is 8 to 12; an entry
            // at 12 widens it to 14, so one at 14 still belongs.
            if (entry.nearby != 0) {
                low = std::min(low, entry.nearby - kNearbySpan);
                high = std::max(high, entry.nearby + kNearbySpan);
            }
            last = next;
        }
        if (last == first) continue;
        // The last entry of a run stays unless it is back at the head's value: 10, 12, 14 keeps 10
        // and 14, while 10, 12, 10 keeps just the first. A pair such as 10, 12 loses nothing.
        const int end = m_entries[last].nearby == head.nearby ? last + 1 : last;
        const int removed = end - (first + 1);
        if (removed <= 0) continue;
        m_entries.erase(m_entries.begin() + first + 1, m_entries.begin() + end);
        // The current index follows its entry, or falls back to the head of the run when that
        // entry was merged away.
        if (m_current > first && m_current < end)
            m_current = first;
        else if (m_current >= end)
            m_current -= removed;
    }
}

bool CNavigationHistory::Jump(const CNavEntry& entry, bool onlyOpened) {
    // Recording is off during the jump, so positions reported while the target is shown add no
    // entries. It also keeps the list still while entry refers into it.
    const bool was = SetRecording(false);
    const bool jumped = m_jumper.JumpTo(entry, onlyOpened);
    SetRecording(was);
    return jumped;
}

void CNavigationHistory::RemoveAt(int i) {
    m_entries.erase(m_entries.begin() + i);
    if (m_current >= i) --m_current;
    // Removing entry 0 while it is current makes the next one current; -1 is left for an empty
    // list.
    if (m_current < 0) m_current = m_entries.empty() ? -1 : 0;
}

bool CNavigationHistory::Failed() {
    m_jumper.ShowJumpFailed();
    return false;
}

bool CNavigationHistory::Back(bool query) {
    // Compact may move the current index, so it runs before the target is worked out. A query
    // skips it and leaves the history unchanged.
    if (!query) Compact();
    const bool onlyOpened = GetGlobalSetting().jumpOnlyOpenedDoc != 0;
    // When the user has moved to another document, the first Back returns to the current entry.
    // Only if that jump fails does the search go on to older ones.
    if (m_current >= 0 && !m_jumper.IsActiveDocument(m_entries[m_current].path.GetText())) {
        if (query || Jump(m_entries[m_current], onlyOpened)) return true;
    }
    int target = m_current - 1;
    if (query) return target >= 0 && target < static_cast<int>(m_entries.size());
    while (target >= 0 && target < static_cast<int>(m_entries.size())) {
        if (Jump(m_entries[target], onlyOpened)) {
            m_current = target;
            return true;
        }
        // The removed entry lies before the current one, so RemoveAt shifts the current index and
        // the target steps down to the next older entry.
        RemoveAt(target);
        --target;
    }
    return Failed();
}

bool CNavigationHistory::Forward(bool query) {
    if (!query) Compact();
    int target = m_current + 1;
    if (query) return target < static_cast<int>(m_entries.size());
    const bool onlyOpened = GetGlobalSetting().jumpOnlyOpenedDoc != 0;
    while (target >= 0 && target < static_cast<int>(m_entries.size())) {
        if (Jump(m_entries[target], onlyOpened)) {
            m_current = target;
            return true;
        }
        // The next entry now sits at the target's place.
        RemoveAt(target);
    }
    return Failed();
}

bool CNavigationHistory::GotoLastModification(bool query) {
    if (query) return !m_lastModification.path.IsEmpty();
    if (m_lastModification.path.IsEmpty()) return false;
    // The last modification is opened even if its document is closed, whatever the setting says,
    // and the current index is not moved.
    if (Jump(m_lastModification, false)) return true;
    // The unreachable position is forgotten, then the list is searched from its end for another
    // modification. Failing entries are removed on the way.
    m_lastModification = CNavEntry{};
    Compact();
    for (int target = static_cast<int>(m_entries.size()) - 1; target >= 0; --target) {
        if (m_entries[target].kind != kNavKindModification) continue;
        if (Jump(m_entries[target], false)) {
            m_current = target;
            return true;
        }
        RemoveAt(target);
    }
    return Failed();
}
