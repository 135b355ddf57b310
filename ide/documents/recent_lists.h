// CRecentLists: the recently opened documents (6) and solutions (12), newest first, kept in
// "recent_lists.cfg_w" of the per-user root as the keys file1… and solution1….
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

inline constexpr WCHAR kRecentListsFileName[] = u"recent_lists.cfg_w";

class CRecentLists {
public:
    static constexpr std::size_t kMaxFiles = 6;
    static constexpr std::size_t kMaxSolutions = 12;

    // The path goes to the front; an equal one (without case) leaves its old place; the oldest beyond
    // the limit is dropped.
    void AddFile(const WCHAR* path) { Add(m_files, path, kMaxFiles); }
    void AddSolution(const WCHAR* path) { Add(m_solutions, path, kMaxSolutions); }
    // The path (without case) leaves its list: an entry that no longer opens.
    void RemoveFile(const WCHAR* path) { Remove(m_files, path); }
    void RemoveSolution(const WCHAR* path) { Remove(m_solutions, path); }
    void ClearSolutions() { m_solutions.clear(); }
    // The oldest entry equal to the path without case leaves the list; false when none is.
    bool RemoveLastSolution(const WCHAR* path);
    const std::vector<std::u16string>& Files() const { return m_files; }
    const std::vector<std::u16string>& Solutions() const { return m_solutions; }

    // A missing or unreadable file gives empty lists.
    void Load(const WCHAR* path);
    // The file is written beside and renamed into place; false when it could not be written.
    bool Save(const WCHAR* path) const;

private:
    static void Add(std::vector<std::u16string>& list, const WCHAR* path, std::size_t limit);
    static void Remove(std::vector<std::u16string>& list, const WCHAR* path);

    std::vector<std::u16string> m_files;
    std::vector<std::u16string> m_solutions;
};
