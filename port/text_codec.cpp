// UTF-8 / UTF-16 conversion by hand; the system character set through iconv.
#include "port/text_codec.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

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

bool IsUtf8Codeset(const char* codeset) {
    std::string c(codeset ? codeset : "");
    for (char& ch : c) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return c == "UTF-8" || c == "UTF8";
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int Utf8SequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

bool Iconv(const char* to, const char* from, const char* in, std::size_t inBytes, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    char buffer[1024];
    char* src = const_cast<char*>(in);
    while (inBytes > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r = iconv(cd, &src, &inBytes, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += '?';  // a character the target cannot hold, or a broken one
            std::size_t skip = inBytes >= 2 ? 2 : inBytes;
            src += skip;
            inBytes -= skip;
        }
    }
    iconv_close(cd);
    return true;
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

bool Utf16ToSystemNarrow(const char16_t* text, std::size_t n, std::string& out) {
    const char* codeset = nl_langinfo(CODESET);
    if (IsUtf8Codeset(codeset)) {
        out = Utf16ToUtf8(text, n);
        return true;
    }
    std::string utf8 = Utf16ToUtf8(text, n);
    std::string target = std::string(codeset) + "//TRANSLIT";
    return Iconv(target.c_str(), "UTF-8", utf8.data(), utf8.size(), out);
}

bool SystemNarrowToUtf16(const char* text, std::size_t n, std::u16string& out) {
    const char* codeset = nl_langinfo(CODESET);
    if (IsUtf8Codeset(codeset)) {
        out = Utf8ToUtf16(text, n);
        return true;
    }
    std::string utf8;
    if (!Iconv("UTF-8", codeset, text, n, utf8)) return false;
    out = Utf8ToUtf16(utf8.data(), utf8.size());
    return true;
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

std::size_t SystemNarrowIncompleteTail(const char* text, std::size_t n) {
    const char* codeset = nl_langinfo(CODESET);
    if (IsUtf8Codeset(codeset)) return Utf8IncompleteTail(text, n);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char buffer[1024];
    char* src = const_cast<char*>(text);
    std::size_t left = n;
    std::size_t tail = 0;
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        if (iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1)) continue;
        if (errno == EINVAL) {  // the input ends inside a character
            tail = left;
            break;
        }
        if (errno == EILSEQ) ++src, --left;
    }
    iconv_close(cd);
    return tail;
}
