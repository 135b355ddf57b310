// CMMem: the growable byte block under every text, array and raw byte datum of the system.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CBaseInputStream;
class CWString;

class CMMem {
public:
    static constexpr std::int64_t kDefaultStep = 254;

    CMMem() = default;
    ~CMMem() { Free(); }
    CMMem(const CMMem&) = delete;
    CMMem& operator=(const CMMem&) = delete;
    // Moving hands the block over; the step stays with each buffer.
    CMMem(CMMem&& other) noexcept { SwapBlock(other); }
    CMMem& operator=(CMMem&& other) noexcept {
        if (this != &other) {
            Free();
            SwapBlock(other);
        }
        return *this;
    }

    void Free();
    BYTE* GetData() const { return m_size ? m_data : nullptr; }
    BYTE* GetBlock() const { return m_data; }
    // The address after the last byte; null when the buffer is empty.
    BYTE* GetEnd() const { return m_size ? m_data + m_size : nullptr; }
    std::int64_t GetSize() const { return m_size; }
    std::int64_t GetCapacity() const { return m_capacity; }
    std::int64_t GetStep() const { return m_step; }
    void SetStep(std::int64_t step) { m_step = step; }
    // For a buffer that keeps growing by appends: the step becomes at least the current size, so the
    // buffer grows geometrically and filling it stays linear.
    void GrowStepWithSize() {
        if (m_step < m_size) m_step = m_size;
    }

    // Size 0 with the block kept for reuse.
    void EmptyKeepingBlock() { m_size = 0; }
    // A block of room for n bytes in all (nothing when it has that room), the size and the bytes kept;
    // the step grows to at least the room left over, so that sizes from the one held up to n keep it.
    void Reserve(std::int64_t n);
    BYTE* Alloc(std::int64_t n);
    BYTE* SetSize(std::int64_t n);
    void Append(const void* src, std::int64_t n);
    void Insert(std::int64_t pos, const void* src, std::int64_t n);
    void Replace(std::int64_t pos, std::int64_t oldLen, const void* src, std::int64_t newLen);
    void Remove(std::int64_t pos, std::int64_t n);
    BYTE* AppendSpace(std::int64_t n, bool zeroFill);
    // Appends count copies of a size-byte record (zero bytes for a null record); nothing when size or
    // count is below 1.
    void AppendRepeated(const void* record, std::int64_t size, std::int64_t count);
    void AppendText(const WCHAR* text);

    // Narrow zero-terminated text kept in the buffer (its size counts one terminating zero).
    void AppendUtf8(const WCHAR* text);
    void AppendAnsiChar(int c);
    void AppendAnsiInt64(std::int64_t v);

    // Reads a whole file: its size, 0 for an empty file, -1 when it cannot be read or held.
    std::int64_t LoadFile(const WCHAR* path);
    // A little-endian int32 length, then that many bytes. True when the stream has no error after.
    bool ReadFrom(CBaseInputStream& stream);
    // The text of a file held in the buffer: UTF-16 after a byte-order mark (either order), used in place
    // and so living as long as the buffer; otherwise UTF-8 (a mark skipped) converted into out. Appends
    // four zero bytes first. Never null.
    const WCHAR* DecodeText(CWString& out);

    // Compares the zero-terminated UTF-16 text held in the buffer (empty buffer: the empty text) with a
    // text (null: the empty text), unit by unit as unsigned values: -1, 0 or 1.
    int CompareText(const WCHAR* text) const;

    // Exchanges data, capacity and size with another buffer; the steps stay.
    void SwapBlock(CMMem& other);
    // Gives up the block without freeing it; the caller owns it (free with MFreeMemory). A buffer of size
    // 0 frees its block and gives null.
    BYTE* DetachBlock();
    // Takes ownership of a pool block of the given size (capacity = size).
    void AttachBlock(BYTE* block, std::int64_t size);

private:
    std::int64_t EffectiveStep() const { return m_step > 0 ? m_step : 64; }
    std::int64_t CapacityFor(std::int64_t n) const { return n - n % EffectiveStep() + EffectiveStep(); }
    void DropNarrowTerminator();

    BYTE* m_data = nullptr;
    std::int64_t m_capacity = 0;
    std::int64_t m_size = 0;
    std::int64_t m_step = kDefaultStep;
};

// Writes n bytes to a new file; true when all were written. n = 0 makes an empty file.
bool WriteFileBytes(const WCHAR* path, const void* data, std::int64_t n);

// XOR of the little-endian 32-bit words, the remaining bytes folded into the low bytes.
std::uint32_t XorFoldChecksum(const void* data, std::int64_t n);
