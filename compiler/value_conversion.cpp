// Whether a value of one data type may stand where another is required: arrays and scalars, classes
// and their bases, native integer aliases with their value ranges, numeric types that lose precision,
// and the null object; with the literal check that decides whether an immediate value keeps its value.
#include "compiler/value_conversion.h"

#include <cmath>
#include <limits>

#include "base/lang_table.h"
#include "compiler/attribute_checks.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"

namespace {

constexpr int kTypeByte = 0, kTypeShort = 1, kTypeChar = 2, kTypeLong = 5, kTypeDouble = 7, kTypeText = 9;
constexpr int kTypeFloat = 6;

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
    return type.GetPlainClass() && category != kAliasCategoryConstantClass &&
           category != kAliasCategoryNativeInteger && category != kAliasCategoryNativeValue;
}

struct Verdict {
    bool convertible = false;
    bool lossy = false;
    bool parsed = true;  // false when a literal did not parse (reported by the literal check)
};

bool ReadInt64(const WCHAR* text, std::int64_t& value) {
    return ParseInt64LiteralText(text, std::char_traits<char16_t>::length(text), value);
}

// The rules of one conversion of a source node (or declaration) to a target type.
class CConversionJudge {
public:
    CConversionJudge(CPrgCompileContext& context, const CDataTypeRef& target, CPrgElement* source,
                     CPrgElement* reportElement)
        : m_context(context), m_target(target), m_source(source), m_reportElement(reportElement) {
        const CPrgElementCompilingData* data = source->GetCompilingData();
        if (data) m_sourceType = data->dataType;
        m_immediate = data && (data->flags & PECD_IMMEDIATE_VALUE);
        m_unsignedBytes = context.GetTargetLanguage() == kTargetLanguageGo;
    }

    const CDataTypeRef& GetSourceType() const { return m_sourceType; }
    bool IsImmediate() const { return m_immediate; }

    Verdict Judge() const {
        const bool nullObject = IsNullLiteral(m_source);
        if (m_target.IsArray() && (m_target.dimensions[0] != 0 || nullObject))
            return {m_target.dimensions[0] == 0 && !m_context.HasTargetTrait(TARGET_NULL_NOT_ARRAY)};
        if (m_target.dimensionCount != m_sourceType.dimensionCount) return {};
        if (m_target.IsSameTypeIgnoringDims(m_sourceType)) return {true};
        if (m_target.IsArray()) return {};
        if (nullObject)
            return {(m_target.basicTypeId == kTypeText && m_context.HasTargetTrait(TARGET_NULL_TEXT)) ||
                    IsReferenceClass(m_target)};
        if (const CPrgElement* alias = IntegerAliasOf(m_target)) return ToIntegerAlias(AliasRange(alias));
        if (const CPrgElement* alias = IntegerAliasOf(m_sourceType))
            return FromIntegerAlias(AliasRange(alias));
        if (m_target.GetPlainClass())
            return {IsClassDerivedFrom(m_sourceType.GetPlainClass(), m_target.GetPlainClass())};
        return BetweenBasicTypes();
    }

private:
    // An immediate integer's value against the range; not convertible when it does not parse.
    Verdict ImmediateInRange(const INTEGER_RANGE& range) const {
        std::int64_t value = 0;
        if (!ReadInt64(m_source->GetName(), value)) return {};
        return {true, !range.Holds(value)};
    }

    Verdict ToIntegerAlias(const INTEGER_RANGE& range) const {
        const int s = m_sourceType.basicTypeId;
        const CPrgElement* sourceAlias = IntegerAliasOf(m_sourceType);
        if (!sourceAlias && !IsNumericType(s)) return {};
        if (m_immediate && !IsFloatType(s)) return ImmediateInRange(range);
        if (sourceAlias) return {true, !range.Holds(AliasRange(sourceAlias))};
        return {true, IsFloatType(s) || !range.Holds(GetBasicIntegerRange(s, m_unsignedBytes))};
    }

    Verdict FromIntegerAlias(const INTEGER_RANGE& sourceRange) const {
        const int d = m_target.basicTypeId;
        if (!IsNumericType(d)) return {};
        if (IsFloatType(d)) return {true};
        const INTEGER_RANGE range = GetBasicIntegerRange(d, m_unsignedBytes);
        return m_immediate ? ImmediateInRange(range) : Verdict{true, !range.Holds(sourceRange)};
    }

    Verdict BetweenBasicTypes() const {
        const int d = m_target.basicTypeId, s = m_sourceType.basicTypeId;
        if (d == s) return {true};
        if (!IsNumericType(d) || !IsNumericType(s)) return {};
        if (!m_immediate) return {true, d < s || d == kTypeChar};
        if (IsFloatType(s) && !IsFloatType(d)) return {true, true};
        bool lossy = false;
        if (!m_context.CheckLiteralPrecision(s, d, m_source->GetName(), &lossy, m_reportElement))
            return {false, false, false};
        return {true, lossy};
    }

    CPrgCompileContext& m_context;
    const CDataTypeRef& m_target;
    CPrgElement* m_source;
    CPrgElement* m_reportElement;
    CDataTypeRef m_sourceType;
    bool m_immediate = false;
    bool m_unsignedBytes = false;
};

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
    const CConversionJudge judge(*this, target, *slot, reportElement);
    const Verdict verdict = judge.Judge();
    if (!reportElement || !verdict.parsed) return verdict.convertible ? 1 : 0;
    CWString sourceName, targetName;
    judge.GetSourceType().GetNameWithDims(sourceName);
    target.GetNameWithDims(targetName);
    if (!verdict.convertible) {
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeNotConvertible, sourceName.GetText(),
                             targetName.GetText());
        return 0;
    }
    if (verdict.lossy && judge.IsImmediate())
        ReportCompileMessage(*this, reportElement, kCompileMsgValueConversionLoss, sourceName.GetText(),
                             (*slot)->GetName(), targetName.GetText());
    else if (verdict.lossy)
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeConversionLoss, sourceName.GetText(),
                             targetName.GetText());
    return 1;
}

namespace {

constexpr int kMatchAllTypes = 14;
constexpr int kMatchCategoryCount = 7;  // 通用整数型 to 通用型; the same again for arrays

bool IsIntegerAliasClass(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && data->aliasCategory == kAliasCategoryNativeInteger;
}

// Whether a value of the type belongs to the matching category (通用整数型 ... 通用型, or their arrays).
bool IsInMatchingCategory(const CDataTypeRef& type, int matching) {
    if ((matching >= kMatchCategoryCount) != type.IsArray()) return false;
    const int id = type.basicTypeId;
    const CPrgElement* cls = type.classElement;
    const int alias = cls && cls->GetCompilingData() ? cls->GetCompilingData()->aliasCategory : -1;
    switch (matching % kMatchCategoryCount) {
        case 0:
        case 1:
            return IsNumericType(id) || IsIntegerAliasClass(cls);
        case 2:
            return (id >= 0 && id < kTypeText) || IsIntegerAliasClass(cls);
        case 3:
            return id >= 0 || IsIntegerAliasClass(cls);
        case 4:
            return alias == kAliasCategoryProgramNative || alias == kAliasCategoryNativeClass;
        case 5:
            return cls && alias >= 0 && alias <= kAliasCategoryNativeStruct;
        default:
            return true;
    }
}

}  // namespace

// The matching-type rules a declared constant meets as an argument (any type, or a category), else
// the conversion to the parameter's own type. Required types and the rules that compare with the
// previous argument are not checked here yet: callers give constants where they are allowed.
int CPrgCompileContext::CheckArgumentForParameter(CPrgElement* parameter, CPrgElement** slot,
                                                  CPrgElement* reportElement) {
    const CPrgElementCompilingData* data = parameter->GetCompilingData();
    const int matching = data ? data->matchingTypeIndex : -1;
    if (matching == -1) return data ? CheckValueConversion(data->dataType, slot, reportElement) : 0;
    if (matching == kMatchAllTypes) return 1;
    const CPrgElementCompilingData* argument = (*slot)->GetCompilingData();
    const CDataTypeRef type = argument ? argument->dataType : CDataTypeRef{};
    if (matching < 2 * kMatchCategoryCount && IsInMatchingCategory(type, matching)) {
        if (matching % kMatchCategoryCount == 0 && IsFloatType(type.basicTypeId) && reportElement) {
            CWString typeName, category;
            ReportCompileMessage(*this, reportElement, kCompileMsgTypeConversionLoss, type.GetName(typeName),
                                 GetAttrChoiceName(kAttrIdMatchType, matching, category));
        }
        return 1;
    }
    if (reportElement) {
        CWString typeName, category;
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeNotConvertible, type.GetName(typeName),
                             GetAttrChoiceName(kAttrIdMatchType, matching, category));
    }
    return 0;
}
