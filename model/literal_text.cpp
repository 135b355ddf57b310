// Literal texts: quoting, 32-bit integer and character literals, value-detail words.
#include "model/literal_text.h"

#include <algorithm>

#include "base/text_escape.h"
#include "model/number_parse.h"
#include "port/wide_crt.h"

namespace {

// Reads and writes the short literal forms: quoted texts, character and 32-bit integer literals,
// and value-detail words. The literal readers trim the range first; a leading apostrophe then
// selects the character decoder, and anything else is copied with a terminator for the integer
// parser. A word's position in this table is its value-detail number, so both conversions depend
// on the order staying as it is.
constexpr const WCHAR* kValueDetailWords[] = {
    u"",     u"颜色",     u"颜色支持透明", u"颜色支持默认", u"文件名", u"保存用文件名",
    u"字体", u"定宽字体", u"自定义",       u"自定义整数",
};
constexpr int kValueDetailCount = sizeof(kValueDetailWords) / sizeof(kValueDetailWords[0]);

}  // namespace

void TrimRange(const WCHAR*& first, const WCHAR*& last) {
    // A null start also makes the end null, so callers see an empty range.
    if (!first) {
        last = first;
        return;
    }
    while (first < last && *first <= 0x20) ++first;
    while (last > first && last[-1] <= 0x20) --last;
}

CTerminatedRange::CTerminatedRange(const WCHAR* first, const WCHAR* last) {
    const std::int64_t n = last - first;
    // The terminator takes one unit, so 63 units still fit in place and 64 go to the heap.
    if (n >= kInPlaceUnits) {
        m_copy.AssignN(first, n);
        m_text = m_copy.GetText();
        return;
    }
    std::copy(first, last, m_inPlace);
    m_inPlace[n] = 0;
    m_text = m_inPlace;
}

bool DecodeCharLiteral(const WCHAR* first, const WCHAR* last, WCHAR& out) {
    out = 0;
    if (last - first < 3 || first[0] != u'\'' || last[-1] != u'\'') return false;
    WCHAR c;
    // Decoding must end exactly on the closing apostrophe, so a second character before it makes
    // the literal fail.
    if (ParseEscapedChar(first + 1, last - 1, c) != last - 1) return false;
    out = c;
    return true;
}

const WCHAR* QuoteTextLiteral(const WCHAR* text, CWString& out) {
    // out is overwritten before text is read, so text must not point into out.
    out.Assign(u"\"");
    if (!IsEmptyText(text)) {
        CMMem buf;
        out.Append(EscapeCText(text, text + wcslen(text), buf));
    }
    out.AddChar(u'"');
    return out.GetText();
}

bool ParseInt32LiteralText(const WCHAR* text, std::int64_t count, std::int32_t& out) {
    out = 0;
    const WCHAR* first = text;
    // A negative count is treated as zero, which gives an empty range and a failed read.
    const WCHAR* last = text ? text + (count > 0 ? count : 0) : text;
    TrimRange(first, last);
    if (first == last) return false;
    if (*first == u'\'') {
        WCHAR c;
        if (!DecodeCharLiteral(first, last, c)) return false;
        out = c;
        return true;
    }
    const CTerminatedRange copy(first, last);
    std::int64_t value;
    if (!ParseIntegerText(copy.GetText(), value)) return false;
    // Keeps the low 32 bits: 0xFFFFFFFF becomes -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
}

bool IsCharLiteralText(const WCHAR* text, std::int64_t count, WCHAR& outChar) {
    outChar = 0;
    const WCHAR* first = text;
    const WCHAR* last = text ? text + (count > 0 ? count : 0) : text;
    TrimRange(first, last);
    return DecodeCharLiteral(first, last, outChar);
}

const WCHAR* GetValueDetailWord(int detail) {
    return detail >= 0 && detail < kValueDetailCount ? kValueDetailWords[detail] : kEmptyText;
}

int ParseValueDetailType(const WCHAR* text) {
    if (!text) text = kEmptyText;
    // Words are tried before numbers; the empty text matches entry 0 here.
    for (int i = 0; i < kValueDetailCount; ++i)
        if (wcscmp(text, kValueDetailWords[i]) == 0) return i;
    std::int32_t value;
    if (ParseInt32LiteralText(text, static_cast<std::int64_t>(wcslen(text)), value) && value >= 0 &&
        value < kValueDetailCount)
        return value;
    return 0;
}
