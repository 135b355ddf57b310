// The serialisation frame: exact bytes, required and optional blocks, damaged and hostile input,
// files through the 4096-byte buffer with each keystream, memory images and copies.
#include "base/object_serialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/file_stream.h"
#include "tests/support/scratch_folder.h"

namespace {

// Since 31 is odd, the pattern runs through all 256 byte values before it repeats, and different
// seeds give blocks that can't be mistaken for each other.
std::string Sample(std::size_t n, int seed) {
    std::string bytes(n, '\0');
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<char>(k * 31 + seed);
    return bytes;
}

// A record with a required block 1, an optional block 2, and a count written after its frame.
class CTestRecord : public IObjectSerialize {
public:
    // These two are only written by SaveSelfData. Loading puts blocks into the map below instead,
    // so a target's results never mix with its own source values.
    std::string required;
    std::string optional;
    std::int32_t count = 0;
    // Holds accepted blocks by id; a refused block leaves no entry.
    std::map<std::int32_t, std::string> loaded;
    std::vector<std::u16string> contexts;
    std::uint32_t flagsSeen = 0;
    bool refuseOptional = false;

    // ReadHeader takes the magic, hands the blocks to LoadSelfData and consumes the end record.
    // The count that follows is right only if the frame stopped at exactly its own last byte.
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override {
        flagsSeen = stream.GetFlags();
        return ReadHeader(stream, context) && stream.ReadInt32(&count);
    }
    bool SaveTo(CBaseOutputStream& stream) override {
        flagsSeen = stream.GetFlags();
        return WriteHeader(stream) && stream.WriteInt32(count);
    }
    // Returning false refuses the block. What follows depends on its header: an optional block is
    // skipped and noted on the stream, a required one makes the load fail.
    bool LoadSelfData(std::int32_t id, std::int32_t version, const BYTE* data, std::int64_t length,
                      const WCHAR* context) override {
        // A missing context is recorded under its own text, to tell it from the empty text that a
        // bare file name produces.
        contexts.push_back(context ? context : u"(null)");
        if (version != 1 || (id == 2 && refuseOptional)) return false;
        loaded[id] = std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        return true;
    }
    bool SaveSelfData(CBaseOutputStream& stream) override {
        // Block 1 is required: its header is written by hand with flags 0.
        const auto n = static_cast<std::int32_t>(required.size());
        // The field order is the block header's layout: id, version, flags, length and check word,
        // 4 bytes each. The 20 bytes are followed by the data.
        bool ok = stream.WriteInt32(1) && stream.WriteInt32(1) && stream.WriteInt32(0) &&
                  stream.WriteInt32(n) && stream.WriteUInt32(XorFoldChecksum(required.data(), n)) &&
                  stream.Write(required.data(), n);
        // Despite its name, this call writes the data after the header as well, so nothing more is
        // to be written for block 2.
        return ok && stream.WriteBlockHeader(2, optional.data(), static_cast<std::int64_t>(optional.size()));
    }
};

// An object with no blocks: the defaults of the interface.
class CEmptyRecord : public IObjectSerialize {};

std::string Image(IObjectSerialize& object) {
    CMMem image;
    EXPECT_TRUE(object.SaveToMemory(image));
    return std::string(reinterpret_cast<const char*>(image.GetData()),
                       static_cast<std::size_t>(image.GetSize()));
}

// Goes around the library's own streams, so the stored bytes are checked independently of the code
// that wrote them.
std::string ReadOsFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of this statement, so the file is complete when the
// caller opens it next.
void WriteOsFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr std::size_t kFirstHeader = 4;  // after the magic

}  // namespace

TEST(IObjectSerialize, EmptyObjectIsTheMagicAndTheEndRecord) {
    CEmptyRecord empty;
    // Magic, then a block header with id -1 and version 1; the 12 zeros appended below are its
    // flags, length and check word, 24 bytes in all.
    std::string expected("\xAB\x12\x2D\x01\xFF\xFF\xFF\xFF\x01\0\0\0", 12);
    expected.append(12, '\0');
    EXPECT_EQ(Image(empty), expected);
    EXPECT_TRUE(empty.LoadFromMemory(expected.data(), static_cast<std::int64_t>(expected.size())));
}

TEST(IObjectSerialize, WrittenBlockCarriesVersionOneOptionalFlagAndCheckWord) {
    CMMem image;
    CMemoryOutputStream stream(image);
    const BYTE data[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(stream.WriteBlockHeader(7, data, 5));
    // Id -1 is reserved for the end record, and a negative length is refused too. Neither call may
    // leave a partial header behind, which the final size of 20 + 5 bytes confirms.
    EXPECT_FALSE(stream.WriteBlockHeader(-1, data, 5));
    EXPECT_FALSE(stream.WriteBlockHeader(8, data, -1));
    const std::string expected("\x07\0\0\0\x01\0\0\0\x01\0\0\0\x05\0\0\0\x04\x02\x03\x04\x01\x02\x03\x04\x05",
                               25);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetData()), 25), expected);
    EXPECT_EQ(image.GetSize(), 25);
}

TEST(IObjectSerialize, DamagedOrRefusedBlocksInMemory) {
    CTestRecord source;
    source.required = Sample(10, 1);
    source.optional = Sample(6, 2);
    source.count = 77;
    const std::string good = Image(source);
    // The check word lies 16 bytes into a header: 4 + 16 = 20 for the first block. The second
    // header comes after 20 header bytes and 10 data bytes, so its check word is at 50.
    const std::size_t requiredCheck = kFirstHeader + 16;
    const std::size_t optionalCheck = kFirstHeader + 20 + 10 + 16;

    struct Case {
        const char* name;
        // Zero can stand for "nothing" because the case that damages the magic uses its second
        // byte.
        std::size_t corruptAt;  // 0: nothing
        bool refuseOptional;
        bool ok;
        std::int64_t skipped;
    };
    const Case cases[] = {
        {"intact", 0, false, true, 0},
        {"optional check word damaged", optionalCheck, false, true, 1},
        {"optional block refused", 0, true, true, 1},
        {"required check word damaged", requiredCheck, false, false, 0},
        {"wrong magic", 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        // One flipped bit in the check word is enough for a mismatch while the data itself stays
        // intact.
        if (c.corruptAt) bytes[c.corruptAt] ^= 0x40;
        CTestRecord target;
        target.refuseOptional = c.refuseOptional;
        CMemoryInputStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(target.LoadFrom(stream, nullptr), c.ok);
        EXPECT_EQ(stream.GetSkippedBlockFlag(), c.skipped);
        // A wrong magic, a bad check word or a refused block is reported by the return value
        // alone. The stream has read its bytes without trouble, so its error code stays clear.
        EXPECT_EQ(stream.GetErrorCode(), kStreamOk);
        if (c.ok) {
            EXPECT_EQ(target.loaded[1], source.required);
            EXPECT_EQ(target.loaded.count(2), c.skipped ? 0u : 1u);
            // Comes after the frame, so it also proves that a skipped block was passed over by its
            // full length.
            EXPECT_EQ(target.count, 77);
        }
        if (c.corruptAt == 1) {
            EXPECT_TRUE(target.contexts.empty());  // nothing read past the magic
        }
    }
}

TEST(IObjectSerialize, TruncatedInputIsRefusedAsAShortRead) {
    CTestRecord source;
    source.required = Sample(9, 3);
    source.optional = Sample(3, 4);
    const std::string good = Image(source);
    // Tries each proper prefix. The image has 4 + 20 + 9 + 20 + 3 + 20 + 4 = 80 bytes, so the cuts
    // from 76 on leave the frame whole and fall into the count behind it.
    for (std::size_t n = 0; n < good.size(); ++n) {
        CTestRecord target;
        CMemoryInputStream stream(good.data(), static_cast<std::int64_t>(n));
        EXPECT_FALSE(target.LoadFrom(stream, nullptr)) << n;
        EXPECT_EQ(stream.GetErrorCode(), kStreamShortRead) << n;
    }
}

TEST(IObjectSerialize, HostileLengthsAreRefusedBeforeAnythingIsAllocated) {
    CEmptyRecord empty;
    const std::string magic("\xAB\x12\x2D\x01", 4);
    // Builds a bare 20-byte header with little-endian id and length; version and check word stay
    // 0. The casts to unsigned make the shifts of negative values well defined.
    auto header = [](std::int32_t id, std::int32_t length) {
        std::string h(20, '\0');
        for (int k = 0; k < 4; ++k) {
            h[k] = static_cast<char>(static_cast<std::uint32_t>(id) >> (8 * k));
            h[12 + k] = static_cast<char>(static_cast<std::uint32_t>(length) >> (8 * k));
        }
        // Even the optional flag must not rescue these blocks: with a length that can't be right
        // there is no known place to go on from.
        h[8] = 1;  // optional
        return h;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"block longer than the data", magic + header(3, 0x7FFFFFF0) + "abc"},
        {"negative block length", magic + header(3, -5)},
        {"end record with a negative length", magic + header(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryInputStream stream(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_FALSE(empty.LoadFrom(stream, nullptr));
        EXPECT_EQ(stream.GetErrorCode(), kStreamShortRead);
    }
}

TEST(IObjectSerialize, FilesThroughTheBufferWithEachKeystream) {
    ScratchFolder folder;
    CTestRecord source;
    // With the 5000 data bytes in front, the second check word lies at 5040, so the reader has to
    // refill its buffer within the first block and still find the next header.
    source.required = Sample(5000, 5);  // crosses the 4096-byte buffer
    source.optional = Sample(7, 6);
    source.count = -3;
    const std::size_t requiredCheck = kFirstHeader + 16;
    const std::size_t optionalCheck = kFirstHeader + 20 + 5000 + 16;

    BYTE key[256];
    for (int k = 0; k < 256; ++k) key[k] = static_cast<BYTE>(k * 5 + 1);
    CipherState state;
    Rc4KeySchedule(key, &state);

    struct Cipher {
        const char* name;
        bool enciphered;
        std::int64_t variant;
    };
    for (Cipher cipher : {Cipher{"plain", false, 0}, Cipher{"rc4", true, 0}, Cipher{"modified", true, 1}}) {
        SCOPED_TRACE(cipher.name);
        // Has to run before the first read or write, since the keystream covers the magic as well.
        // The plain case leaves the stream without a cipher state.
        auto setUp = [&](CBaseStream& stream) {
            if (!cipher.enciphered) return;
            stream.SetCipherState(&state);
            stream.SetCipherVariant(cipher.variant);
        };
        std::u16string path = folder.File(std::string(cipher.name) + ".obj");
        auto* file = new CDiskFile;
        ASSERT_TRUE(file->Open(path.c_str(), CBaseFile::kOpenWrite));
        {
            // The inner scope ends the stream before the file is read back. Flush is asserted
            // first, so a failure to write out the buffered bytes is seen here and not as a wrong
            // size later.
            CFileOutputStream out(file, kSerializeFileBufferSize);
            setUp(out);
            ASSERT_TRUE(source.SaveTo(out));
            ASSERT_TRUE(out.Flush());
        }
        const std::string stored = ReadOsFile(folder.OsFile(std::string(cipher.name) + ".obj"));
        // Magic, header and 5000 bytes, header and 7 bytes, end record, count: 5075 bytes. The
        // size is the same for each cipher, so enciphering adds nothing to the file.
        ASSERT_EQ(stored.size(), 4 + 20 + 5000 + 20 + 7 + 20 + 4u);
        // The stored magic is readable only in the plain file.
        EXPECT_EQ(stored.compare(0, 4, "\xAB\x12\x2D\x01") != 0, cipher.enciphered);

        // Keystreams are XOR streams: flipping a stored bit flips the same plain bit.
        for (std::size_t corruptAt : {std::size_t{0}, optionalCheck, requiredCheck}) {
            std::string bytes = stored;
            // Each round starts from the stored bytes again, so just one bit is wrong at a time.
            // Offset 0 stands for the undamaged round.
            if (corruptAt) bytes[corruptAt] ^= 0x01;
            WriteOsFile(folder.OsFile("in.obj"), bytes);
            auto* in = new CDiskFile;
            ASSERT_TRUE(in->Open(folder.File("in.obj").c_str(), CBaseFile::kOpenRead));
            CFileInputStream stream(in, kSerializeFileBufferSize);
            setUp(stream);
            CTestRecord target;
            bool loaded = target.LoadFrom(stream, nullptr);
            EXPECT_EQ(loaded, corruptAt != requiredCheck) << corruptAt;
            EXPECT_EQ(stream.GetSkippedBlockFlag(), corruptAt == optionalCheck ? 1 : 0) << corruptAt;
            if (corruptAt == 0) {
                EXPECT_EQ(target.loaded[1], source.required);
                EXPECT_EQ(target.loaded[2], source.optional);
                EXPECT_EQ(target.count, -3);
            }
        }
    }
}

TEST(IObjectSerialize, SaveToFileReplacesTheTargetAndLeavesNothingElse) {
    ScratchFolder folder;
    std::u16string path = folder.File("saved.obj");
    WriteOsFile(folder.OsFile("saved.obj"), "older content");
    CTestRecord source;
    // One byte more than the file buffer holds, so saving can't pass with a single full buffer.
    source.required = Sample(4097, 7);
    source.optional = "opt";
    source.count = 12;
    ASSERT_TRUE(source.SaveToFile(path.c_str()));
    // File and memory image must be the same bytes; nothing of "older content" may remain.
    EXPECT_EQ(ReadOsFile(folder.OsFile("saved.obj")), Image(source));
    // Counts what lies beside the target: a leftover temporary file would make it 2. Folders are
    // not counted.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.OsFile("")))
        entries += !entry.is_directory();
    EXPECT_EQ(entries, 1u);

    CTestRecord target;
    ASSERT_TRUE(target.LoadFromFile(path.c_str()));
    EXPECT_EQ(target.loaded[1], source.required);
    EXPECT_EQ(target.count, 12);

    EXPECT_FALSE(source.SaveToFile(folder.File("no such folder\\x.obj").c_str()));
    EXPECT_FALSE(source.SaveToFile(nullptr));
}

TEST(IObjectSerialize, LoadObjectFromFilePassesTheFolderAsContextAndTheErrorText) {
    ScratchFolder folder;
    std::u16string path = folder.File("ctx.obj");
    CTestRecord source;
    source.required = "r";
    ASSERT_TRUE(source.SaveToFile(path.c_str()));

    CTestRecord target;
    // The old text shows that a successful load clears the caller's error text instead of leaving
    // it alone.
    CWString error(u"stale");
    ASSERT_TRUE(LoadObjectFromFile(target, path.c_str(), 1, &error));
    // The flags argument reaches the stream, where the object reads it.
    EXPECT_EQ(target.flagsSeen, 1u);
    EXPECT_EQ(std::u16string(error.GetText()), u"");
    ASSERT_FALSE(target.contexts.empty());
    // The context is the folder including its final backslash, so a reader can append a relative
    // name directly.
    EXPECT_EQ(target.contexts[0], path.substr(0, path.rfind(u'\\') + 1));

    // A bare file name (opened from the current folder) passes the empty text.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.OsFile(""));
    CTestRecord bare;
    // An expectation and not an assertion, because a failed assertion would return before the next
    // line restores the process-wide current folder.
    EXPECT_TRUE(LoadObjectFromFile(bare, u"ctx.obj", 0, nullptr));
    std::filesystem::current_path(previous);
    ASSERT_FALSE(bare.contexts.empty());
    EXPECT_EQ(bare.contexts[0], u"");

    // A reader's own error text reaches the caller.
    class CRefusingRecord : public IObjectSerialize {
        bool LoadFrom(CBaseInputStream& stream, const WCHAR*) override {
            stream.SetError(kStreamMalformed, u"unknown version");
            return false;
        }
    } refusing;
    EXPECT_FALSE(LoadObjectFromFile(refusing, path.c_str(), 0, &error));
    EXPECT_EQ(std::u16string(error.GetText()), u"unknown version");
    // The file can't be opened, so no reader runs to set a text, and the "unknown version" left
    // from the previous call is cleared.
    EXPECT_FALSE(LoadObjectFromFile(refusing, folder.File("missing.obj").c_str(), 0, &error));
    EXPECT_EQ(std::u16string(error.GetText()), u"");
}

TEST(IObjectSerialize, CopyFromObjectGoesThroughMemoryAsACopy) {
    CTestRecord source;
    source.required = Sample(100, 8);
    source.optional = "o";
    source.count = 5;
    CTestRecord copy;
    ASSERT_TRUE(copy.CopyFromObject(source));
    // Both directions carry the memory-copy flag, so an object can tell a copy from a real save or
    // load. There is no folder, hence the null context.
    EXPECT_EQ(source.flagsSeen, kStreamFlagMemoryCopy);
    EXPECT_EQ(copy.flagsSeen, kStreamFlagMemoryCopy);
    EXPECT_EQ(copy.loaded[1], source.required);
    EXPECT_EQ(copy.loaded[2], "o");
    EXPECT_EQ(copy.count, 5);
    EXPECT_EQ(copy.contexts[0], u"(null)");

    class CFailingSave : public IObjectSerialize {
        bool SaveSelfData(CBaseOutputStream&) override { return false; }
    } failing;
    CTestRecord untouched;
    // The source is saved completely before the target loads anything. A failing save therefore
    // leaves the target untouched, as its empty list of contexts shows.
    EXPECT_FALSE(untouched.CopyFromObject(failing));
    EXPECT_TRUE(untouched.contexts.empty());
}

// Saving into a buffer that already holds an image replaces it whole; saving the same object again
// writes into the same block instead of giving it back and growing a new one.
TEST(IObjectSerialize, SavingIntoAUsedBufferReplacesItsImageAndKeepsItsBlock) {
    CTestRecord big, small;
    big.required = Sample(300000, 1);
    big.count = 7;
    small.required = Sample(10, 2);
    CMMem image;
    ASSERT_TRUE(big.SaveToMemory(image));
    // Block address and capacity are noted after the first save, for growth up to some 300000
    // bytes is the cost the second save has to avoid.
    const BYTE* block = image.GetBlock();
    const std::int64_t capacity = image.GetCapacity();
    ASSERT_TRUE(big.SaveToMemory(image));
    EXPECT_EQ(image.GetBlock(), block);
    EXPECT_EQ(image.GetCapacity(), capacity);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetData()),
                          static_cast<std::size_t>(image.GetSize())),
              Image(big));
    // The much shorter image must end at its own size, with no tail of the big one behind it.
    ASSERT_TRUE(small.SaveToMemory(image));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetData()),
                          static_cast<std::size_t>(image.GetSize())),
              Image(small));
}
