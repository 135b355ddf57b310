// Buffered and enciphered writing of output streams; the memory output stream.
#include "base/output_stream.h"

#include <climits>
#include <cstring>

#include "port/heapkit/heapkit.h"

namespace {
// Collects written bytes in a buffer and passes them to WriteSink, which the concrete stream
// supplies. Typed writes are broken into bytes and go through Write, which enciphers a copy when a
// cipher is set, and then WriteBuffered. The bytes from m_start to m_pos are waiting, and m_limit
// ends the buffer. An error code stays in force and makes later writes and flushes fail. The
// stream's user has to call Flush at the end.
constexpr std::int64_t kScratchKeep = 4096;  // the scratch copy kept between enciphered writes
constexpr std::int64_t kScratchPiece = std::int64_t{64} << 10;  // the most enciphered in one copy

void PutUInt32(BYTE* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<BYTE>(v >> (8 * k));
}
}  // namespace

CBaseOutputStream::CBaseOutputStream(std::int64_t bufferSize) {
    if (bufferSize > 0) {
        m_start = static_cast<BYTE*>(_MAllocMemory(static_cast<std::size_t>(bufferSize)));
        m_limit = m_start + bufferSize;
    }
    m_pos = m_start;
}

// Frees the buffer without flushing it, so bytes still waiting here are lost.
CBaseOutputStream::~CBaseOutputStream() {
    if (m_start) MFreeMemory(m_start);
}

bool CBaseOutputStream::Reset() {
    // Waiting bytes were enciphered when they were written, so dropping the cipher before the
    // flush does not alter them.
    DropCipher();
    m_scratch.Free();
    return Flush();
}

bool CBaseOutputStream::Flush() {
    if (GetErrorCode() != kStreamOk) return false;
    if (m_pos > m_start) {
        if (!WriteSink(m_start, m_pos - m_start)) {
            SetErrorCode(kStreamWriteFailed);
            return false;
        }
        m_pos = m_start;
    }
    return true;
}

bool CBaseOutputStream::WriteBuffered(const void* data, std::int64_t n) {
    if (GetErrorCode() != kStreamOk) return false;
    if (n <= 0) return true;
    // Flushing first keeps the bytes in order. With 4096 units of buffer and 4000 used, 200 more
    // bytes cause a flush and are then copied; 5000 bytes go straight to the sink after the flush.
    if (m_limit - m_pos < n) {
        if (!Flush()) return false;
        if (m_limit - m_pos < n) {
            if (WriteSink(data, n)) return true;
            SetErrorCode(kStreamWriteFailed);
            return false;
        }
    }
    std::memcpy(m_pos, data, static_cast<std::size_t>(n));
    m_pos += n;
    return true;
}

bool CBaseOutputStream::Write(const void* data, std::int64_t n) {
    if (!IsEnciphered() || n <= 0) return WriteBuffered(data, n);
    if (GetErrorCode() != kStreamOk) return false;
    // A long write is enciphered a piece at a time, so the copy stays small.
    const auto* bytes = static_cast<const BYTE*>(data);
    bool written = true;
    // 150000 bytes go out as pieces of 65536, 65536 and 18928.
    for (std::int64_t done = 0; done < n && written; done += kScratchPiece) {
        const std::int64_t piece = n - done < kScratchPiece ? n - done : kScratchPiece;
        if (m_scratch.GetCapacity() < piece) m_scratch.SetSize(piece);
        BYTE* copy = m_scratch.GetBlock();
        // The cipher works in place, so it is given a copy and the caller's data stays as it was.
        std::memcpy(copy, bytes + done, static_cast<std::size_t>(piece));
        Crypt(copy, piece);
        written = WriteBuffered(copy, piece);
    }
    if (m_scratch.GetSize() > kScratchKeep) m_scratch.SetSize(kScratchKeep);
    return written;
}

bool CBaseOutputStream::WriteUInt32(std::uint32_t v) {
    // An enciphered stream must not take this short cut, or the word would enter the buffer in
    // plain form.
    if (!IsEnciphered() && GetErrorCode() == kStreamOk && m_limit - m_pos >= 4) {
        PutUInt32(m_pos, v);  // straight into the write buffer: records are written a word at a time
        m_pos += 4;
        return true;
    }
    BYTE b[4];
    PutUInt32(b, v);
    return Write(b, 4);
}

bool CBaseOutputStream::WriteInt64(std::int64_t v) {
    BYTE b[8];
    PutUInt32(b, static_cast<std::uint32_t>(v));
    // The low word goes first. The shift is made on the unsigned value, so a negative number keeps
    // its bit pattern.
    PutUInt32(b + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    return Write(b, 8);
}

bool CBaseOutputStream::WriteLength(std::int64_t n) {
    if (n > INT32_MAX) {
        // An earlier error code is kept instead of being overwritten.
        if (GetErrorCode() == kStreamOk) SetErrorCode(kStreamWriteFailed);
        return false;
    }
    return WriteInt32(static_cast<std::int32_t>(n));
}

bool CBaseOutputStream::WriteBuffer(const CMMem& buffer) {
    return WriteLength(buffer.GetSize()) && Write(buffer.GetData(), buffer.GetSize());
}

bool CBaseOutputStream::WriteHashedName(const CWString& text, std::uint32_t hash) {
    // Two bytes a unit, terminator included: "ab" takes 6.
    std::int64_t bytes = (text.GetLength() + 1) * 2;
    return WriteLength(bytes) && Write(text.GetText(), bytes) && WriteUInt32(hash);
}

bool CBaseOutputStream::WriteBlockHeader(std::int32_t id, const void* data, std::int64_t length) {
    // The id -1 is reserved for the end record. This refusal sets no error code, so the caller
    // must heed the result.
    if (id == -1 || length < 0 || length > INT32_MAX) return false;
    BYTE header[20];
    PutUInt32(header, static_cast<std::uint32_t>(id));
    PutUInt32(header + 4, 1);
    // Flag 1 marks the block as optional, which lets ReadHeader skip it when an object refuses it.
    PutUInt32(header + 8, 1);
    PutUInt32(header + 12, static_cast<std::uint32_t>(length));
    PutUInt32(header + 16, XorFoldChecksum(data, length));
    return Write(header, sizeof header) && Write(data, length);
}

bool CMemoryOutputStream::WriteSink(const void* data, std::int64_t n) {
    m_target.GrowStepWithSize();
    m_target.Append(data, n);
    return true;
}
