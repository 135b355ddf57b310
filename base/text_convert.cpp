// Encoding conversions over the port layer's codecs, sized and terminated as the callers expect.
#include "base/text_convert.h"

#include <bit>
#include <cstring>
#include <string>

#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Copies bytes plus a terminating zero into out, sized to exactly that.
const char* StoreNarrow(const std::string& bytes, CMMem& out) {
    // The size of out counts the zero byte, so it is one more than the length ConvertWideToUtf8
    // reports through pByteLen.
    BYTE* data = out.Alloc(static_cast<std::int64_t>(bytes.size()) + 1);
    std::memcpy(data, bytes.c_str(), bytes.size() + 1);
    return reinterpret_cast<const char*>(data);
}

}  // namespace

const char* ConvertWideToUtf8(const WCHAR* text, std::int64_t n, CMMem& out, std::int64_t* pByteLen) {
    // A null text is accepted with a negative or zero n; with a positive n the text must hold that
    // many units.
    if (n < 0) n = text ? static_cast<std::int64_t>(wcslen(text)) : 0;
    std::string utf8;
    if (n > 0) utf8 = Utf16ToUtf8(text, static_cast<std::size_t>(n));
    if (pByteLen) *pByteLen = static_cast<std::int64_t>(utf8.size());
    return StoreNarrow(utf8, out);
}

const WCHAR* ConvertUtf8ToWide(const char* bytes, CWString& out) {
    std::u16string units;
    if (bytes && *bytes) units = Utf8ToUtf16(bytes, std::strlen(bytes));
    std::int64_t n = static_cast<std::int64_t>(units.size());
    // Three units need 8 bytes with the terminator. The conversion is finished in units by now, so
    // out is not touched until bytes has been read.
    BYTE* data = out.Alloc(n * 2 + 2);
    std::memcpy(data, units.c_str(), static_cast<std::size_t>(n) * 2 + 2);
    return out.GetText();
}

const char* WideToAnsi(const WCHAR* text, CMMem& out) {
    std::string narrow;
    // Callers must use the returned pointer, not the content of out, because out keeps its earlier
    // content in this case.
    if (IsEmptyText(text) || !Utf16ToSystemNarrow(text, wcslen(text), narrow)) return "";
    return StoreNarrow(narrow, out);
}

CMMem WideToUtf8(const WCHAR* text) {
    CMMem out;
    out.SetStep(127);
    out.AppendUtf8(text);
    return out;
}

const WCHAR* CWString::AssignFromUtf8(const char* bytes) {
    ConvertUtf8ToWide(bytes, *this);
    // Unlike ConvertUtf8ToWide, an empty result gives null here and the storage is released.
    if (!IsEmpty()) return GetText();
    Free();
    return nullptr;
}

// UTF-16 texts are used in place: the units of this little-endian machine.
static_assert(std::endian::native == std::endian::little, "file texts are decoded as little-endian units");

// The result points into this buffer for UTF-16 and into out for UTF-8, so both must outlive its
// use. The buffer itself is changed: zeros are appended and big-endian units are swapped in place.
const WCHAR* CMMem::DecodeText(CWString& out) {
    // Taken before the zeros are added, so that they cannot pass for file content in the mark
    // tests. GetData comes after Append, which may move the block.
    const std::int64_t size = GetSize();
    Append(nullptr, 4);  // terminates any text, an odd-sized UTF-16 one included
    BYTE* bytes = GetData();
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        auto* units = reinterpret_cast<WCHAR*>(bytes + 2);
        // The bytes 00 41 are read as 0x4100 and swapped to 0x0041. The loop needs the zeros
        // appended above to stop.
        if (bytes[0] == 0xFE)
            for (WCHAR* unit = units; *unit; ++unit) *unit = static_cast<WCHAR>(*unit << 8 | *unit >> 8);
        return *units ? units : kEmptyText;
    }
    const BYTE* utf8 =
        size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? bytes + 3 : bytes;
    ConvertUtf8ToWide(reinterpret_cast<const char*>(utf8), out);
    return out.IsEmpty() ? kEmptyText : out.GetText();
}
