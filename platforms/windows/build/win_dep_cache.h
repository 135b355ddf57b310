// The dependency table of incremental Windows builds: for each scanned source its last-write time and
// what it includes and the libraries it asks for, kept in "dep_cache.dat" between builds, refreshed by
// a scan that reads only changed files, and asked whether an object is out of date.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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

struct NoCaseLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const;
};

class CDepCacheTable {
public:
    static constexpr std::int32_t kMagic = 0x01346613;
    static constexpr std::int32_t kVersion = 1;

    struct Entry {
        std::uint64_t time = 0;
        std::unique_ptr<CDepList> list;  // null for a file without one (a library)
    };

    // True when the whole file was read and is consistent; anything else leaves the table empty.
    bool Load(const WCHAR* path);
    // True when the whole file was written.
    bool Save(const WCHAR* path) const;
    // 1 when the source or one of its dependencies is newer than the reference time or cannot be
    // checked, else 0.
    int IsOutOfDate(const WCHAR* source, std::uint64_t referenceTime) const;

    const Entry* Find(const std::u16string& path) const;
    // Records the path with its time and an empty dependency list (replacing what it held).
    Entry& Record(const std::u16string& path, std::uint64_t time);
    void SetTime(const std::u16string& path, std::uint64_t time);
    bool IsEmpty() const { return m_entries.empty(); }
    const std::map<std::u16string, Entry, NoCaseLess>& Entries() const { return m_entries; }

private:
    std::map<std::u16string, Entry, NoCaseLess> m_entries;
};

// One dependency scan of a build: the folders to resolve names in, the table of the last build, the
// new table and the results of the files scanned so far (each file is read once per build).
struct DepScanRun {
    const CIUniqueStringArray* includeFolders = nullptr;
    const CIUniqueStringArray* libraryFolders = nullptr;
    const CDepCacheTable* oldTable = nullptr;
    CDepCacheTable* newTable = nullptr;
    std::map<std::u16string, int, NoCaseLess> results;  // a file being scanned counts as 1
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
                        std::u16string& path, std::uint64_t& time);

// A file's last-write time; false when it does not exist.
bool ReadFileTime(const std::u16string& path, std::uint64_t& time);
