// Output streams: a buffered writer over an abstract sink, enciphering a copy of the bytes when the
// stream is enciphered, and the stream that appends to a memory buffer.
#pragma once

#include <cstdint>

#include "base/base_stream.h"

class CBaseOutputStream : public CBaseStream {
public:
    // bufferSize > 0 gives the stream a write buffer of that size; 0 writes straight to the sink.
    explicit CBaseOutputStream(std::int64_t bufferSize = 0);
    ~CBaseOutputStream() override;

    // Drops the keystream and the scratch copy, then flushes.
    bool Reset() override;
    // Hands the buffered bytes to the sink; a refusal sets -3.
    bool Flush() override;

    virtual bool WriteSink(const void* data, std::int64_t n) = 0;

    // Enciphers (a copy) when enciphered, then writes through the buffer.
    bool Write(const void* data, std::int64_t n);
    bool WriteBuffered(const void* data, std::int64_t n);
    // Little-endian integers.
    bool WriteInt32(std::int32_t v) { return WriteUInt32(static_cast<std::uint32_t>(v)); }
    bool WriteUInt32(std::uint32_t v);
    bool WriteInt64(std::int64_t v);
    // A 32-bit byte count, then the bytes.
    bool WriteBuffer(const CMMem& buffer);
    // The byte size of the text with its terminator, the text with its terminator, the hash.
    bool WriteHashedName(const CWString& text, std::uint32_t hash);
    // A block of a serialised object: header {id, version 1, flags 1 (optional), length, check word},
    // then the data. False for the id -1 (the end record's) or a negative length.
    bool WriteBlockHeader(std::int32_t id, const void* data, std::int64_t length);

private:
    // A 32-bit length field; larger sizes cannot be stored and fail the stream.
    bool WriteLength(std::int64_t n);

    BYTE* m_start = nullptr;
    BYTE* m_limit = nullptr;
    BYTE* m_pos = nullptr;
    CMMem m_scratch;
};

// Appends every write to a target buffer it does not own; no write buffer of its own.
class CMemoryOutputStream : public CBaseOutputStream {
public:
    explicit CMemoryOutputStream(CMMem& target) : m_target(target) {}

    bool WriteSink(const void* data, std::int64_t n) override;

private:
    CMMem& m_target;
};
