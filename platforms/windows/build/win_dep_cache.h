// The dependency table of incremental Windows builds: for each scanned source its last-write time and
// what it includes and the libraries it asks for, kept in "dep_cache.dat" between builds, refreshed by
// a scan that reads only changed files, and asked whether an object is out of date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/wstring.h"

class CIUniqueStringArray;

// A file time (100 ns since 1601) that stands for "cannot be checked": newer than every object.
constexpr std::uint64_t kDepTimeUnreadable = UINT64_MAX;

// A source's dependencies in the order they were added, each with its last-write time.
class CDepList {
public:
    // Adds the dependency unless its path (compared without case) is already in the list.
    void AddUnique(const std::u16string& path, std::uint64_t time);
    void RemoveAt(std::size_t index);
    std::size_t GetCount() const { return m_paths.size(); }
    const std::u16string& GetPath(std::size_t index) const { return m_paths[index]; }
    std::uint64_t GetTime(std::size_t index) const { return m_times[index]; }
    void SetTime(std::size_t index, std::uint64_t time) { m_times[index] = time; }

private:
    std::vector<std::u16string> m_paths;
    std::vector<std::uint64_t> m_times;
};

// The key of a path in the tables below: ASCII letters lower-cased, as paths compare without case
// ("A.H" and "a.h" are one file). A path is folded once and looked up by its key.
std::u16string DepPathKey(const std::u16string& path);

class CDepCacheTable {
public:
    static constexpr std::int32_t kMagic = 0x01346613;
    static constexpr std::int32_t kVersion = 1;

    struct Entry {
        std::u16string path;  // as first recorded
        std::uint64_t time = 0;
        std::unique_ptr<CDepList> list;  // null for a file without one (a library)
    };

    // True when the whole file was read and is consistent; anything else leaves the table empty.
    bool Load(const WCHAR* path);
    // True when the whole file was written (entries in the order of their paths compared without case,
    // so the same table gives the same bytes).
    bool Save(const WCHAR* path) const;
    // 1 when the source or one of its dependencies is newer than the reference time or cannot be
    // checked, else 0.
    int IsOutOfDate(const WCHAR* source, std::uint64_t referenceTime) const;

    const Entry* Find(const std::u16string& path) const { return FindKey(DepPathKey(path)); }
    const Entry* FindKey(const std::u16string& key) const;
    // Records the path of the key with its time and an empty dependency list (replacing what it held;
    // the path keeps its first spelling). The entry stays in place while others are added.
    Entry& Record(const std::u16string& key, const std::u16string& path, std::uint64_t time);
    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t GetCount() const { return m_entries.size(); }

private:
    std::unordered_map<std::u16string, Entry> m_entries;  // by DepPathKey
};

// The last-write times asked during one build: each path is asked of the file system once, missing
// or not (a build reads a header's time once, however many sources include it).
class CFileTimes {
public:
    // False when the file does not exist.
    bool Read(const std::u16string& path, std::uint64_t& time);

private:
    struct Answer {
        bool exists = false;
        std::uint64_t time = 0;
    };
    std::unordered_map<std::u16string, Answer> m_answers;  // by the exact path, as the file system compares
};

// One dependency scan of a build: the folders to resolve names in, the table of the last build, the
// new table and the results of the files scanned so far (each file is read once per build).
struct DepScanRun {
    const CIUniqueStringArray* includeFolders = nullptr;
    const CIUniqueStringArray* libraryFolders = nullptr;
    const CDepCacheTable* oldTable = nullptr;
    CDepCacheTable* newTable = nullptr;
    std::unordered_map<std::u16string, int> results;  // by DepPathKey; a file being scanned counts as 1
    CFileTimes times;
    std::int64_t filesRead = 0;
};

// Whether files of the extension are scanned: c, cc, cpp, cxx, h and hpp, without case.
bool IsScannedSourceExtension(const WCHAR* extension);

// Scans the file (its time read when none is given) into the run's new table; 1 when the file was
// found and read to its end (or taken over unchanged), 0 when it is missing or its scan failed.
int ScanDependencies(DepScanRun& run, const std::u16string& path, const std::uint64_t* time = nullptr);

// The first existing file among the absolute name, or the name joined to the first folder (when given)
// and then to each folder of the list; false when none exists.
bool ResolveIncludePath(const std::u16string& name, const WCHAR* firstFolder, const CIUniqueStringArray* folders,
                        CFileTimes& times, std::u16string& path, std::uint64_t& time);

// A file's last-write time; false when it does not exist.
bool ReadFileTime(const std::u16string& path, std::uint64_t& time);
