// Data-type texts: parsing into CPrgDataType and cutting a type text out of a line.
#include "model/prg_data_type.h"

#include <utility>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/compile/compile_message_ids.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// One below the largest 32-bit signed value, so an accepted size survives the cast to
// std::int32_t.
constexpr std::uint64_t kMaxDimensionSize = 2147483646;

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p && *p <= 0x20) ++p;
    return p;
}

// For text that need not end in a null: the bound is tested before each read.
const WCHAR* SkipBlanksInRange(const WCHAR* p, const WCHAR* end) {
    while (p < end && *p <= 0x20) ++p;
    return p;
}

// Reads "[", an optional size and "]" at p; the size (0 when none) goes to size. Returns 0 or a message.
int ReadDimension(const WCHAR*& p, std::int32_t& size) {
    p = SkipBlanks(p + 1);
    std::uint64_t value = 0;
    if (IsDigit(*p)) {
        // Once the value passes the limit, further digits are skipped but not added, so it cannot
        // overflow: 99999999999 stops growing at 9999999999 and is then refused.
        for (; IsDigit(*p); ++p)
            if (value <= kMaxDimensionSize) value = value * 10 + static_cast<std::uint64_t>(*p - u'0');
        // A written 0 is refused, which leaves a stored 0 to mean "[]" alone.
        if (value < 1 || value > kMaxDimensionSize) return kCompileMsgBadDimension;
        p = SkipBlanks(p);
    }
    if (*p != u']') return kCompileMsgBracketMismatch;
    p = SkipBlanks(p + 1);
    size = static_cast<std::int32_t>(value);
    return kCompileMsgNone;
}

}  // namespace

int CPrgDataType::ParseText(const WCHAR* text) {
    if (IsEmptyText(text)) return kCompileMsgEmptyTypeName;
    // Parsing fills a separate record that is swapped in only on success; the previous texts then
    // leave with the local one.
    CPrgDataType fresh;
    const int result = fresh.ParseTextParts(text);
    if (result == kCompileMsgNone) Swap(fresh);
    return result;
}

int CPrgDataType::ParseTextParts(const WCHAR* text) {
    const WCHAR* p = SkipBlanks(text);
    const WCHAR* nameStart = p;
    // The last dot splits the text: 甲.乙.丙[3] gives package 甲.乙 and name 丙.
    const WCHAR* dot = wcsrchr(p, u'.');
    if (dot) {
        // The dotted name must reach exactly to the last dot, so a leading dot or a stray
        // character before it fails.
        if (dot == p || SkipDottedNameInRange(p, dot) != dot) return kCompileMsgBadPackageName;
        package.AssignN(p, dot - p);
        packageHash = HashWideRange(p, dot - p);
        nameStart = dot + 1;
    }
    const WCHAR* nameEnd = SkipNameToken(nameStart);
    if (!nameEnd) return kCompileMsgBadTypeName;
    const KEYWORD_INFO* builtin =
        LookupLangTableEntry(nameStart, nameEnd - nameStart, kLangIdFirstBasicType, kLangIdLastTemplateType);
    if (builtin) {
        if (dot) return kCompileMsgBasicTypeInPackage;
        typeIndex = builtin->id;
        name.Free();
        nameHash = 0;
    } else {
        typeIndex = -1;
        name.AssignN(nameStart, nameEnd - nameStart);
        nameHash = HashWideRange(nameStart, nameEnd - nameStart);
    }

    p = SkipBlanks(nameEnd);
    // The member itself is the loop counter. A seventh "[" is refused before anything is written
    // past the array, and ReadDimension leaves p on the next non-blank character.
    for (dimensionCount = 0; *p == u'['; ++dimensionCount) {
        if (dimensionCount == kMaxTypeDimensions) return kCompileMsgTooManyDimensions;
        if (int result = ReadDimension(p, dimensions[dimensionCount])) return result;
    }
    if (*p) return kCompileMsgBadTypeName;
    // Dimensions are either all sized or all open: [10][20] and [][] pass, [10][] does not.
    for (std::int64_t i = 1; i < dimensionCount; ++i)
        if ((dimensions[i] != 0) != (dimensions[0] != 0)) return kCompileMsgBadDimension;
    return kCompileMsgNone;
}

const WCHAR* CPrgDataType::GetQualifiedName(CWString& out) const {
    // Without a package the pointer returned is the record's own name, and out is not touched.
    if (package.IsEmpty()) return name.GetText();
    out.Assign(package.GetText());
    out.AddChar(u'.');
    out.Append(name.GetText());
    return out.GetText();
}

void CPrgDataType::FreeTexts() {
    package.Free();
    name.Free();
}

void CPrgDataType::Swap(CPrgDataType& other) {
    std::swap(typeIndex, other.typeIndex);
    package.SwapBlock(other.package);
    name.SwapBlock(other.name);
    std::swap(packageHash, other.packageHash);
    std::swap(nameHash, other.nameHash);
    std::swap(dimensionCount, other.dimensionCount);
    std::swap(dimensions, other.dimensions);
}

const WCHAR* ScanDataTypeText(const WCHAR* start, const WCHAR* end, CWString* out) {
    if (out) out->Free();
    if (!start) return nullptr;
    const WCHAR* p = SkipBlanksInRange(start, end);
    const WCHAR* consumed = SkipDottedNameInRange(p, end);
    if (!consumed) return nullptr;
    // A scan that only wants the end builds no text.
    if (out) out->AssignN(p, consumed - p);
    // The end moves only past a complete bracket pair, so blanks after the last one stay outside
    // the result. The sizes between the brackets are not checked here; ParseText does that.
    for (bool first = true;; first = false) {
        const WCHAR* q = SkipBlanksInRange(consumed, end);
        if (q >= end || *q != u'[') break;
        const WCHAR* after = SkipBracketedText(q, end);
        // An unclosed bracket fails the whole scan, even when the name and earlier dimensions were
        // good.
        if (!after) {
            if (out) out->Free();
            return nullptr;
        }
        if (out) {
            // Blanks between dimensions are dropped and one is put before the first: 整数[3] [4]
            // becomes 整数 [3][4].
            if (first) out->AddChar(u' ');
            out->AppendN(q, after - q);
        }
        consumed = after;
    }
    return consumed;
}
