// The system's narrow character set (the locale's CODESET) through iconv.
#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

#include "port/text_codec.h"

namespace {

// Converts between UTF-16 and the character set of the current locale, with UTF-8 as the step in
// between. When the locale's set is UTF-8 itself, the functions hand the work to the portable
// codec and iconv is not opened. Otherwise iconv runs in rounds over a fixed buffer until the
// input is used up. The codeset is asked for on each call, so a change of locale takes effect at
// the next one.
bool IsUtf8Codeset(const char* codeset) {
    std::string c(codeset ? codeset : "");
    for (char& ch : c) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return c == "UTF-8" || c == "UTF8";
}

bool Iconv(const char* to, const char* from, const char* in, std::size_t inBytes, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    // On this failure out keeps what it held; it is cleared only once the converter is open.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    char buffer[1024];
    char* src = const_cast<char*>(in);
    while (inBytes > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r = iconv(cd, &src, &inBytes, &dst, &room);
        // Done before the error is looked at, because iconv may have converted part of the input
        // before it stopped.
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        // E2BIG only says that the buffer is full; the next round goes on from src with an empty
        // one.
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

bool Utf16ToSystemNarrow(const char16_t* text, std::size_t n, std::string& out) {
    const char* codeset = nl_langinfo(CODESET);
    if (IsUtf8Codeset(codeset)) {
        out = Utf16ToUtf8(text, n);
        return true;
    }
    std::string utf8 = Utf16ToUtf8(text, n);
    // The suffix asks iconv to write a similar character where the target set lacks the exact one.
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

std::size_t SystemNarrowIncompleteTail(const char* text, std::size_t n) {
    const char* codeset = nl_langinfo(CODESET);
    if (IsUtf8Codeset(codeset)) return Utf8IncompleteTail(text, n);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    // The converted bytes are thrown away; what counts is how far iconv gets through the input.
    char buffer[1024];
    char* src = const_cast<char*>(text);
    std::size_t left = n;
    std::size_t tail = 0;
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        if (iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1)) continue;
        if (errno == EINVAL) {  // the input ends inside a character
            // iconv leaves src at the start of the unfinished character, so left is the number of
            // its bytes present.
            tail = left;
            break;
        }
        // A broken byte is stepped over so that the scan can reach the end; a full buffer skips
        // nothing.
        if (errno == EILSEQ) ++src, --left;
    }
    iconv_close(cd);
    return tail;
}
