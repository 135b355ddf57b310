// The cipher and compression layers of the packed payload: published block vectors seen through the
// system's byte and word arrangements, unit and tail sizes, keys, round trips, and the refusal of a
// damaged zlib layer or a wrong inflated length.
#include "model/forms/packed_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/random_source.h"
#include "model/forms/scramble_constants.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Hex(const char* text) {
    Bytes out;
    for (; text[0] && text[1]; text += 2)
        out.push_back(static_cast<BYTE>(std::stoi(std::string(text, 2), nullptr, 16)));
    return out;
}

Bytes ToBytes(const CMMem& mem) { return Bytes(mem.GetBlock(), mem.GetBlock() + mem.GetSize()); }

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    Bytes out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<BYTE>((k * 131 + seed * 7) ^ (k >> 3));
    return out;
}

// Stored unit bytes whose arranged block is `block`: unit byte order[k] = block byte k.
Bytes Unarrange(const Bytes& block, const std::uint8_t* order, int width, int count) {
    Bytes unit(block.size());
    for (int k = 0; k < count; ++k)
        for (int b = 0; b < width; ++b) unit[order[k] * width + b] = block[k * width + b];
    return unit;
}

TEST(TripleDesLayer, SmallestInputs) {
    const BYTE one = 0x42;
    CMMem out;
    EXPECT_FALSE(TripleDesCipherBuffer(&one, 0, out, true));
    ASSERT_TRUE(TripleDesCipherBuffer(&one, 1, out, true));
    ASSERT_EQ(out.GetSize(), 25);
    EXPECT_EQ(out.GetData()[0], one ^ kPackedMaskB);  // a tail byte, then the three keys
    CMMem back;
    EXPECT_FALSE(TripleDesCipherBuffer(out.GetData(), 24, back, false));
    ASSERT_TRUE(TripleDesCipherBuffer(out.GetData(), 25, back, false));
    EXPECT_EQ(ToBytes(back), Bytes{one});
}

// With three equal keys triple DES is single DES: the published vector of key 133457799BBCDFF1.
TEST(TripleDesLayer, DecipheringAKnownBlock) {
    const Bytes key = Hex("133457799BBCDFF1");
    Bytes stored = Unarrange(Hex("85E813540F0AB405"), kDesUnitByteOrder, 1, 8);
    stored.push_back(0x11 ^ kPackedMaskA);  // the unit's ninth byte
    stored.push_back(0x22 ^ kPackedMaskB);  // a tail byte
    for (int k = 0; k < 3; ++k) stored.insert(stored.end(), key.begin(), key.end());
    CMMem plain;
    ASSERT_TRUE(TripleDesCipherBuffer(stored.data(), static_cast<std::int64_t>(stored.size()), plain, false));
    Bytes expected = Unarrange(Hex("0123456789ABCDEF"), kDesUnitByteOrder, 1, 8);
    expected.push_back(0x11);
    expected.push_back(0x22);
    EXPECT_EQ(ToBytes(plain), expected);
}

TEST(TripleDesLayer, RandomKeysHaveOddParity) {
    SeedRandomSource(7);
    for (int draw = 0; draw < 50; ++draw) {
        BYTE key[8];
        MakeRandomDesKey(key);
        for (BYTE b : key) EXPECT_EQ(__builtin_popcount(b) % 2, 1);
    }
}

// The published example of the SM4 standard, key and plaintext 0123456789ABCDEFFEDCBA9876543210.
TEST(Sm4Layer, KnownBlockInTheSystemsWordOrder) {
    const Bytes standard = Hex("0123456789ABCDEFFEDCBA9876543210");
    const Bytes key = Unarrange(standard, kSm4WordOrder, 4, 4);
    const Bytes input = Unarrange(standard, kSm4WordOrder, 4, 4);
    CSm4KeySchedule schedule;
    ASSERT_TRUE(schedule.SetKey(key.data()));
    BYTE cipher[16], plain[16];
    ASSERT_TRUE(Sm4EncryptBlock(input.data(), cipher, schedule));
    EXPECT_EQ(Bytes(cipher, cipher + 16), Hex("681EDF34D206965E86B3E94F536E4246"));
    ASSERT_TRUE(Sm4DecryptBlock(cipher, plain, schedule));
    EXPECT_EQ(Bytes(plain, plain + 16), input);
}

TEST(Sm4Layer, UnitsTailAndKey) {
    const Bytes data = RandomBytes(19, 3);  // one unit of 17 and a tail of 2
    CMMem out;
    ASSERT_TRUE(Sm4CipherBuffer(data.data(), 17, out, true));
    EXPECT_EQ(out.GetSize(), 33);
    EXPECT_EQ(out.GetData()[16], data[16] ^ kPackedMaskB);
    ASSERT_TRUE(Sm4CipherBuffer(data.data(), 19, out, true));
    ASSERT_EQ(out.GetSize(), 35);
    EXPECT_EQ(out.GetData()[17], data[17] ^ kPackedMaskA);
    EXPECT_EQ(out.GetData()[18], data[18] ^ kPackedMaskA);
    CMMem back;
    EXPECT_FALSE(Sm4CipherBuffer(out.GetData(), 16, back, false));
    ASSERT_TRUE(Sm4CipherBuffer(out.GetData(), out.GetSize(), back, false));
    EXPECT_EQ(ToBytes(back), data);
}

TEST(PackedLayers, RoundTripsOfEverySize) {
    for (std::size_t n : {1, 8, 9, 16, 17, 18, 100, 5000}) {
        SCOPED_TRACE(n);
        const Bytes data = RandomBytes(n, static_cast<std::uint32_t>(n));
        const auto length = static_cast<std::int64_t>(n);
        CMMem des, sm4, packed, back;
        ASSERT_TRUE(TripleDesCipherBuffer(data.data(), length, des, true));
        EXPECT_NE(Bytes(des.GetBlock(), des.GetBlock() + length), data);
        ASSERT_TRUE(TripleDesCipherBuffer(des.GetData(), des.GetSize(), back, false));
        EXPECT_EQ(ToBytes(back), data);
        ASSERT_TRUE(Sm4CipherBuffer(data.data(), length, sm4, true));
        ASSERT_TRUE(Sm4CipherBuffer(sm4.GetData(), sm4.GetSize(), back, false));
        EXPECT_EQ(ToBytes(back), data);
        ASSERT_TRUE(EncodePackedPayload(data.data(), length, packed));
        ASSERT_TRUE(DecodePackedPayload(packed.GetData(), packed.GetSize(), back));
        EXPECT_EQ(ToBytes(back), data);
    }
}

// The layers run one after another over whole buffers, with the keys drawn from `seed`.
Bytes PackedLayerByLayer(const Bytes& data, std::uint64_t seed) {
    SeedRandomSource(seed);
    CMMem sm4, zlibForm, packed;
    EXPECT_TRUE(Sm4CipherBuffer(data.data(), static_cast<std::int64_t>(data.size()), sm4, true));
    EXPECT_TRUE(ZlibCompressWithSize(sm4.GetData(), sm4.GetSize(), zlibForm));
    EXPECT_TRUE(TripleDesCipherBuffer(zlibForm.GetData(), zlibForm.GetSize(), packed, true));
    return ToBytes(packed);
}

// The writer gets the data in pieces of the given sizes, in turn.
Bytes PackedByWriter(const Bytes& data, std::uint64_t seed, const std::vector<std::size_t>& pieces) {
    SeedRandomSource(seed);
    CMMem packed;
    CPackedPayloadWriter writer(packed);
    for (std::size_t done = 0, k = 0; done < data.size(); ++k) {
        const std::size_t piece = std::min(pieces[k % pieces.size()], data.size() - done);
        EXPECT_TRUE(writer.WriteSink(data.data() + done, static_cast<std::int64_t>(piece)));
        done += piece;
    }
    EXPECT_TRUE(writer.Finish());
    return ToBytes(packed);
}

// Writing in pieces gives the bytes of the layers run over the whole buffer, across the writer's runs
// and zlib's output growing, for data whose SM4 form compresses (equal units) and for data whose does not.
TEST(PackedLayers, WriterGivesTheLayersBytesWhateverThePieces) {
    struct Case {
        std::size_t size;
        bool constant;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {1, false, {1}},
        {17, true, {5}},
        {139263, false, {4096}},
        {139264, true, {139264}},
        {139265, false, {1, 7, 70000}},
        {3 * 139264 + 5, true, {4, 8, 300000}},
        {1000003, false, {65536, 3}},
        {2500000, true, {2500000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes data = c.constant ? Bytes(c.size, 0x5A) : RandomBytes(c.size, 11);
        const Bytes expected = PackedLayerByLayer(data, 21);
        EXPECT_EQ(PackedByWriter(data, 21, c.pieces), expected);
        CMMem back;
        ASSERT_TRUE(DecodePackedPayload(expected.data(), static_cast<std::int64_t>(expected.size()), back));
        EXPECT_EQ(ToBytes(back), data);
    }
}

TEST(PackedLayers, WriterWithNothingWrittenFails) {
    CMMem packed;
    packed.Append("old", 3);
    CPackedPayloadWriter writer(packed);
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(packed.GetSize(), 0);
}

// Decodes the bytes from a copy and where they lie: both agree, and the buffer decoded in place holds
// the payload, or nothing once it is refused.
bool DecodesBothWays(const BYTE* bytes, std::int64_t length, const Bytes& data) {
    CMMem back, inPlace;
    const bool decoded = DecodePackedPayload(bytes, length, back);
    inPlace.Append(bytes, length);
    EXPECT_EQ(DecodePackedPayloadInPlace(inPlace), decoded);
    EXPECT_EQ(ToBytes(inPlace), decoded ? data : Bytes());
    return decoded;
}

// A packed payload whose zlib layer is changed by `damage` and enciphered again.
bool DecodesAfter(void (*damage)(CMMem& zlibLayer)) {
    const Bytes data = RandomBytes(3000, 9);
    CMMem packed, zlibLayer, again;
    EXPECT_TRUE(EncodePackedPayload(data.data(), static_cast<std::int64_t>(data.size()), packed));
    EXPECT_TRUE(TripleDesCipherBuffer(packed.GetData(), packed.GetSize(), zlibLayer, false));
    damage(zlibLayer);
    EXPECT_TRUE(TripleDesCipherBuffer(zlibLayer.GetData(), zlibLayer.GetSize(), again, true));
    return DecodesBothWays(again.GetData(), again.GetSize(), data);
}

void AddToLength(CMMem& z, std::int32_t delta) {
    BYTE* word = z.GetData() + z.GetSize() - 4;
    std::int32_t length;
    std::memcpy(&length, word, 4);
    length += delta;
    std::memcpy(word, &length, 4);
}

void SetLength(CMMem& z, std::int32_t length) { std::memcpy(z.GetData() + z.GetSize() - 4, &length, 4); }

TEST(PackedLayers, DamagedZlibLayerOrWrongLengthIsRefused) {
    EXPECT_TRUE(DecodesAfter([](CMMem&) {}));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { AddToLength(z, 1); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { AddToLength(z, -1); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { AddToLength(z, 64); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { SetLength(z, 0); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { SetLength(z, -5); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { SetLength(z, 0x7FFFFFFF); }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) { z.GetData()[z.GetSize() / 2] ^= 0x55; }));
    EXPECT_FALSE(DecodesAfter([](CMMem& z) {
        std::memmove(z.GetData() + 10, z.GetData() + 20, static_cast<std::size_t>(z.GetSize() - 20));
        z.SetSize(z.GetSize() - 10);
    }));
    CMMem out;
    EXPECT_FALSE(DecodePackedPayload(nullptr, 0, out));
    // Cut short: too short for the DES keys, for a zlib stream, or missing only its last byte.
    const Bytes data = RandomBytes(100, 4);
    CMMem packed;
    ASSERT_TRUE(EncodePackedPayload(data.data(), static_cast<std::int64_t>(data.size()), packed));
    for (const std::int64_t length : {std::int64_t(1), std::int64_t(24), std::int64_t(25), std::int64_t(40),
                                      packed.GetSize() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(DecodesBothWays(packed.GetData(), length, data));
    }
    EXPECT_TRUE(DecodesBothWays(packed.GetData(), packed.GetSize(), data));
}

// A payload whose packed bytes are fed to zlib in several pieces, their pages given back as it goes:
// decoded whole, and refused when damaged past the first piece or cut short in the last.
TEST(PackedLayers, LongPayloadsInflateAcrossPiecesAndRefuseLateDamage) {
    const Bytes data = RandomBytes(1300000, 11);  // the SM4 layer leaves it incompressible: five pieces
    CMMem packed;
    ASSERT_TRUE(EncodePackedPayload(data.data(), static_cast<std::int64_t>(data.size()), packed));
    EXPECT_TRUE(DecodesBothWays(packed.GetData(), packed.GetSize(), data));
    const auto damaged = [&](void (*damage)(CMMem&)) {
        CMMem zlibLayer, again;
        EXPECT_TRUE(TripleDesCipherBuffer(packed.GetData(), packed.GetSize(), zlibLayer, false));
        damage(zlibLayer);
        EXPECT_TRUE(TripleDesCipherBuffer(zlibLayer.GetData(), zlibLayer.GetSize(), again, true));
        return DecodesBothWays(again.GetData(), again.GetSize(), data);
    };
    EXPECT_FALSE(damaged([](CMMem& z) { z.GetData()[z.GetSize() * 4 / 5] ^= 0x55; }));
    EXPECT_FALSE(damaged([](CMMem& z) {  // the stream's last thousand bytes left out, its length kept
        std::memmove(z.GetData() + z.GetSize() - 1004, z.GetData() + z.GetSize() - 4, 4);
        z.SetSize(z.GetSize() - 1000);
    }));
}

TEST(PackedLayers, CompressedFormEndsWithTheLength) {
    const Bytes data(10000, 0x61);
    CMMem z;
    ASSERT_TRUE(ZlibCompressWithSize(data.data(), static_cast<std::int64_t>(data.size()), z));
    EXPECT_LT(z.GetSize(), 200);
    std::int32_t length;
    std::memcpy(&length, z.GetData() + z.GetSize() - 4, 4);
    EXPECT_EQ(length, 10000);
    EXPECT_EQ(z.GetData()[0], 0x78);  // a zlib stream with a 32 KB window
}

}  // namespace
