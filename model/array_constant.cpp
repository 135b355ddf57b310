// Array constants: shape and type checks, and the element-by-element target form.
#include "model/array_constant.h"

#include <algorithm>

#include "model/compile/compile_helper.h"
#include "model/compile/compile_message_ids.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/text_scan.h"

namespace {

// Checks a braced text and rewrites it in the target form while gathering its shape, element kind
// and integer range. ParseArrayConstantText sets up an ArrayConstantParser, whose Parse strips one
// pair of braces and hands the inside to ParseInnerArrays, which calls Parse one level deeper, or
// to ParseElements, which sends each item through AddElement. All levels share one info record and
// one output text, so a record still holding another constant's values would impose that
// constant's shape. The first error number ends the whole descent and leaves in the output what
// was already appended.
constexpr int kTypeFloat = 6;

// Control characters and line breaks count as blanks too; the result equals end when nothing else
// is left.
const WCHAR* SkipBlanks(const WCHAR* p, const WCHAR* end) {
    while (p < end && *p <= 0x20) ++p;
    return p;
}

// Relies on the numeric kinds lying in one run; AddElement also relies on their order when it
// widens with max.
bool IsNumericKind(int kind) { return kind >= kLiteralInt && kind <= kLiteralDouble; }

class ArrayConstantParser {
public:
    ArrayConstantParser(ARRAY_CONSTANT_INFO& info, CWString& out, ICompileHelper* formatter,
                        int elementTypeId, bool unsignedBytes)
        : m_info(info),
          m_out(out),
          m_formatter(formatter),
          m_elementTypeId(elementTypeId),
          m_unsignedBytes(unsignedBytes) {}

    int Parse(const WCHAR* first, const WCHAR* last, int level) {
        // The level indexes info.counts, so 6 must be refused here; the deepest usable level is 5.
        if (level >= kMaxArrayConstantLevels) return kCompileMsgTooManyDimensions;
        TrimRange(first, last);
        // The length test comes first: it keeps last[-1] inside the text and stops a lone brace
        // from serving as both ends.
        if (last - first < 2 || *first != u'{' || last[-1] != u'}') return kCompileMsgNotArrayData;
        const WCHAR* end = last - 1;
        const WCHAR* p = SkipBlanks(first + 1, end);
        if (p == end) return kCompileMsgEmptyArrayData;
        m_out.Append(u"{ ");
        // The first item alone picks the form: "{ {1}, 2 }" goes to ParseInnerArrays, which fails
        // at the 2 because it is not a brace.
        if (int result = *p == u'{' ? ParseInnerArrays(p, end, level) : ParseElements(p, end, level))
            return result;
        m_out.Append(u" }");
        return kCompileMsgNone;
    }

private:
    int ParseInnerArrays(const WCHAR* p, const WCHAR* end, int level) {
        std::int32_t count = 0;
        for (;;) {
            // Reaching the end here means a comma had no array after it, as in "{ {1}, }".
            if (p == end || *p != u'{') return kCompileMsgBadArrayData;
            const WCHAR* after = SkipBracketedText(p, end);
            if (!after) return kCompileMsgBracketMismatch;
            if (count) m_out.Append(u", ");
            if (int result = Parse(p, after, level + 1)) return result;
            ++count;
            p = SkipBlanks(after, end);
            if (p == end) break;
            if (*p != u',') return kCompileMsgBadArrayData;
            p = SkipBlanks(p + 1, end);
        }
        return RecordCount(level, count);
    }

    int ParseElements(const WCHAR* p, const WCHAR* end, int level) {
        // The first innermost list fixes the depth. In "{ {1}, {{2}} }" the 1 sets it to 2, and
        // the 2 then needs 3, which is uneven.
        if (m_info.dimensionCount == 0) m_info.dimensionCount = level + 1;
        if (m_info.dimensionCount != level + 1) return kCompileMsgUnevenArrayData;
        std::int32_t count = 0;
        for (;;) {
            if (p < end && (*p == u'"' || *p == u'\'') && !SkipQuotedLiteral(p, end))
                return kCompileMsgBadArrayData;
            const WCHAR* comma = SkipToTopLevelComma(p, end);
            if (int result = AddElement(p, comma ? comma : end, count)) return result;
            ++count;
            if (!comma) break;
            p = SkipBlanks(comma + 1, end);
        }
        return RecordCount(level, count);
    }

    int AddElement(const WCHAR* first, const WCHAR* last, std::int32_t index) {
        TrimRange(first, last);
        std::int32_t value32;
        std::int64_t value64;
        const int kind = ClassifyLiteralText(first, last - first, 0, &value32, &value64, nullptr);
        if (kind == kLiteralNone) return kCompileMsgBadArrayData;
        CWString text;
        text.AssignN(first, last - first);
        // The value may change when reread for the element type, so the 64-bit value and the text
        // are made again from it; range and output then agree.
        if (kind == kLiteralInt && IsHexLiteralText(first, last)) {
            ReinterpretHexValue(m_elementTypeId, m_unsignedBytes, value32);
            value64 = value32;
            text.AssignInt(value32);
        }
        // Only integers move the range; without one, minValue stays above maxValue.
        if (kind == kLiteralInt || kind == kLiteralInt64) {
            m_info.minValue = std::min(m_info.minValue, value64);
            m_info.maxValue = std::max(m_info.maxValue, value64);
        }
        if (m_info.elementKind == kLiteralNone) {
            m_info.elementKind = kind;
        } else if (m_info.elementKind != kind) {
            // Numbers of different kinds widen to the larger kind, but a number never mixes with
            // another sort of literal.
            if (!IsNumericKind(m_info.elementKind) || !IsNumericKind(kind)) return kCompileMsgMixedArrayData;
            m_info.elementKind = std::max(m_info.elementKind, kind);
        }
        if (index) m_out.Append(u", ");
        // Uses the element's own kind, not the widened one: in "{1, 2.5}" the 1 is still formatted
        // as an integer.
        AppendFormatted(kind, text.GetText());
        return kCompileMsgNone;
    }

    void AppendFormatted(int kind, const WCHAR* literal) {
        if (!m_formatter) return m_out.Append(literal);
        const int basicType = kind == kLiteralDouble && m_elementTypeId == kTypeFloat
                                  ? kTypeFloat
                                  : BasicTypeOfLiteralKind(kind);
        CWString formatted;
        const WCHAR* result = m_formatter->FormatLiteral(basicType, literal, formatted);
        if (!IsEmptyText(result)) m_out.Append(result);
    }

    int RecordCount(int level, std::int32_t count) {
        if (count == 0) return kCompileMsgEmptyArrayData;
        std::int32_t& recorded = m_info.counts[level];
        // Zero can mean "not yet recorded" because empty lists were refused above. For "{ {1, 2},
        // {3} }" level 1 records 2, then meets 1 and fails.
        if (recorded == 0) recorded = count;
        return recorded == count ? kCompileMsgNone : kCompileMsgUnevenArrayData;
    }

    ARRAY_CONSTANT_INFO& m_info;
    CWString& m_out;
    ICompileHelper* m_formatter;
    int m_elementTypeId;
    bool m_unsignedBytes;
};

}  // namespace

int ParseArrayConstantText(const WCHAR* text, std::int64_t length, ARRAY_CONSTANT_INFO& info,
                           CWString& outText, ICompileHelper* formatter, int elementTypeId, int level,
                           int unsignedBytes) {
    if (!text || length <= 0) return kCompileMsgNotArrayData;
    if (level < 0) level = 0;
    ArrayConstantParser parser(info, outText, formatter, elementTypeId, unsignedBytes != 0);
    return parser.Parse(text, text + length, level);
}
