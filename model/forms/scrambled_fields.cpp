// Scrambled byte blocks and texts with their running key word, and rectangle fields.
#include "model/forms/scrambled_fields.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "model/pooled_text.h"
#include "model/forms/scramble_constants.h"
#include "model/text_blocks.h"
#include "port/wide_crt.h"

namespace {

// The key word after a field: its plain content's checksum, its length and the field's constant.
std::uint32_t NextKey(std::uint32_t key, const void* plain, std::int64_t n, std::uint32_t constant) {
    // The checksum has to be taken of the plain bytes, so writers call this on their unscrambled
    // source and readers only after XorWithKeyWord.
    return XorFoldChecksum(plain, n) ^ key ^ static_cast<std::uint32_t>(n) ^ constant;
}

// Scrambles copies, never the caller's data, which NextKey still needs in plain form at the end. A
// failed write returns before the key word moves on.
bool WriteScrambledBytes(const void* data, std::int64_t n, CBaseOutputStream& stream, std::uint32_t* key,
                         std::uint32_t constant) {
    // The length field is an int32, so a longer block cannot be stored. An error set earlier is
    // kept as the first cause.
    if (n > INT32_MAX) {
        if (stream.GetErrorCode() == kStreamOk) stream.SetErrorCode(kStreamWriteFailed);
        return false;
    }
    if (!stream.WriteInt32(static_cast<std::int32_t>(n))) return false;
    // Scrambled piecewise through a small copy; pieces of whole words keep the word alignment.
    BYTE piece[4096];
    const auto* plain = static_cast<const BYTE*>(data);
    for (std::int64_t done = 0; done < n;) {
        std::int64_t size = std::min<std::int64_t>(n - done, sizeof piece);
        std::memcpy(piece, plain + done, static_cast<std::size_t>(size));
        // XorWithKeyWord starts each piece at key byte 0, which equals one pass over the whole
        // because 4096 is a multiple of 4: 5000 bytes go as 4096 and 904, and byte 4096 meets key
        // byte 0 either way.
        XorWithKeyWord(piece, size, *key);
        if (!stream.Write(piece, size)) return false;
        done += size;
    }
    *key = NextKey(*key, data, n, constant);
    return stream.GetErrorCode() == kStreamOk;
}

// The plain units of a scrambled text: *n bytes, read into `small` when they fit its smallBytes, else
// into a new text block with a terminator (*block, made for *n / 2 units; null for an empty text or one read
// into small).
bool ReadScrambledUnits(CBaseInputStream& stream, std::uint32_t* key, BYTE* small, std::int64_t smallBytes,
                        BYTE** block, std::int64_t* n) {
    *block = nullptr;
    std::int32_t length = 0;
    if (!stream.ReadInt32(&length)) return false;
    if (length < 0 || length % 2 != 0) {
        stream.SetErrorCode(kStreamMalformed);
        return false;
    }
    BYTE* units = nullptr;
    if (length > 0 && length <= smallBytes) {
        if (!stream.ReadExact(small, length)) return false;
        units = small;
    } else if (length > 0) {
        // The claimed length is tested before the allocation, so an input of a few bytes that
        // claims 2,000,000,000 is refused without a block of that size.
        if (length > stream.GetRemainingBytes()) {
            stream.SetErrorCode(kStreamShortRead);
            return false;
        }
        units = reinterpret_cast<BYTE*>(AllocTextBlock(length / 2));
        if (!stream.ReadExact(units, length)) {
            FreeTextBlock(reinterpret_cast<WCHAR*>(units), length / 2);
            return false;
        }
        // A text of 32 bytes gets its terminator in bytes 32 and 33, so AllocTextBlock has to
        // leave room for one unit beyond the count it is given.
        units[length] = units[length + 1] = 0;
        *block = units;
    }
    // For an empty text units is still null. XorWithKeyWord then returns at once, but the key word
    // passes through NextKey all the same, as it does in the writer; otherwise the next field
    // would be read with the wrong key.
    XorWithKeyWord(units, length, *key);
    *key = NextKey(*key, units, length, kScrambleTextConstant);
    *n = length;
    return true;
}

// Texts of up to this many units are read without a block of their own.
constexpr std::int64_t kSmallTextUnits = 15;

}  // namespace

void XorWithKeyWord(void* bytes, std::int64_t length, std::uint32_t key) {
    // The length test also covers the null pointer that comes with an empty field.
    if (key == 0 || length <= 0) return;
    auto* p = static_cast<BYTE*>(bytes);
    // Taking the key apart by shifts makes the result independent of the machine's byte order: key
    // 0x11223344 gives 44 33 22 11, so byte 5 of the data is XORed with 33.
    const BYTE k[4] = {static_cast<BYTE>(key), static_cast<BYTE>(key >> 8), static_cast<BYTE>(key >> 16),
                       static_cast<BYTE>(key >> 24)};
    for (std::int64_t i = 0; i < length; ++i) p[i] ^= k[i % 4];
}

bool ReadScrambledBlock(CMMem& block, CBaseInputStream& stream, std::uint32_t* key) {
    if (!block.ReadFrom(stream)) return false;
    // Unscrambled in place before NextKey runs, so that the checksum covers the same plain bytes
    // as on the writing side.
    XorWithKeyWord(block.GetData(), block.GetSize(), *key);
    *key = NextKey(*key, block.GetData(), block.GetSize(), kScrambleBlockConstant);
    return true;
}

bool WriteScrambledBlock(const CMMem& block, CBaseOutputStream& stream, std::uint32_t* key) {
    return WriteScrambledBytes(block.GetData(), block.GetSize(), stream, key, kScrambleBlockConstant);
}

namespace {

// Whole UTF-16 units, the last the only zero.
bool IsOneTerminatedText(const CMMem& block) {
    // The block must not be empty: with n = 0 the last test would look before its start, so the
    // caller checks the size first. Bytes 41 00 00 00 pass, 41 00 42 00 lack the terminator, and
    // 00 00 00 00 hold a zero too many.
    const std::int64_t size = block.GetSize();
    if (size % 2 != 0) return false;
    const auto* units = reinterpret_cast<const WCHAR*>(block.GetData());
    const std::int64_t n = size / 2;
    for (std::int64_t i = 0; i + 1 < n; ++i)
        if (units[i] == 0) return false;
    return units[n - 1] == 0;
}

}  // namespace

bool ReadScrambledTextBlock(CCompactText& text, CBaseInputStream& stream, std::uint32_t* key) {
    CMMem block;
    if (!ReadScrambledBlock(block, stream, key)) return false;
    if (block.GetSize() == 0 || IsOneTerminatedText(block)) {
        // The size is even here, so at most 2 bytes means nothing at all or the terminator alone.
        if (block.GetSize() <= 2)
            text.Free();
        else
            text.Set(reinterpret_cast<const WCHAR*>(block.GetData()));
        return true;
    }
    // The key word has already moved past this field, so the error on the stream is what must stop
    // the caller from reading on.
    text.Free();
    stream.SetErrorCode(kStreamMalformed);
    return false;
}

// Takes the block constant although the content is a text, because ReadScrambledTextBlock reads
// through ReadScrambledBlock.
bool WriteScrambledTextBlock(const CCompactText& text, CBaseOutputStream& stream, std::uint32_t* key) {
    return WriteScrambledBytes(text.IsHeld() ? text.GetText() : nullptr, text.GetBlockBytes(), stream, key,
                               kScrambleBlockConstant);
}

bool ReadScrambledText(CHashedName& name, CBaseInputStream& stream, std::uint32_t* key) {
    WCHAR small[kSmallTextUnits];
    BYTE* block = nullptr;
    std::int64_t n = 0;
    if (!ReadScrambledUnits(stream, key, reinterpret_cast<BYTE*>(small), sizeof small, &block, &n))
        return false;
    // The block passes to the name here, so unlike in ReadScrambledPooledText it is not freed.
    if (block)
        name.AdoptBlock(reinterpret_cast<WCHAR*>(block), n / 2);
    else if (n > 0)
        name.SetUnits(small, n / 2);
    return true;
}

bool WriteScrambledText(const WCHAR* text, CBaseOutputStream& stream, std::uint32_t* key) {
    const WCHAR* units = text ? text : kEmptyText;
    return WriteScrambledBytes(units, static_cast<std::int64_t>(wcslen(units)) * 2, stream, key,
                               kScrambleTextConstant);
}

bool ReadScrambledPooledText(const WCHAR** slot, CBaseInputStream& stream, std::uint32_t* key) {
    WCHAR small[kSmallTextUnits + 1];
    BYTE* block = nullptr;
    std::int64_t n = 0;
    // Two bytes of the buffer are held back for the terminator: 15 units fill 30 bytes and the
    // zero goes into small[15].
    if (!ReadScrambledUnits(stream, key, reinterpret_cast<BYTE*>(small), sizeof small - 2, &block, &n))
        return false;
    if (block) {
        // The block is freed right after, so the pool must not hold on to this pointer.
        SetPooledText(slot, reinterpret_cast<const WCHAR*>(block));
        FreeTextBlock(reinterpret_cast<WCHAR*>(block), n / 2);
    } else if (n > 0) {
        small[n / 2] = 0;
        SetPooledText(slot, small);
    }
    return true;
}

bool WriteScrambledPooledText(const WCHAR* const* slot, CBaseOutputStream& stream, std::uint32_t* key) {
    const WCHAR* text = slot && *slot ? *slot : kEmptyText;
    return WriteScrambledBytes(text, static_cast<std::int64_t>(wcslen(text)) * 2, stream, key,
                               kScrambleTextConstant);
}

CBaseOutputStream& WriteRect(CBaseOutputStream& stream, const RECT& rect) {
    for (LONG v : {rect.left, rect.top, rect.right, rect.bottom}) stream.WriteInt32(v);
    return stream;
}

CBaseInputStream& ReadRect(CBaseInputStream& stream, RECT& rect) {
    for (LONG* field : {&rect.left, &rect.top, &rect.right, &rect.bottom}) {
        // Starts again at 0 for each field, so a read that stores nothing does not repeat the
        // field before.
        std::int32_t v = 0;
        stream.ReadInt32(&v);
        *field = v;
    }
    return stream;
}
