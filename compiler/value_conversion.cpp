// Whether a value of one data type may stand where another is required: arrays and scalars, classes
// and their bases, native integer aliases with their value ranges, numeric types that lose precision,
// and the null object; with the literal check that decides whether an immediate value keeps its value.
#include "compiler/value_conversion.h"

#include <cmath>
#include <limits>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Decides whether a value may be used where a target type is required, and reports a refusal or a
// possible loss. CheckValueConversion first looks for a conversion method and, if one applies,
// rewrites the node through ReplaceByConversionCall. Otherwise a CConversionJudge gives a Verdict,
// from which the result and the messages follow. Loss by itself does not make a conversion fail.
// Where ranges matter, an immediate integer is judged by its value, other sources by their type.
// Some comparisons depend on the numeric order of the basic type ids.
constexpr int kTypeByte = 0, kTypeShort = 1, kTypeChar = 2, kTypeLong = 5, kTypeDouble = 7, kTypeText = 9;
constexpr int kTypeFloat = 6;

// Boolean, text and the -1 of class types fall outside this range.
bool IsNumericType(int id) { return id >= 0 && id <= kTypeDouble; }
bool IsFloatType(int id) { return id == kTypeFloat || id == kTypeDouble; }

int AliasCategoryOf(const CDataTypeRef& type) {
    const CPrgElement* cls = type.GetPlainClass();
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    // A type without a plain class, or whose class has no compiling data, gives -1.
    return data ? data->Declaration().aliasCategory : -1;
}

// The class of a scalar type that aliases a native integer type with a valid range, else null.
const CPrgElement* IntegerAliasOf(const CDataTypeRef& type) {
    return AliasCategoryOf(type) == kAliasCategoryNativeInteger ? type.GetPlainClass() : nullptr;
}

INTEGER_RANGE AliasRange(const CPrgElement* cls) {
    // The class must have compiling data. IntegerAliasOf ensures this, as it returns a class only
    // after reading the alias category from that data.
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return {data->Declaration().valueRangeMin, data->Declaration().valueRangeMax};
}

// A class type whose values are references: any class but constant classes and value aliases.
bool IsReferenceClass(const CDataTypeRef& type) {
    // A class without compiling data has category -1 and therefore counts as a reference class.
    const int category = AliasCategoryOf(type);
    return type.GetPlainClass() && category != kAliasCategoryConstantClass &&
           category != kAliasCategoryNativeInteger && category != kAliasCategoryNativeValue;
}

// An empty Verdict means not convertible, {true} convertible without loss and {true, true}
// convertible with loss. The lossy field matters only when convertible is set.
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
        // A source without compiling data keeps a default source type and is not immediate.
        const CPrgElementCompilingData* data = source->GetCompilingData();
        if (data) m_sourceType = data->dataType;
        m_immediate = data && (data->flags & PECD_IMMEDIATE_VALUE);
        // Go's byte is unsigned, so its range is 0..255 there instead of -128..127.
        m_unsignedBytes = context.GetTargetLanguage() == kTargetLanguageGo;
    }

    const CDataTypeRef& GetSourceType() const { return m_sourceType; }
    bool IsImmediate() const { return m_immediate; }

    // The order of the tests matters: arrays and the null object are settled before integer
    // aliases, and those before other classes, so BetweenBasicTypes only sees targets without a
    // plain class.
    Verdict Judge() const {
        const bool nullObject = IsNullLiteral(m_source);
        // A target array whose first dimension is not 0 accepts nothing here, not even its own
        // type. If that dimension is 0, the null object is accepted unless the target has
        // TARGET_NULL_NOT_ARRAY.
        if (m_target.IsArray() && (m_target.dimensions[0] != 0 || nullObject))
            return {m_target.dimensions[0] == 0 && !m_context.HasTargetTrait(TARGET_NULL_NOT_ARRAY)};
        if (m_target.dimensionCount != m_sourceType.dimensionCount) return {};
        if (m_target.IsSameTypeIgnoringDims(m_sourceType)) return {true};
        // Arrays need the same element type: an array of a derived class does not fit an array of
        // its base class.
        if (m_target.IsArray()) return {};
        if (nullObject)
            return {(m_target.basicTypeId == kTypeText && m_context.HasTargetTrait(TARGET_NULL_TEXT)) ||
                    IsReferenceClass(m_target)};
        // The target is tested first, so a conversion between two aliases is handled here and
        // FromIntegerAlias only gets targets that are no alias.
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
        // A value out of range is a loss, not a refusal: 300 against -128..127 gives {true, true}.
        // Text that does not parse leaves parsed true, so CheckValueConversion reports the types
        // as not convertible.
        std::int64_t value = 0;
        if (!ReadInt64(m_source->GetName(), value)) return {};
        return {true, !range.Holds(value)};
    }

    Verdict ToIntegerAlias(const INTEGER_RANGE& range) const {
        const int s = m_sourceType.basicTypeId;
        const CPrgElement* sourceAlias = IntegerAliasOf(m_sourceType);
        if (!sourceAlias && !IsNumericType(s)) return {};
        // The value counts here, not its type: the literal 100 fits an alias of 0..255 without
        // loss, while an int variable would be lossy. A floating literal goes on to the last
        // return and is lossy.
        if (m_immediate && !IsFloatType(s)) return ImmediateInRange(range);
        if (sourceAlias) return {true, !range.Holds(AliasRange(sourceAlias))};
        // The float test must come first, because GetBasicIntegerRange answers a floating id with
        // the full 64-bit range.
        return {true, IsFloatType(s) || !range.Holds(GetBasicIntegerRange(s, m_unsignedBytes))};
    }

    Verdict FromIntegerAlias(const INTEGER_RANGE& sourceRange) const {
        const int d = m_target.basicTypeId;
        if (!IsNumericType(d)) return {};
        // A floating target is taken as lossless whatever the range of the alias, and must leave
        // before the integer range is asked for.
        if (IsFloatType(d)) return {true};
        const INTEGER_RANGE range = GetBasicIntegerRange(d, m_unsignedBytes);
        return m_immediate ? ImmediateInRange(range) : Verdict{true, !range.Holds(sourceRange)};
    }

    Verdict BetweenBasicTypes() const {
        const int d = m_target.basicTypeId, s = m_sourceType.basicTypeId;
        if (d == s) return {true};
        if (!IsNumericType(d) || !IsNumericType(s)) return {};
        // Without a known value the ids stand for width: long (5) to short (1) is lossy, short to
        // long is not. A char target needs its own test, since short has a lower id but can be
        // negative.
        if (!m_immediate) return {true, d < s || d == kTypeChar};
        // A floating literal put into an integer type counts as lossy even when it is whole, such
        // as 2.0.
        if (IsFloatType(s) && !IsFloatType(d)) return {true, true};
        bool lossy = false;
        // Clearing parsed tells CheckValueConversion that the bad number was dealt with, so no
        // second message follows.
        if (!m_context.CheckLiteralPrecision(s, d, m_source->GetName(), &lossy, m_reportElement))
            return {false, false, false};
        return {true, lossy};
    }

    CPrgCompileContext& m_context;
    // Held by reference, so the target type must outlive the judge.
    const CDataTypeRef& m_target;
    CPrgElement* m_source;
    CPrgElement* m_reportElement;
    CDataTypeRef m_sourceType;
    bool m_immediate = false;
    bool m_unsignedBytes = false;
};

// A statement node holding a scalar value of another type than the scalar target: what a conversion
// method may convert.
bool IsConvertibleByMethod(const CPrgElement* node, const CDataTypeRef& target) {
    const CDataTypeRef& source = GetNodeType(node);
    // Only statement nodes qualify, because applying a method moves the node below a new call,
    // which makes no sense for a declaration.
    return node->GetKind() == kPrgKindStatement && !IsNullLiteral(node) && !target.IsArray() &&
           !source.IsArray() && !source.IsNone() && !target.IsSameType(source);
}

}  // namespace

bool IsReferenceClassType(const CPrgElement* node) {
    const CDataTypeRef& type = GetNodeType(node);
    return type.basicTypeId == -1 && IsReferenceClass(type);
}

const WCHAR* ClassReferenceText(const CPrgElement* cls, const CPrgElement* from, CWString& buffer) {
    const CPrgElement* package = cls->GetDocPackageElement();
    // The plain name is enough within the same package or when the package has no name. Otherwise
    // the text lies in the buffer, which the caller must keep while using the result.
    if (!package || IsEmptyText(package->GetName()) || cls->IsInSamePackage(from)) return cls->GetName();
    cls->GetQualifiedClassName(buffer);
    return buffer.GetText();
}

CPrgElement* InsertClassReference(CPrgElementGroup* group, std::int64_t index, CPrgElement* cls,
                                  const CPrgElement* from) {
    CWString name;
    CPrgElement* reference =
        InsertNode(group, index, ClassReferenceText(cls, from, name), kPrgStatementLeaf, from);
    CPrgElementCompilingData* data = EnsureNodeData(reference);
    data->flags |= PECD_CLASS_REFERENCE;
    data->dataType.classElement = cls;
    return reference;
}

CPrgElement* ReplaceByConversionCall(CPrgElement* value, CPrgElement* method, const CDataTypeRef& target) {
    CPrgElementGroup* group = value->GetGroup();
    // The result is Class.method(value) for a static method and value.method() for any other. The
    // value must sit in a group: the dot is inserted at its index and the value is then moved
    // below it, so the dot takes its place.
    CPrgElement* dot = InsertNode(group, value->GetIndexInGroup(), u".", kPrgMethodTypeNone, value);
    CPrgElementCompilingData* dotData = EnsureNodeData(dot);
    CPrgElementCompilingData* valueData = EnsureNodeData(value);
    dotData->nodeId = kNodeIdDot;
    dotData->dataType = target;
    // The dot now fills the parameter the value was bound to. This must be copied before the
    // value's own binding is overwritten below.
    dotData->boundParameter = valueData->boundParameter;
    CPrgElementGroup* parts = dot->GetChildGroup(0);
    CPrgElement* call = nullptr;
    if (method->IsStatic()) {
        InsertClassReference(parts, 0, method->GetOwnerClass(), value);
        call = InsertNode(parts, 1, method->GetName(), kPrgMethodTypeNone, value);
        MoveNode(value, call->GetChildGroup(0), 0);
        // The value is now the argument of the call and is bound to the method's first parameter,
        // if it has one.
        valueData->boundParameter = method->GetGroup0Count() > 0 ? method->GetGroup0ElementAt(0) : nullptr;
    } else {
        MoveNode(value, parts, 0);
        // As the object the method is called on, the value is no argument and is bound to no
        // parameter.
        valueData->boundParameter = nullptr;
        call = InsertNode(parts, 1, method->GetName(), kPrgMethodTypeNone, value);
    }
    CPrgElementCompilingData* callData = EnsureNodeData(call);
    callData->resolvedElement = method;
    // The call takes the method's own type, while the dot above it has the requested target type.
    if (const CPrgElementCompilingData* methodData = method->GetCompilingData())
        callData->dataType = methodData->dataType;
    return dot;
}

// Ids not listed get the 64-bit range, floating ids included, so callers must sort those out
// first.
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
    // The source type chooses the parser: 32-bit up to int, 64-bit up to long, double beyond. An
    // int literal can only lose its value in byte, short or char: 70000 exceeds the 65535 of char.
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
            // The value must survive the way to double and back: 9007199254740993 becomes
            // 9007199254740992 and is lossy. The largest 64-bit value rounds up to 2^63, which
            // cannot be cast back, so the bound is tested before the cast.
            const double asDouble = static_cast<double>(value);
            *lossy = asDouble >= 9223372036854775808.0 || static_cast<std::int64_t>(asDouble) != value;
        }
    } else {
        // For an integer target only the fraction counts, with a small tolerance: 2.5 is lossy,
        // 3.0000001 is not.
        double value = 0;
        parsed = ParseDoubleLiteralText(text, length, value);
        *lossy = targetType <= kTypeLong && std::fabs(std::trunc(value) - value) > 0.000001;
    }
    if (parsed) return 1;
    *lossy = false;
    // Without a report element the check is silent and the return value alone tells of the
    // failure.
    if (reportElement) ReportCompileMessage(*this, reportElement, kCompileMsgBadNumberText, text);
    return 0;
}

int CPrgCompileContext::CheckValueConversion(const CDataTypeRef& target, CPrgElement** slot,
                                             CPrgElement* reportElement, bool converting, bool* replaced) {
    // Cleared first so that the flag is right on every return path.
    if (replaced) *replaced = false;
    // A conversion method goes before the built-in rules, even where those would accept the value.
    // The slot then points to the new dot node, so callers must not go on with the old pointer.
    // With converting false the tree stays as it is.
    if (converting && IsConvertibleByMethod(*slot, target)) {
        if (CPrgElement* method = FindConversionMethod(GetNodeType(*slot), target)) {
            *slot = ReplaceByConversionCall(*slot, method, target);
            if (replaced) *replaced = true;
            return 1;
        }
    }
    const CConversionJudge judge(*this, target, *slot, reportElement);
    const Verdict verdict = judge.Judge();
    // Without a report element the caller only learns whether the value converts; a loss goes
    // unmentioned. An unparsed literal has had its message from CheckLiteralPrecision.
    if (!reportElement || !verdict.parsed) return verdict.convertible ? 1 : 0;
    if (verdict.convertible && !verdict.lossy) return 1;  // nothing to report: no type names to format
    CWString sourceName, targetName;
    judge.GetSourceType().GetNameWithDims(sourceName);
    target.GetNameWithDims(targetName);
    if (!verdict.convertible) {
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeNotConvertible, sourceName.GetText(),
                             targetName.GetText());
        return 0;
    }
    // For an immediate value the message also quotes the literal, as the loss depends on that
    // value and not just on the types.
    if (verdict.lossy && judge.IsImmediate())
        ReportCompileMessage(*this, reportElement, kCompileMsgValueConversionLoss, sourceName.GetText(),
                             (*slot)->GetName(), targetName.GetText());
    else if (verdict.lossy)
        ReportCompileMessage(*this, reportElement, kCompileMsgTypeConversionLoss, sourceName.GetText(),
                             targetName.GetText());
    // A lossy conversion still succeeds after its message.
    return 1;
}
