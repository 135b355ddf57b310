// Input streams: a buffered reader over an abstract source, deciphering when the stream is enciphered,
// and the stream over a memory block. Readers treat the source as hostile: every size read from it is
// checked against what remains before anything is allocated for it.
#pragma once

#include <cstdint>

#include "base/base_stream.h"

class CBaseInputStream : public CBaseStream {
public:
    // blockSize > 0 asks for a read buffer of that size; when the pool has none, reads go unbuffered.
    explicit CBaseInputStream(std::int64_t blockSize = 0);
    ~CBaseInputStream() override;

    // Drops the keystream, forgets the buffered bytes, the skipped-block flag and the source count.
    bool Reset() override;

    // The source under the buffer.
    virtual std::int64_t ReadSource(void* buffer, std::int64_t n) = 0;
    virtual bool SkipSource(std::int64_t n) = 0;
    virtual bool IsSourceAtEnd() = 0;
    // Bytes the source still holds.
    virtual std::int64_t GetSourceRemaining() = 0;

    // Bytes delivered, without deciphering; 0 once the error code is set.
    std::int64_t ReadRaw(void* buffer, std::int64_t n);
    // ReadRaw, then deciphered in place. Sets no error itself.
    std::int64_t Read(void* buffer, std::int64_t n);
    // n bytes or error -2; true when the stream has no error afterwards.
    bool ReadExact(void* buffer, std::int64_t n);
    // Little-endian integers; a short read sets -2.
    bool ReadInt64(std::int64_t* out);
    bool ReadInt32(std::int32_t* out);
    bool ReadUInt32(std::uint32_t* out);
    // Skips n bytes; a negative count or a refused skip sets -4.
    bool Skip(std::int64_t n);
    // Skip, then advances the keystream by n as deciphering would.
    bool SkipDeciphered(std::int64_t n);
    // Appends everything left in the stream (deciphered) to the target; returns the bytes appended.
    std::int64_t ReadAll(CMMem& target);

    // Buffered bytes plus what the source still holds.
    std::int64_t GetRemainingBytes();
    // A pool block for n bytes about to be read (plus `extra` bytes of the caller's): null with error -2
    // when the stream holds fewer than n bytes, with error -5 when the pool has no block of that size.
    BYTE* AllocReadBlock(std::int64_t n, std::int64_t extra = 0);

    std::int64_t GetBlockSize() const { return m_blockSize; }
    std::int64_t GetSourceCount() const { return m_sourceCount; }
    std::int64_t GetSkippedBlockFlag() const { return m_skippedBlock; }
    void SetSkippedBlockFlag(std::int64_t flag) { m_skippedBlock = flag; }

private:
    std::int64_t Buffered() const { return m_end - m_pos; }
    std::int64_t ReadSourceCounted(void* buffer, std::int64_t n);

    BYTE* m_buffer = nullptr;
    std::int64_t m_blockSize = 0;
    BYTE* m_pos = nullptr;
    BYTE* m_end = nullptr;
    std::int64_t m_skippedBlock = 0;
    std::int64_t m_sourceCount = 0;
};

// Reads a memory block it does not own; unbuffered.
class CMemoryInputStream : public CBaseInputStream {
public:
    CMemoryInputStream(const void* data, std::int64_t length);

    std::int64_t ReadSource(void* buffer, std::int64_t n) override;
    bool SkipSource(std::int64_t n) override;
    bool IsSourceAtEnd() override { return m_current >= m_end; }
    std::int64_t GetSourceRemaining() override { return m_end - m_current; }

private:
    const BYTE* m_end;
    const BYTE* m_current;
};
