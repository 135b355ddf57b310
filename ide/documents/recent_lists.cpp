// The recent-file and recent-solution lists.
#include "ide/documents/recent_lists.h"

#include <algorithm>

#include "base/text_property_table.h"
#include "port/wide_crt.h"

namespace {

// Keeps two newest-first path lists and moves them to and from numbered keys of a text property
// table. Adding a path first removes its equals, so a list holds it once, and then trims the tail.
// Loading replaces both lists; saving builds a new table from them, so dropped entries leave no
// stale keys.
void ReadList(const CTextPropertyTable& table, const WCHAR* prefix, std::size_t limit,
              std::vector<std::u16string>& out) {
    out.clear();
    CWString key;
    for (std::size_t i = 1; i <= limit; ++i) {
        const WCHAR* value = table.GetValue(key.Format(u"%s%d", prefix, static_cast<int>(i)).GetText(), u"");
        // A gap is passed over and does not end the read: file1 and file3 alone load as two
        // entries, which the next save numbers 1 and 2.
        if (!IsEmptyText(value)) out.emplace_back(value);
    }
}

void WriteList(CTextPropertyTable& table, const WCHAR* prefix, const std::vector<std::u16string>& list) {
    CWString key;
    for (std::size_t i = 0; i < list.size(); ++i)
        table.GetStore()->Set(key.Format(u"%s%d", prefix, static_cast<int>(i + 1)).GetText(), list[i].c_str());
}

}  // namespace

void CRecentLists::Remove(std::vector<std::u16string>& list, const WCHAR* path) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [path](const std::u16string& held) { return _wcsicmp(held.c_str(), path) == 0; }),
               list.end());
}

bool CRecentLists::RemoveLastSolution(const WCHAR* path) {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
    // without wrapping.
    for (std::size_t i = m_solutions.size(); i-- > 0;) {
        if (_wcsicmp(m_solutions[i].c_str(), path) != 0) continue;
        m_solutions.erase(m_solutions.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void CRecentLists::Add(std::vector<std::u16string>& list, const WCHAR* path, std::size_t limit) {
    if (IsEmptyText(path)) return;
    // The path must not point into this list, since Remove may destroy that string before it is
    // inserted.
    Remove(list, path);
    list.insert(list.begin(), path);
    // With 6 files held, a new path makes 7 and the resize drops the last, which is the oldest.
    if (list.size() > limit) list.resize(limit);
}

void CRecentLists::Load(const WCHAR* path) {
    CNotSortedTextPropertyTable table;
    if (!table.LoadFile(path)) {
        m_files.clear();
        m_solutions.clear();
        return;
    }
    ReadList(table, u"file", kMaxFiles, m_files);
    ReadList(table, u"solution", kMaxSolutions, m_solutions);
}

bool CRecentLists::Save(const WCHAR* path) const {
    CNotSortedTextPropertyTable table;
    WriteList(table, u"file", m_files);
    WriteList(table, u"solution", m_solutions);
    return table.SaveFile(path);
}
