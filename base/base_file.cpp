// CDiskFile over a C runtime file in binary mode.
#include "base/base_file.h"

#include <utility>

#include "port/file_sync.h"
#include "port/os_path.h"

// Fails on platforms with a 32-bit long, such as 64-bit Windows, where the casts below would cut
// large offsets.
static_assert(sizeof(long) == 8, "file positions are passed to fseek and ftell as long");

namespace {

// A path with '/' separators turned into the stored '\\'.
CWString StoredPath(const WCHAR* path) {
    // Works on a copy, leaving the caller's text as it was: "a/b" is stored as "a\b".
    CWString stored(path);
    for (std::int64_t k = 0; k < stored.GetLength(); ++k)
        if (stored.GetBuffer()[k] == u'/') stored.GetBuffer()[k] = u'\\';
    return stored;
}

}  // namespace

const CComTypeId& CBaseFile::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CBaseFile");
    return identity;
}

const CComTypeId& CDiskFile::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CDiskFile");
    return identity;
}

// Answers for this class and its base only; a class derived from CDiskFile would have to add its
// own identity.
bool CDiskFile::IsKindOf(const CComTypeId& identity) const {
    return IsSameComTypeId(identity, ClassIdentity()) ||
           IsSameComTypeId(identity, CBaseFile::ClassIdentity());
}

// A result below n means the end or a read error; 0 also stands for no open file or a count that
// is not positive.
std::int64_t CDiskFile::Read(void* buffer, std::int64_t n) {
    if (!m_file || n <= 0) return 0;
    return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(n), m_file));
}

// Writing 0 bytes succeeds while a file is open. A partial write counts as failure, although some
// bytes may have gone out.
bool CDiskFile::Write(const void* data, std::int64_t n) {
    if (!m_file || n < 0) return false;
    return std::fwrite(data, 1, static_cast<std::size_t>(n), m_file) == static_cast<std::size_t>(n);
}

// May be called repeatedly, since the handle is cleared; both open methods and the destructor rely
// on that.
void CDiskFile::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_path.Free();
}

bool CDiskFile::Seek(std::int64_t offset, int origin) {
    // Maps SeekOrigin values to the C constants by index, so the order must follow that enum.
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!m_file || origin < 0 || origin > 2) return false;
    return std::fseek(m_file, static_cast<long>(offset), kOrigins[origin]) == 0;
}

std::int64_t CDiskFile::Tell() { return m_file ? std::ftell(m_file) : 0; }

bool CDiskFile::IsEof() { return !m_file || std::feof(m_file); }

std::int64_t CDiskFile::GetLength() {
    if (!m_file) return 0;
    long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return 0;
    long length = std::ftell(m_file);
    // Puts the position back. A successful fseek also clears the end-of-file mark, so IsEof is
    // false afterwards until another read hits the end.
    std::fseek(m_file, position, SEEK_SET);
    return length < 0 ? 0 : length;
}

bool CDiskFile::Open(const WCHAR* path, int mode) {
    // Comes before the mode check, so even a call with a bad mode leaves the object closed.
    Close();
    if (mode != kOpenRead && mode != kOpenWrite) return false;
    CWString stored = StoredPath(path);
    m_file = std::fopen(ToOsPath(stored.GetText()).c_str(), mode == kOpenRead ? "rb" : "wb");
    if (!m_file) return false;
    // Set only on success, so the path stays empty after a failed open.
    m_path = std::move(stored);
    return true;
}

bool CDiskFile::OpenFresh(const WCHAR* path, const WCHAR* modeSource) {
    Close();
    CWString stored = StoredPath(path);
    m_file = OpenFreshFile(ToOsPath(stored.GetText()), ToOsPath(StoredPath(modeSource).GetText()));
    if (!m_file) return false;
    m_path = std::move(stored);
    return true;
}

bool CDiskFile::FlushToDisk() { return FlushFileToDisk(m_file); }
