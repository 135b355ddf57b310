// Buffered reading, skipping and deciphering of input streams; the memory input stream.
#include "base/input_stream.h"

#include <algorithm>
#include <cstring>

#include "port/heapkit/heapkit.h"

CBaseInputStream::CBaseInputStream(std::int64_t blockSize) {
    if (blockSize > 0)
        m_buffer = static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(static_cast<std::size_t>(blockSize)));
    m_blockSize = m_buffer ? blockSize : 0;
    m_pos = m_end = m_buffer;
}

CBaseInputStream::~CBaseInputStream() {
    if (m_buffer) MFreeMemory(m_buffer);
}

bool CBaseInputStream::Reset() {
    m_pos = m_end = m_buffer;
    m_skippedBlock = 0;
    m_sourceCount = 0;
    return CBaseStream::Reset();
}

std::int64_t CBaseInputStream::ReadSourceCounted(void* buffer, std::int64_t n) {
    std::int64_t got = std::max<std::int64_t>(ReadSource(buffer, n), 0);
    m_sourceCount += got;
    return got;
}

std::int64_t CBaseInputStream::ReadRaw(void* buffer, std::int64_t n) {
    if (GetErrorCode() != kStreamOk || n <= 0) return 0;
    if (m_blockSize == 0) return ReadSourceCounted(buffer, n);
    auto* out = static_cast<BYTE*>(buffer);
    std::int64_t total = std::min(n, Buffered());
    std::memcpy(out, m_pos, static_cast<std::size_t>(total));
    m_pos += total;
    if (total == n) return n;
    // The buffer is empty now: whole blocks go straight to the caller, the tail through the buffer.
    std::int64_t rest = n - total;
    std::int64_t tail = rest % m_blockSize;
    if (tail == 0) return total + ReadSourceCounted(out + total, rest);
    if (rest > tail) {
        std::int64_t got = ReadSourceCounted(out + total, rest - tail);
        total += got;
        if (got < rest - tail) return total;
    }
    std::int64_t got = ReadSourceCounted(m_buffer, m_blockSize);
    std::int64_t take = std::min(tail, got);
    std::memcpy(out + total, m_buffer, static_cast<std::size_t>(take));
    m_pos = m_buffer + take;
    m_end = m_buffer + got;
    return total + take;
}

std::int64_t CBaseInputStream::Read(void* buffer, std::int64_t n) {
    std::int64_t got = ReadRaw(buffer, n);
    Crypt(buffer, got);
    return got;
}

bool CBaseInputStream::ReadExact(void* buffer, std::int64_t n) {
    if (Read(buffer, n) < n && GetErrorCode() == kStreamOk) SetErrorCode(kStreamShortRead);
    return GetErrorCode() == kStreamOk;
}

bool CBaseInputStream::ReadInt64(std::int64_t* out) {
    BYTE b[8];
    if (!ReadExact(b, 8)) return false;
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | b[k];
    *out = static_cast<std::int64_t>(v);
    return true;
}

bool CBaseInputStream::ReadUInt32(std::uint32_t* out) {
    BYTE b[4];
    if (!ReadExact(b, 4)) return false;
    *out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
    return true;
}

bool CBaseInputStream::ReadInt32(std::int32_t* out) {
    std::uint32_t v;
    if (!ReadUInt32(&v)) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

bool CBaseInputStream::Skip(std::int64_t n) {
    if (GetErrorCode() != kStreamOk) return false;
    if (n == 0) return true;
    if (n < 0) {
        SetErrorCode(kStreamBadSkip);
        return false;
    }
    std::int64_t take = std::min(n, Buffered());
    m_pos += take;
    n -= take;
    if (n == 0) return true;
    if (!SkipSource(n)) {
        SetErrorCode(kStreamBadSkip);
        return false;
    }
    m_sourceCount += n;
    return true;
}

bool CBaseInputStream::SkipDeciphered(std::int64_t n) {
    if (!Skip(n)) return false;
    AdvanceKeystream(n);
    return true;
}

std::int64_t CBaseInputStream::ReadAll(CMMem& target) {
    if (GetErrorCode() != kStreamOk) return 0;
    std::int64_t appended = 0;
    // What the source says it still holds comes in one request, into room made once: its whole blocks go
    // past the buffer, straight into the target.
    const std::int64_t known = GetRemainingBytes();
    if (known > 0) {
        const std::int64_t start = target.GetSize();
        appended = Read(target.AppendSpace(known, false), known);
        target.SetSize(start + appended);
    }
    // Whatever else comes (from a source that grew, or one that tells no size) is read a chunk at a time
    // beside the target, which grows only by bytes that came, and by its own size rather than by its fixed
    // step, so that reading stays linear.
    BYTE chunk[4096];
    while (Buffered() > 0 || !IsSourceAtEnd()) {
        const std::int64_t got = Read(chunk, sizeof chunk);
        if (got == 0) break;  // an error, or a source that gives nothing before it reports its end
        target.GrowStepWithSize();
        target.Append(chunk, got);
        appended += got;
    }
    return appended;
}

std::int64_t CBaseInputStream::GetRemainingBytes() {
    return Buffered() + std::max<std::int64_t>(GetSourceRemaining(), 0);
}

BYTE* CBaseInputStream::AllocReadBlock(std::int64_t n, std::int64_t extra) {
    if (GetErrorCode() != kStreamOk) return nullptr;
    if (n < 0 || n > GetRemainingBytes()) {
        SetErrorCode(kStreamShortRead);
        return nullptr;
    }
    auto* block = static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(static_cast<std::size_t>(n + extra)));
    if (!block) SetErrorCode(kStreamNoMemory);
    return block;
}

CMemoryInputStream::CMemoryInputStream(const void* data, std::int64_t length)
    : m_end(static_cast<const BYTE*>(data) + (data && length > 0 ? length : 0)),
      m_current(static_cast<const BYTE*>(data)) {}

std::int64_t CMemoryInputStream::ReadSource(void* buffer, std::int64_t n) {
    std::int64_t take = std::min(n, m_end - m_current);
    if (take <= 0) return 0;
    std::memcpy(buffer, m_current, static_cast<std::size_t>(take));
    m_current += take;
    return take;
}

bool CMemoryInputStream::SkipSource(std::int64_t n) {
    if (m_end - m_current < n) return false;
    m_current += n;
    return true;
}
