// The wide formatter. Numbers are rendered by the C runtime under the "C" locale, so a decimal-comma
// locale never changes them; texts, characters and pointers are rendered here.
#include "port/wide_format.h"

#include "port/wide_format_sink.h"

#include "port/text_codec.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

// Walks a printf-style format once from left to right and hands literal text and converted
// arguments to a sink piece by piece. Run passes what follows a percent sign to ParseSpec, and
// Convert sends the resulting Spec to the routine for its conversion. Arguments carry their kind
// and are taken in order: a star width, a star precision, then the value. A missing argument or
// one of an unsuitable kind puts a marker text in place of the conversion. All output leaves
// through Put, which keeps the count that the functions at the end return.
enum class Size { Default, Char, Short, Long, LongLong, Pointer, Wide, Narrow };

// One parsed conversion. In width and precision -1 means not given and -2 means a star, which
// Convert replaces with an argument before any output routine sees the Spec.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char16_t conversion = 0;
};

// State of a single pass over one format. The argument position and the count only grow, so each
// call builds a new object, and the sink is held by reference and must outlive it.
class Formatter {
public:
    Formatter(CWideFormatSink& out, FormatArgs args) : m_out(out), m_args(args) {}
    void Run(const char16_t* format);
    std::size_t Written() const { return m_written; }

private:
    const char16_t* ParseSpec(const char16_t* p, Spec& spec);
    const FormatArg* NextArg();
    bool TakeStarValue(int& value);
    void Convert(const Spec& spec);
    void Put(const char16_t* units, std::size_t n);
    void Put(std::u16string_view text) { Put(text.data(), text.size()); }
    void PutBlanks(std::size_t n);
    void PutPadded(const Spec& spec, std::u16string_view body);
    void PutAscii(const std::string& text);
    void PutInteger(const Spec& spec, const FormatArg& arg);
    void PutPlainInteger(char conversion, bool negative, std::uint64_t magnitude);
    void PutReal(const Spec& spec, const FormatArg& arg);
    void PutText(const Spec& spec, const FormatArg& arg);
    void PutChar(const Spec& spec, const FormatArg& arg);
    void PutPointer(const Spec& spec, const FormatArg& arg);

    CWideFormatSink& m_out;
    FormatArgs m_args;
    std::size_t m_next = 0;
    std::size_t m_written = 0;
};

// Created on first use and kept for the whole run, since CFormat needs it for every number it
// renders.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// snprintf under the "C" locale into a growing string.
template <typename V>
std::string CFormat(const std::string& spec, V value) {
    // uselocale changes the calling thread only, and the previous locale must be put back before
    // returning, or the caller's own number output would change.
    locale_t previous = uselocale(CLocale());
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    std::string out;
    // snprintf returns the full length without the terminator, so a result of exactly 128
    // characters already does not fit. For example, %f of 1e300 needs 308 characters and takes the
    // second call.
    if (n >= static_cast<int>(sizeof small)) {
        // One place more than the text for the terminator that snprintf writes; the last resize
        // drops it again.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::snprintf(out.data(), out.size(), spec.c_str(), value);
        out.resize(static_cast<std::size_t>(n));
    } else if (n > 0) {
        out.assign(small, static_cast<std::size_t>(n));
    }
    uselocale(previous);
    return out;
}

void Formatter::Run(const char16_t* format) {
    for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
            const char16_t* start = p;
            while (*p && *p != u'%') ++p;
            // A run of literal text goes out in one piece, up to the next percent sign or the end.
            Put(start, std::size_t(p - start));
            continue;
        }
        if (p[1] == u'%') {
            Put(p, 1);
            p += 2;
            continue;
        }
        Spec spec;
        // A percent sign at the very end is handled here too: ParseSpec then sees the terminator,
        // which is no conversion character, and returns null.
        const char16_t* end = ParseSpec(p + 1, spec);
        if (!end) {  // not a conversion: keep the text as written
            // Only the percent sign is put and passed over; the units after it are then read as
            // ordinary text.
            Put(p++, 1);
            continue;
        }
        Convert(spec);
        p = end;
    }
}

// Gives null once the arguments are used up, and the position then stays where it is.
const FormatArg* Formatter::NextArg() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

// Takes the next argument as a width or precision. An argument of another kind is used up as well,
// though value stays unchanged.
bool Formatter::TakeStarValue(int& value) {
    const FormatArg* arg = NextArg();
    if (!arg || (arg->GetKind() != FormatArg::Kind::Signed && arg->GetKind() != FormatArg::Kind::Unsigned))
        return false;
    value = static_cast<int>(arg->GetSigned());
    return true;
}

// Returns the position after the conversion character, or null when p does not hold one.
const char16_t* Formatter::ParseSpec(const char16_t* p, Spec& spec) {
    // Zeros before the width are taken as flags, so in %08d the flag is 0 and the width is 8.
    for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p)
        spec.flags += static_cast<char>(*p);
    if (*p == u'*') {
        spec.width = -2;  // taken from the arguments when converting
        ++p;
    } else {
        // The remainder keeps the number below 100000000, so that the next multiplication by ten
        // still fits an int. The width stays -1 when there is no digit.
        for (spec.width = -1; *p >= u'0' && *p <= u'9'; ++p)
            spec.width = (spec.width < 0 ? 0 : spec.width) * 10 % 100000000 + (*p - u'0');
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            spec.precision = -2;
            ++p;
        } else {
            // A point without digits means precision 0, which differs from no precision at all.
            for (spec.precision = 0; *p >= u'0' && *p <= u'9'; ++p)
                spec.precision = spec.precision * 10 % 100000000 + (*p - u'0');
        }
    }
    // Longer prefixes must be tested before their own beginnings: I64 and I32 before I, hh before
    // h, ll before l. Otherwise the rest of the prefix would be taken for the conversion
    // character.
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') spec.size = Size::LongLong, p += 3;
    else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') spec.size = Size::Long, p += 3;
    else if (p[0] == u'I') spec.size = Size::Pointer, ++p;
    else if (p[0] == u'h' && p[1] == u'h') spec.size = Size::Char, p += 2;
    else if (p[0] == u'h') spec.size = Size::Short, ++p;
    else if (p[0] == u'l' && p[1] == u'l') spec.size = Size::LongLong, p += 2;
    else if (p[0] == u'l' || p[0] == u'w') spec.size = Size::Wide, ++p;
    else if (p[0] == u'L' || p[0] == u'j') spec.size = Size::LongLong, ++p;
    else if (p[0] == u'z' || p[0] == u't') spec.size = Size::Pointer, ++p;
    switch (*p) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'c': case u'C':
        case u's': case u'S': case u'p': case u'e': case u'E': case u'f': case u'F': case u'g':
        case u'G': case u'a': case u'A': case u'n':
            spec.conversion = *p;
            return p + 1;
        default:
            return nullptr;
    }
}

void Formatter::Convert(const Spec& given) {
    Spec spec = given;
    if (spec.width == -2) {
        if (!TakeStarValue(spec.width)) return Put(kFormatWrongArg), void();
        // A negative star width means left alignment, as in C: -8 becomes the flag '-' and width
        // 8.
        if (spec.width < 0) spec.flags += '-', spec.width = -spec.width;
    }
    if (spec.precision == -2 && !TakeStarValue(spec.precision)) return Put(kFormatWrongArg), void();
    // A negative star precision counts as not given, also as in C.
    if (spec.precision < 0) spec.precision = -1;
    if (spec.conversion == u'n') return Put(kFormatWrongArg), void();  // never writes through
    const FormatArg* arg = NextArg();
    if (!arg) return Put(kFormatMissingArg), void();
    switch (spec.conversion) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
            return PutInteger(spec, *arg);
        case u'c': case u'C':
            return PutChar(spec, *arg);
        case u's': case u'S':
            return PutText(spec, *arg);
        case u'p':
            return PutPointer(spec, *arg);
        default:
            return PutReal(spec, *arg);
    }
}

// The one place that calls the sink, so the count always matches what was handed over. Empty
// pieces are dropped and the sink never sees a length of 0.
void Formatter::Put(const char16_t* units, std::size_t n) {
    if (n == 0) return;
    m_out.Put(units, n);
    m_written += n;
}

void Formatter::PutBlanks(std::size_t n) {
    static constexpr char16_t kBlanks[] = u"                                ";
    // The array size includes the terminator, which must not be put out as a blank.
    constexpr std::size_t kRun = sizeof kBlanks / sizeof kBlanks[0] - 1;
    for (; n > kRun; n -= kRun) Put(kBlanks, kRun);
    Put(kBlanks, n);
}

void Formatter::PutAscii(const std::string& text) {
    char16_t wide[64];
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t n = std::min(text.size() - done, sizeof wide / sizeof wide[0]);
        // Widening char by char is enough, because numbers under the "C" locale are plain ASCII.
        std::copy_n(text.begin() + std::ptrdiff_t(done), n, wide);
        Put(wide, n);
        done += n;
    }
}

// Fills up with blanks to the width, on the right with the '-' flag and else on the left. A body
// of 2 units at width 5 gets 3 blanks; a longer body is never cut. The 0 flag has no effect here.
void Formatter::PutPadded(const Spec& spec, std::u16string_view body) {
    std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    std::size_t pad = width > body.size() ? width - body.size() : 0;
    bool left = spec.flags.find('-') != std::string::npos;
    if (!left) PutBlanks(pad);
    Put(body);
    if (left) PutBlanks(pad);
}

// Rebuilds a narrow format for snprintf with the star values written as numbers: %*.*f with -8 and
// 2 becomes %-8.2f. The length must suit the type of the value passed to CFormat, whatever size
// the wide format named.
std::string NumberSpec(const Spec& spec, const char* length, char conversion) {
    std::string s = "%" + spec.flags;
    if (spec.width >= 0) s += std::to_string(spec.width);
    if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
    return s + length + conversion;
}

// A conversion without flags, width or precision: written here, as the runtime would write it.
bool IsPlain(const Spec& spec) { return spec.flags.empty() && spec.width < 0 && spec.precision < 0; }

void Formatter::PutPlainInteger(char conversion, bool negative, std::uint64_t magnitude) {
    const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    const char* digits = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    // Room for the longest case, the 22 octal digits of a full 64-bit value; a decimal needs at
    // most 20 units with its sign.
    char16_t text[24];
    char16_t* start = text + sizeof text / sizeof text[0];
    // Digits are made from the last to the first, and the loop runs at least once so that 0 gives
    // one digit.
    do {
        *--start = static_cast<char16_t>(digits[magnitude % base]);
        magnitude /= base;
    } while (magnitude);
    if (negative) *--start = u'-';
    Put(start, std::size_t(text + sizeof text / sizeof text[0] - start));
}

void Formatter::PutInteger(const Spec& spec, const FormatArg& arg) {
    if (arg.GetKind() != FormatArg::Kind::Signed && arg.GetKind() != FormatArg::Kind::Unsigned)
        return Put(kFormatWrongArg), void();
    char conversion = static_cast<char>(spec.conversion);
    std::uint64_t bits = arg.GetUnsigned();
    // The Windows runtime reads %d as 32 bits unless a size says otherwise.
    switch (spec.size) {
        case Size::Char: bits &= 0xFF; break;
        case Size::Short: bits &= 0xFFFF; break;
        case Size::LongLong: case Size::Pointer: break;
        // Also reached by l and w, since long has 32 bits on Windows: %ld of 4294967297 prints 1.
        default: bits &= 0xFFFFFFFFu; break;
    }
    if (conversion == 'd' || conversion == 'i') {
        std::int64_t value;
        switch (spec.size) {
            // The cut bits are read again as a signed number of their size, so %hhd of 255 prints
            // -1 and %hd of 40000 prints -25536.
            case Size::Char: value = static_cast<std::int8_t>(bits); break;
            case Size::Short: value = static_cast<std::int16_t>(bits); break;
            case Size::LongLong: case Size::Pointer: value = static_cast<std::int64_t>(bits); break;
            default: value = static_cast<std::int32_t>(bits); break;
        }
        if (IsPlain(spec))
            return PutPlainInteger(conversion, value < 0,
                                   value < 0 ? 0 - static_cast<std::uint64_t>(value) : bits);
        return PutAscii(CFormat(NumberSpec(spec, "ll", conversion), static_cast<long long>(value)));
    }
    if (IsPlain(spec)) return PutPlainInteger(conversion, false, bits);
    PutAscii(CFormat(NumberSpec(spec, "ll", conversion), static_cast<unsigned long long>(bits)));
}

void Formatter::PutReal(const Spec& spec, const FormatArg& arg) {
    if (arg.GetKind() != FormatArg::Kind::Real) return Put(kFormatWrongArg), void();
    // No length is passed on: the argument is handed over as a double, and a length such as L
    // would make the runtime expect a long double.
    PutAscii(CFormat(NumberSpec(spec, "", static_cast<char>(spec.conversion)), arg.GetReal()));
}

// %s and %ls are UTF-16 texts, %S and %hs narrow ones; either kind of text is shown as it is.
void Formatter::PutText(const Spec& spec, const FormatArg& arg) {
    // The common case goes to the sink directly from the argument, without a copy.
    if (arg.GetKind() == FormatArg::Kind::WideText && arg.GetWide() && spec.width < 0 && spec.precision < 0)
        return Put(std::u16string_view(arg.GetWide())), void();
    std::u16string body;
    switch (arg.GetKind()) {
        case FormatArg::Kind::WideText:
            body = arg.GetWide() ? std::u16string(arg.GetWide()) : std::u16string(u"(null)");
            break;
        case FormatArg::Kind::NarrowText:
            body = arg.GetNarrow() ? Utf8ToUtf16(arg.GetNarrow(), std::char_traits<char>::length(arg.GetNarrow()))
                                   : std::u16string(u"(null)");
            break;
        case FormatArg::Kind::Pointer:
            // A null pointer without a text type is accepted as a missing text; any other untyped
            // pointer is refused, as nothing tells what it points to.
            if (!arg.GetPointer()) {
                body = u"(null)";
                break;
            }
            [[fallthrough]];
        default:
            return Put(kFormatWrongArg), void();
    }
    // Precision counts UTF-16 units, for narrow text after its conversion. It also cuts the
    // replacement text, so %.3s of a null text gives "(nu".
    if (spec.precision >= 0 && body.size() > static_cast<std::size_t>(spec.precision)) body.resize(spec.precision);
    PutPadded(spec, body);
}

void Formatter::PutChar(const Spec& spec, const FormatArg& arg) {
    if (arg.GetKind() != FormatArg::Kind::Signed && arg.GetKind() != FormatArg::Kind::Unsigned)
        return Put(kFormatWrongArg), void();
    // As in the wide Windows functions, %C means a narrow character unless l or w is given, and h
    // or hh makes %c narrow too.
    bool narrow = spec.size == Size::Short || spec.size == Size::Char ||
                  (spec.conversion == u'C' && spec.size != Size::Wide);
    char16_t unit = static_cast<char16_t>(arg.GetUnsigned());
    if (narrow) {
        unsigned char byte = static_cast<unsigned char>(arg.GetUnsigned());
        // A byte above ASCII has no meaning without a code page, so the replacement character
        // stands for it.
        unit = byte < 0x80 ? byte : 0xFFFD;
    }
    // The length is given explicitly, so a zero character is put out and counted like any other.
    PutPadded(spec, std::u16string_view(&unit, 1));
}

// Sixteen capital hexadecimal digits, as the 64-bit Windows runtime prints a pointer.
void Formatter::PutPointer(const Spec& spec, const FormatArg& arg) {
    std::uint64_t value;
    switch (arg.GetKind()) {
        case FormatArg::Kind::Pointer: value = reinterpret_cast<std::uintptr_t>(arg.GetPointer()); break;
        case FormatArg::Kind::WideText: value = reinterpret_cast<std::uintptr_t>(arg.GetWide()); break;
        case FormatArg::Kind::NarrowText: value = reinterpret_cast<std::uintptr_t>(arg.GetNarrow()); break;
        default: return Put(kFormatWrongArg), void();
    }
    // Leading zeros come from this fixed format, so 0x1234 prints as 0000000000001234. The width
    // can only add blanks around the digits, and a precision is ignored.
    std::string digits = CFormat("%016llX", static_cast<unsigned long long>(value));
    PutPadded(spec, std::u16string(digits.begin(), digits.end()));
}

}  // namespace

// Returns the number of UTF-16 units put into the sink, without a terminator; a null format puts
// nothing and gives 0.
std::size_t FormatWideTo(CWideFormatSink& sink, const char16_t* format, FormatArgs args) {
    if (!format) return 0;
    Formatter formatter(sink, args);
    formatter.Run(format);
    return formatter.Written();
}

// Adds to the text already in out and returns the number of added units only. Neither the format
// nor a text argument may point into out, because appending can move its storage.
std::size_t FormatWideAppend(std::u16string& out, const char16_t* format, FormatArgs args) {
    struct : CWideFormatSink {
        std::u16string* out;
        void Put(const char16_t* units, std::size_t n) override { out->append(units, n); }
    } sink;
    sink.out = &out;
    return FormatWideTo(sink, format, args);
}

// Runs the same pass with a sink that drops everything, so the count equals what FormatWideAppend
// would add for the same format and arguments.
std::size_t FormatWideCount(const char16_t* format, FormatArgs args) {
    struct : CWideFormatSink {
        void Put(const char16_t*, std::size_t) override {}
    } sink;
    return FormatWideTo(sink, format, args);
}
