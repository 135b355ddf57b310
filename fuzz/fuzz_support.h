// What the fuzz targets share: the input as a file of this process (for readers that take a path),
// decoded text, a table store of each kind, and the stop on a broken promise.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/mem.h"
#include "base/table_store.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

// Stops the run as a finding: a reader or writer broke what it promises.
[[noreturn]] inline void FuzzFinding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

// A folder of this process only (mode 0700) in the temporary folder, made once and removed when the
// process ends normally; its system path.
inline const std::string& PrivateFolder() {
    struct Folder {
        std::string path;
        Folder() {
            const char* temp = std::getenv("TMPDIR");
            path = std::string(temp && *temp ? temp : "/tmp") + "/quarr_fuzz.XXXXXX";
            if (!mkdtemp(path.data())) FuzzFinding("no private folder can be made");
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes bytes to a fresh file of the private folder (created exclusively, never through a link).
inline void WritePrivateFile(const std::string& path, const void* data, std::size_t size) {
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) FuzzFinding("an input file cannot be made");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0) FuzzFinding("an input file cannot be written");
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

// The input written to a file of the private folder under the name; the stored path of it.
inline CWString InputAsFile(const std::uint8_t* data, std::size_t size, const char* name = "input") {
    const std::string path = PrivateFolder() + "/" + name;
    WritePrivateFile(path, data, size);
    return CWString(FromOsPath(path).c_str());
}

// The input decoded as a text file is (byte-order marks, UTF-8 otherwise).
inline std::u16string InputAsText(const std::uint8_t* data, std::size_t size) {
    CMMem bytes;
    bytes.Append(data, static_cast<std::int64_t>(size));
    CWString decoded;
    return bytes.DecodeText(decoded);
}

// A text table of the kind (CTableStore::Kind).
inline std::unique_ptr<CTextPropertyTable> NewTextTable(int kind) {
    if (kind == CTableStore::kSorted) return std::make_unique<CSortedTextPropertyTable>();
    if (kind == CTableStore::kUnique) return std::make_unique<CUniqueTextPropertyTable>();
    return std::make_unique<CNotSortedTextPropertyTable>();
}

// Prints every entry of a store to the error stream, for the report of a finding.
inline void PrintEntries(const char* title, const CTableStore& store) {
    std::fprintf(stderr, "%s (%lld entries):\n", title, static_cast<long long>(store.GetCount()));
    for (std::int64_t i = 0; i < store.GetCount(); ++i) {
        const WCHAR* key = store.GetKeyAt(i);
        const WCHAR* value = store.GetValueAt(i);
        std::fprintf(stderr, "  [%s] = [%s]\n", Utf16ToUtf8(key, wcslen(key)).c_str(),
                     Utf16ToUtf8(value, wcslen(value)).c_str());
    }
}

// Whether two stores hold the same entries in the same order.
inline bool SameEntries(const CTableStore& a, const CTableStore& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (std::int64_t i = 0; i < a.GetCount(); ++i)
        if (wcscmp(a.GetKeyAt(i), b.GetKeyAt(i)) != 0 || wcscmp(a.GetValueAt(i), b.GetValueAt(i)) != 0)
            return false;
    return true;
}
