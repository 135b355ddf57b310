// UTF-8 / UTF-16 conversion.
#include "port/text_codec.h"

namespace {

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void PutUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int Utf8SequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, std::size_t n) {
    std::string out;
    out.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        PutUtf8(out, cp);
    }
    return out;
}

std::u16string Utf8ToUtf16(const char* text, std::size_t n) {
    std::u16string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i++]);
        char32_t cp;
        int extra;
        char32_t least;
        if (c < 0x80) cp = c, extra = 0, least = 0;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1, least = 0x80;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2, least = 0x800;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3, least = 0x10000;
        else {
            PutUtf16(out, 0xFFFD);
            continue;
        }
        int k = 0;
        for (; k < extra && i < n && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        bool bad = k < extra || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        PutUtf16(out, bad ? 0xFFFD : cp);
    }
    return out;
}

std::size_t Utf8IncompleteTail(const char* text, std::size_t n) {
    // Only the last three bytes can belong to an unfinished sequence of at most four.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char c = static_cast<unsigned char>(text[n - back]);
        if (IsContinuation(c)) continue;
        return Utf8SequenceLength(c) > static_cast<int>(back) ? back : 0;
    }
    return 0;
}
