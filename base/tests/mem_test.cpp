// CMMem: capacity steps, shrink hysteresis, edits, files and the checksum.
#include "base/mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/wstring.h"
#include "tests/support/scratch_folder.h"

// Pins down how the byte buffer sizes its block, edits its content, and exchanges bytes with files
// and streams. Capacity is checked through exact numbers and block pointers, so a change in the
// growth or shrink rule shows up even when the content stays right. GetBlock returning null is the
// sign that the storage has been given back. The failure cases begin with "old" in the buffer,
// because LoadFile drops the former content on failure while ReadFrom keeps it.
TEST(CMMem, CapacityGrowsByWholeSteps) {
    CMMem m;
    BYTE b = 1;
    m.Append(&b, 1);
    EXPECT_EQ(m.GetCapacity(), 254);
    BYTE* block = m.GetData();
    for (int i = 1; i < 254; ++i) m.Append(&b, 1);
    EXPECT_EQ(m.GetData(), block);  // 254 bytes fit the first block
    EXPECT_EQ(m.GetCapacity(), 254);
    m.Append(&b, 1);
    EXPECT_EQ(m.GetCapacity(), 508);

    // SetSize rounds differently from Append: it takes size / 254 + 1 steps, so 254 gives 2 * 254
    // = 508 although 254 bytes would fit one step.
    CMMem fresh;
    fresh.SetSize(254);
    EXPECT_EQ(fresh.GetCapacity(), 508);

    // A step of zero or less is replaced by 64, which also keeps the step arithmetic away from a
    // zero divisor.
    for (std::int64_t step : {0, -5}) {
        CMMem s;
        s.SetStep(step);
        s.Append(&b, 1);
        EXPECT_EQ(s.GetCapacity(), 64);
    }
}

TEST(CMMem, ShrinkKeepsTheBlockWhileAtMostOneStepIsSpare) {
    CMMem m;
    m.SetSize(508);
    ASSERT_EQ(m.GetCapacity(), 762);
    // Spare room would be 762 - 300 = 462, more than one step of 254, so the block shrinks to (300
    // / 254 + 1) * 254 = 508.
    m.SetSize(300);
    EXPECT_EQ(m.GetCapacity(), 508);
    // 508 - 254 = 254 is exactly one step and the block stays; one byte less makes 255 spare and
    // brings the capacity down to 254.
    m.SetSize(254);
    EXPECT_EQ(m.GetCapacity(), 508);
    m.SetSize(253);
    EXPECT_EQ(m.GetCapacity(), 254);
    m.SetSize(0);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_EQ(m.GetCapacity(), 0);
}

TEST(CMMem, ReserveGivesRoomThatLaterSizesKeep) {
    // From an empty buffer and from one holding bytes: the room is there at once, the bytes stay, sizes
    // from the one held up to the room keep the block, and a smaller room asks for nothing.
    for (const std::int64_t held : {0, 300}) {
        CMMem m;
        for (std::int64_t i = 0; i < held; ++i) m.Append("x", 1);
        m.Reserve(10000);
        // The reserved capacity is exact and not rounded to a step: 10000 is no multiple of 254.
        EXPECT_EQ(m.GetCapacity(), 10000) << held;
        EXPECT_EQ(m.GetSize(), held);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetBlock()), std::size_t(held)),
                  std::string(std::size_t(held), 'x'));
        const BYTE* block = m.GetBlock();
        m.Reserve(500);
        EXPECT_EQ(m.GetCapacity(), 10000);
        // The last size falls from 10000 back to held + 1. Under the usual shrink rule that would
        // give up the block, so this step shows that reserved room is exempt.
        for (std::int64_t size : {held + 1, std::int64_t(9999), std::int64_t(10000), held + 1})
            EXPECT_EQ(m.SetSize(size), block) << held << " to " << size;
        EXPECT_EQ(m.GetCapacity(), 10000);
        m.SetSize(10001);
        EXPECT_GE(m.GetCapacity(), 10001);
    }
}

// The length is passed explicitly, so zero bytes inside the buffer and a trailing terminator take
// part in the comparisons.
static std::string Bytes(const CMMem& m) {
    return std::string(reinterpret_cast<char*>(m.GetData()), m.GetSize());
}

TEST(CMMem, InsertReplaceRemove) {
    CMMem m;
    m.Append("abcdef", 6);
    m.Insert(10, "X", 1);  // past the end appends
    EXPECT_EQ(Bytes(m), "abcdefX");
    // A null source inserts zero bytes: two of them here, between "a" and "b".
    m.Insert(1, nullptr, 2);
    EXPECT_EQ(Bytes(m), std::string("a\0\0bcdefX", 9));
    // The tail moves up by one when 2 bytes become 3, and down by two when 3 bytes become 1 in the
    // next call.
    m.Replace(1, 2, "ZZZ", 3);
    EXPECT_EQ(Bytes(m), "aZZZbcdefX");
    m.Replace(1, 3, "q", 1);
    EXPECT_EQ(Bytes(m), "aqbcdefX");
    m.Replace(1, 1, nullptr, 0);  // as Remove
    EXPECT_EQ(Bytes(m), "abcdefX");
    m.Replace(0, 0, "_", 1);  // as Insert
    EXPECT_EQ(Bytes(m), "_abcdefX");
    m.Remove(5, 100);  // stops at the end
    EXPECT_EQ(Bytes(m), "_abcd");
    // A start of -1 counts from the end: the last 2 of "_abcd" go. Asking for more than is held,
    // as with 10 of 3 below, empties the buffer.
    m.Remove(-1, 2);
    EXPECT_EQ(Bytes(m), "_ab");
    m.Remove(-1, 10);
    EXPECT_EQ(m.GetBlock(), nullptr);
    m.Append("xy", 2);
    m.Remove(0, 2);  // everything: the storage goes
    EXPECT_EQ(m.GetBlock(), nullptr);
}

// Each append writes over the former terminator and sets a new one, so the zero is counted in the
// size but stays single: 5 narrow characters, 3 UTF-8 bytes and 1 zero make 9.
TEST(CMMem, NarrowTextKeepsOneTerminator) {
    CMMem m;
    m.AppendAnsiChar('a');
    EXPECT_EQ(Bytes(m), std::string("a\0", 2));
    m.AppendAnsiChar('b');
    m.AppendAnsiInt64(-12);
    m.AppendUtf8(u"中");
    EXPECT_EQ(Bytes(m), std::string("ab-12\xE4\xB8\xAD\0", 9));
}

TEST(CMMem, LoadAndWriteFiles) {
    ScratchFolder dir;
    CMMem m;
    // The buffer is filled again before each load that yields nothing, so a null block afterwards
    // proves that the load released the old content.
    m.Append("old", 3);
    EXPECT_EQ(m.LoadFile(dir.File("missing").c_str()), -1);
    EXPECT_EQ(m.GetBlock(), nullptr);
    // A folder opens for reading too, with a length no memory holds: it is refused.
    m.Append("old", 3);
    EXPECT_EQ(m.LoadFile(dir.File("").c_str()), -1);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_TRUE(WriteFileBytes(dir.File("empty").c_str(), nullptr, 0));
    m.Append("old", 3);
    EXPECT_EQ(m.LoadFile(dir.File("empty").c_str()), 0);
    EXPECT_EQ(m.GetBlock(), nullptr);
    EXPECT_TRUE(WriteFileBytes(dir.File("f.bin").c_str(), "hello", 5));
    EXPECT_EQ(m.LoadFile(dir.File("f.bin").c_str()), 5);
    EXPECT_EQ(Bytes(m), "hello");
    EXPECT_FALSE(WriteFileBytes(u"", "x", 1));
    EXPECT_FALSE(WriteFileBytes(dir.File("f.bin").c_str(), "x", -1));
    EXPECT_FALSE(WriteFileBytes(dir.File("no\\such\\folder").c_str(), "x", 1));
}

TEST(CMMem, XorFoldChecksum) {
    const BYTE five[] = {1, 2, 3, 4, 5};
    // The bytes are folded as little-endian words, and a short tail fills the low bytes:
    // 0x04030201 ^ 0x00000005 = 0x04030204.
    EXPECT_EQ(XorFoldChecksum(five, 5), 0x04030204u);
    EXPECT_EQ(XorFoldChecksum(five, 0), 0u);
}

// The prefix is a signed little-endian 32-bit length. A length that is negative or greater than
// what is left sets the stream error and leaves the buffer as it was; length 0 succeeds and frees
// it.
TEST(CMMem, ReadFromTakesALengthPrefixedBlock) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int error;
        std::string content;  // the buffer afterwards; it starts as "old"
    };
    const Case cases[] = {
        {"block", std::string("\x03\0\0\0xyz", 7), true, 0, "xyz"},
        {"length 0 frees the buffer", std::string("\0\0\0\0", 4), true, 0, ""},
        {"negative length", std::string("\xFF\xFF\xFF\xFF", 4), false, -2, "old"},
        {"short length", std::string("\x03\0", 2), false, -2, "old"},
        {"truncated block", std::string("\x05\0\0\0xyz", 7), false, -2, "old"},
        {"length far beyond the data", std::string("\xF0\xFF\xFF\x7F", 4), false, -2, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryInputStream stream(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
        CMMem m;
        m.Append("old", 3);
        EXPECT_EQ(m.ReadFrom(stream), c.ok);
        EXPECT_EQ(stream.GetErrorCode(), c.error);
        EXPECT_EQ(Bytes(m), c.content);
        if (c.content.empty()) {
            EXPECT_EQ(m.GetBlock(), nullptr);
        }
    }
}

TEST(CMMem, ReadFromDeciphersAndStopsOnAStreamInError) {
    BYTE key[256];
    for (int k = 0; k < 256; ++k) key[k] = static_cast<BYTE>(k + 1);
    // Writer and reader must begin at the same keystream position, so both get this one scheduled
    // state and the same variant, set before the first byte passes.
    CipherState state;
    Rc4KeySchedule(key, &state);
    CMMem image;
    CMemoryOutputStream out(image);
    out.SetCipherState(&state);
    out.SetCipherVariant(1);
    CMMem block;
    block.Append("secret", 6);
    ASSERT_TRUE(out.WriteBuffer(block));

    CMemoryInputStream in(image.GetData(), image.GetSize());
    in.SetCipherState(&state);
    in.SetCipherVariant(1);
    CMMem back;
    ASSERT_TRUE(back.ReadFrom(in));
    EXPECT_EQ(Bytes(back), "secret");

    CMemoryInputStream failed(image.GetData(), image.GetSize());
    // An error already on the stream makes ReadFrom give up at once. The first error code must
    // survive, and the buffer keeps what it held.
    failed.SetErrorCode(kStreamBadSkip);
    EXPECT_FALSE(back.ReadFrom(failed));
    EXPECT_EQ(failed.GetErrorCode(), kStreamBadSkip);
    EXPECT_EQ(Bytes(back), "secret");
}

// Read as signed 16-bit values, 0xE000 would be negative and sort before 0x0100; the expected 1
// for that pair demands an unsigned comparison. A null text counts as the empty one.
TEST(CMMem, CompareTextTakesUnitsAsUnsignedAndAnEmptyBufferAsTheEmptyText) {
    CMMem empty;
    const CWString held(u"ab\xE000");  // a text buffer: zero-terminated
    const struct {
        const CMMem* buffer;
        const WCHAR* text;
        int result;
    } cases[] = {
        {&empty, nullptr, 0},    {&empty, u"", 0},         {&empty, u"a", -1},
        {&held, u"ab\xE000", 0}, {&held, u"ab", 1},        {&held, u"ab\xE000z", -1},
        {&held, u"ab\x0100", 1}, {&held, u"ab\xFFFF", -1}, {&held, nullptr, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.buffer->CompareText(c.text), c.result) << (c.text ? "text" : "null");
}
