// CMMem: growth by whole steps with a one-step shrink hysteresis.
#include "base/mem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/input_stream.h"
#include "port/file_system.h"
#include "port/heapkit/heapkit.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

// Keeps one heap block with its capacity and size, growing and shrinking it in steps so that small
// changes of size rarely reallocate. SetSize decides when to reallocate; the editing methods
// resize through it and then move or copy bytes. A resize may move the block, so addresses taken
// earlier must be fetched again. LoadFile and ReadFrom fill a separate block first and then hand
// it over through AttachBlock.
void CMMem::Free() {
    if (m_data) MFreeMemory(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_size = 0;
}

// With a block present this is SetSize, which calls back here only when there is none, so the two
// cannot loop. CapacityFor goes up to the next whole step even from an exact multiple: at step
// 254, 100 bytes get 254 and 254 bytes get 508.
BYTE* CMMem::Alloc(std::int64_t n) {
    if (m_data) return SetSize(n);
    if (n <= 0) return nullptr;
    m_capacity = CapacityFor(n);
    m_data = static_cast<BYTE*>(_MAllocMemory(static_cast<std::size_t>(m_capacity)));
    m_size = n;
    return m_data;
}

void CMMem::Reserve(std::int64_t n) {
    if (n <= m_capacity) return;
    const auto bytes = static_cast<std::size_t>(n);
    m_data = static_cast<BYTE*>(m_data ? MReallocMemory(m_data, bytes) : _MAllocMemory(bytes));
    m_capacity = n;
    // Without the wider step the next SetSize would give the room back. Holding 100 bytes and
    // reserving 1000 makes the step at least 900, so size 101 with 899 spare keeps the block.
    if (m_step < n - m_size) m_step = n - m_size;
}

BYTE* CMMem::SetSize(std::int64_t n) {
    // Most calls are appends into the room the block has: settled first, with the same tests as below.
    if (n > 0 && m_data && n <= m_capacity && m_capacity - n <= EffectiveStep()) {
        m_size = n;
        return m_data;
    }
    // An unchanged size leaves the block alone. At size 0 the result is null even when an emptied
    // block is still kept.
    if (n == m_size) return GetData();
    if (n <= 0) {
        Free();
        return nullptr;
    }
    if (!m_data) return Alloc(n);
    // Spare room of exactly one step is tolerated. At step 254 and capacity 508, size 254 keeps
    // the block, while 253 leaves 255 spare and reallocates to 254.
    if (m_capacity < n || m_capacity - n > EffectiveStep()) {
        m_capacity = CapacityFor(n);
        m_data = static_cast<BYTE*>(MReallocMemory(m_data, static_cast<std::size_t>(m_capacity)));
    }
    m_size = n;
    return m_data;
}

// A null src appends zero bytes. A non-null src must lie outside this buffer, since the resize may
// move the block before the copy.
void CMMem::Append(const void* src, std::int64_t n) {
    if (n <= 0) return;
    std::int64_t end = m_size;
    if (m_capacity - m_size >= n && (n == 1 || n == 2 || n == 4 || n == 8)) {
        m_size += n;  // one store into spare room
    } else {
        SetSize(m_size + n);
    }
    if (src)
        std::memcpy(m_data + end, src, static_cast<std::size_t>(n));
    else
        std::memset(m_data + end, 0, static_cast<std::size_t>(n));
}

void CMMem::Insert(std::int64_t pos, const void* src, std::int64_t n) {
    // A position at or past the end appends directly, leaving no gap.
    if (pos >= m_size) return Append(src, n);
    if (n <= 0) return;
    std::int64_t oldSize = m_size;
    SetSize(m_size + n);
    // The tail is moved after the resize, when the room exists, and with memmove because the two
    // ranges may overlap.
    std::memmove(m_data + pos + n, m_data + pos, static_cast<std::size_t>(oldSize - pos));
    if (src)
        std::memcpy(m_data + pos, src, static_cast<std::size_t>(n));
    else
        std::memset(m_data + pos, 0, static_cast<std::size_t>(n));
}

void CMMem::Replace(std::int64_t pos, std::int64_t oldLen, const void* src, std::int64_t newLen) {
    if (oldLen <= 0) {
        if (newLen > 0) Insert(pos, src, newLen);
        return;
    }
    if (newLen <= 0) return Remove(pos, oldLen);
    std::int64_t tail = m_size - pos - oldLen;
    // Growing resizes before moving the tail, to have room for it; shrinking moves the tail first,
    // because the resize could cut it off. For size 10, replacing 3 bytes at 2 with 5 moves the 5
    // tail bytes from 5 to 7 and ends at size 12.
    if (newLen > oldLen) {
        SetSize(m_size - oldLen + newLen);
        if (tail > 0)
            std::memmove(m_data + pos + newLen, m_data + pos + oldLen, static_cast<std::size_t>(tail));
    } else if (newLen < oldLen) {
        if (tail > 0)
            std::memmove(m_data + pos + newLen, m_data + pos + oldLen, static_cast<std::size_t>(tail));
        SetSize(m_size - oldLen + newLen);
    }
    if (src)
        std::memcpy(m_data + pos, src, static_cast<std::size_t>(newLen));
    else
        std::memset(m_data + pos, 0, static_cast<std::size_t>(newLen));
}

void CMMem::Remove(std::int64_t pos, std::int64_t n) {
    if (n <= 0) return;
    // Position -1 means the last n bytes; asking for the whole size or more frees the block.
    if (pos == -1) {
        if (m_size - n > 0)
            SetSize(m_size - n);
        else
            Free();
        return;
    }
    std::int64_t avail = m_size - pos;
    if (n < avail) {
        std::memmove(m_data + pos, m_data + pos + n, static_cast<std::size_t>(avail - n));
    } else {
        // A count running past the end is cut to what is there: size 10, position 7 and n 5 remove
        // 3 bytes.
        n = avail;
    }
    if (n == m_size)
        Free();
    else
        SetSize(m_size - n);
}

// Gives the address of the added bytes for the caller to fill, good until the next resize. Without
// zeroFill their content is unspecified.
BYTE* CMMem::AppendSpace(std::int64_t n, bool zeroFill) {
    std::int64_t end = m_size;
    if (n <= 0) return m_data ? m_data + end : nullptr;
    SetSize(m_size + n);
    if (zeroFill && n > 0) std::memset(m_data + end, 0, static_cast<std::size_t>(n));
    return m_data ? m_data + end : nullptr;
}

void CMMem::AppendText(const WCHAR* text) {
    // Two bytes per unit, and no terminator is stored.
    if (text && *text) Append(text, static_cast<std::int64_t>(wcslen(text)) * 2);
}

// Each narrow append removes the previous zero and writes its own, so the pieces join into one
// text: "ab" takes 3 bytes, and appending 5 drops to 2 and ends at 4.
void CMMem::DropNarrowTerminator() {
    if (m_size > 0 && m_data[m_size - 1] == 0) SetSize(m_size - 1);
}

void CMMem::AppendUtf8(const WCHAR* text) {
    if (!text || !*text) return;
    std::string utf8 = Utf16ToUtf8(text, wcslen(text));
    DropNarrowTerminator();
    Append(utf8.c_str(), static_cast<std::int64_t>(utf8.size()) + 1);
}

void CMMem::AppendAnsiChar(int c) {
    DropNarrowTerminator();
    const BYTE bytes[2] = {static_cast<BYTE>(c), 0};
    Append(bytes, 2);
}

void CMMem::AppendAnsiInt64(std::int64_t v) {
    std::string digits = std::to_string(v);
    DropNarrowTerminator();
    Append(digits.c_str(), static_cast<std::int64_t>(digits.size()) + 1);
}

std::int64_t CMMem::LoadFile(const WCHAR* path) {
    // Only a file: a folder opens too, and reports a length no memory can hold.
    const std::string osPath = ToOsPath(path);
    FileStatus status;
    std::FILE* file = GetTargetStatus(osPath, status) && status.kind == FileKind::File
                          ? std::fopen(osPath.c_str(), "rb")
                          : nullptr;
    if (!file) {
        Free();
        return -1;
    }
    // The length is the status's; the block is read straight into memory, without the stream's own
    // buffer.
    const std::int64_t length = status.size;
    if (length <= 0) {  // empty, or a file whose length cannot be taken
        std::fclose(file);
        Free();
        return length == 0 ? 0 : -1;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    // The length comes from outside: a file larger than memory is refused, never an abort.
    auto* block = static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(static_cast<std::size_t>(length)));
    // Fewer bytes than the status promised is no failure unless the stream reports an error; the
    // count read becomes the size.
    std::size_t got = block ? std::fread(block, 1, static_cast<std::size_t>(length), file) : 0;
    bool failed = !block || std::ferror(file);
    std::fclose(file);
    // The old content goes even when the read failed, so every failure leaves the buffer empty.
    Free();
    if (failed) {
        if (block) MFreeMemory(block);
        return -1;
    }
    AttachBlock(block, length);
    SetSize(static_cast<std::int64_t>(got));
    return static_cast<std::int64_t>(got);
}

// Unlike LoadFile, a failure leaves the held bytes as they were: they are replaced only after a
// complete read, or freed for a length of zero.
bool CMMem::ReadFrom(CBaseInputStream& stream) {
    std::int32_t length = 0;
    if (!stream.ReadInt32(&length)) return false;
    if (length < 0) {
        stream.SetErrorCode(kStreamShortRead);
        return false;
    }
    if (length == 0) {
        Free();
        return true;
    }
    // The length comes from the stream: checked against what remains before anything is allocated.
    BYTE* block = stream.AllocReadBlock(length);
    if (!block) return false;
    if (!stream.ReadExact(block, length)) {
        MFreeMemory(block);
        return false;
    }
    AttachBlock(block, length);
    return true;
}

// Held text must contain its terminating zero unit, since the comparison does not look at the
// size.
int CMMem::CompareText(const WCHAR* text) const {
    const WCHAR* held = m_size ? reinterpret_cast<const WCHAR*>(m_data) : u"";
    const int r = wcscmp(held, text ? text : u"");
    return (r > 0) - (r < 0);
}

void CMMem::SwapBlock(CMMem& other) {
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_size, other.m_size);
}

BYTE* CMMem::DetachBlock() {
    // EmptyKeepingBlock can leave a block at size 0, which is freed here.
    if (m_size == 0) Free();  // nothing held: no empty block goes to the caller
    BYTE* block = m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_size = 0;
    return block;
}

// The current block is freed first, so the one passed in must not be the one already held. A null
// block leaves the buffer empty whatever the size says.
void CMMem::AttachBlock(BYTE* block, std::int64_t size) {
    Free();
    m_data = block;
    m_capacity = block ? size : 0;
    m_size = block ? size : 0;
}

bool WriteFileBytes(const WCHAR* path, const void* data, std::int64_t n) {
    if (!path || !*path || n < 0) return false;
    std::FILE* file = std::fopen(ToOsPath(path).c_str(), "wb");
    if (!file) return false;
    std::size_t written = n ? std::fwrite(data, 1, static_cast<std::size_t>(n), file) : 0;
    // Closing writes out what is still buffered, so a write error may show only here and counts as
    // failure.
    bool closed = std::fclose(file) == 0;
    return closed && written == static_cast<std::size_t>(n);
}

std::uint32_t XorFoldChecksum(const void* data, std::int64_t n) {
    const BYTE* p = static_cast<const BYTE*>(data);
    std::uint32_t r = 0;
    std::int64_t words = n / 4;
    // Words are built byte by byte, so the result depends on neither alignment nor the machine's
    // byte order. Bytes 1, 2, 3, 4, 5 give 0x04030201, then the leftover 5 makes it 0x04030204.
    for (std::int64_t i = 0; i < words; ++i, p += 4)
        r ^= std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
             std::uint32_t(p[3]) << 24;
    for (std::int64_t i = 0; i < n % 4; ++i) r ^= std::uint32_t(p[i]) << (8 * i);
    return r;
}

void CMMem::AppendRepeated(const void* record, std::int64_t size, std::int64_t count) {
    if (size < 1 || count < 1) return;
    // One resize covers all copies, and a null record is finished here by the zero fill. The
    // record must lie outside this buffer, which may move.
    BYTE* out = AppendSpace(size * count, record == nullptr);
    if (!record) return;
    for (std::int64_t i = 0; i < count; ++i, out += size)
        std::memcpy(out, record, static_cast<std::size_t>(size));
}
