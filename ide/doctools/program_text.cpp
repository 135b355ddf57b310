// Decoding a program file's bytes by mark, by UTF-8 validity, else by the system's character set.
#include "ide/doctools/program_text.h"

#include <cstring>
#include <string>

#include "base/mem.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Turns the raw bytes of a program file into UTF-16 text or appends them to a buffer as UTF-8.
// Both ways look for a byte order mark first, then test the bytes with IsValidUtf8, and use the
// system character set only when that test fails. AppendProgramTextAsUtf8 copies valid UTF-8
// directly and sends the rest through DecodeProgramText and AppendWideAsUtf8.
bool HasUtf16Mark(const BYTE* bytes, std::int64_t n) {
    return n >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

bool HasUtf8Mark(const BYTE* bytes, std::int64_t n) {
    return n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

}  // namespace

// Strict check of the whole range; an empty range and zero bytes pass.
bool IsValidUtf8(const BYTE* bytes, std::int64_t n) {
    std::int64_t i = 0;
    while (i < n) {
        const BYTE lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as an overlong form.
        std::uint32_t value = 0, minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end is invalid; this also keeps the loop below inside the
        // buffer.
        if (n - i < length) return false;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        // Surrogates are refused too: ED A0 80 gives 0xD800.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

const WCHAR* DecodeProgramText(const BYTE* bytes, std::int64_t n, CWString& out) {
    out.Assign(u"");
    if (HasUtf16Mark(bytes, n)) {
        const bool little = bytes[0] == 0xFF;
        std::u16string text;
        text.reserve(std::size_t((n - 2) / 2));
        // Stops before a lone last byte, so n = 5 yields one character from bytes 2 and 3.
        for (std::int64_t i = 2; i + 1 < n; i += 2)
            text.push_back(little ? char16_t(bytes[i] | bytes[i + 1] << 8)
                                  : char16_t(bytes[i] << 8 | bytes[i + 1]));
        out.AssignN(text.data(), std::int64_t(text.size()));
        return out.GetText();
    }
    if (HasUtf8Mark(bytes, n)) bytes += 3, n -= 3;
    const char* narrow = reinterpret_cast<const char*>(bytes);
    std::u16string text;
    // UTF-8 is tested first because its bytes could also decode in the system's set, as wrong
    // characters. If the system conversion fails, the bytes are still decoded as UTF-8.
    if (IsValidUtf8(bytes, n) || !SystemNarrowToUtf16(narrow, std::size_t(n), text))
        text = Utf8ToUtf16(narrow, std::size_t(n));
    out.AssignN(text.data(), std::int64_t(text.size()));
    return out.GetText();
}

void AppendProgramTextAsUtf8(const BYTE* bytes, std::int64_t n, CMMem& out) {
    if (!HasUtf16Mark(bytes, n)) {
        const std::int64_t mark = HasUtf8Mark(bytes, n) ? 3 : 0;
        if (IsValidUtf8(bytes + mark, n - mark)) {
            if (n == mark) return;
            const void* zero = std::memchr(bytes + mark, 0, std::size_t(n - mark));
            // Ends at the first zero byte, matching the wcslen cut on the decoding path below.
            const std::int64_t end = zero ? static_cast<const BYTE*>(zero) - bytes : n;
            out.Append(bytes + mark, end - mark);
            return;
        }
    }
    CWString text;
    DecodeProgramText(bytes, n, text);
    AppendWideAsUtf8(text.GetText(), std::int64_t(wcslen(text.GetText())), out);
}

// n counts UTF-16 units, not bytes; zero or less appends nothing.
void AppendWideAsUtf8(const WCHAR* text, std::int64_t n, CMMem& out) {
    if (n <= 0) return;
    const std::string utf8 = Utf16ToUtf8(text, std::size_t(n));
    out.Append(utf8.data(), std::int64_t(utf8.size()));
}
