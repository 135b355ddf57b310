// UTF-8 / UTF-16 conversion.
#include "port/text_codec.h"

namespace {

// Converts between UTF-16 and UTF-8 and finds a character cut off at the end of a UTF-8 run.
// Towards UTF-8 the code measures the text first and then writes into a string of exactly that
// size, so MeasureUtf8 and the writing loop must agree on every unit. Towards UTF-16 it writes
// into a string that is large enough from the start and trims it. PutUtf8 has no one-byte form:
// its caller writes ASCII itself. Ill-formed input never fails a conversion but becomes U+FFFD.
char* PutUtf8(char* p, char32_t cp) {
    if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    return p;
}

// Code points from 0x10000 up are split into a pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose lower ten bits give 0xDE00.
char16_t* PutUtf16(char16_t* p, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        *p++ = static_cast<char16_t>(cp);
    }
    return p;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Gives 1 for a byte that cannot start a longer sequence, so a stray byte never counts as
// unfinished.
int Utf8SequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

bool IsHighSurrogate(char32_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char32_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// The UTF-8 length of the unit at text[i] (with its partner when it starts a pair), and how many units
// it takes.
struct Utf8Unit {
    std::size_t bytes;
    std::size_t units;
};

Utf8Unit MeasureUtf8(const char16_t* text, std::size_t i, std::size_t n) {
    const char32_t ch = text[i];
    if (ch < 0x80) return {1, 1};
    if (ch < 0x800) return {2, 1};
    if (IsHighSurrogate(ch) && i + 1 < n && IsLowSurrogate(text[i + 1])) return {4, 2};
    return {3, 1};  // a lone surrogate becomes U+FFFD, three bytes as well
}

}  // namespace

// The leading ASCII units are copied while they are looked at; the rest is measured, then written.
std::size_t AppendUtf16AsUtf8(std::string& out, const char16_t* text, std::size_t n) {
    const std::size_t start = out.size();
    // One byte per unit is exactly enough when the whole text is ASCII, and then the early return
    // leaves the size right.
    out.resize(start + n);
    char* p = out.data() + start;
    std::size_t ascii = 0;
    while (ascii < n && text[ascii] < 0x80) *p++ = static_cast<char>(text[ascii++]);
    if (ascii == n) return 0;
    std::size_t bytes = ascii;
    for (std::size_t i = ascii; i < n;) {
        const Utf8Unit unit = MeasureUtf8(text, i, n);
        bytes += unit.bytes;
        i += unit.units;
    }
    out.resize(start + bytes);
    // The resize may have moved the string's memory, so the pointer is taken anew; the ASCII part
    // written before is kept.
    p = out.data() + start + ascii;
    std::size_t replaced = 0;
    for (std::size_t i = ascii; i < n; ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            *p++ = static_cast<char>(cp);
            continue;
        }
        if (IsHighSurrogate(cp) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            // The increment inside steps over the low surrogate, and the loop's own increment then
            // moves to the next character.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            cp = 0xFFFD;
            ++replaced;
        }
        p = PutUtf8(p, cp);
    }
    return replaced;
}

std::string Utf16ToUtf8(const char16_t* text, std::size_t n) {
    std::string out;
    AppendUtf16AsUtf8(out, text, n);
    return out;
}

std::u16string Utf8ToUtf16(const char* text, std::size_t n) {
    // Every byte gives at most one unit, and a four-byte sequence two: n units always suffice.
    std::u16string out(n, u'\0');
    char16_t* p = out.data();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i++]);
        if (c < 0x80) {
            *p++ = c;
            continue;
        }
        char32_t cp;
        int extra;
        // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes
        // to 0, below 0x80, and is refused.
        char32_t least;
        if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1, least = 0x80;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2, least = 0x800;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3, least = 0x10000;
        else {
            *p++ = 0xFFFD;
            continue;
        }
        int k = 0;
        // Stops at the first byte that does not continue the sequence and leaves it for the next
        // round, so E4 41 gives U+FFFD and then A.
        for (; k < extra && i < n && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        bool bad = k < extra || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        p = PutUtf16(p, bad ? 0xFFFD : cp);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::size_t Utf8IncompleteTail(const char* text, std::size_t n) {
    // Only the last three bytes can belong to an unfinished sequence of at most four.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char c = static_cast<unsigned char>(text[n - back]);
        if (IsContinuation(c)) continue;
        // For a run ending in E4 B8, the step back of 2 finds a lead byte of a three-byte
        // sequence; 3 is more than 2, so both bytes are unfinished.
        return Utf8SequenceLength(c) > static_cast<int>(back) ? back : 0;
    }
    // Reached for an empty run, and when the last three bytes all continue a sequence, as at the
    // end of a complete four-byte character.
    return 0;
}
