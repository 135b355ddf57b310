// Reading and writing the frame of serialised objects, and their files and memory images.
#include "base/object_serialize.h"

#include "base/base_file.h"
#include "base/file_stream.h"
#include "base/safe_file_save.h"

namespace {

// Frames an object's data as a magic word, blocks and an end record, and carries that frame
// through files or memory. Each block starts with a header of this size: five 4-byte words for id,
// version, flags, length and check word, followed by the data. Saving runs from SaveTo to
// WriteHeader and the object's own SaveSelfData; loading runs from LoadFrom to ReadHeader, which
// hands each block to LoadSelfData. File saves are bracketed by BeginSafeSave and EndSafeSave.
constexpr std::int64_t kBlockHeaderSize = 20;

// Lowest byte first, whatever the machine's own order or the alignment of p: the bytes 1, 2, 0, 0
// give 513.
std::int32_t GetInt32(const BYTE* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

// The final flush of a save: the buffered bytes go out only when the save itself succeeded.
bool FinishSave(CBaseOutputStream& stream, bool saved) {
    return saved && stream.GetErrorCode() == kStreamOk && stream.Flush();
}

}  // namespace

bool IObjectSerialize::ReadHeader(CBaseInputStream& stream, const WCHAR* context) {
    std::uint32_t magic = 0;
    if (!stream.ReadUInt32(&magic) || magic != kObjectSerializeMagic) return false;
    CMMem scratch;  // one block for every block's data, grown to the largest
    for (;;) {
        BYTE header[kBlockHeaderSize];
        if (!stream.ReadExact(header, kBlockHeaderSize)) return false;
        std::int32_t id = GetInt32(header);
        std::int32_t version = GetInt32(header + 4);
        auto flags = static_cast<std::uint32_t>(GetInt32(header + 8));
        std::int32_t length = GetInt32(header + 12);
        auto check = static_cast<std::uint32_t>(GetInt32(header + 16));
        // Tested ahead of the end record, so even that one needs a length that is not negative.
        if (length < 0) {
            stream.SetErrorCode(kStreamShortRead);
            return false;
        }
        if (id == kEndRecordId) return true;
        if (length > scratch.GetCapacity()) {
            BYTE* block = stream.AllocReadBlock(length);
            if (!block) return false;
            scratch.AttachBlock(block, length);
        }
        BYTE* data = scratch.GetBlock();
        if (!stream.ReadExact(data, length)) return false;
        // The check word is compared first, so the object is never handed damaged data.
        if (XorFoldChecksum(data, length) == check && LoadSelfData(id, version, data, length, context))
            continue;
        if (!(flags & kBlockFlagOptional)) return false;
        // The block's bytes have already been read, so the stream stands at the next header and
        // the loop can go on.
        stream.SetSkippedBlockFlag(1);
    }
}

bool IObjectSerialize::WriteHeader(CBaseOutputStream& stream) {
    if (!stream.WriteUInt32(kObjectSerializeMagic) || !SaveSelfData(stream)) return false;
    // The four 0xFF bytes are id -1 and the 1 is the low byte of the version; flags, length and
    // check word are zero.
    const BYTE endRecord[kBlockHeaderSize] = {0xFF, 0xFF, 0xFF, 0xFF, 1};
    return stream.Write(endRecord, kBlockHeaderSize);
}

bool IObjectSerialize::SaveToFile(const WCHAR* path) {
    auto* file = new CDiskFile;
    if (!BeginSafeSave(*file, path)) {
        file->Destroy();
        return false;
    }
    // Declared outside the inner scope because the stream must be gone, and the file closed,
    // before EndSafeSave learns the outcome.
    bool written;
    {
        CFileOutputStream stream(file, kSerializeFileBufferSize);
        // The stream's buffer is emptied into the file first; only then can FlushToDisk cover all
        // the bytes.
        written = FinishSave(stream, SaveTo(stream)) && file->FlushToDisk();
    }  // the stream closes and destroys the file
    return EndSafeSave(path, written);
}

bool IObjectSerialize::LoadFromFile(const WCHAR* path) { return LoadObjectFromFile(*this, path, 0, nullptr); }

// The target's block is kept: a buffer saved into again and again is not given back to the system and
// faulted in anew each time.
bool IObjectSerialize::SaveToMemoryWithFlags(CMMem& target, std::uint32_t flags) {
    target.EmptyKeepingBlock();
    CMemoryOutputStream stream(target);
    stream.SetFlags(flags);
    return FinishSave(stream, SaveTo(stream));
}

bool IObjectSerialize::LoadFromMemoryWithFlags(const void* data, std::int64_t length, std::uint32_t flags) {
    CMemoryInputStream stream(data, length);
    stream.SetFlags(flags);
    return LoadFrom(stream, nullptr);
}

bool IObjectSerialize::CopyFromObject(IObjectSerialize& other) {
    CMMem image;
    // If the other object cannot be saved, this one has not been touched yet.
    if (!other.SaveToMemoryWithFlags(image, kStreamFlagMemoryCopy)) return false;
    return LoadFromMemoryAsCopy(image.GetData(), image.GetSize());
}

bool LoadObjectFromFile(IObjectSerialize& object, const WCHAR* path, std::uint32_t flags,
                        CWString* errorText) {
    if (errorText) errorText->Free();
    auto* file = new CDiskFile;
    if (!file->Open(path, CBaseFile::kOpenRead)) {
        file->Destroy();
        return false;
    }
    CWString context(file->GetPath());
    // "D:\data\x.bin" gives 8, hence the context "D:\data\"; a path without a backslash gives an
    // empty one.
    std::int64_t folderEnd = context.GetLength();
    while (folderEnd > 0 && context.GetText()[folderEnd - 1] != u'\\') --folderEnd;
    context.AssignN(file->GetPath(), folderEnd);

    CFileInputStream stream(file, kSerializeFileBufferSize);
    stream.SetFlags(flags);
    bool loaded = object.LoadFrom(stream, context.GetText());
    if (!loaded && errorText && !IsEmptyText(stream.GetErrorText())) errorText->Assign(stream.GetErrorText());
    return loaded;
}
