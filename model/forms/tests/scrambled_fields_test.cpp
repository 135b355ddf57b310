// Scrambled stream fields: the XOR step, the running key word, round trips over plain and enciphered
// streams, and hostile lengths.
#include "model/forms/scrambled_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/hashed_text.h"
#include "model/forms/scramble_constants.h"
#include "model/pooled_text.h"
#include "port/heapkit/heapkit.h"

namespace {

// The size goes in explicitly, so zero bytes inside the block are kept. Length words and 16-bit
// text are full of them, and a copy that stopped at the first zero would hide most of an image.
std::string Bytes(const CMMem& m) {
    return std::string(reinterpret_cast<const char*>(m.GetData()), static_cast<std::size_t>(m.GetSize()));
}

CMMem Block(const std::string& bytes) {
    CMMem m;
    m.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return m;
}

}  // namespace

// The buffer starts as zeros, so the result is the key stream itself. The key 0x44332211 is laid
// down low byte first, giving 11 22 33 44, and the two bytes left over after the whole word take
// its low bytes 11 22 again.
TEST(XorWithKeyWord, WholeWordsThenTheLowBytesOfTheKey) {
    BYTE bytes[6] = {0, 0, 0, 0, 0, 0};
    XorWithKeyWord(bytes, 6, 0x44332211);
    const BYTE expected[6] = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 6));
    XorWithKeyWord(bytes, 6, 0);
    EXPECT_EQ(0, std::memcmp(bytes, expected, 6));
}

TEST(ScrambledFields, KeyZeroLeavesTheBytesPlainButStillMovesTheKey) {
    CMMem image;
    CMemoryOutputStream out(image);
    std::uint32_t key = 0;
    const BYTE data[] = {1, 2, 3, 4, 5};
    CMMem block;
    block.Append(data, 5);
    ASSERT_TRUE(WriteScrambledBlock(block, out, &key));
    // Four bytes of length, low byte first, then the five data bytes: nine in all. The size is
    // passed to std::string because the literal has zeros inside.
    EXPECT_EQ(Bytes(image), std::string("\x05\0\0\0\x01\x02\x03\x04\x05", 9));
    // The checksum folds the data as words: 0x04030201 from the first four bytes, XORed with the
    // leftover 5 in the low byte, gives 0x04030204. The length and the constant for blocks are
    // then folded in.
    EXPECT_EQ(key, 0x04030204u ^ 5u ^ kScrambleBlockConstant);

    std::uint32_t textKey = 0;
    ASSERT_TRUE(WriteScrambledText(u"ab", out, &textKey));
    // The text shares the stream with the block, so its field starts at offset 9. Its length
    // counts bytes, not units: "ab" gives 4, and no terminator is written.
    EXPECT_EQ(Bytes(image).substr(9), std::string("\x04\0\0\0a\0b\0", 8));
    // A text moves the key by the same rule as a block but with its own constant, so the two kinds
    // of field are not interchangeable even over equal bytes.
    EXPECT_EQ(textKey, XorFoldChecksum("a\0b\0", 4) ^ 4u ^ kScrambleTextConstant);
}

TEST(ScrambledFields, SequenceRoundTripsOverPlainAndEncipheredStreams) {
    BYTE cipherKey[256];
    for (int k = 0; k < 256; ++k) cipherKey[k] = static_cast<BYTE>(k * 3 + 7);
    CipherState state;
    Rc4KeySchedule(cipherKey, &state);
    // 5001 is 4 * 1250 + 1, so the block also ends one byte into a key word.
    const std::string big(5001, 'q');  // longer than one scrambled piece
    // This reference keeps the pooled text alive through both passes, which lets the reads below
    // be checked by pointer. It is given back after the loop.
    const WCHAR* pooledType = gAddIntoConstTextPool(u"整数型");
    const WCHAR* nullSlot = nullptr;

    for (int enciphered : {0, 1}) {
        SCOPED_TRACE(enciphered);
        CMMem image;
        CMemoryOutputStream out(image);
        if (enciphered) out.SetCipherState(&state);
        // The starting key must not be zero: a zero key would leave the first block plain, and the
        // search for "line" below would find it on the stream that is not enciphered.
        std::uint32_t writeKey = 0x1234567u;
        ASSERT_TRUE(WriteScrambledBlock(Block("line\ntext"), out, &writeKey));
        ASSERT_TRUE(WriteScrambledText(u"名称 name", out, &writeKey));
        ASSERT_TRUE(WriteScrambledPooledText(&pooledType, out, &writeKey));
        ASSERT_TRUE(WriteScrambledText(nullptr, out, &writeKey));
        ASSERT_TRUE(WriteScrambledPooledText(&nullSlot, out, &writeKey));
        ASSERT_TRUE(WriteScrambledBlock(Block(big), out, &writeKey));
        ASSERT_TRUE(WriteScrambledBlock(CMMem(), out, &writeKey));
        // The rectangle takes no key. Written last, it shows that the scrambled fields before it
        // were consumed to the exact byte.
        WriteRect(out, RECT{-1, 2, 300, -400000});
        EXPECT_EQ(Bytes(image).find("line"), std::string::npos);

        CMemoryInputStream in(image.GetData(), image.GetSize());
        // The reader gets the very state object the writer had, so the round trip also needs
        // writing to leave that state fit for deciphering from the start.
        if (enciphered) in.SetCipherState(&state);
        std::uint32_t readKey = 0x1234567u;
        CMMem block, bigBlock, empty;
        // Old content makes the empty read visible: an empty block replaces what the caller held,
        // whereas an empty text leaves it alone.
        empty.Append("old", 3);
        CHashedName name, kept;
        kept.SetText(u"kept");
        const WCHAR* typeSlot = nullptr;
        const WCHAR* emptySlot = nullptr;
        // The reads must follow the order of the writes, since each field's key comes out of the
        // fields before it. Empty fields count too and cannot be skipped.
        ASSERT_TRUE(ReadScrambledBlock(block, in, &readKey));
        ASSERT_TRUE(ReadScrambledText(name, in, &readKey));
        ASSERT_TRUE(ReadScrambledPooledText(&typeSlot, in, &readKey));
        ASSERT_TRUE(ReadScrambledText(kept, in, &readKey));
        ASSERT_TRUE(ReadScrambledPooledText(&emptySlot, in, &readKey));
        ASSERT_TRUE(ReadScrambledBlock(bigBlock, in, &readKey));
        ASSERT_TRUE(ReadScrambledBlock(empty, in, &readKey));
        RECT rect{};
        EXPECT_EQ(ReadRect(in, rect).GetErrorCode(), kStreamOk);

        EXPECT_EQ(Bytes(block), "line\ntext");
        EXPECT_EQ(std::u16string(name.GetText()), u"名称 name");
        EXPECT_EQ(typeSlot, pooledType);                     // interned: the pool's one copy
        EXPECT_EQ(std::u16string(kept.GetText()), u"kept");  // an empty text leaves the caller's as it was
        EXPECT_EQ(emptySlot, nullptr);
        EXPECT_EQ(Bytes(bigBlock), big);
        EXPECT_EQ(empty.GetBlock(), nullptr);
        EXPECT_EQ(rect.left, -1);
        EXPECT_EQ(rect.top, 2);
        EXPECT_EQ(rect.right, 300);
        EXPECT_EQ(rect.bottom, -400000);
        EXPECT_EQ(readKey, writeKey);
        EXPECT_TRUE(in.IsSourceAtEnd());
        // The slot is a raw pointer with no destructor, so it is emptied through the pool's own
        // setter before it goes out of scope.
        SetPooledText(&typeSlot, nullptr);
    }
    gRemoveFromConstTextPool(pooledType);
}

// Names of every length class the reader takes apart: held in place, read through the small buffer into a
// block, and read into a block of their own.
TEST(ScrambledFields, NamesOfEveryLengthRoundTripWithTheirHash) {
    const std::u16string texts[] = {u"和",
                                    u"上限值",
                                    u"结果: 文本",
                                    std::u16string(15, u'x'),
                                    std::u16string(16, u'y'),
                                    std::u16string(300, u'名')};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        CMMem image;
        CMemoryOutputStream out(image);
        std::uint32_t writeKey = 77;
        ASSERT_TRUE(WriteScrambledText(text.c_str(), out, &writeKey));
        CMemoryInputStream in(image.GetData(), image.GetSize());
        std::uint32_t readKey = 77;
        CHashedName name;
        // At 24 units the old name is longer than every text here but the last, so leftover units
        // or a stale hash would show.
        name.SetText(u"an older and longer name");
        ASSERT_TRUE(ReadScrambledText(name, in, &readKey));
        EXPECT_EQ(std::u16string(name.GetText()), text);
        EXPECT_EQ(name.GetHash(), HashWideText(text.c_str()));
        // The form of storage follows the new text's length alone, whatever the name held before.
        EXPECT_EQ(name.IsInBlock(), std::int64_t(text.size()) > CHashedName::kUnitsInPlace);
        EXPECT_EQ(readKey, writeKey);
    }
}

// A text block is written as the text holds it: no block, a block of the terminator alone (what trimming a
// text of blanks leaves) or the units with their terminator; the reader takes the first two as empty.
TEST(ScrambledFields, TextBlocksKeepTheHeldFormAndRefuseUnterminatedOnes) {
    CCompactText none, blanks, text;
    blanks.Set(u"   ");
    ASSERT_TRUE(blanks.Trim());
    text.Set(u"注释 note");
    CMMem image;
    CMemoryOutputStream out(image);
    std::uint32_t writeKey = 0;
    for (const CCompactText* field : {&none, &blanks, &text})
        ASSERT_TRUE(WriteScrambledTextBlock(*field, out, &writeKey));
    EXPECT_EQ(Bytes(image).substr(0, 8), std::string("\0\0\0\0\x02\0\0\0", 8));  // the lengths: 0, then 2
    // No block is a bare length (4), the trimmed blanks are a length and a terminator (4 + 2), and
    // the last text is a length (4) and seven units with their terminator (8 * 2 = 16).
    EXPECT_EQ(image.GetSize(), 4 + 6 + 4 + 16);

    CMemoryInputStream in(image.GetData(), image.GetSize());
    std::uint32_t readKey = 0;
    CCompactText read[3];
    for (CCompactText& field : read) {
        field.Set(u"old");
        ASSERT_TRUE(ReadScrambledTextBlock(field, in, &readKey));
    }
    EXPECT_FALSE(read[0].IsHeld());
    EXPECT_FALSE(read[1].IsHeld());
    EXPECT_EQ(std::u16string(read[2].GetText()), u"注释 note");
    // The keys agree although the reader dropped the lone terminator of the second field: the key
    // moves by the bytes in the stream, not by what the caller ends up holding.
    EXPECT_EQ(readKey, writeKey);

    // The length is even and all four bytes are there, so the missing terminator alone causes the
    // refusal. Unlike a refused plain text, which keeps the caller's old one, the field is left
    // empty.
    const std::string unterminated("\x04\0\0\0a\0b\0", 8);
    CMemoryInputStream bad(unterminated.data(), 8);
    CCompactText refused;
    refused.Set(u"old");
    std::uint32_t key = 0;
    EXPECT_FALSE(ReadScrambledTextBlock(refused, bad, &key));
    EXPECT_EQ(bad.GetErrorCode(), kStreamMalformed);
    EXPECT_FALSE(refused.IsHeld());
}

TEST(ScrambledFields, EachFieldDependsOnThoseBeforeIt) {
    // Returns only the second field's bytes, past the first one's length word and data. The two
    // first blocks have equal lengths and differ in one byte, so a difference in the result can
    // come only through the running key.
    auto image = [](const std::string& first) {
        CMMem bytes;
        CMemoryOutputStream out(bytes);
        std::uint32_t key = 99;
        WriteScrambledBlock(Block(first), out, &key);
        WriteScrambledText(u"same", out, &key);
        return Bytes(bytes).substr(4 + first.size());
    };
    EXPECT_NE(image("abcd"), image("abce"));
}

TEST(ScrambledFields, HostileLengthsAreRefusedWithTheKeyUnchanged) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    // Each case isolates one check. The odd length has its three bytes present, so it is not
    // merely short; FE FF FF FF is -2, even, so it is refused for its sign; 0x7FFFFFF0 is a valid
    // length with just two bytes behind it.
    const Case cases[] = {
        {"odd length", std::string("\x03\0\0\0abc", 7), kStreamMalformed},
        {"negative length", std::string("\xFE\xFF\xFF\xFF", 4), kStreamMalformed},
        {"length beyond the data",
         std::string("\xF0\xFF\xFF\x7F"
                     "ab",
                     6),
         kStreamShortRead},
        {"truncated text", std::string("\x06\0\0\0a\0b\0", 8), kStreamShortRead},
        {"truncated length", std::string("\x02\0", 2), kStreamShortRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool pooled : {false, true}) {
            CMemoryInputStream in(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
            // The key is not zero, yet lengths are taken as they stand in the stream. Were the 6
            // of the truncated text XORed with 5 it would read as 3, an odd length, and the error
            // would be a malformed one instead of a short read.
            std::uint32_t key = 5;
            CHashedName text;
            text.SetText(u"before");
            const WCHAR* slot = nullptr;
            bool read = pooled ? ReadScrambledPooledText(&slot, in, &key) : ReadScrambledText(text, in, &key);
            EXPECT_FALSE(read);
            EXPECT_EQ(in.GetErrorCode(), c.error);
            EXPECT_EQ(key, 5u);
            EXPECT_EQ(std::u16string(text.GetText()), u"before");
            EXPECT_EQ(slot, nullptr);
        }
    }

    // A block has no units to check, and its reader reports a negative length as a short read
    // where the text readers call it malformed.
    const std::string negativeBlock("\xFF\xFF\xFF\xFF", 4);
    CMemoryInputStream in(negativeBlock.data(), 4);
    std::uint32_t key = 5;
    CMMem block;
    EXPECT_FALSE(ReadScrambledBlock(block, in, &key));
    EXPECT_EQ(in.GetErrorCode(), kStreamShortRead);
    EXPECT_EQ(key, 5u);
}

TEST(ScrambledFields, ShortRectangleReadLeavesTheErrorToTheCaller) {
    // Ten bytes hold two whole coordinates and half of the third. The first two are already stored
    // when the read fails, so a caller must look at the stream's error before using the rectangle.
    const std::string bytes("\x01\0\0\0\x02\0\0\0\x03\0", 10);
    CMemoryInputStream in(bytes.data(), 10);
    RECT rect{9, 9, 9, 9};
    EXPECT_EQ(ReadRect(in, rect).GetErrorCode(), kStreamShortRead);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
}
