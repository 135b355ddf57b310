// The SM4, zlib and triple-DES layers of a component program's packed payload.
#include "model/forms/packed_layers.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base/random_source.h"
#include "model/crypto/crypto_library.h"
#include "model/forms/scramble_constants.h"
#include "port/heapkit/heapkit.h"
#include "port/process_memory.h"

namespace {

constexpr std::int64_t kDesUnit = 9;
constexpr std::int64_t kDesBlock = 8;
constexpr std::int64_t kDesKeysSize = 24;
constexpr std::int64_t kSm4Unit = 17;
constexpr std::int64_t kSm4Block = 16;
constexpr std::int64_t kSm4KeySize = 16;
// zlib cannot inflate a stream to more than about 1032 times its size.
constexpr std::int64_t kMaxDeflateRatio = 1032;

// The DES weak and semi-weak keys, with odd parity.
constexpr BYTE kWeakDesKeys[16][8] = {
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E}, {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
    {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE}, {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
    {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1}, {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
    {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1}, {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
    {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
    {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E}, {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
};

bool IsWeakDesKey(const BYTE key[8]) {
    for (const auto& weak : kWeakDesKeys)
        if (std::memcmp(weak, key, 8) == 0) return true;
    return false;
}

BYTE WithOddParity(BYTE b) {
    BYTE high = static_cast<BYTE>(b & 0xFE);
    int ones = 0;
    for (BYTE v = high; v; v = static_cast<BYTE>(v & (v - 1))) ++ones;
    return static_cast<BYTE>(high | (ones % 2 == 0 ? 1 : 0));
}

// Runs whole blocks through an ECB cipher in place, without padding.
bool RunEcb(EVP_CIPHER_CTX* context, BYTE* data, std::int64_t length) {
    const CCryptoLibrary* crypto = Crypto();                // there since the context is
    constexpr std::int64_t kPiece = std::int64_t{1} << 30;  // EVP takes int lengths
    for (std::int64_t done = 0; done < length;) {
        int piece = static_cast<int>(std::min(length - done, kPiece));
        int written = 0;
        if (crypto->EVP_CipherUpdate(context, data + done, &written, data + done, piece) != 1 ||
            written != piece)
            return false;
        done += piece;
    }
    return true;
}

void FreeContext(EVP_CIPHER_CTX* context) {
    if (context) Crypto()->EVP_CIPHER_CTX_free(context);
}

EVP_CIPHER_CTX* NewEcbContext(const EVP_CIPHER* cipher, const BYTE* key, bool encrypt) {
    if (!cipher) return nullptr;
    const CCryptoLibrary* crypto = Crypto();  // there since the cipher is
    EVP_CIPHER_CTX* context = crypto->EVP_CIPHER_CTX_new();
    if (context && crypto->EVP_CipherInit_ex(context, cipher, nullptr, key, nullptr, encrypt ? 1 : 0) == 1 &&
        crypto->EVP_CIPHER_CTX_set_padding(context, 0) == 1)
        return context;
    FreeContext(context);
    return nullptr;
}

const EVP_CIPHER* TripleDesCipher() {
    const CCryptoLibrary* crypto = Crypto();
    return crypto ? crypto->EVP_des_ede3_ecb() : nullptr;
}

const EVP_CIPHER* Sm4Cipher() {
#ifndef OPENSSL_NO_SM4
    const CCryptoLibrary* crypto = Crypto();
    return crypto ? crypto->EVP_sm4_ecb() : nullptr;
#else
    return nullptr;
#endif
}

// The bytes of the cipher's blocks gathered from the units of data, by an arrangement of their bytes
// (from[k]: the unit byte that becomes block byte k), and scattered back by another.
void GatherBlocks(const BYTE* data, std::int64_t units, std::int64_t unit, const std::uint8_t* from,
                  std::int64_t block, BYTE* blocks) {
    for (std::int64_t u = 0; u < units; ++u)
        for (std::int64_t k = 0; k < block; ++k) blocks[u * block + k] = data[u * unit + from[k]];
}

void ScatterBlocks(const BYTE* blocks, std::int64_t units, std::int64_t block, const std::uint8_t* to,
                   std::int64_t unit, BYTE* data) {
    for (std::int64_t u = 0; u < units; ++u)
        for (std::int64_t k = 0; k < block; ++k) data[u * unit + to[k]] = blocks[u * block + k];
}

struct ByteArrangement {
    std::uint8_t order[kSm4Block];
};

constexpr ByteArrangement Identity(std::int64_t n) {
    ByteArrangement a{};
    for (std::int64_t k = 0; k < n; ++k) a.order[k] = static_cast<std::uint8_t>(k);
    return a;
}

constexpr ByteArrangement DesArrangement() {
    ByteArrangement a{};
    for (int k = 0; k < 8; ++k) a.order[k] = kDesUnitByteOrder[k];
    return a;
}

constexpr ByteArrangement Sm4Arrangement() {
    ByteArrangement a{};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) a.order[4 * w + b] = static_cast<std::uint8_t>(4 * kSm4WordOrder[w] + b);
    return a;
}

constexpr ByteArrangement kDesOrder = DesArrangement();
constexpr ByteArrangement kSm4Order = Sm4Arrangement();
constexpr ByteArrangement kSm4Standard = Identity(kSm4Block);

void XorTail(BYTE* data, std::int64_t from, std::int64_t to, BYTE mask) {
    for (std::int64_t k = from; k < to; ++k) data[k] ^= mask;
}

// Units of `unit` bytes whose first `block` bytes go through the cipher and whose last byte is XORed
// with unitMask; the bytes after the last whole unit are XORed with tailMask. The blocks go through the
// cipher a run of units at a time, so the gathered copy stays small and in the cache however long the
// data is.
template <typename Cipher>
bool CryptUnits(BYTE* data, std::int64_t length, std::int64_t unit, std::int64_t block, const BYTE* in,
                const BYTE* out, BYTE unitMask, BYTE tailMask, Cipher&& cipher) {
    constexpr std::int64_t kUnitsPerRun = 4096;
    const std::int64_t units = length / unit;
    CMMem blocks;
    blocks.SetSize(std::min(units, kUnitsPerRun) * block);
    for (std::int64_t first = 0; first < units; first += kUnitsPerRun) {
        const std::int64_t count = std::min(units - first, kUnitsPerRun);
        BYTE* run = data + first * unit;
        GatherBlocks(run, count, unit, in, block, blocks.GetData());
        if (!cipher(blocks.GetData(), count)) return false;
        ScatterBlocks(blocks.GetData(), count, block, out, unit, run);
    }
    for (std::int64_t u = 0; u < units; ++u) data[u * unit + block] ^= unitMask;
    XorTail(data, units * unit, length, tailMask);
    return true;
}

// The plain or enciphered part of a layer: out holds the input without its key for deciphering, or
// the input followed by room for the key for enciphering. False when the input is too short.
bool PrepareLayer(const BYTE* bytes, std::int64_t length, std::int64_t keySize, bool encipher, CMMem& out,
                  std::int64_t* dataLength) {
    const std::int64_t minimum = encipher ? 1 : keySize + 1;
    if (!bytes || length < minimum) return false;
    *dataLength = encipher ? length : length - keySize;
    out.SetSize(*dataLength + keySize);
    std::memcpy(out.GetData(), bytes, static_cast<std::size_t>(length));
    return true;
}

// The SM4 layer's units in place: enciphering arranges the input's words and writes the output in the
// standard order; deciphering undoes both.
bool Sm4Units(BYTE* data, std::int64_t length, const CSm4KeySchedule& schedule, bool encipher) {
    const std::uint8_t* in = encipher ? kSm4Order.order : kSm4Standard.order;
    const std::uint8_t* out = encipher ? kSm4Standard.order : kSm4Order.order;
    return CryptUnits(data, length, kSm4Unit, kSm4Block, in, out, kPackedMaskB, kPackedMaskA,
                      [&](BYTE* blocks, std::int64_t count) { return schedule.CryptBlocks(blocks, count, encipher); });
}

// The triple-DES layer's units in place, through a context keyed for either direction.
bool DesUnits(BYTE* data, std::int64_t length, EVP_CIPHER_CTX* context) {
    return CryptUnits(data, length, kDesUnit, kDesBlock, kDesOrder.order, kDesOrder.order, kPackedMaskA,
                      kPackedMaskB, [&](BYTE* blocks, std::int64_t count) {
                          return RunEcb(context, blocks, count * kDesBlock);
                      });
}

void MakeRandomDesKeys(BYTE keys[kDesKeysSize]) {
    for (int k = 0; k < 3; ++k) MakeRandomDesKey(keys + 8 * k);
}

// A layer of n data bytes and its keys after them, in the buffer, through triple DES or SM4 in place:
// enciphering draws the keys first, deciphering drops them after. A failure empties the buffer.
bool DesLayer(CMMem& layer, std::int64_t n, bool encipher) {
    BYTE* data = layer.GetData();
    BYTE* keys = data + n;
    if (encipher) MakeRandomDesKeys(keys);
    EVP_CIPHER_CTX* context = NewEcbContext(TripleDesCipher(), keys, encipher);
    bool ok = context && DesUnits(data, n, context);
    FreeContext(context);
    if (!encipher) layer.SetSize(n);
    if (!ok) layer.Free();
    return ok;
}

bool Sm4Layer(CMMem& layer, std::int64_t n, bool encipher) {
    BYTE* data = layer.GetData();
    BYTE* key = data + n;
    if (encipher) FillNonZeroRandomBytes(key, kSm4KeySize);
    CSm4KeySchedule schedule;
    bool ok = schedule.SetKey(key) && Sm4Units(data, n, schedule, encipher);
    if (!encipher) layer.SetSize(n);
    if (!ok) layer.Free();
    return ok;
}

}  // namespace

// ---- triple DES ----

void MakeRandomDesKey(BYTE key[8]) {
    do {
        FillNonZeroRandomBytes(key, 8);
        for (int k = 0; k < 8; ++k) key[k] = WithOddParity(key[k]);
    } while (IsWeakDesKey(key));
}

bool TripleDesCipherBuffer(const BYTE* bytes, std::int64_t length, CMMem& out, bool encipher) {
    std::int64_t n = 0;
    if (!PrepareLayer(bytes, length, kDesKeysSize, encipher, out, &n)) return false;
    return DesLayer(out, n, encipher);
}

// ---- SM4 ----

CSm4KeySchedule::CSm4KeySchedule() : m_encrypt(nullptr), m_decrypt(nullptr) {}

CSm4KeySchedule::~CSm4KeySchedule() {
    FreeContext(m_encrypt);
    FreeContext(m_decrypt);
}

bool CSm4KeySchedule::SetKey(const BYTE key[16]) {
    BYTE arranged[kSm4KeySize];
    GatherBlocks(key, 1, kSm4KeySize, kSm4Order.order, kSm4KeySize, arranged);
    FreeContext(m_encrypt);
    FreeContext(m_decrypt);
    m_encrypt = NewEcbContext(Sm4Cipher(), arranged, true);
    m_decrypt = NewEcbContext(Sm4Cipher(), arranged, false);
    return m_encrypt && m_decrypt;
}

bool CSm4KeySchedule::CryptBlocks(BYTE* blocks, std::int64_t count, bool encrypt) const {
    EVP_CIPHER_CTX* context = encrypt ? m_encrypt : m_decrypt;
    return context && RunEcb(context, blocks, count * kSm4Block);
}

bool Sm4EncryptBlock(const BYTE in[16], BYTE out[16], const CSm4KeySchedule& schedule) {
    GatherBlocks(in, 1, kSm4Block, kSm4Order.order, kSm4Block, out);
    return schedule.CryptBlocks(out, 1, true);
}

bool Sm4DecryptBlock(const BYTE in[16], BYTE out[16], const CSm4KeySchedule& schedule) {
    BYTE block[kSm4Block];
    std::memcpy(block, in, kSm4Block);
    if (!schedule.CryptBlocks(block, 1, false)) return false;
    ScatterBlocks(block, 1, kSm4Block, kSm4Order.order, kSm4Block, out);
    return true;
}

bool Sm4CipherBuffer(const BYTE* bytes, std::int64_t length, CMMem& out, bool encipher) {
    std::int64_t n = 0;
    if (!PrepareLayer(bytes, length, kSm4KeySize, encipher, out, &n)) return false;
    return Sm4Layer(out, n, encipher);
}

// ---- zlib ----

bool ZlibCompressWithSize(const BYTE* bytes, std::int64_t length, CMMem& out) {
    if (length < 0 || length > INT32_MAX || (length > 0 && !bytes)) return false;
    const std::int64_t n = length;
    std::int64_t capacity = (n + n / 16384 + n / 33554432 + n / 4096) * 2 + 65562;
    for (;;) {
        out.SetSize(capacity);
        uLongf compressed = static_cast<uLongf>(capacity);
        int result = compress2(out.GetData(), &compressed, bytes, static_cast<uLong>(n), 6);
        if (result == Z_BUF_ERROR) {
            capacity *= 2;
            continue;
        }
        if (result != Z_OK) {
            out.Free();
            return false;
        }
        out.SetSize(static_cast<std::int64_t>(compressed));
        const std::uint32_t size = static_cast<std::uint32_t>(n);
        const BYTE word[4] = {static_cast<BYTE>(size), static_cast<BYTE>(size >> 8),
                              static_cast<BYTE>(size >> 16), static_cast<BYTE>(size >> 24)};
        out.Append(word, 4);
        return true;
    }
}

namespace {

// Input handed to zlib at a time; the pages passed go back in steps of this size.
constexpr std::int64_t kInflateStep = std::int64_t{1} << 18;

// Inflates a zlib stream followed by its int32 inflated length; the result must have exactly that length.
// The input is read once, front to back, and its caller drops it after: the pages inflated go back to the
// system as the output grows, so that a long payload is not resident twice.
bool InflateWithSize(const BYTE* bytes, std::int64_t length, CMMem& out) {
    if (length < 4) return false;
    const BYTE* word = bytes + length - 4;
    const std::int32_t size =
        static_cast<std::int32_t>(std::uint32_t(word[0]) | std::uint32_t(word[1]) << 8 |
                                  std::uint32_t(word[2]) << 16 | std::uint32_t(word[3]) << 24);
    const std::int64_t compressed = length - 4;
    if (size <= 0 || size > kMaxInflatedPayloadBytes || size > compressed * kMaxDeflateRatio + 64)
        return false;
    // Room up to the next multiple of 64 above the stored length, so a longer stream shows itself.
    const std::int64_t capacity = (size / 64 + 1) * 64;
    auto* block = static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(static_cast<std::size_t>(capacity)));
    if (!block) return false;
    out.AttachBlock(block, capacity);
    z_stream zlib{};
    if (inflateInit(&zlib) != Z_OK) {
        out.Free();
        return false;
    }
    zlib.next_out = block;
    zlib.avail_out = static_cast<uInt>(capacity);
    std::int64_t fed = 0;
    const BYTE* released = bytes;
    int result;
    do {
        if (zlib.avail_in == 0 && fed < compressed) {
            const std::int64_t step = std::min(kInflateStep, compressed - fed);
            zlib.next_in = const_cast<BYTE*>(bytes + fed);
            zlib.avail_in = static_cast<uInt>(step);
            fed += step;
        }
        result = inflate(&zlib, Z_NO_FLUSH);  // Z_OK only while it makes progress
        if (zlib.next_in - released >= kInflateStep) {
            GiveBackPages(bytes, released, zlib.next_in);
            released = zlib.next_in;
        }
    } while (result == Z_OK);
    const bool whole = result == Z_STREAM_END && static_cast<std::int64_t>(zlib.total_out) == size;
    inflateEnd(&zlib);
    if (!whole) {
        out.Free();
        return false;
    }
    out.SetSize(size);
    return true;
}

}  // namespace

// ---- the payload ----

bool EncodePackedPayload(const BYTE* bytes, std::int64_t length, CMMem& out) {
    if (!bytes) return false;
    CPackedPayloadWriter writer(out);
    return writer.WriteSink(bytes, length) && writer.Finish();
}

bool DecodePackedPayload(const BYTE* bytes, std::int64_t length, CMMem& out) {
    out.Free();
    if (!bytes || length <= 0) return false;
    std::memcpy(out.SetSize(length), bytes, static_cast<std::size_t>(length));
    return DecodePackedPayloadInPlace(out);
}

bool DecodePackedPayloadInPlace(CMMem& bytes) {
    CMMem sm4Form;
    const bool inflated = bytes.GetSize() > kDesKeysSize && DesLayer(bytes, bytes.GetSize() - kDesKeysSize, false) &&
                          InflateWithSize(bytes.GetData(), bytes.GetSize(), sm4Form);
    bytes.Free();
    if (!inflated || sm4Form.GetSize() <= kSm4KeySize) return false;
    bytes.SwapBlock(sm4Form);
    return Sm4Layer(bytes, bytes.GetSize() - kSm4KeySize, false);
}

// ---- the payload as it is written ----

namespace {

// Whole SM4 units, so that only the last run has a tail.
constexpr std::int64_t kWriterRunBytes = 8192 * kSm4Unit;
// zlib is never called with less room than this.
constexpr std::int64_t kMinZlibRoom = std::int64_t{64} << 10;

}  // namespace

struct CPackedPayloadWriter::Layers {
    explicit Layers(CMMem& target) : out(target), run(static_cast<std::size_t>(kWriterRunBytes + kSm4KeySize)) {}
    ~Layers() {
        FreeContext(des);
        if (zlibOpen) deflateEnd(&zlib);
    }

    bool Start();
    bool PassRun(int flush);
    bool Deflate(int flush);
    bool EncipherWholeUnits();
    bool End(std::int64_t sm4Length);

    CMMem& out;  // its size is the room given to zlib; produced bytes of it are written
    std::vector<BYTE> run;
    std::int64_t filled = 0;
    std::int64_t total = 0;
    std::int64_t produced = 0;
    std::int64_t desDone = 0;
    BYTE sm4Key[kSm4KeySize] = {};
    BYTE desKeys[kDesKeysSize] = {};
    CSm4KeySchedule sm4;
    EVP_CIPHER_CTX* des = nullptr;
    z_stream zlib = {};
    bool started = false;
    bool zlibOpen = false;
    bool failed = false;
};

bool CPackedPayloadWriter::Layers::Start() {
    started = true;
    FillNonZeroRandomBytes(sm4Key, kSm4KeySize);
    MakeRandomDesKeys(desKeys);
    des = NewEcbContext(TripleDesCipher(), desKeys, true);
    zlibOpen = deflateInit(&zlib, 6) == Z_OK;
    return sm4.SetKey(sm4Key) && des && zlibOpen;
}

// SM4 over the waiting bytes, then zlib; the last run carries the SM4 key after its bytes.
bool CPackedPayloadWriter::Layers::PassRun(int flush) {
    if (!started && !Start()) return false;
    if (!Sm4Units(run.data(), filled, sm4, true)) return false;
    if (flush == Z_FINISH) {
        std::memcpy(run.data() + filled, sm4Key, kSm4KeySize);
        filled += kSm4KeySize;
    }
    zlib.next_in = run.data();
    zlib.avail_in = static_cast<uInt>(filled);
    filled = 0;
    return Deflate(flush);
}

// zlib writes straight into out, which doubles when its room runs low.
bool CPackedPayloadWriter::Layers::Deflate(int flush) {
    for (;;) {
        if (out.GetSize() - produced < kMinZlibRoom) out.SetSize(std::max(out.GetSize() * 2, produced + kMinZlibRoom));
        const std::int64_t room = std::min<std::int64_t>(out.GetSize() - produced, UINT_MAX);
        zlib.next_out = out.GetData() + produced;
        zlib.avail_out = static_cast<uInt>(room);
        const int result = deflate(&zlib, flush);
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && flush != Z_FINISH))
            return false;
        produced += room - zlib.avail_out;
        if (!EncipherWholeUnits()) return false;
        // Room left over means zlib took all the input.
        if (flush == Z_FINISH ? result == Z_STREAM_END : zlib.avail_out != 0) return true;
    }
}

bool CPackedPayloadWriter::Layers::EncipherWholeUnits() {
    const std::int64_t whole = (produced - desDone) / kDesUnit * kDesUnit;
    if (whole > 0 && !DesUnits(out.GetData() + desDone, whole, des)) return false;
    desDone += whole;
    return true;
}

// zlib's stream gets the SM4 form's length; DES takes the last units and the tail; its keys follow.
bool CPackedPayloadWriter::Layers::End(std::int64_t sm4Length) {
    const auto size = static_cast<std::uint32_t>(sm4Length);
    const BYTE word[4] = {static_cast<BYTE>(size), static_cast<BYTE>(size >> 8), static_cast<BYTE>(size >> 16),
                          static_cast<BYTE>(size >> 24)};
    const std::int64_t length = produced + 4;
    BYTE* data = out.SetSize(length + kDesKeysSize);
    std::memcpy(data + produced, word, 4);
    if (!DesUnits(data + desDone, length - desDone, des)) return false;
    std::memcpy(data + length, desKeys, kDesKeysSize);
    return true;
}

CPackedPayloadWriter::CPackedPayloadWriter(CMMem& out) : m_layers(std::make_unique<Layers>(out)) { out.Free(); }

CPackedPayloadWriter::~CPackedPayloadWriter() = default;

bool CPackedPayloadWriter::WriteSink(const void* data, std::int64_t n) {
    Layers& layers = *m_layers;
    const auto* bytes = static_cast<const BYTE*>(data);
    while (n > 0 && !layers.failed) {
        const std::int64_t take = std::min(n, kWriterRunBytes - layers.filled);
        std::memcpy(layers.run.data() + layers.filled, bytes, static_cast<std::size_t>(take));
        layers.filled += take;
        layers.total += take;
        bytes += take;
        n -= take;
        if (layers.filled == kWriterRunBytes) layers.failed = !layers.PassRun(Z_NO_FLUSH);
    }
    return !layers.failed;
}

bool CPackedPayloadWriter::Finish() {
    Layers& layers = *m_layers;
    const std::int64_t sm4Length = layers.total + kSm4KeySize;
    const bool ok = Flush() && !layers.failed && layers.total > 0 && sm4Length <= INT32_MAX &&
                    layers.PassRun(Z_FINISH) && layers.End(sm4Length);
    layers.failed = !ok;
    if (!ok) layers.out.Free();
    return ok;
}
