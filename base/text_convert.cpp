// Encoding conversions over the port layer's codecs, sized and terminated as the callers expect.
#include "base/text_convert.h"

#include <cstring>
#include <string>

#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Copies bytes plus a terminating zero into out, sized to exactly that.
const char* StoreNarrow(const std::string& bytes, CMMem& out) {
    BYTE* data = out.Alloc(static_cast<std::int64_t>(bytes.size()) + 1);
    std::memcpy(data, bytes.c_str(), bytes.size() + 1);
    return reinterpret_cast<const char*>(data);
}

}  // namespace

const char* ConvertWideToUtf8(const WCHAR* text, std::int64_t n, CMMem& out, std::int64_t* pByteLen) {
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
    BYTE* data = out.Alloc(n * 2 + 2);
    std::memcpy(data, units.c_str(), static_cast<std::size_t>(n) * 2 + 2);
    return out.GetText();
}

const char* WideToAnsi(const WCHAR* text, CMMem& out) {
    std::string narrow;
    if (IsEmptyText(text) || !Utf16ToSystemNarrow(text, wcslen(text), narrow)) return "";
    return StoreNarrow(narrow, out);
}
