// The dependency table, its file and the dependency scan of incremental Windows builds.
#include "platforms/windows/build/win_dep_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "platforms/windows/build/win_include_names.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/whole_file.h"
#include "system/plugin_file_helpers.h"

namespace {

// A dependency file larger than this is refused as foreign.
constexpr std::size_t kMaxCacheFileBytes = 256u << 20;

bool ReadBytes(const std::u16string& path, std::string& bytes, std::size_t limit) {
    return ReadWholeFile(ToOsPath(path.c_str()), bytes, limit);
}

// The reader of the file's bytes: every count is checked against the bytes left.
class CacheReader {
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit CacheReader(const std::string& bytes) : m_bytes(bytes) {}
    // The low byte comes first in the file, so the loop starts with the highest: the bytes 01 02
    // 00 00 give 0x0201, or 513. When too few bytes are left, neither the value nor the position
    // changes.
    bool Int32(std::int32_t& value) {
        if (Left() < 4) return false;
        std::uint32_t raw = 0;
        for (int i = 3; i >= 0; --i) raw = raw << 8 | static_cast<unsigned char>(m_bytes[m_at + i]);
        value = static_cast<std::int32_t>(raw);
        m_at += 4;
        return true;
    }
    bool UInt64(std::uint64_t& value) {
        if (Left() < 8) return false;
        value = 0;
        for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(m_bytes[m_at + i]);
        m_at += 8;
        return true;
    }
    // An int32 count, then per text an int32 byte length (0, or even with a final zero character) and
    // the UTF-16LE units.
    bool TextArray(std::vector<std::u16string>& texts) {
        std::int32_t count = 0;
        // Each text takes at least the 4 bytes of its length, which caps the count before memory
        // is reserved: with 100 bytes left, more than 25 texts can't be genuine. On a later
        // failure the texts read so far remain in the vector, so the caller must discard it.
        if (!Int32(count) || count < 0 || static_cast<std::size_t>(count) > Left() / 4) return false;
        texts.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t length = 0;
            if (!Int32(length) || length < 0 || static_cast<std::size_t>(length) > Left() || length % 2 != 0) return false;
            std::u16string text(static_cast<std::size_t>(length) / 2, u'\0');
            for (std::size_t unit = 0; unit < text.size(); ++unit)
                text[unit] = static_cast<char16_t>(static_cast<unsigned char>(m_bytes[m_at + 2 * unit]) |
                                                   static_cast<unsigned char>(m_bytes[m_at + 2 * unit + 1]) << 8);
            m_at += static_cast<std::size_t>(length);
            if (!text.empty()) {
                // The stored length includes the final zero: "ab" has length 6, which makes three
                // units, of which the last is dropped. A zero inside is refused because the path
                // would be cut short wherever it is passed on as a C string.
                if (text.back() != u'\0') return false;
                text.pop_back();
                if (text.find(u'\0') != std::u16string::npos) return false;
            }
            texts.push_back(std::move(text));
        }
        return true;
    }
    // The position never passes the end, as every read checks first; otherwise this unsigned
    // subtraction would wrap to a huge number.
    std::size_t Left() const { return m_bytes.size() - m_at; }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

// The file's bytes written into one buffer sized beforehand.
class CacheWriter {
public:
    // The size is only a reservation: a wrong one costs a reallocation but doesn't damage the
    // output.
    explicit CacheWriter(std::size_t size) { m_out.reserve(size); }
    // Shifting instead of copying memory fixes the byte order to the one CacheReader expects,
    // whatever the machine's own order.
    void Int32(std::uint32_t value) {
        const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                               static_cast<char>(value >> 24)};
        m_out.append(bytes, 4);
    }
    // The low half goes first, which gives the same eight bytes, lowest first, that
    // CacheReader::UInt64 puts together.
    void UInt64(std::uint64_t value) {
        Int32(static_cast<std::uint32_t>(value));
        Int32(static_cast<std::uint32_t>(value >> 32));
    }
    // The form TextArray reads: each text with its final zero character, an empty one as length 0.
    void TextArray(const std::vector<const std::u16string*>& texts) {
        Int32(static_cast<std::uint32_t>(texts.size()));
        for (const std::u16string* text : texts) {
            Int32(text->empty() ? 0 : static_cast<std::uint32_t>((text->size() + 1) * 2));
            if (text->empty()) continue;
            const std::size_t at = m_out.size();
            m_out.resize(at + (text->size() + 1) * 2);
            // The pointer may be taken only after the resize, which can move the buffer.
            char* unit = m_out.data() + at;
            for (char16_t ch : *text) {
                *unit++ = static_cast<char>(ch & 0xFF);
                *unit++ = static_cast<char>(ch >> 8);
            }
            unit[0] = unit[1] = '\0';
        }
    }
    const std::string& Bytes() const { return m_out; }

private:
    std::string m_out;
};

// The bytes a text array takes in the file.
std::size_t TextArraySize(const std::vector<const std::u16string*>& texts) {
    // Must follow the layout of CacheWriter::TextArray: the texts "ab" and "" take 4 for the
    // count, 4 + 6 for the first and 4 for the second, 18 bytes in all.
    std::size_t size = 4;
    for (const std::u16string* text : texts) size += 4 + (text->empty() ? 0 : (text->size() + 1) * 2);
    return size;
}

}  // namespace

// Only A to Z are folded; other letters keep their case, and slashes are left as they are. Both
// the tables and the results of a scan run are keyed by this form, so a lookup with an unfolded
// path can miss.
std::u16string DepPathKey(const std::u16string& path) {
    std::u16string key = path;
    for (char16_t& ch : key)
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    return key;
}

// Paths that differ only in case count as one, and the first keeps its spelling and its time.
// Paths and times are parallel arrays, so they must grow and shrink together.
void CDepList::AddUnique(const std::u16string& path, std::uint64_t time) {
    for (const std::u16string& existing : m_paths)
        if (CompareTextNoCase(existing.c_str(), path.c_str()) == 0) return;
    m_paths.push_back(path);
    m_times.push_back(time);
}

void CDepList::RemoveAt(std::size_t index) {
    m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
    m_times.erase(m_times.begin() + static_cast<std::ptrdiff_t>(index));
}

// Expects a key already folded by DepPathKey.
const CDepCacheTable::Entry* CDepCacheTable::FindKey(const std::u16string& key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

// An entry that exists keeps the spelling of its path, but its list is replaced by an empty one,
// so pointers to the former list become invalid.
CDepCacheTable::Entry& CDepCacheTable::Record(const std::u16string& key, const std::u16string& path, std::uint64_t time) {
    Entry& entry = m_entries[key];
    if (entry.path.empty()) entry.path = path;
    entry.time = time;
    entry.list = std::make_unique<CDepList>();
    return entry;
}

// The table is emptied first and is empty again after every failure, so a caller can go on with it
// as if there had been no file. The layout is magic, version, count, paths, byte length of the
// times, times, then a flag and an optional list per path.
bool CDepCacheTable::Load(const WCHAR* path) {
    m_entries.clear();
    std::string bytes;
    if (!path || !ReadBytes(path, bytes, kMaxCacheFileBytes)) return false;
    CacheReader reader(bytes);
    std::int32_t magic = 0, version = 0, count = 0;
    std::vector<std::u16string> paths;
    if (!reader.Int32(magic) || magic != kMagic || !reader.Int32(version) || version < 0 || version > kVersion ||
        !reader.Int32(count) || count < 0 || !reader.TextArray(paths) || paths.size() != static_cast<std::size_t>(count))
        return false;
    std::int32_t timesLength = 0;
    // The length repeats the count as a check: 3 paths need 24. The product is formed in 64 bits,
    // where 8 times the largest int32 can't overflow.
    if (!reader.Int32(timesLength) || static_cast<std::int64_t>(timesLength) != 8 * static_cast<std::int64_t>(count) ||
        reader.Left() < static_cast<std::size_t>(timesLength))
        return false;
    std::vector<std::uint64_t> times(paths.size());
    // The results need no check, since the bytes for all times were found present just above.
    for (std::uint64_t& time : times) reader.UInt64(time);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::int32_t flag = 0;
        std::vector<std::u16string> dependencies;
        if (!reader.Int32(flag) || (flag != 0 && flag != 1) || (flag == 1 && !reader.TextArray(dependencies))) {
            m_entries.clear();
            return false;
        }
        // The key isn't stored in the file but derived again from the path.
        const auto [place, added] = m_entries.try_emplace(DepPathKey(paths[i]));
        if (!added) {  // a path twice: not a file this table wrote
            m_entries.clear();
            return false;
        }
        Entry& entry = place->second;
        entry.path = std::move(paths[i]);
        entry.time = times[i];
        if (flag == 1) {
            entry.list = std::make_unique<CDepList>();
            // The file holds no times for dependencies. They stay 0 here until TakeOverList reads
            // the current ones for the list in the new table.
            for (const std::u16string& dependency : dependencies) entry.list->AddUnique(dependency, 0);
        }
    }
    return true;
}

// The sorted order makes equal tables give equal bytes, whatever order the container hands them
// out in; the comparison at the end depends on that. The pointers gathered here refer into
// m_entries, which must not change before the bytes are written.
bool CDepCacheTable::Save(const WCHAR* path) const {
    // Sorted by key: the order of the paths compared without case.
    std::vector<std::pair<const std::u16string*, const Entry*>> sorted;
    sorted.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) sorted.emplace_back(&key, &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<const std::u16string*> paths;
    paths.reserve(sorted.size());
    std::vector<std::vector<const std::u16string*>> lists(sorted.size());
    // Three header numbers, the length of the times and the times themselves; the flags and text
    // arrays are added below. A single entry "ab" without dependencies comes to 24 + 4 + 14 = 42
    // bytes.
    std::size_t size = 3 * 4 + 4 + 8 * sorted.size();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Entry& entry = *sorted[i].second;
        paths.push_back(&entry.path);
        size += 4;
        if (!entry.list || entry.list->GetCount() == 0) continue;
        for (std::size_t d = 0; d < entry.list->GetCount(); ++d) lists[i].push_back(&entry.list->GetPath(d));
        size += TextArraySize(lists[i]);
    }
    size += TextArraySize(paths);
    CacheWriter out(size);
    out.Int32(kMagic);
    out.Int32(kVersion);
    out.Int32(static_cast<std::uint32_t>(sorted.size()));
    out.TextArray(paths);
    out.Int32(static_cast<std::uint32_t>(8 * sorted.size()));
    // The times have no key of their own: Load pairs them with the paths by position, so both must
    // be written in the sorted order. The same goes for the lists that follow.
    for (const auto& [key, entry] : sorted) out.UInt64(entry->time);
    for (const std::vector<const std::u16string*>& dependencies : lists) {
        // A file without dependencies is stored without a list.
        out.Int32(dependencies.empty() ? 0 : 1);
        if (!dependencies.empty()) out.TextArray(dependencies);
    }
    // The same bytes leave the file and its time alone.
    return WriteFileIfChanged(path, out.Bytes().data(), static_cast<std::int64_t>(out.Bytes().size()), true);
}

// Returns 1 if the source or something it reaches is strictly newer than the reference; an equal
// time counts as current. A source without an entry is judged by its own file time alone, and one
// whose time can't be read counts as out of date.
int CDepCacheTable::IsOutOfDate(const WCHAR* source, std::uint64_t referenceTime) const {
    const Entry* entry = Find(source);
    std::uint64_t time = 0;
    if (entry) time = entry->time;
    else if (!ReadFileTime(source, time)) return 1;
    if (time > referenceTime) return 1;
    // Depth first; each entry is walked once per question.
    std::set<const Entry*> visited;
    std::vector<const Entry*> pending;
    if (entry) pending.push_back(entry);
    while (!pending.empty()) {
        const Entry* current = pending.back();
        pending.pop_back();
        // The visited set is what ends the walk when headers include each other, and it spares a
        // header shared by many includers from being walked again.
        if (!current->list || !visited.insert(current).second) continue;
        for (std::size_t i = 0; i < current->list->GetCount(); ++i) {
            // The time in the list stands for the dependency itself, which also covers libraries
            // and other files that have no entry. The entry found next only leads on to that
            // file's own dependencies.
            if (current->list->GetTime(i) > referenceTime) return 1;
            if (const Entry* next = Find(current->list->GetPath(i))) pending.push_back(next);
        }
    }
    return 0;
}

bool ReadFileTime(const std::u16string& path, std::uint64_t& time) {
    FILE_SIZE_AND_TIME info;
    if (!GetFileSizeAndTime(path.c_str(), info)) return false;
    time = static_cast<std::uint64_t>(info.lastWriteTime);
    return true;
}

// Remembers missing files as well as found ones, so a search through many folders asks the file
// system once per spelling of a path. A file changed after the first question keeps its first time
// for as long as this object is used.
bool CFileTimes::Read(const std::u16string& path, std::uint64_t& time) {
    const auto [place, added] = m_answers.try_emplace(path);
    Answer& answer = place->second;
    if (added) answer.exists = ReadFileTime(path, answer.time);
    time = answer.time;
    return answer.exists;
}

// Expects the extension without its dot; case doesn't matter.
bool IsScannedSourceExtension(const WCHAR* extension) {
    for (const WCHAR* known : {u"c", u"cc", u"cpp", u"cxx", u"h", u"hpp"})
        if (CompareTextNoCase(extension, known) == 0) return true;
    return false;
}

namespace {

// Only backslashes are looked for, so the name must have its slashes normalised already. A leading
// backslash suffices, while "c:a.h" without a backslash after the colon counts as relative.
bool IsAbsoluteName(const std::u16string& name) {
    return (!name.empty() && name[0] == u'\\') ||
           (name.size() >= 3 && ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z')) &&
            name[1] == u':' && name[2] == u'\\');
}

// A null or empty folder yields the name alone, and a folder that already ends in a backslash gets
// no second one.
std::u16string Joined(const WCHAR* folder, const std::u16string& name) {
    std::u16string path = folder ? folder : u"";
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    return path + name;
}

// The path is set only on success, whereas the time is overwritten either way.
bool Exists(CFileTimes& times, const std::u16string& path, std::u16string& out, std::uint64_t& time) {
    if (!times.Read(path, time)) return false;
    out = path;
    return true;
}

}  // namespace

// The first hit wins: firstFolder, then the folders in their order, so that order decides between
// headers of the same name. An absolute name is tried only as written. Either folder argument may
// be null.
bool ResolveIncludePath(const std::u16string& name, const WCHAR* firstFolder, const CIUniqueStringArray* folders,
                        CFileTimes& times, std::u16string& path, std::uint64_t& time) {
    if (name.empty()) return false;
    if (IsAbsoluteName(name)) return Exists(times, name, path, time);
    if (firstFolder && Exists(times, Joined(firstFolder, name), path, time)) return true;
    for (std::int64_t i = 0; folders && i < folders->GetCount(); ++i)
        if (Exists(times, Joined(folders->GetAt(i), name), path, time)) return true;
    return false;
}

namespace {

// The walk over one file's text: literals and comments passed over, include and library pragma
// directives resolved into the file's list.
class DependencyWalk {
public:
    // The walker keeps references only: the text, the folder and the list must outlive it, and the
    // list must not be replaced during the walk.
    DependencyWalk(DepScanRun& run, const std::u16string& text, const std::u16string& folder, CDepList& list)
        : m_run(run), m_text(text), m_folder(folder), m_list(list) {}

    // False when a literal, include name or library name is left open.
    bool Walk() {
        const std::size_t size = m_text.size();
        while (m_at < size) {
            const char16_t ch = m_text[m_at];
            if (ch == u'"' || ch == u'\'') {
                if (!SkipLiteral(ch)) return false;
            } else if (ch == u'/' && m_at + 1 < size && m_text[m_at + 1] == u'/') {
                // Stops at the line break, not behind it. A block comment left open, by contrast,
                // runs to the end of the text and isn't a failure.
                const std::size_t end = m_text.find(u'\n', m_at + 2);
                m_at = end == std::u16string::npos ? size : end;
            } else if (ch == u'/' && m_at + 1 < size && m_text[m_at + 1] == u'*') {
                const std::size_t end = m_text.find(u"*/", m_at + 2);
                m_at = end == std::u16string::npos ? size : end + 2;
            } else if (ch == u'#') {
                // Conditional blocks aren't evaluated, so an include in a branch that isn't
                // compiled is listed too if its file is found.
                ++m_at;
                if (!Directive()) return false;
            } else {
                ++m_at;
            }
        }
        return true;
    }

private:
    // The position may equal the size of the text, where compare sees an empty rest; beyond it
    // compare would throw.
    bool Starts(const char16_t* word) const { return m_text.compare(m_at, std::char_traits<char16_t>::length(word), word) == 0; }
    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\t')) ++m_at;
    }
    // Moves only on a match. It tests a prefix, not a whole word, so callers must check what
    // follows where that matters.
    bool Take(const char16_t* word) {
        if (!Starts(word)) return false;
        m_at += std::char_traits<char16_t>::length(word);
        return true;
    }

    bool SkipLiteral(char16_t mark) {
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char16_t ch = m_text[m_at];
            if (ch == u'\\') {
                // The character after a backslash is skipped, so an escaped quote doesn't close
                // the literal. A \n in that place makes the scan fail.
                ++m_at;
                if (m_at < m_text.size() && m_text[m_at] == u'\n') return false;
            } else if (ch == mark) {
                ++m_at;
                return true;
            } else if (ch == u'\n' || ch == u'\r') {
                return false;
            }
        }
        return false;
    }

    // The text up to the closing mark on the same line, blanks trimmed and separators normalised.
    bool TakeName(char16_t close, std::u16string& name) {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != close) {
            if (m_text[m_at] == u'\n' || m_text[m_at] == u'\r') return false;
            ++m_at;
        }
        if (m_at == m_text.size()) return false;
        std::u16string raw = m_text.substr(start, m_at - start);
        ++m_at;
        const std::size_t first = raw.find_first_not_of(u" \t");
        const std::size_t last = raw.find_last_not_of(u" \t");
        // A name of blanks only becomes empty. That isn't an error here; ResolveIncludePath finds
        // nothing for it.
        name = NormalizePathSlashes(first == std::u16string::npos ? std::u16string() : raw.substr(first, last - first + 1));
        return true;
    }

    // Starts just behind the '#'. False means only that a name was left open; a directive of
    // another kind returns true, and Walk carries on from wherever the position stands, so
    // literals and comments in the rest of the line are still skipped properly.
    bool Directive() {
        SkipBlanks();
        if (Take(u"include")) {
            SkipBlanks();
            // An include whose name comes from a macro has no mark here and is passed over, as
            // macros aren't expanded.
            if (m_at >= m_text.size() || (m_text[m_at] != u'"' && m_text[m_at] != u'<')) return true;
            const bool quoted = m_text[m_at++] == u'"';
            std::u16string name;
            if (!TakeName(quoted ? u'"' : u'>', name)) return false;
            std::u16string path;
            std::uint64_t time = 0;
            // A quoted name is looked for beside the including file first; a name in angle
            // brackets gets a null first folder and goes straight to the include folders. A name
            // found nowhere isn't listed and doesn't fail the scan.
            if (ResolveIncludePath(name, quoted ? m_folder.c_str() : nullptr, m_run.includeFolders, m_run.times, path, time)) {
                // A header whose scan fails stays listed and counts as newer than every object.
                if (ScanDependencies(m_run, path, &time) == 0) time = kDepTimeUnreadable;
                m_list.AddUnique(path, time);
            }
            return true;
        }
        if (!Take(u"pragma") || m_at >= m_text.size() || (m_text[m_at] != u' ' && m_text[m_at] != u'\t')) return true;
        SkipBlanks();
        if (!Take(u"comment")) return true;
        SkipBlanks();
        if (!Take(u"(")) return true;
        SkipBlanks();
        if (!Take(u"lib")) return true;
        SkipBlanks();
        if (!Take(u",")) return true;
        SkipBlanks();
        if (!Take(u"\"")) return true;
        std::u16string name;
        if (!TakeName(u'"', name)) return false;
        SkipBlanks();
        if (!Take(u")")) return true;
        std::u16string path;
        std::uint64_t time = 0;
        // Unlike a header, a library goes into the list with its file time and isn't passed to
        // ScanDependencies.
        if (ResolveIncludePath(name, m_folder.c_str(), m_run.libraryFolders, m_run.times, path, time)) m_list.AddUnique(path, time);
        return true;
    }

    DepScanRun& m_run;
    const std::u16string& m_text;
    const std::u16string& m_folder;
    CDepList& m_list;
    std::size_t m_at = 0;
};

// The order of the tests matters: a byte order mark decides first, then plain ASCII, then the
// system code page, with UTF-8 as the last resort when that conversion fails.
std::u16string DecodeSource(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // The two bytes of the mark are left out, and an odd byte at the end is dropped: 7 bytes
        // give 2 units.
        std::u16string text((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        return text;
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Utf8ToUtf16(bytes.data() + 3, bytes.size() - 3);
    // ASCII reads the same in every code page the system uses: no conversion needed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    std::u16string text;
    if (!SystemNarrowToUtf16(bytes.data(), bytes.size(), text)) text = Utf8ToUtf16(bytes.data(), bytes.size());
    return text;
}

// Takes over the list of an unchanged file, with every dependency's current time.
void TakeOverList(DepScanRun& run, const CDepList& old, CDepList& list) {
    for (std::size_t i = 0; i < old.GetCount(); ++i) list.AddUnique(old.GetPath(i), 0);
    // Runs backwards so that removing a dependency that no longer exists doesn't shift those still
    // to be visited. The nested scans leave this list alone, since a file being scanned is
    // answered from run.results.
    for (std::size_t i = list.GetCount(); i-- > 0;) {
        std::uint64_t time = 0;
        if (!run.times.Read(list.GetPath(i), time)) {
            list.RemoveAt(i);
            continue;
        }
        // Libraries are listed, never scanned (the scan takes them as found).
        if (ScanDependencies(run, list.GetPath(i), &time) == 0) time = kDepTimeUnreadable;
        list.SetTime(i, time);
    }
}

}  // namespace

// Returns 0 when the file is missing, can't be read or has an open literal or name, otherwise 1. A
// caller that already knows the file's time passes it in givenTime and saves the lookup.
int ScanDependencies(DepScanRun& run, const std::u16string& path, const std::uint64_t* givenTime) {
    // A file is read once per build; every includer gets its remembered result (a file still being
    // scanned, reached through a cycle, counts as found) without asking the file system again.
    const std::u16string key = DepPathKey(path);
    if (const auto remembered = run.results.find(key); remembered != run.results.end()) return remembered->second;
    std::uint64_t time = 0;
    if (givenTime) time = *givenTime;
    else if (!run.times.Read(path, time)) return 0;
    const std::size_t slash = path.rfind(u'\\');
    const std::size_t dot = path.rfind(u'.');
    // A dot before the last backslash belongs to a folder, so "a.b\file" has no extension. Files
    // of other kinds count as found but get no entry in the new table and are never read.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash) ||
        !IsScannedSourceExtension(path.c_str() + dot + 1))
        return 1;
    // The 1 is entered before the scan to end cycles: if a.h includes b.h, which includes a.h, the
    // second request for a.h returns at once. This reference is held while nested scans add
    // further results, so the container must keep references valid on insertion.
    int& result = run.results.emplace(key, 1).first->second;
    // Must come before the walk, which fills entry.list. Nested scans record into the same table
    // meanwhile, so its container must keep references valid too. The new table is required, the
    // old one may be null.
    CDepCacheTable::Entry& entry = run.newTable->Record(key, path, time);
    const CDepCacheTable::Entry* old = run.oldTable ? run.oldTable->FindKey(key) : nullptr;
    int scanned = 1;
    // The times must be equal, not merely no newer, so a file replaced by an older copy is read
    // again as well.
    if (old && old->time == time && time != kDepTimeUnreadable) {
        if (old->list) TakeOverList(run, *old->list, *entry.list);
    } else {
        std::string bytes;
        ++run.filesRead;
        if (!ReadBytes(path, bytes, SIZE_MAX)) {
            scanned = 0;
        } else {
            const std::u16string text = DecodeSource(bytes);
            // The folder keeps its final backslash: "C:\p\a.cpp" gives "C:\p\". A path without a
            // backslash gives an empty folder.
            const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
            scanned = DependencyWalk(run, text, folder, *entry.list).Walk() ? 1 : 0;
        }
    }
    // A file whose scan failed is read again by the next build.
    if (scanned == 0) entry.time = kDepTimeUnreadable;
    result = scanned;
    return scanned;
}
