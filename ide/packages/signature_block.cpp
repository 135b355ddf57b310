// Signing and checking signature blocks. Both run through the payload in fixed chunks: signing
// enciphers the frame block by block straight into the deflater, checking inflates and deciphers into
// a digest, and only once the digest checks a second run fills the caller's buffer.
#include "ide/packages/signature_block.h"

#include <zlib.h>

#include <cstring>
#include <ctime>

#include "ide/packages/des_cipher.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/rsa_keys.h"
#include "model/crypto/crypto_library.h"

namespace {

constexpr std::int64_t kChunk = 64 * 1024;  // a multiple of 8

// Builds the value least significant byte first, whatever the host's byte order or the alignment
// of p: bytes 01 02 00 00 give 0x0201, or 513. The cast before each shift keeps a high top byte
// from overflowing a signed int.
std::uint32_t GetU32(const BYTE* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// The inverse of GetU32: byte i takes bits 8 * i and up, so 513 is stored as 01 02 00 00.
void PutU32(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

// Where the frame or plain bytes of a payload go: appended plain, or through a deflater.
class CPayloadWriter {
public:
    // With compress false the zeroed stream is never handed to zlib. Window bits of 15 give the
    // zlib wrapper that inflateInit expects when the reader undoes this.
    CPayloadWriter(CMMem& out, bool compress) : m_out(out), m_compress(compress) {
        if (compress)
            m_ok = deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~CPayloadWriter() {
        // Also runs after a failed init; the stream then has no state, and zlib only returns an
        // error.
        if (m_compress) deflateEnd(&m_z);
    }
    // For compressed output the final call must pass last as true: only Z_FINISH writes the end of
    // the stream, which Inflate waits for. After a zlib error m_ok stays false and later calls
    // fail at once.
    bool Write(const BYTE* data, std::int64_t n, bool last) {
        if (!m_ok) return false;
        m_out.GrowStepWithSize();
        if (!m_compress) {
            m_out.Append(data, n);
            return true;
        }
        m_z.next_in = const_cast<BYTE*>(data);
        m_z.avail_in = static_cast<uInt>(n);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            m_out.GrowStepWithSize();
            // Each round reserves a full chunk, and the SetSize below gives back what deflate left
            // unused: with 65000 of 65536 bytes still free, 536 are kept.
            BYTE* space = m_out.AppendSpace(kChunk, false);
            m_z.next_out = space;
            m_z.avail_out = kChunk;
            const int rc = deflate(&m_z, flush);
            m_out.SetSize(m_out.GetSize() - m_z.avail_out);
            if (rc == Z_STREAM_END) return true;
            // Z_BUF_ERROR only says that this round could make no progress, for instance when the
            // round before used up the input and just filled its space, so it does not end the
            // write as a failure.
            if (rc != Z_OK && rc != Z_BUF_ERROR) return m_ok = false;
            // Free space left over shows that deflate stopped for want of input. A full buffer may
            // mean more output is waiting, so the loop goes round again.
            if (m_z.avail_in == 0 && !last && m_z.avail_out != 0) return true;
        }
    }

private:
    CMMem& m_out;
    bool m_compress;
    bool m_ok = true;
    z_stream m_z{};
};

// The frame of an enciphered payload, produced and enciphered a chunk at a time.
bool WriteEncipheredFrame(const BYTE* data, std::int64_t n, const char* password, CPayloadWriter& writer) {
    BYTE key[8];
    DesKeyFromPassword(password, key);
    CDesSchedule schedule;
    const bool keyed = DesSetKey(schedule, key, 0);
    // The key is wiped before the result is tested, so both the failing and the normal path clear
    // it; unlike a plain memset, this call is not optimised away.
    explicit_bzero(key, sizeof key);
    if (!keyed) return false;
    // TakeDeciphered accepts a single multiple of 8 for each n, the one from n + 4 to n + 11: for
    // 10 data bytes that is 16, made of 4 length bytes, 10 data bytes and 2 zeros.
    const std::int64_t frame = DesFrameLength(n);
    CMMem chunk;
    BYTE* buffer = chunk.SetSize(kChunk);
    for (std::int64_t pos = 0; pos < frame; pos += kChunk) {
        const std::int64_t step = frame - pos < kChunk ? frame - pos : kChunk;
        // Zeroing first supplies the padding after the data; without it the last chunk would carry
        // leftovers of the chunk before.
        std::memset(buffer, 0, static_cast<std::size_t>(step));
        // Frame byte f holds the length for f < 4, data byte f - 4 below n + 4, zero after.
        for (std::int64_t f = pos; f < pos + step && f < 4; ++f)
            buffer[f - pos] = static_cast<BYTE>(static_cast<std::uint32_t>(n) >> (8 * f));
        // Only the first chunk has length bytes to step over. The second starts at frame byte
        // 65536, which is data byte 65532.
        const std::int64_t from = pos < 4 ? 4 : pos;
        const std::int64_t to = pos + step < n + 4 ? pos + step : n + 4;
        if (to > from)
            std::memcpy(buffer + (from - pos), data + (from - 4), static_cast<std::size_t>(to - from));
        if (!DesCryptBlocks(schedule, buffer, step) || !writer.Write(buffer, step, pos + step == frame))
            return false;
    }
    return true;
}

// False without libcrypto or when the digest is not the full 64 bytes. VerifyDataBlock also calls
// it with n = 0, for an empty payload.
bool Sha512(const void* data, std::int64_t n, BYTE out[64]) {
    const CCryptoLibrary* crypto = Crypto();
    unsigned int length = 0;
    return crypto &&
           crypto->EVP_Digest(data, static_cast<std::size_t>(n), out, &length, crypto->EVP_sha512(),
                              nullptr) &&
           length == 64;
}

// What the checker does with the signed data as it comes out of the payload.
class CDataSink {
public:
    // Pieces arrive in data order, without the length bytes and padding of an enciphered frame.
    // Returning false stops the run and makes it fail.
    virtual bool Take(const BYTE* data, std::int64_t n) = 0;

protected:
    // Protected and not virtual: a sink cannot be deleted through this base, so its owner has to
    // destroy it as its own type.
    ~CDataSink() = default;
};

// Hashes the data piece by piece, so a block can be checked without its content ever being held
// whole.
class CDigestSink : public CDataSink {
public:
    // Without libcrypto the sink has no context and takes nothing.
    CDigestSink() : m_crypto(Crypto()), m_ctx(m_crypto ? m_crypto->EVP_MD_CTX_new() : nullptr) {
        m_ok = m_ctx && m_crypto->EVP_DigestInit_ex(m_ctx, m_crypto->EVP_sha512(), nullptr);
    }
    ~CDigestSink() {
        if (m_ctx) m_crypto->EVP_MD_CTX_free(m_ctx);
    }
    bool Take(const BYTE* data, std::int64_t n) override {
        m_total += n;
        return m_ok && m_crypto->EVP_DigestUpdate(m_ctx, data, static_cast<std::size_t>(n));
    }
    // Call once, after a complete run: the context takes no more data after this without a new
    // init.
    bool Final(BYTE out[64]) {
        unsigned int length = 0;
        return m_ok && m_crypto->EVP_DigestFinal_ex(m_ctx, out, &length) && length == 64;
    }
    std::int64_t Total() const { return m_total; }

private:
    const CCryptoLibrary* m_crypto;
    EVP_MD_CTX* m_ctx;
    bool m_ok = false;
    std::int64_t m_total = 0;
};

// Collects the data in the caller's buffer, which must outlive the sink. VerifyDataBlock uses it
// only after a first run has matched the digest.
class CAppendSink : public CDataSink {
public:
    explicit CAppendSink(CMMem& out) : m_out(out) {}
    bool Take(const BYTE* data, std::int64_t n) override {
        m_out.Append(data, n);
        return true;
    }

private:
    CMMem& m_out;
};

// Undoes the payload's steps chunk by chunk and hands the signed data to a sink.
class CPayloadReader {
public:
    // Keeps the payload and password pointers without copying, so both must stay valid until the
    // last run. CheckDeclaredLengths has to succeed before Run, as it sets the frame length that
    // the run is measured against.
    CPayloadReader(const BYTE* payload, std::int64_t length, std::uint32_t flags, const char* password,
                   std::int64_t maxData)
        : m_payload(payload), m_length(length), m_flags(flags), m_password(password), m_maxData(maxData) {}

    // Checks the declared lengths against the limits without reading the data.
    bool CheckDeclaredLengths() {
        m_frameLength = m_length;
        if (m_flags & kSignatureFlagCompressed) {
            if (m_length < 4) return false;
            const std::int64_t declared = GetU32(m_payload);
            const std::int64_t packed = m_length - 4;
            // The declared size is bounded by the limit and by what the packed bytes could
            // plausibly inflate to. The 12 leaves room for the 4 length bytes and up to 7 bytes of
            // padding around the largest allowed data.
            if (declared == 0 || declared > m_maxData + 12 || declared > packed * kMaxInflateRatio)
                return false;
            m_frameLength = declared;
        } else if (m_frameLength > m_maxData + 12) {
            return false;
        }
        // Enciphered frames must be whole cipher blocks, and their real data length is checked
        // once the first block is deciphered. A plain frame is the data itself, so the extra 12
        // bytes no longer apply.
        if (m_flags & kSignatureFlagPassword) return m_frameLength % 8 == 0;
        return m_frameLength <= m_maxData;
    }

    bool Run(CDataSink& sink) {
        m_sink = &sink;
        m_framePos = 0;
        m_dataLength = -1;
        if (m_flags & kSignatureFlagPassword) {
            BYTE key[8];
            DesKeyFromPassword(m_password, key);
            // Direction 1 undoes the 0 used by WriteEncipheredFrame.
            const bool keyed = DesSetKey(m_schedule, key, 1);
            explicit_bzero(key, sizeof key);
            if (!keyed) return false;
        }
        // FrameDone turns a run that stopped short into a failure, even if the sink took
        // everything it was given.
        if (!(m_flags & kSignatureFlagCompressed)) return TakeFrame(m_payload, m_length) && FrameDone();
        return Inflate() && FrameDone();
    }

    // The length of the signed data, known after a successful run.
    std::int64_t DataLength() const { return m_dataLength < 0 ? m_framePos : m_dataLength; }

private:
    bool Inflate() {
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return false;
        // The first 4 bytes are the declared size, not part of the stream; CheckDeclaredLengths
        // has made sure they exist.
        z.next_in = const_cast<BYTE*>(m_payload + 4);
        z.avail_in = static_cast<uInt>(m_length - 4);
        CMMem chunk;
        BYTE* buffer = chunk.SetSize(kChunk);
        bool ok = true;
        int rc = Z_OK;
        while (ok && rc != Z_STREAM_END) {
            z.next_out = buffer;
            z.avail_out = kChunk;
            rc = inflate(&z, Z_NO_FLUSH);
            const std::int64_t produced = kChunk - z.avail_out;
            // Z_BUF_ERROR: no progress possible, the input ends before the stream does.
            if (rc != Z_OK && rc != Z_STREAM_END)
                ok = false;
            else if (m_framePos + produced > m_frameLength)
                ok = false;  // inflates past its declared length
            else if (produced)
                ok = TakeFrame(buffer, produced);
        }
        inflateEnd(&z);
        // A stream that ends before its declared length is refused, just like one that runs past
        // it.
        return ok && m_framePos == m_frameLength;
    }

    // Frame bytes in order; deciphered here when enciphered (chunks are multiples of 8 but for the last).
    bool TakeFrame(const BYTE* data, std::int64_t n) {
        // Without a password the frame has no length bytes or padding, so m_framePos also counts
        // the data, and DataLength falls back to it.
        if (!(m_flags & kSignatureFlagPassword)) {
            m_framePos += n;
            return m_sink->Take(data, n);
        }
        for (std::int64_t pos = 0; pos < n;) {
            // Takes no more than the room left in m_block. A call with 13 bytes deciphers 8 and
            // keeps 5 pending, and 3 more bytes complete the next cipher block.
            const std::int64_t step = n - pos < kChunk - m_pending ? n - pos : kChunk - m_pending;
            std::memcpy(m_block.SetSize(kChunk) + m_pending, data + pos, static_cast<std::size_t>(step));
            m_pending += step;
            pos += step;
            const std::int64_t whole = m_pending - m_pending % 8;
            if (whole && !TakeDeciphered(whole)) return false;
        }
        return true;
    }

    // Deciphers the first whole bytes of m_block in place, passes on the data among them and keeps
    // the rest. whole is a non-zero multiple of 8, so the first call always has the 4 length
    // bytes.
    bool TakeDeciphered(std::int64_t whole) {
        BYTE* p = m_block.GetData();
        if (!DesCryptBlocks(m_schedule, p, whole)) return false;
        std::int64_t skip = 0;
        if (m_framePos == 0) {
            m_dataLength = GetU32(p);
            // The frame must hold the length, the data and fewer than 8 bytes of padding: a frame
            // of 24 allows data lengths 13 to 20 only. A wrong password can already show here as
            // an impossible length.
            if (m_dataLength == 0 || m_dataLength > m_maxData || m_frameLength < m_dataLength + 4 ||
                m_frameLength >= m_dataLength + 12)
                return false;
            skip = 4;
        }
        const std::int64_t dataEnd = m_dataLength + 4;  // frame offset where the data ends
        std::int64_t take = whole - skip;
        // Cuts off the padding. With 10 data bytes in a frame of 16, dataEnd is 14; deciphered in
        // one go, take drops from 12 to 14 - 0 - 4 = 10.
        if (m_framePos + whole > dataEnd) take = dataEnd - m_framePos - skip;
        if (take > 0 && !m_sink->Take(p + skip, take)) return false;
        m_framePos += whole;
        m_pending -= whole;
        // The up to 7 bytes of an unfinished cipher block move to the front, where TakeFrame
        // appends the next bytes behind them.
        if (m_pending) std::memmove(p, p + whole, static_cast<std::size_t>(m_pending));
        return true;
    }

    // Pending bytes mean the input ended inside a cipher block, which is a failure.
    bool FrameDone() const { return m_pending == 0 && m_framePos == m_frameLength; }

    const BYTE* m_payload;
    std::int64_t m_length;
    std::uint32_t m_flags;
    const char* m_password;
    std::int64_t m_maxData;
    // Frame bytes to expect, set by CheckDeclaredLengths; for a compressed payload this is the
    // size after inflating.
    std::int64_t m_frameLength = 0;
    // Frame bytes already dealt with; those still waiting in m_block are not counted.
    std::int64_t m_framePos = 0;
    // Stays -1 until the first enciphered block has been read, and throughout for a payload
    // without a password.
    std::int64_t m_dataLength = -1;
    std::int64_t m_pending = 0;
    CMMem m_block;
    CDesSchedule m_schedule;
    CDataSink* m_sink = nullptr;
};

}  // namespace

double CurrentOleDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return 0.0;
    // Days from 30 December 1899 to the local calendar date, then the time of day.
    std::tm base{};
    // tm_year counts from 1900 and tm_mon from 0, so -1 and 11 mean December 1899.
    base.tm_year = -1;
    base.tm_mon = 11;
    base.tm_mday = 30;
    std::tm date = local;
    const std::time_t baseTime = timegm(&base);
    date.tm_hour = date.tm_min = date.tm_sec = 0;
    // timegm reads the local date as if it were UTC. Both ends are then UTC midnights, a whole
    // number of 86400-second days apart, and daylight saving cannot shift the count.
    const std::time_t dateTime = timegm(&date);
    const double days = static_cast<double>((dateTime - baseTime) / 86400);
    // For 1 January 1970 at 18:00 local time this gives 25569 + 0.75 = 25569.75.
    return days + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

bool SignDataBlock(const void* data, std::int64_t length, CMMem& out, const SIGN_PARAMS& params) {
    // The upper bound exists because the block stores its lengths in 32 bits and the checker reads
    // the payload length as signed.
    if (length < 1 || length > 0x7FFFFFFF) return false;
    const bool enciphered = params.password && *params.password;
    const bool compressed = params.compress != 0;
    // The frame is longer than the data, so data just under the limit can still be too long once
    // enciphered.
    if (enciphered && DesFrameLength(length) > 0x7FFFFFFF) return false;
    BYTE record[kSignedRecordBytes];
    // The digest covers the data before enciphering and compression, so a checker has to undo both
    // steps before it can compare.
    if (!Sha512(data, length, record)) return false;
    const double when = CurrentOleDate();
    // The record is 64 digest bytes and then the 8 bytes of the time, 72 in all; signing both
    // together binds the time to the data.
    std::memcpy(record + 64, &when, 8);

    CRsaKeyPair key;
    if (!key.Load(params.private_key, true, params.key_passphrase)) return false;
    CMMem block;
    BYTE* header = block.SetSize(kSignatureHeaderBytes);
    std::memset(header, 0, kSignatureHeaderBytes);
    PutU32(header, kSignatureBlockMagic);
    PutU32(header + 4, 1);
    PutU32(header + 8,
           (enciphered ? kSignatureFlagPassword : 0) | (compressed ? kSignatureFlagCompressed : 0));
    // The signature fills header bytes 12 to 267, just before the payload length at 268 and the
    // checksum at 272; the payload starts at 276.
    if (!RsaSignRaw(key.Key(), record, kSignedRecordBytes, header + 12)) return false;

    const auto* bytes = static_cast<const BYTE*>(data);
    if (compressed) {
        // Declares what goes into the deflater, which is the frame and not the data when a
        // password is set.
        const std::int64_t input = enciphered ? DesFrameLength(length) : length;
        BYTE declared[4];
        PutU32(declared, static_cast<std::uint32_t>(input));
        block.Append(declared, 4);
    }
    block.SetStep(kChunk);
    block.GrowStepWithSize();
    CPayloadWriter writer(block, compressed);
    const bool written = enciphered ? WriteEncipheredFrame(bytes, length, params.password, writer)
                                    : writer.Write(bytes, length, true);
    if (!written) return false;
    const std::int64_t payload = block.GetSize() - kSignatureHeaderBytes;
    if (payload > 0x7FFFFFFF) return false;
    // Fetched again because the appends may have moved the block since the header was first
    // written.
    header = block.GetData();
    PutU32(header + 268, static_cast<std::uint32_t>(payload));
    PutU32(header + 272, XorFoldChecksum(header + kSignatureHeaderBytes, payload));
    out.SwapBlock(block);
    return true;
}

bool VerifyDataBlock(const void* block, std::int64_t size, CMMem& out, const VERIFY_PARAMS& params) {
    const auto* p = static_cast<const BYTE*>(block);
    if (!p || size < kSignatureHeaderBytes || GetU32(p) != kSignatureBlockMagic) return false;
    if (static_cast<std::int32_t>(GetU32(p + 4)) > 1) return false;
    const auto length = static_cast<std::int32_t>(GetU32(p + 268));
    if (length < 0 || size < length + kSignatureHeaderBytes) return false;
    const std::uint32_t flags = GetU32(p + 8) & (kSignatureFlagPassword | kSignatureFlagCompressed);
    const bool hasPassword = params.password && *params.password;
    // Refuses both mismatches: a missing password for an enciphered block, and a password given
    // for a block that has none.
    if (hasPassword != ((flags & kSignatureFlagPassword) != 0)) return false;
    const BYTE* payload = p + kSignatureHeaderBytes;
    // A cheap test for damage before the costlier RSA and inflate work. It proves nothing about
    // the signer.
    if (XorFoldChecksum(payload, length) != GetU32(p + 272)) return false;

    CRsaKeyPair key;
    CMMem record;
    if (!key.Load(params.public_key, false) || !RsaRecoverRaw(key.Key(), p + 12, record) ||
        record.GetSize() < kSignedRecordBytes)
        return false;

    // Zero or a negative limit means the largest length the format can hold.
    const std::int64_t maxData = params.max_data > 0 ? params.max_data : 0x7FFFFFFF;
    CPayloadReader reader(payload, length, flags, params.password, maxData);
    BYTE digest[64];
    // SignDataBlock refuses empty data, but an empty payload is accepted here if the signature
    // covers the digest of no bytes. A compressed payload has at least its 4-byte size, so it
    // cannot be empty.
    if (length == 0) {
        if (flags & kSignatureFlagCompressed) return false;
        if (!Sha512(payload, 0, digest) || std::memcmp(digest, record.GetData(), 64) != 0) return false;
        out.EmptyKeepingBlock();
        return true;
    }
    if (!reader.CheckDeclaredLengths()) return false;
    {
        CDigestSink hash;
        if (!reader.Run(hash) || !hash.Final(digest) || std::memcmp(digest, record.GetData(), 64) != 0)
            return false;
    }
    if (params.check_only) return true;
    CMMem data;
    // The length comes from data whose digest has matched, so it may now size a buffer. Emptying
    // it afterwards leaves the room for the sink's appends.
    data.SetSize(reader.DataLength());
    data.EmptyKeepingBlock();
    CAppendSink fill(data);
    // A new reader starts with clean state, and its lengths must be checked again because Run
    // relies on the frame length set there.
    CPayloadReader again(payload, length, flags, params.password, maxData);
    if (!again.CheckDeclaredLengths() || !again.Run(fill)) return false;
    out.SwapBlock(data);
    return true;
}
