// Whether a value of one data type may stand where another is required: arrays and scalars, classes
// and their bases, native integer aliases with their value ranges, numeric types that lose precision,
// and the null object; with the literal check that decides whether an immediate value keeps its value.
#include "compiler/value_conversion.h"

#include <cmath>
#include <limits>

#include "base/lang_table.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"

namespace {

constexpr int kTypeByte = 0, kTypeShort = 1, kTypeChar = 2, kTypeLong = 5, kTypeDouble = 7, kTypeText = 9;
constexpr int kTypeFloat = 6;
constexpr int kAliasCategoryConstant = 4, kAliasCategoryValue = 6;

bool IsNumericType(int id) { return id >= 0 && id <= kTypeDouble; }
bool IsFloatType(int id) { return id == kTypeFloat || id == kTypeDouble; }

int AliasCategoryOf(const CDataTypeRef& type) {
    const CPrgElement* cls = type.GetPlainClass();
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data ? data->aliasCategory : -1;
}

// The class of a scalar type that aliases a native integer type with a valid range, else null.
const CPrgElement* IntegerAliasOf(const CDataTypeRef& type) {
    return AliasCategoryOf(type) == kAliasCategoryNativeInteger ? type.GetPlainClass() : nullptr;
}

INTEGER_RANGE AliasRange(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return {data->valueRangeMin, data->valueRangeMax};
}

// A class type whose values are references: any class but constant classes and value aliases.
bool IsReferenceClass(const CDataTypeRef& type) {
    const int category = AliasCategoryOf(type);
    return type.GetPlainClass() && category != kAliasCategoryConstant &&
           category != kAliasCategoryNativeInteger && category != kAliasCategoryValue;
}

struct Verdict {
    bool convertible = false;
    bool lossy = false;
};

bool ReadInt64(const WCHAR* text, std::int64_t& value) {
    return ParseInt64LiteralText(text, std::char_traits<char16_t>::length(text), value);
}

}  // namespace

INTEGER_RANGE GetBasicIntegerRange(int typeId, bool unsignedBytes) {
    switch (typeId) {
        case kTypeByte:
            return unsignedBytes ? INTEGER_RANGE{0, 255} : INTEGER_RANGE{-128, 127};
        case kTypeShort:
            return {-32768, 32767};
        case kTypeChar:
            return {0, 65535};
        case kLangIdInt:
            return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
        default:
            return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

int CPrgCompileContext::CheckLiteralPrecision(int sourceType, int targetType, const WCHAR* text, bool* lossy,
                                              CPrgElement* reportElement) {
    *lossy = false;
    const std::int64_t length = std::char_traits<char16_t>::length(text);
    const bool unsignedBytes = GetTargetLanguage() == kTargetLanguageGo;
    bool parsed = false;
    if (sourceType <= kLangIdInt) {
        std::int32_t value = 0;
        parsed = ParseInt32LiteralText(text, length, value);
        *lossy = targetType <= kTypeChar && !GetBasicIntegerRange(targetType, unsignedBytes).Holds(value);
    } else if (sourceType <= kTypeLong) {
        std::int64_t value = 0;
        parsed = ParseInt64LiteralText(text, length, value);
        if (targetType <= kLangIdInt) {
            *lossy = !GetBasicIntegerRange(targetType, unsignedBytes).Holds(value);
        } else if (IsFloatType(targetType)) {
            const double asDouble = static_cast<double>(value);
            *lossy = asDouble >= 9223372036854775808.0 || static_cast<std::int64_t>(asDouble) != value;
        }
    } else {
        double value = 0;
        parsed = ParseDoubleLiteralText(text, length, value);
        *lossy = targetType <= kTypeLong && std::fabs(std::trunc(value) - value) > 0.000001;
    }
    if (parsed) return 1;
    *lossy = false;
    if (reportElement) ReportCompileMessage(*this, reportElement, kCompileMsgBadNumberText, text);
    return 0;
}

int CPrgCompileContext::CheckValueConversion(const CDataTypeRef& target, CPrgElement** slot,
                                             CPrgElement* reportElement) {
    CPrgElement* source = *slot;
    const CPrgElementCompilingData* data = source->GetCompilingData();
    const CDataTypeRef sourceType = data ? data->dataType : CDataTypeRef{};
    const bool immediate = data && (data->flags & PECD_IMMEDIATE_VALUE);
    const bool nullObject = IsNullLiteral(source);
    const bool unsignedBytes = GetTargetLanguage() == kTargetLanguageGo;
    const int d = target.basicTypeId, s = sourceType.basicTypeId;
    Verdict verdict;
    if (target.IsArray() && (target.dimensions[0] != 0 || nullObject)) {
        verdict.convertible = target.dimensions[0] == 0 && !HasTargetTrait(TARGET_NULL_NOT_ARRAY);
    } else if (target.dimensionCount != sourceType.dimensionCount) {
    } else if (target.IsSameTypeIgnoringDims(sourceType)) {
        verdict.convertible = true;
    } else if (target.IsArray()) {
    } else if (nullObject) {
        verdict.convertible =
            (d == kTypeText && HasTargetTrait(TARGET_NULL_TEXT)) || IsReferenceClass(target);
    } else if (const CPrgElement* alias = IntegerAliasOf(target)) {
        const CPrgElement* sourceAlias = IntegerAliasOf(sourceType);
        verdict.convertible = sourceAlias || IsNumericType(s);
        const INTEGER_RANGE range = AliasRange(alias);
        std::int64_t value = 0;
        if (!verdict.convertible) {
        } else if (immediate && !IsFloatType(s)) {
            verdict.convertible = ReadInt64(source->GetName(), value);
            verdict.lossy = !range.Holds(value);
        } else if (sourceAlias) {
            verdict.lossy = !range.Holds(AliasRange(sourceAlias));
        } else {
            verdict.lossy = IsFloatType(s) || !range.Holds(GetBasicIntegerRange(s, unsignedBytes));
        }
    } else if (const CPrgElement* sourceAlias = IntegerAliasOf(sourceType)) {
        verdict.convertible = IsNumericType(d);
        std::int64_t value = 0;
        if (verdict.convertible && !IsFloatType(d)) {
            const INTEGER_RANGE range = GetBasicIntegerRange(d, unsignedBytes);
            if (immediate) {
                verdict.convertible = ReadInt64(source->GetName(), value);
                verdict.lossy = !range.Holds(value);
            } else {
                verdict.lossy = !range.Holds(AliasRange(sourceAlias));
            }
        }
    } else if (target.GetPlainClass()) {
        verdict.convertible = IsClassDerivedFrom(sourceType.GetPlainClass(), target.GetPlainClass());
    } else if (d == s) {
        verdict.convertible = true;
    } else if (IsNumericType(d) && IsNumericType(s)) {
        verdict.convertible = true;
        if (!immediate) {
            verdict.lossy = d < s || d == kTypeChar;
        } else if (!IsFloatType(s) || IsFloatType(d)) {
            bool lossy = false;
            if (!CheckLiteralPrecision(s, d, source->GetName(), &lossy, reportElement)) return 0;
            verdict.lossy = lossy;
        } else {
            verdict.lossy = true;
        }
    }
    if (!reportElement) return verdict.convertible ? 1 : 0;
    CWString sourceName, targetName;
    sourceType.GetNameWithDims(sourceName);
    target.GetNameWithDims(targetName);
    if (!verdict.convertible) {
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeNotConvertible, sourceName.GetText(),
                             targetName.GetText());
        return 0;
    }
    if (verdict.lossy && immediate)
        ReportCompileMessage(*this, reportElement, kCompileMsgValueConversionLoss, sourceName.GetText(),
                             source->GetName(), targetName.GetText());
    else if (verdict.lossy)
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeConversionLoss, sourceName.GetText(),
                             targetName.GetText());
    return 1;
}
