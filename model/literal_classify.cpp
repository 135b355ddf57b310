// The literal syntax of program texts: classification, typed checks and decoding of quoted texts.
#include "model/literal_classify.h"

#include <cstdint>
#include <limits>

#include "base/lang_table.h"
#include "base/text_escape.h"
#include "model/literal_text.h"
#include "model/number_parse.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// Recognises literals in program text, gives their values and decodes quoted texts.
// ClassifyLiteralText is the centre: it trims the range, branches on the first character and
// passes numbers to ClassifyNumber. ParseTypedLiteral builds on that result and checks the value
// against a basic type. Decoding is a separate step, shared by ParseQuotedTextLiteral and
// UnquoteTextLiteral through DecodeEscapedRange. Nothing is kept between calls.
constexpr int kTypeByte = 0, kTypeShort = 1, kTypeChar = 2, kTypeInt = 3, kTypeLong = 5;
constexpr int kTypeFloat = 6, kTypeDouble = 7, kTypeBool = 8, kTypeText = 9;

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The range of a text with its length, trimmed.
struct Range {
    const WCHAR* first;
    const WCHAR* last;
    // A negative count is taken as 0, and a null text starts as an empty range, so callers test
    // Empty() before reading the first unit.
    Range(const WCHAR* text, std::int64_t count)
        : first(text), last(text ? text + (count > 0 ? count : 0) : text) {
        TrimRange(first, last);
    }
    std::int64_t Length() const { return last - first; }
    bool Empty() const { return first == last; }
};

// "真" or "假", the whole trimmed range.
bool IsBoolWord(const Range& r) { return r.Length() == 1 && (*r.first == u'真' || *r.first == u'假'); }

// Whether a text beginning with the unit may be a literal: it is a blank that trimming takes away, a
// quote, a sign, a digit or a boolean word. Most texts asked about are names, told apart here.
bool MayBeginLiteral(WCHAR c) {
    return c <= u' ' || c == u'"' || c == u'\'' || c == u'+' || c == u'-' || IsDigit(c) || c == u'真' ||
           c == u'假';
}

// Conversions of a real that saturate instead of overflowing; NaN gives 0.
template <typename T>
T SaturatingCast(double x) {
    // The limit is a power of two and so exact as a double, while the largest 64-bit integer is
    // not; comparing with >= keeps the cast below in range. For 32 bits, 3e9 gives 2147483647.
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<T>::min());  // 2^(bits-1)
    // NaN is the one value unequal to itself, and it would pass both range tests below.
    if (x != x) return 0;
    if (x >= kLimit) return std::numeric_limits<T>::max();
    if (x < -kLimit) return std::numeric_limits<T>::min();
    return static_cast<T>(x);
}

struct NumericOuts {
    std::int32_t* outInt;
    std::int64_t* outInt64;
    double* outDouble;
    void Set(std::int32_t i, std::int64_t i64, double d) const {
        if (outInt) *outInt = i;
        if (outInt64) *outInt64 = i64;
        if (outDouble) *outDouble = d;
    }
};

// The value of one to nine decimal digits after an optional sign, the range whole: it always fits 32
// bits, and most literals of a program are such. False for any other range.
bool ReadShortDecimal(const Range& r, std::int32_t& value) {
    const bool negative = *r.first == u'-';
    const WCHAR* p = r.first + (negative || *r.first == u'+');
    const std::int64_t digits = r.last - p;
    // Nine digits reach at most 999999999, so v cannot overflow; ten could.
    if (digits < 1 || digits > 9) return false;
    std::int32_t v = 0;
    for (; p < r.last; ++p) {
        // A hex prefix, point or exponent ends the short path here with value unwritten, and
        // ClassifyNumber goes on to the full parsers.
        if (!IsDigit(*p)) return false;
        v = v * 10 + (*p - u'0');
    }
    value = negative ? -v : v;
    return true;
}

int ClassifyNumber(const Range& r, const NumericOuts& outs) {
    const WCHAR* p = r.first;
    // A sign counts only with a digit directly after it, so "+" alone or "-x" is no number.
    const bool signedDigit = (*p == u'+' || *p == u'-') && r.Length() > 1 && IsDigit(p[1]);
    if (!IsDigit(*p) && !signedDigit) return kLiteralNone;
    if (std::int32_t v; ReadShortDecimal(r, v)) {
        outs.Set(v, v, v);
        return kLiteralInt;
    }
    // Settled before the scan for a real, because the E in 0x1E is a digit there and not an
    // exponent.
    const bool hex = IsHexLiteralText(r.first, r.last);
    bool real = false;
    for (const WCHAR* q = p + 1; q < r.last && !hex; ++q)
        real = real || *q == u'.' || *q == u'E' || *q == u'e';
    if (real) {
        double x;
        if (!ParseDoubleLiteralText(r.first, r.Length(), x)) return kLiteralNone;
        // The integer outputs saturate: 1e10 gives 2147483647 in 32 bits and 10000000000 in 64.
        outs.Set(SaturatingCast<std::int32_t>(x), SaturatingCast<std::int64_t>(x), x);
        return kLiteralDouble;
    }
    if (IsInt64LiteralText(r.first, r.Length())) {
        std::int64_t v;
        if (!ParseInt64LiteralText(r.first, r.Length(), v)) return kLiteralNone;
        // Here the 32-bit output keeps the low half instead of saturating: 4294967297 gives 1.
        outs.Set(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)), v, static_cast<double>(v));
        return kLiteralInt64;
    }
    std::int32_t v;
    if (!ParseInt32LiteralText(r.first, r.Length(), v)) return kLiteralNone;
    outs.Set(v, v, v);
    return kLiteralInt;
}

// The units of [first, last) decoded one character or escape at a time into out.
void DecodeEscapedRange(const WCHAR* first, const WCHAR* last, CWString& out) {
    out.Free();
    if (first >= last) return;
    // Sizes are in bytes, two per unit plus the terminator. One slot per source unit is enough,
    // since each decoding step stores at most one unit.
    WCHAR* units = reinterpret_cast<WCHAR*>(out.SetSize((last - first + 1) * 2));
    std::int64_t n = 0;
    while (first < last) {
        WCHAR c;
        first = ParseEscapedChar(first, last, c);
        if (c) units[n++] = c;  // a zero unit would end the text early
    }
    units[n] = 0;
    // Shrinks to what was decoded: three units leave 8 bytes, none leaves 0.
    out.SetSize(n ? (n + 1) * 2 : 0);
}

// Whether a 32-bit literal value fits the integer type; only bytes, short integers and characters have
// a narrower range.
bool FitsIntegerType(int typeId, bool unsignedBytes, std::int32_t v) {
    switch (typeId) {
        case kTypeByte:
            return unsignedBytes ? v >= 0 && v <= 255 : v >= -128 && v <= 127;
        case kTypeShort:
            return v >= -32768 && v <= 32767;
        case kTypeChar:
            return v >= 0 && v <= 65535;
        default:
            return true;
    }
}

}  // namespace

int BasicTypeOfLiteralKind(int kind) {
    switch (kind) {
        case kLiteralInt64:
            return kTypeLong;
        case kLiteralDouble:
            return kTypeDouble;
        case kLiteralBool:
            return kTypeBool;
        case kLiteralText:
            return kTypeText;
        // Also reached for kLiteralNone, so the caller must rule that kind out first.
        default:
            return kTypeInt;
    }
}

bool IsHexLiteralText(const WCHAR* first, const WCHAR* last) {
    // Looks at the prefix alone, without trimming or allowing a sign; the digits are left to the
    // number parsers.
    return last - first > 1 && first[0] == u'0' && (first[1] == u'x' || first[1] == u'X');
}

int ClassifyLiteralText(const WCHAR* text, std::int64_t length, std::intptr_t, std::int32_t* outInt,
                        std::int64_t* outInt64, double* outDouble) {
    const NumericOuts outs{outInt, outInt64, outDouble};
    // Zeroed up front, so booleans, texts and failures leave 0 in the outputs.
    outs.Set(0, 0, 0);
    if (text && length > 0 && !MayBeginLiteral(text[0])) return kLiteralNone;
    const Range r(text, length);
    if (r.Empty()) return kLiteralNone;
    if (IsBoolWord(r)) return kLiteralBool;
    switch (*r.first) {
        // Reached only when blanks stood before the brace; otherwise MayBeginLiteral has already
        // refused it.
        case u'{':
            return kLiteralNone;
        case u'"':
            // The closing quote must end the range, so "a"b is no literal.
            return SkipQuotedLiteral(r.first, r.last) == r.last ? kLiteralText : kLiteralNone;
        case u'\'': {
            WCHAR c;
            if (!DecodeCharLiteral(r.first, r.last, c)) return kLiteralNone;
            outs.Set(c, c, c);
            return kLiteralInt;
        }
        default:
            return ClassifyNumber(r, outs);
    }
}

// Reads a hex value as the bit pattern of the type: 0xFF for a signed byte is 255 - 256 = -1, and
// 0xFFFF for a short is also -1. True means the decimal text should be rewritten, which includes a
// negative 32-bit integer whose value stays as it is.
bool ReinterpretHexValue(int typeId, bool unsignedBytes, std::int32_t& value) {
    std::int32_t shift = 0;
    if (typeId == kTypeByte && !unsignedBytes && value >= 128 && value <= 255)
        shift = -256;
    else if (typeId == kTypeByte && unsignedBytes && value >= -128 && value <= -1)
        shift = 256;
    else if (typeId == kTypeShort && value >= 32768 && value <= 65535)
        shift = -65536;
    else
        return typeId == kTypeInt && value < 0;
    value += shift;
    return true;
}

// The result tells whether the literal's kind suits the type; a value out of range still returns
// true and is reported through outOverflow.
bool ParseTypedLiteral(int typeId, const WCHAR* text, std::int64_t length, std::intptr_t reserved,
                       std::int64_t* outOverflow, int* outKind, CWString* outText, int unsignedBytes) {
    if (outOverflow) *outOverflow = 0;
    std::int32_t value;
    const int kind = ClassifyLiteralText(text, length, reserved, &value, nullptr, nullptr);
    if (outKind) *outKind = kind;
    if (kind == kLiteralNone) return false;
    if (typeId == kTypeBool) return kind == kLiteralBool;
    if (typeId == kTypeText) return kind == kLiteralText;
    if (typeId < 0 || typeId > kTypeText) return false;
    if (kind != kLiteralInt && kind != kLiteralInt64 && kind != kLiteralDouble) return false;
    // Without outOverflow the range is not examined, and outText is not written either.
    if (typeId == kTypeFloat || typeId == kTypeDouble || !outOverflow) return true;
    if (kind == kLiteralDouble || kind == kLiteralInt64) {
        // A real overflows every integer type, even 1.0; a 64-bit literal overflows all but the
        // 64-bit type.
        if (kind == kLiteralDouble || typeId != kTypeLong) *outOverflow = 1;
        return true;
    }
    const Range r(text, length);
    // Must precede the range test, which then sees the corrected value: 0xFF fits a signed byte as
    // -1, while decimal 255 overflows. With a null outText no correction is made.
    if (outText && IsHexLiteralText(r.first, r.last) &&
        ReinterpretHexValue(typeId, unsignedBytes != 0, value))
        outText->AssignInt(value);
    if (!FitsIntegerType(typeId, unsignedBytes != 0, value)) *outOverflow = 1;
    return true;
}

bool ParseBoolText(const WCHAR* text, std::int64_t count, int* out) {
    // Failure also leaves 0, so only the return value tells it from "假".
    if (out) *out = 0;
    const Range r(text, count);
    if (!IsBoolWord(r)) return false;
    if (out) *out = *r.first == u'真';
    return true;
}

bool IsEmptyOrEmptyQuotes(const WCHAR* text) {
    const Range r(text, text ? static_cast<std::int64_t>(wcslen(text)) : 0);
    return r.Empty() || (r.Length() == 2 && r.first[0] == u'"' && r.first[1] == u'"');
}

const WCHAR* ParseQuotedTextLiteral(const WCHAR* start, const WCHAR* end, CWString& outText,
                                    const WCHAR** outNext) {
    outText.Free();
    if (!start || end - start < 2 || *start != u'"') return nullptr;
    const WCHAR* p = start + 1;
    while (p < end && *p != u'"') {
        // Steps over the unit after a backslash, so an escaped quote does not end the text; a
        // backslash at the very end fails.
        if (*p == u'\\' && ++p >= end) return nullptr;
        ++p;
    }
    if (p >= end) return nullptr;
    DecodeEscapedRange(start + 1, p, outText);
    if (outNext) *outNext = p + 1;
    return outText.GetText();
}

const WCHAR* UnquoteTextLiteral(const WCHAR* text, std::int64_t length, CWString& outText) {
    const Range r(text, length);
    // The length test keeps a lone quote from serving as both ends. Anything else is copied
    // trimmed, with its escapes untouched.
    if (r.Length() >= 2 && r.first[0] == u'"' && r.last[-1] == u'"')
        DecodeEscapedRange(r.first + 1, r.last - 1, outText);
    else
        outText.AssignN(r.first, r.Length());
    return outText.GetText();
}

bool ParseInt64LiteralText(const WCHAR* text, std::int64_t count, std::int64_t& out) {
    out = 0;
    const Range r(text, count);
    if (r.Empty()) return false;
    if (*r.first == u'\'') {
        WCHAR c;
        if (!DecodeCharLiteral(r.first, r.last, c)) return false;
        out = c;
        return true;
    }
    // ParseInt64Text is given no length, so it needs a copy that ends where the range does.
    const CTerminatedRange copy(r.first, r.last);
    return ParseInt64Text(copy.GetText(), out, nullptr);
}

bool IsInt64LiteralText(const WCHAR* text, std::int64_t count) {
    const Range r(text, count);
    if (r.Empty() || *r.first == u'\'') return false;
    const CTerminatedRange copy(r.first, r.last);
    std::int64_t v;
    int hex;
    if (!ParseInt64Text(copy.GetText(), v, &hex)) return false;
    // Hex up to 0xFFFFFFFF counts as a 32-bit pattern, whereas decimal 2147483648 already needs 64
    // bits.
    if (hex) return static_cast<std::uint64_t>(v) > 0xFFFFFFFFu;
    return v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max();
}

bool ParseDoubleLiteralText(const WCHAR* text, std::int64_t count, double& out) {
    out = 0;
    // An empty range is not turned away here, unlike in the two integer functions above;
    // ParseDoubleText decides.
    const Range r(text, count);
    const CTerminatedRange copy(r.first, r.last);
    return ParseDoubleText(copy.GetText(), out);
}
