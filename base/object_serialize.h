// IObjectSerialize: the frame of every object saved to a byte stream (a magic word, self-describing
// data blocks with check words, an end record) and the saving and loading of objects through files
// and memory. Optional blocks a reader refuses or finds damaged are skipped, so newer writers can add
// blocks that older readers ignore.
#pragma once

#include <cstdint>

#include "base/input_stream.h"
#include "base/output_stream.h"

inline constexpr std::uint32_t kObjectSerializeMagic = 0x012D12AB;
inline constexpr std::int32_t kEndRecordId = -1;
inline constexpr std::uint32_t kBlockFlagOptional = 1;
inline constexpr std::int64_t kSerializeFileBufferSize = 4096;

class IObjectSerialize {
public:
    // The framed load; a class with fields after its frame calls ReadHeader first, then reads them.
    virtual bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
        return ReadHeader(stream, context);
    }
    // The framed save; a class with fields after its frame calls WriteHeader first, then writes them.
    virtual bool SaveTo(CBaseOutputStream& stream) { return WriteHeader(stream); }
    // One block read back; true when the object accepts it. Without self data: false.
    virtual bool LoadSelfData(std::int32_t id, std::int32_t version, const BYTE* data, std::int64_t length,
                              const WCHAR* context) {
        return false;
    }
    // Writes the object's blocks (CBaseOutputStream::WriteBlockHeader). Without self data: true.
    virtual bool SaveSelfData(CBaseOutputStream& stream) { return true; }

    // The magic, each block up to the end record; false on a short read, a wrong magic, a negative
    // length, or a required block that is damaged or refused.
    bool ReadHeader(CBaseInputStream& stream, const WCHAR* context);
    // The magic, the self data, the end record.
    bool WriteHeader(CBaseOutputStream& stream);

    // Writes the target's temporary file (SafeSaveTemporaryPath) through a 4096-byte buffer, pushes it
    // to the disk and renames it into place, so that a failed save leaves the old file as it was.
    bool SaveToFile(const WCHAR* path);
    // LoadObjectFromFile with flag word 0 and no error text.
    bool LoadFromFile(const WCHAR* path);
    // Replaces the target's content by the object's bytes.
    bool SaveToMemory(CMMem& target) { return SaveToMemoryWithFlags(target, 0); }
    bool SaveToMemoryWithFlags(CMMem& target, std::uint32_t flags);
    bool LoadFromMemory(const void* data, std::int64_t length) {
        return LoadFromMemoryWithFlags(data, length, 0);
    }
    bool LoadFromMemoryAsCopy(const void* data, std::int64_t length) {
        return LoadFromMemoryWithFlags(data, length, kStreamFlagMemoryCopy);
    }
    // Saves the other object to memory as a copy and loads this one from it.
    bool CopyFromObject(IObjectSerialize& other);

protected:
    ~IObjectSerialize() = default;

private:
    bool LoadFromMemoryWithFlags(const void* data, std::int64_t length, std::uint32_t flags);
};

// Loads an object from a file through a 4096-byte buffer; the load context is the path up to and
// including its last '\'. On failure the stream's error text, when a reader set one, goes to errorText.
bool LoadObjectFromFile(IObjectSerialize& object, const WCHAR* path, std::uint32_t flags,
                        CWString* errorText);
