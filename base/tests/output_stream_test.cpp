// Output streams: buffering, enciphered writes read back, length-prefixed forms and failing sinks.
#include "base/output_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_stream.h"
#include "base/input_stream.h"
#include "base/stream_cipher.h"
#include "tests/support/scratch_folder.h"

namespace {

// Byte k is (k * 29 + 5) modulo 256, so the data starts 5, 34, 63. As 29 is odd, the pattern
// repeats after 256 bytes and no sooner, and a lost, doubled or swapped piece shows unless it
// shifts bytes by a multiple of 256.
std::vector<BYTE> Sample(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<BYTE>(k * 29 + 5);
    return bytes;
}

// A buffered sink that records the size of every hand-over and refuses once told to.
class CRecordingSink : public CBaseOutputStream {
public:
    explicit CRecordingSink(std::int64_t bufferSize) : CBaseOutputStream(bufferSize) {}
    bool WriteSink(const void* data, std::int64_t n) override {
        if (refuse) return false;
        writes.push_back(n);
        bytes.insert(bytes.end(), static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + n);
        return true;
    }
    std::vector<std::int64_t> writes;
    std::vector<BYTE> bytes;
    bool refuse = false;
};

std::string Bytes(const CMMem& m) {
    return std::string(reinterpret_cast<const char*>(m.GetData()), m.GetSize());
}

}  // namespace

TEST(CBaseOutputStream, SmallWritesGatherInTheBufferLargeOnesGoStraight) {
    CRecordingSink sink(16);
    // The writes below take 10, 6, 1, 40 and 43 bytes from offsets 0, 10, 16, 17 and 57. They
    // cover the 100 bytes without gap or overlap, so the last comparison checks the order as well
    // as the content.
    std::vector<BYTE> data = Sample(100);
    EXPECT_TRUE(sink.Write(data.data(), 10));
    EXPECT_TRUE(sink.Write(data.data() + 10, 6));  // fills the buffer exactly
    EXPECT_TRUE(sink.writes.empty());
    EXPECT_TRUE(sink.Write(data.data() + 16, 1));  // no room: the buffer goes out first
    EXPECT_EQ(sink.writes, (std::vector<std::int64_t>{16}));
    EXPECT_TRUE(sink.Write(data.data() + 17, 40));  // larger than the buffer: flush, then straight
    EXPECT_EQ(sink.writes, (std::vector<std::int64_t>{16, 1, 40}));
    EXPECT_TRUE(sink.Write(data.data() + 57, 43));
    EXPECT_TRUE(sink.Flush());
    EXPECT_EQ(sink.bytes, data);
}

TEST(CBaseOutputStream, RefusedSinkSetsWriteFailedAndLaterWritesFail) {
    struct Case {
        const char* name;
        std::int64_t bufferSize;
        std::int64_t writeSize;
        bool failsOnWrite;
    };
    for (Case c : {Case{"unbuffered", 0, 4, true}, Case{"too big for the buffer", 8, 20, true},
                   Case{"buffered until the flush", 8, 4, false}}) {
        SCOPED_TRACE(c.name);
        CRecordingSink sink(c.bufferSize);
        sink.refuse = true;
        std::vector<BYTE> data = Sample(static_cast<std::size_t>(c.writeSize));
        // Four bytes fit the buffer of eight, so Write succeeds without touching the sink and the
        // refusal shows up at Flush. Twenty bytes, or a stream with no buffer, reach the sink
        // within Write itself.
        EXPECT_EQ(sink.Write(data.data(), c.writeSize), !c.failsOnWrite);
        if (!c.failsOnWrite) {
            EXPECT_FALSE(sink.Flush());
        }
        EXPECT_EQ(sink.GetErrorCode(), kStreamWriteFailed);
        // The sink would accept data again from here on, so the failures below come from the error
        // the stream keeps. The buffered bytes are not sent again either, as bytes stays empty.
        sink.refuse = false;
        EXPECT_FALSE(sink.Write(data.data(), 1));
        EXPECT_FALSE(sink.WriteUInt32(1));
        EXPECT_FALSE(sink.Flush());
        EXPECT_TRUE(sink.bytes.empty());
    }
}

// A long write is enciphered a piece at a time: the keystream runs on across the pieces.
TEST(CBaseOutputStream, EncipheredWritesReadBackWithEitherKeystream) {
    BYTE key[256];
    for (int k = 0; k < 256; ++k) key[k] = static_cast<BYTE>(255 - k);
    CipherState state;
    Rc4KeySchedule(key, &state);
    for (std::int64_t size : {9000, 200000})
        for (std::int64_t variant : {0, 1}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, keystream " << variant);
            const std::vector<BYTE> plain = Sample(static_cast<std::size_t>(size));
            CMMem target;
            CMemoryOutputStream out(target);
            // This one state starts the stream, the one-go pass and the reader in all four rounds,
            // so the comparisons hold only if the stream leaves the caller's state as it was
            // scheduled.
            out.SetCipherState(&state);
            out.SetCipherVariant(variant);
            // Seven bytes go first so that the long write starts in the middle of the keystream
            // instead of at its beginning.
            ASSERT_TRUE(out.Write(plain.data(), 7));
            ASSERT_TRUE(out.Write(plain.data() + 7, size - 7));
            ASSERT_TRUE(out.WriteInt64(-5));
            // Enciphering adds no padding: 9000 bytes and the eight of the integer give 9008.
            // There is no Flush before this, so the writes must have reached target already.
            ASSERT_EQ(target.GetSize(), size + 8);
            EXPECT_NE(0, std::memcmp(target.GetData(), plain.data(), static_cast<std::size_t>(size)));
            EXPECT_EQ(plain, Sample(static_cast<std::size_t>(size)));  // the caller's bytes stay plain

            // The same bytes enciphered in one go.
            CipherState whole = state;
            std::vector<BYTE> expected = plain;
            if (variant)
                StreamCipherCryptV2(expected.data(), size, &whole);
            else
                Rc4Crypt(expected.data(), size, &whole);
            EXPECT_EQ(0, std::memcmp(target.GetData(), expected.data(), static_cast<std::size_t>(size)));

            CMemoryInputStream in(target.GetData(), target.GetSize());
            in.SetCipherState(&state);
            in.SetCipherVariant(variant);
            std::vector<BYTE> back(static_cast<std::size_t>(size));
            std::int64_t tail = 0;
            ASSERT_TRUE(in.ReadExact(back.data(), size));
            ASSERT_TRUE(in.ReadInt64(&tail));
            EXPECT_EQ(back, plain);
            EXPECT_EQ(tail, -5);
        }
}

// Words go into the write buffer as little-endian bytes, across its end too, and are enciphered with the
// rest of the stream when it is enciphered.
TEST(CBaseOutputStream, WordsThroughTheBufferKeepTheirBytesAndTheCipher) {
    BYTE key[256];
    for (int k = 0; k < 256; ++k) key[k] = static_cast<BYTE>(k * 7 + 3);
    CipherState state;
    Rc4KeySchedule(key, &state);
    // 0x04030201 gives 01 02 03 04, and -2 is 0xFFFFFFFE and gives FE FF FF FF. AA BB CC are
    // copied from here by the byte write, and the last two words give D0 C0 B0 A0 and 00 00 00 80,
    // 19 bytes altogether.
    const std::vector<BYTE> plain = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB,
                                     0xCC, 0xD0, 0xC0, 0xB0, 0xA0, 0x00, 0x00, 0x00, 0x80};
    // Zero means no buffer, six makes words straddle its end, and 64 holds the 19 bytes until
    // Flush.
    for (std::int64_t bufferSize : {0, 6, 64})
        for (bool enciphered : {false, true}) {
            SCOPED_TRACE(testing::Message() << "buffer " << bufferSize << (enciphered ? ", enciphered" : ""));
            CRecordingSink sink(bufferSize);
            if (enciphered) sink.SetCipherState(&state);
            ASSERT_TRUE(sink.WriteUInt32(0x04030201));
            ASSERT_TRUE(sink.WriteInt32(-2));
            ASSERT_TRUE(sink.Write(plain.data() + 8, 3));
            ASSERT_TRUE(sink.WriteUInt32(0xA0B0C0D0));  // crosses the end of a six-byte buffer
            ASSERT_TRUE(sink.WriteUInt32(0x80000000));
            ASSERT_TRUE(sink.Flush());
            std::vector<BYTE> expected = plain;
            if (enciphered) {
                CipherState whole = state;
                Rc4Crypt(expected.data(), std::int64_t(expected.size()), &whole);
            }
            EXPECT_EQ(sink.bytes, expected);
        }
}

TEST(CBaseOutputStream, LengthPrefixedBuffersAndHashedNames) {
    CMMem target;
    CMemoryOutputStream out(target);
    CMMem block;
    block.Append("abc", 3);
    CWString name(u"Ab");
    ASSERT_TRUE(out.WriteBuffer(block));
    ASSERT_TRUE(out.WriteBuffer(CMMem()));
    ASSERT_TRUE(out.WriteHashedName(name, 0x12345679));
    ASSERT_TRUE(out.WriteHashedName(CWString(), 0));
    // A name's count is in bytes and includes the terminating zero unit: "Ab" is three units, so
    // 6, followed by the hash as a little-endian word. The empty name still has its zero unit, so
    // 2. The length of 35 is passed because std::string would otherwise stop at the first zero
    // byte.
    EXPECT_EQ(Bytes(target), std::string("\x03\0\0\0abc"
                                         "\0\0\0\0"
                                         "\x06\0\0\0A\0b\0\0\0\x79\x56\x34\x12"
                                         "\x02\0\0\0\0\0\0\0\0\0",
                                         7 + 4 + 14 + 10));
}

TEST(CFileOutputStream, ResetClosesTheFileWithoutWritingTheBuffer) {
    ScratchFolder folder;
    auto* file = new CDiskFile;
    ASSERT_TRUE(file->Open(folder.File("out.bin").c_str(), CBaseFile::kOpenWrite));
    {
        // The stream takes charge of file, which is not closed or deleted here; leaving this block
        // must close it before LoadFile reads the result.
        CFileOutputStream stream(file, 4096);
        ASSERT_TRUE(stream.Write("kept", 4));
        ASSERT_TRUE(stream.Flush());
        // Seven bytes fit the buffer of 4096, so they are still waiting when the stream is
        // destroyed, which drops them. A caller that wants its last bytes on disk has to call
        // Flush first.
        ASSERT_TRUE(stream.Write("dropped", 7));
    }
    CMMem content;
    EXPECT_EQ(content.LoadFile(folder.File("out.bin").c_str()), 4);
    EXPECT_EQ(Bytes(content), "kept");
}
