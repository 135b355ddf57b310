// Input streams: buffered reads, skips, deciphering, ReadAll, sticky errors and checked allocations.
#include "base/input_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_stream.h"
#include "tests/support/scratch_folder.h"
#include "port/heapkit/heapkit.h"

namespace {

// k * 13 alone repeats every 256 bytes, so data shifted by a whole block would look right. The k /
// 256 term changes each page: byte 0 is 0 and byte 256 is 1, and blocks 4096 bytes apart differ by
// 16.
std::vector<BYTE> Sample(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<BYTE>(k * 13 + k / 256);
    return bytes;
}

// A buffered stream over memory that records the size of every read from its source.
class CRecordingStream : public CBaseInputStream {
public:
    // The vector is held by reference and must outlive the stream.
    CRecordingStream(const std::vector<BYTE>& data, std::int64_t blockSize)
        : CBaseInputStream(blockSize), m_data(data) {}
    std::int64_t ReadSource(void* buffer, std::int64_t n) override {
        // Records the size asked for, not the size delivered, so a short last block still shows as
        // a full request.
        reads.push_back(n);
        // Near the end the read is cut to what is left, and at the end it returns 0.
        std::int64_t take = std::min<std::int64_t>(n, static_cast<std::int64_t>(m_data.size()) - m_at);
        std::memcpy(buffer, m_data.data() + m_at, static_cast<std::size_t>(take));
        m_at += take;
        return take;
    }
    // All or nothing: a skip past the end fails and leaves the position where it was. Skips are
    // not recorded in reads.
    bool SkipSource(std::int64_t n) override {
        if (m_at + n > static_cast<std::int64_t>(m_data.size())) return false;
        m_at += n;
        return true;
    }
    bool IsSourceAtEnd() override { return m_at >= static_cast<std::int64_t>(m_data.size()); }
    // What remains, off by `toldOff` (a source whose size changed since it was told, or that tells none).
    std::int64_t GetSourceRemaining() override {
        // Held at 0 or above, so a large negative toldOff makes the source look empty while it
        // still has bytes to give.
        return std::max<std::int64_t>(static_cast<std::int64_t>(m_data.size()) - m_at + toldOff, 0);
    }

    std::vector<std::int64_t> reads;
    std::int64_t toldOff = 0;

private:
    const std::vector<BYTE>& m_data;
    std::int64_t m_at = 0;
};

// A fixed key, so every run enciphers with the same keystream.
CipherState TestState() {
    BYTE key[256];
    for (int k = 0; k < 256; ++k) key[k] = static_cast<BYTE>(k * 7 + 3);
    CipherState state;
    Rc4KeySchedule(key, &state);
    return state;
}

}  // namespace

TEST(CBaseInputStream, WholeBlocksBypassTheBufferAndTheTailIsBuffered) {
    std::vector<BYTE> data = Sample(20000);
    CRecordingStream stream(data, 4096);
    std::vector<BYTE> out(10000);
    // 10000 is two whole blocks, 8192 bytes read straight into out, and a tail of 1808. The tail
    // is served from a buffered block of 4096, so the source has given 12288 and 2288 bytes stay
    // in the buffer.
    ASSERT_EQ(stream.ReadRaw(out.data(), 10000), 10000);
    EXPECT_EQ(stream.reads, (std::vector<std::int64_t>{8192, 4096}));
    EXPECT_EQ(stream.GetSourceCount(), 12288);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data(), 10000));

    // The next read starts from the buffered rest of the block without touching the source.
    ASSERT_EQ(stream.ReadRaw(out.data(), 2288), 2288);
    EXPECT_EQ(stream.reads.size(), 2u);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 10000, 2288));

    // An exact multiple of the block size reads straight from the source.
    ASSERT_EQ(stream.ReadRaw(out.data(), 4096), 4096);
    EXPECT_EQ(stream.reads, (std::vector<std::int64_t>{8192, 4096, 4096}));
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 12288, 4096));

    // Skips take the buffered bytes first; what remains is counted before any allocation.
    ASSERT_EQ(stream.ReadRaw(out.data(), 10), 10);
    EXPECT_EQ(stream.GetRemainingBytes(), 20000 - 16394);
    EXPECT_TRUE(stream.Skip(3000));
    EXPECT_EQ(stream.GetRemainingBytes(), 606);
    EXPECT_FALSE(stream.Skip(607));
    EXPECT_EQ(stream.GetErrorCode(), kStreamBadSkip);
}

TEST(CBaseInputStream, ShortSourceEndsTheReadWhereItStops) {
    std::vector<BYTE> data = Sample(5000);
    CRecordingStream stream(data, 4096);
    std::vector<BYTE> out(9000);
    // 8192 bytes are asked for directly and 5000 arrive. A short count is the answer here, while
    // ReadExact below turns a missing byte into an error.
    EXPECT_EQ(stream.ReadRaw(out.data(), 9000), 5000);
    EXPECT_EQ(stream.reads.size(), 1u);  // the whole-block read came back short: no further read
    EXPECT_FALSE(stream.ReadExact(out.data(), 1));
    EXPECT_EQ(stream.GetErrorCode(), kStreamShortRead);
}

TEST(CMemoryInputStream, SkipsAndReadsWithinItsBlock) {
    const BYTE five[5] = {1, 2, 3, 4, 5};
    BYTE out[6] = {};
    {
        // Each block makes its own stream, because an error set in one would make the following
        // calls fail.
        CMemoryInputStream stream(five, 5);
        EXPECT_TRUE(stream.Skip(0));
        EXPECT_FALSE(stream.Skip(6));
        EXPECT_EQ(stream.GetErrorCode(), kStreamBadSkip);
    }
    {
        CMemoryInputStream stream(five, 5);
        // Asking for more than is left gives what there is and sets no error, as the code checked
        // below confirms.
        EXPECT_EQ(stream.Read(out, 6), 5);
        EXPECT_TRUE(stream.IsSourceAtEnd());
        EXPECT_TRUE(stream.Skip(0));  // a skip of nothing succeeds even at the end
        EXPECT_EQ(stream.GetErrorCode(), kStreamOk);
    }
    {
        CMemoryInputStream stream(five, 5);
        EXPECT_FALSE(stream.Skip(-1));
        EXPECT_EQ(stream.GetErrorCode(), kStreamBadSkip);
    }
}

TEST(CBaseInputStream, IntegersAreLittleEndianAndShortReadsFail) {
    // Thirteen bytes: eight for the first integer, four for the second, and one left over that is
    // too short for another.
    const BYTE bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0xFE, 0xFF, 0xFF, 0xFF, 0x09};
    CMemoryInputStream stream(bytes, sizeof bytes);
    std::int64_t wide = 0;
    std::int32_t narrow = 0;
    ASSERT_TRUE(stream.ReadInt64(&wide));
    // Compared as unsigned, because the last byte 0x88 becomes the highest one and makes the
    // signed value negative.
    EXPECT_EQ(static_cast<std::uint64_t>(wide), 0x8807060504030201ull);
    ASSERT_TRUE(stream.ReadInt32(&narrow));
    EXPECT_EQ(narrow, -2);
    EXPECT_FALSE(stream.ReadInt64(&wide));
    EXPECT_EQ(stream.GetErrorCode(), kStreamShortRead);
}

TEST(CBaseInputStream, ErrorsAreStickyUntilSetError) {
    // The first four bytes are the length 4 and the other four are the contents that ReadFrom
    // takes at the end of the test.
    const BYTE bytes[] = {4, 0, 0, 0, 1, 2, 3, 4};
    CMemoryInputStream stream(bytes, sizeof bytes);
    stream.SetError(kStreamMalformed, u"bad data");
    EXPECT_EQ(std::u16string(stream.GetErrorText()), u"bad data");
    // The 9s are markers: a failed read must leave the caller's memory as it was. The text "keep"
    // does the same for the buffer.
    BYTE out[8] = {9, 9};
    CMMem buffer;
    buffer.Append("keep", 4);
    EXPECT_EQ(stream.ReadRaw(out, 4), 0);
    EXPECT_EQ(stream.Read(out, 4), 0);
    EXPECT_FALSE(stream.ReadExact(out, 4));
    EXPECT_FALSE(stream.Skip(1));
    EXPECT_FALSE(buffer.ReadFrom(stream));
    EXPECT_EQ(stream.ReadAll(buffer), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 4), "keep");
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(stream.GetErrorCode(), kStreamMalformed);

    stream.SetErrorCode(kStreamShortRead);  // any code set empties the text
    EXPECT_EQ(std::u16string(stream.GetErrorText()), u"");
    // Clearing the error is enough to go on. The failed calls moved nothing, so the stream is
    // still at its first byte and the length is read correctly.
    stream.SetError(kStreamOk, nullptr);
    EXPECT_TRUE(buffer.ReadFrom(stream));
    // ReadFrom replaces the contents. Appending to "keep" would have given 8.
    EXPECT_EQ(buffer.GetSize(), 4);
}

TEST(CBaseInputStream, SkippingEncipheredBytesKeepsTheKeystreamInStep) {
    std::vector<BYTE> plain = Sample(300);
    for (std::int64_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        CipherState state = TestState();
        std::vector<BYTE> stored = plain;
        CBaseStream cipher;
        cipher.SetCipherState(&state);
        cipher.SetCipherVariant(variant);
        // Enciphers all 300 bytes in one run, so byte 123 is tied to its own place in the
        // keystream.
        cipher.Crypt(stored.data(), 300);

        CMemoryInputStream stream(stored.data(), 300);
        stream.SetCipherState(&state);
        stream.SetCipherVariant(variant);
        // Skipping has to use up 123 bytes of keystream as well. Otherwise byte 123 would be
        // deciphered with the keystream of byte 0 and the remaining 177 would come out wrong.
        ASSERT_TRUE(stream.SkipDeciphered(123));
        std::vector<BYTE> rest(177);
        ASSERT_TRUE(stream.ReadExact(rest.data(), 177));
        EXPECT_EQ(0, std::memcmp(rest.data(), plain.data() + 123, 177));
    }
}

TEST(CBaseInputStream, ReadAllDeliversEverythingLeftDeciphered) {
    std::vector<BYTE> plain = Sample(10000);
    CipherState state = TestState();
    std::vector<BYTE> stored = plain;
    // Rc4Crypt advances the state it is given. Enciphering with a copy leaves state at the start
    // of the keystream for the stream that reads.
    CipherState writer = state;
    Rc4Crypt(stored.data(), 10000, &writer);

    CRecordingStream stream(stored, 4096);
    stream.SetCipherState(&state);
    BYTE head[10];
    // Fills the buffer with the first 4096 bytes, so ReadAll has to join the buffered rest and the
    // unread source without a break in the keystream.
    ASSERT_TRUE(stream.ReadExact(head, 10));
    CMMem all;
    all.Append("x", 1);
    // ReadAll appends after the "x" and returns the bytes it added, not the buffer's size.
    EXPECT_EQ(stream.ReadAll(all), 9990);
    ASSERT_EQ(all.GetSize(), 9991);
    EXPECT_EQ(0, std::memcmp(all.GetData() + 1, plain.data() + 10, 9990));
}

// A source that tells what it holds is read in one request for its whole blocks and one for the tail;
// bytes beyond what it told (it grew), short of it (it shrank) or of a source that tells nothing come in
// chunks until the source ends.
TEST(CBaseInputStream, ReadAllAsksForWhatTheSourceTellsThenReadsOnToItsEnd) {
    struct Case {
        const char* what;
        std::size_t size;
        std::int64_t toldOff;
        std::vector<std::int64_t> reads;  // of the source, after a 10-byte head that filled the buffer
    };
    // In the first case 15904 bytes are left after the head's block: three whole blocks (12288)
    // and a tail of 3616, asked for as 4096. In the grown case five requests take all 20000 bytes
    // and the sixth finds the end. In the shrunk case 4904 bytes are left but 9904 are told, so
    // 8192 are asked for and the short answer ends the read.
    const Case cases[] = {
        {"told, whole blocks and a tail", 20000, 0, {4096, 12288, 4096}},
        {"told, ends within the buffer", 3000, 0, {4096}},
        {"told, ends at a block's end", 4096 + 8192, 0, {4096, 8192}},
        {"grew since told", 20000, -9000, {4096, 4096, 4096, 4096, 4096, 4096}},
        {"shrank since told", 9000, 5000, {4096, 8192}},  // the short whole-block read met the end
        {"tells nothing", 9000, -9000, {4096, 4096, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> data = Sample(c.size);
        CRecordingStream stream(data, 4096);
        BYTE head[10];
        ASSERT_TRUE(stream.ReadExact(head, 10));
        // Set after the head is read, so the wrong figure is what ReadAll gets to see.
        stream.toldOff = c.toldOff;
        CMMem all;
        all.Append("x", 1);
        EXPECT_EQ(stream.ReadAll(all), static_cast<std::int64_t>(c.size) - 10);
        EXPECT_EQ(stream.GetErrorCode(), kStreamOk);
        ASSERT_EQ(all.GetSize(), static_cast<std::int64_t>(c.size) - 9);
        EXPECT_EQ(0, std::memcmp(all.GetData() + 1, data.data() + 10, c.size - 10));
        EXPECT_EQ(stream.reads, c.reads);
    }
}

// Through a disk file: every size around the buffer's reads whole, the empty file included.
TEST(CFileInputStream, ReadAllReadsFilesOfEverySizeWhole) {
    ScratchFolder folder;
    // The sizes lie at and on both sides of the 4096-byte buffer, with one far above it.
    for (std::size_t size : {0, 1, 4095, 4096, 4097, 100000}) {
        SCOPED_TRACE(size);
        const std::vector<BYTE> data = Sample(size);
        ASSERT_TRUE(WriteFileBytes(folder.File("a.bin").c_str(), data.data(), static_cast<std::int64_t>(size)));
        // Not deleted here: the stream takes the file over and destroys it.
        auto* file = new CDiskFile;
        ASSERT_TRUE(file->Open(folder.File("a.bin").c_str(), CBaseFile::kOpenRead));
        CFileInputStream stream(file, 4096);
        CMMem all;
        EXPECT_EQ(stream.ReadAll(all), static_cast<std::int64_t>(size));
        EXPECT_EQ(stream.GetErrorCode(), kStreamOk);
        ASSERT_EQ(all.GetSize(), static_cast<std::int64_t>(size));
        // An empty vector may give a null pointer, which memcmp must not receive even for a length
        // of 0.
        if (size) {
            EXPECT_EQ(0, std::memcmp(all.GetData(), data.data(), size));
        }
        EXPECT_EQ(stream.GetRemainingBytes(), 0);
    }
}

TEST(CBaseInputStream, AllocReadBlockRefusesSizesBeyondWhatRemains) {
    const BYTE bytes[16] = {};
    struct Case {
        std::int64_t n;
        int error;
    };
    // With 16 bytes left, 17 is refused, and so is a negative size. The huge size shows that a
    // length read from damaged data is checked against what remains and ends as a short read.
    for (Case c : {Case{16, kStreamOk}, Case{17, kStreamShortRead}, Case{-1, kStreamShortRead},
                   Case{0x7FFFFFFF, kStreamShortRead}}) {
        CMemoryInputStream stream(bytes, sizeof bytes);
        BYTE* block = stream.AllocReadBlock(c.n);
        EXPECT_EQ(block != nullptr, c.error == kStreamOk) << c.n;
        EXPECT_EQ(stream.GetErrorCode(), c.error) << c.n;
        // The block belongs to the caller, who frees it with MFreeMemory.
        if (block) MFreeMemory(block);
    }
}

TEST(CFileInputStream, ResetClosesTheFileAndDestructionDestroysIt) {
    ScratchFolder folder;
    std::vector<BYTE> data = Sample(100);
    ASSERT_TRUE(WriteFileBytes(folder.File("a.bin").c_str(), data.data(), 100));
    auto* file = new CDiskFile;
    ASSERT_TRUE(file->Open(folder.File("a.bin").c_str(), CBaseFile::kOpenRead));
    CFileInputStream stream(file, 4096);
    BYTE out[10];
    ASSERT_TRUE(stream.ReadExact(out, 10));
    // The whole file is already in the 4096-byte buffer, so the 90 are bytes still unread by the
    // caller and not bytes left on disk.
    EXPECT_EQ(stream.GetRemainingBytes(), 90);
    EXPECT_TRUE(stream.Reset());
    // The file object outlives Reset, which only closes it, so it can still be asked for its path.
    EXPECT_EQ(std::u16string(file->GetPath()), u"");
    // The 90 buffered bytes are dropped as well, so nothing of the old file can be read after
    // Reset.
    EXPECT_EQ(stream.Read(out, 10), 0);
    EXPECT_EQ(stream.GetSourceCount(), 0);
}
