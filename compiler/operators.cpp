// Operator nodes: the operand count and the operands, the result type from the operand types, what each
// operator accepts, the conversions inserted, casts rewritten into conversion calls, property assignments
// into setter calls, and the nodes of immediates handed to folding.
#include <limits>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/element_helpers.h"
#include "compiler/node_folding.h"
#include "compiler/statement_nodes.h"
#include "compiler/type_helpers.h"
#include "compiler/value_conversion.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Compiles one operator node: checks the operand count against the keyword table, compiles each
// operand as a type name or an expression, then hands the node to the routine for its operator.
// That routine reads the types the operands were given, so operands must be compiled first. It
// inserts conversions and either stores a result type in the node's compiling data or passes a
// node of immediates to folding. A cast that needs a conversion method and an assignment to a
// property replace the node, and the caller's slot then points to the replacement.
constexpr int kOpArrayIndex = 24, kOpNegate = 25, kOpMultiply = 27, kOpDivide = 28, kOpModulo = 29,
              kOpAdd = 30, kOpSubtract = 31, kOpLessEqual = 32, kOpGreater = 35, kOpInstanceOf = 36,
              kOpEqual = 37, kOpNotEqual = 38, kOpAnd = 39, kOpOr = 40;
constexpr int kTypeInt = 3, kTypeLong = 5;
constexpr std::uint64_t kTypeNameFlags = KWOF_TYPE_NAME;
// The two flags work in opposite directions: the first, when set, forbids comparing a null with an
// array, while the second, when set, allows a null to be compared with or cast to a text.
constexpr std::uint64_t kTraitNullNotArray = 0x20, kTraitNullText = 0x80;

CDataTypeRef BasicType(int id) { return CDataTypeRef{id}; }

// Answers -1 for a null class and for a class without compiling data, so the result of
// GetPlainClass can be passed in without a check.
int AliasCategoryOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data ? data->Declaration().aliasCategory : -1;
}

// The basic type a constant class stands for, else -1.
int ConstantClassType(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && data->Declaration().aliasCategory == kAliasCategoryConstantClass
               ? data->Declaration().constClassType
               : -1;
}

// A class type (basic id -1) declared as a native integer. Casts treat it like a number, but it is
// not folded, because folding works on basic ids.
bool IsIntegerAlias(const CDataTypeRef& type) {
    return type.basicTypeId == -1 && AliasCategoryOf(type.GetPlainClass()) == kAliasCategoryNativeInteger;
}

// The ids 0 to 7 are the numeric ones, int (3) and long (5) among them. The -1 of a class type
// falls outside.
bool IsNumericBasicId(int id) { return id >= 0 && id <= 7; }

bool IsPlainText(const CDataTypeRef& type) { return !type.IsArray() && type.basicTypeId == kBasicText; }

// Copies the name out of the local buffer, so the text stays valid after the return; callers use
// c_str() of the result within the same call expression.
std::u16string TypeName(const CDataTypeRef& type) {
    CWString name;
    type.GetNameWithDims(name);
    return name.GetText();
}

std::int64_t OperandCount(const CPrgElement* node) { return node->GetGroup0Count(); }
CPrgElement* Operand(const CPrgElement* node, std::int64_t i) { return node->GetGroup0ElementAt(i); }

}  // namespace

namespace {

// Works on a single node and is then thrown away. m_node stays the node it was built with, even
// after a rewrite has put another one into the slot.
class COperatorCompiler {
public:
    // The id is used directly as an index into KeywordInfoTable and *slot as a node, so the caller
    // must pass a valid id and a non-null node.
    COperatorCompiler(CPrgCompileContext& context, CPrgElement** slot, int id)
        : m_context(context), m_slot(slot), m_node(*slot), m_id(id), m_entry(KeywordInfoTable[id]) {}

    int Compile() {
        if (!CheckCount() || !CompileOperands()) return 0;
        switch (m_id) {
            case kOpArrayIndex:
                return ArrayIndex();
            case kOpNegate:
                return Negate();
            case kNodeIdCast:
                return Cast();
            case kOpInstanceOf:
                return InstanceOf();
            case kOpAnd:
            case kOpOr:
                return Logic();
            case kNodeIdAssign:
                return Assign();
            default:
                break;
        }
        // The ids are contiguous here: 27 to 31 are arithmetic and 32 to 35 are the ordering
        // comparisons. Id 36 is the instance test, handled above, which is why "==" and "!=" are
        // tested one by one.
        if (m_id >= kOpMultiply && m_id <= kOpSubtract) return Arithmetic();
        if ((m_id >= kOpLessEqual && m_id <= kOpGreater) || m_id == kOpEqual || m_id == kOpNotEqual)
            return Comparison();
        ReportCompileMessage(m_context, m_node, kCompileMsgPreprocessorInternalError, 2);
        return 0;
    }

private:
    // Accepts exactly n operands, or n and more when the last table entry is repeatable. With n =
    // 2 and a repeatable last entry, 2 and 5 operands pass and 1 is reported as too few.
    bool CheckCount() {
        const std::int64_t n = m_entry.operandCount, count = OperandCount(m_node);
        const bool repeatable = n > 0 && (m_entry.operands[n - 1].flags & KWOF_REPEATABLE);
        if (count == n || (repeatable && count >= n)) return true;
        ReportCompileMessage(m_context, m_node,
                             repeatable ? kCompileMsgArgumentCountTooFew : kCompileMsgArgumentCountWrong,
                             m_entry.name, static_cast<int>(n), static_cast<int>(count));
        return false;
    }

    bool CompileOperands() {
        const std::int64_t n = m_entry.operandCount;
        for (std::int64_t i = 0; i < OperandCount(m_node); ++i) {
            // Operands past the table's end take the flags of the last entry: with n = 2, operand
            // 4 uses entry 1. With n = 0, CheckCount lets only an empty node through, so n - 1 is
            // not used as an index.
            const std::uint64_t flags = m_entry.operands[i < n ? i : n - 1].flags;
            CPrgElement* operand = Operand(m_node, i);
            if (flags & kTypeNameFlags) {
                if (!m_context.CompileTypeArgument(operand, flags & kTypeNameFlags)) return false;
                continue;
            }
            // Only the local pointer is passed on, and compiling may put another node at this
            // position, as Cast does. Later steps therefore fetch their operands from the group
            // again.
            if (!m_context.CompileExprNode(&operand, nullptr, false, nullptr, false)) return false;
        }
        return true;
    }

    CPrgElementCompilingData* Data() { return EnsureNodeData(m_node); }
    void SetType(const CDataTypeRef& type) { Data()->dataType = type; }
    // Go's byte is unsigned, which matters when WiderNumericType picks the common type of a byte
    // and another number.
    bool UnsignedBytes() const { return m_context.GetTargetLanguage() == kTargetLanguageGo; }

    // The number of indexes must equal the number of dimensions, so a two-dimensional array with
    // one index is refused. An integral immediate is also checked against the declared size; other
    // integral indexes pass on their type alone.
    int ArrayIndex() {
        CPrgElement* array = Operand(m_node, 0);
        const CDataTypeRef arrayType = GetNodeType(array);
        const std::int64_t indexes = OperandCount(m_node) - 1;
        if (arrayType.IsNone() || arrayType.dimensionCount != indexes) {
            ReportCompileMessage(m_context, m_node, kCompileMsgNotArrayOrDimensionMismatch, array->GetName(),
                                 static_cast<int>(arrayType.dimensionCount), static_cast<int>(indexes));
            return 0;
        }
        // The element type is the array type with its dimensions removed; working on a copy leaves
        // the type of the array node as it was.
        CDataTypeRef element = arrayType;
        element.dimensionCount = 0;
        SetType(element);
        for (std::int64_t i = 0; i < indexes; ++i) {
            CPrgElement* index = Operand(m_node, i + 1);
            // An index that is not integral is converted to int and skips the range check below.
            if (!GetNodeType(index).IsIntegralValueType()) {
                if (!m_context.CheckValueConversion(BasicType(kTypeInt), &index, m_node, true)) return 0;
                continue;
            }
            if (!IsImmediateNode(index)) continue;
            FOLD_NUMBER value;
            // Read in 64 bits, so that a 长整数 index is checked whole and not by its low half; one that
            // no 32-bit index can reach is as invalid as a negative one.
            if (!m_context.ParseNumberLiteralAs(GetNodeType(index).basicTypeId, index->GetName(), kTypeLong,
                                                value, nullptr) ||
                value.i64 < 0 || value.i64 > std::numeric_limits<std::int32_t>::max()) {
                ReportCompileMessage(m_context, m_node, kCompileMsgBadArrayIndex, array->GetName(),
                                     static_cast<int>(i), index->GetName());
                return 0;
            }
            const std::int32_t size = arrayType.dimensions[i < kMaxArrayDimensions ? i : 0];
            // A size of 0 or less gives no upper bound to check. With size 10, index 9 passes and
            // 10 is reported together with 9, the highest valid index. The cast to int loses
            // nothing, since larger values were refused above.
            if (size > 0 && value.i64 >= size) {
                ReportCompileMessage(m_context, m_node, kCompileMsgArrayIndexOutOfRange, array->GetName(),
                                     static_cast<int>(i), static_cast<int>(value.i64), size - 1);
                return 0;
            }
        }
        return 1;
    }

    // An operand that is not a plain number is first converted to int. Its type is read after
    // that, because the conversion may have put a different node behind the pointer.
    int Negate() {
        CPrgElement* operand = Operand(m_node, 0);
        if (!GetNodeType(operand).IsPlainValueType() &&
            !m_context.CheckValueConversion(BasicType(kTypeInt), &operand, m_node, true))
            return 0;
        const CDataTypeRef type = GetNodeType(operand);
        const CPrgElement* alias = IsIntegerAlias(type) ? type.GetPlainClass() : nullptr;
        // An alias whose smallest value is 0 or more cannot hold a negated value. Its compiling
        // data exists here, because IsIntegerAlias found the category in it.
        if (alias && alias->GetCompilingData()->Declaration().valueRangeMin >= 0) {
            ReportCompileMessage(m_context, m_node, kCompileMsgUnsignedNegation, TypeName(type).c_str());
            return 0;
        }
        if (IsImmediateNode(operand) && IsNumericBasicId(type.basicTypeId))
            return FoldNegation(m_context, m_node);
        SetType(type);
        return 1;
    }

    // Tries the cheapest way first: a null literal becomes a typed null, related or numeric types
    // keep the node and only get the target type, and the rest needs a conversion method. A null
    // is handled before the value's type is looked at; after that, a value without a type or of an
    // array type fails.
    int Cast() {
        CPrgElement* typeNode = Operand(m_node, 0);
        CPrgElement* value = Operand(m_node, 1);
        const CDataTypeRef target = GetNodeType(typeNode);
        CPrgElement* targetClass = target.GetPlainClass();
        if (IsNullLiteral(value)) return CastNull(value, target);
        const CDataTypeRef valueType = GetNodeType(value);
        if (valueType.IsNone() || valueType.IsArray()) return Fail(value, target);
        int targetBasic = target.basicTypeId;
        // A constant class can be the target of a basic value only when that value is not an
        // immediate. The class is then replaced by the basic type it stands for.
        if (targetClass && ConstantClassType(targetClass) != -1 && valueType.basicTypeId != -1) {
            if (IsImmediateNode(value)) {
                ReportCompileMessage(m_context, m_node, kCompileMsgImmediateToConstantClass,
                                     targetClass->GetName());
                return 0;
            }
            targetBasic = ConstantClassType(targetClass);
        }
        // A value of a constant class counts as its basic type: one standing for int (3) casts
        // directly to long (5), because both are numeric ids.
        const int valueConstant = ConstantClassType(valueType.GetPlainClass());
        const int valueBasic = valueConstant != -1 ? valueConstant : valueType.basicTypeId;
        // targetBasic differs from target.basicTypeId only when a constant class was replaced by
        // its basic type above. The class is then withheld, so that the basic rules apply instead
        // of the class rules.
        if (IsDirectCast(targetBasic, targetBasic == target.basicTypeId ? targetClass : nullptr, valueBasic,
                         valueType)) {
            SetType(target);
            return 1;
        }
        // A constant class target is sought by the basic type it stands for.
        CPrgElement* method = m_context.FindConversionMethod(
            valueType, targetBasic == target.basicTypeId ? target : BasicType(targetBasic));
        if (!method) return Fail(value, target);
        // The value is wrapped into a call of the method, and the call takes over the cast's bound
        // parameter and its position. The cast node is removed last, because its group and index
        // are needed to place the call.
        CPrgElement* dot = ReplaceByConversionCall(value, method, target);
        EnsureNodeData(dot)->boundParameter = Data()->boundParameter;
        MoveNode(dot, m_node->GetGroup(), m_node->GetIndexInGroup());
        m_node->RemoveFromGroup();
        *m_slot = dot;
        return 1;
    }

    // A basic target accepts the same type, any number for a number, and an integer alias for a
    // number. A class target accepts numbers and aliases when it is an integer alias itself, and
    // otherwise a class related to it in either direction, so casts up and down both pass.
    bool IsDirectCast(int targetBasic, const CPrgElement* targetClass, int valueBasic,
                      const CDataTypeRef& valueType) const {
        const bool valueAlias = IsIntegerAlias(valueType);
        if (targetBasic != -1 && !targetClass)
            return targetBasic == valueBasic ||
                   (IsNumericBasicId(targetBasic) && IsNumericBasicId(valueBasic)) ||
                   (valueAlias && IsNumericBasicId(targetBasic));
        if (!targetClass) return false;
        const bool targetAlias = AliasCategoryOf(targetClass) == kAliasCategoryNativeInteger;
        const CPrgElement* valueClass = valueType.GetPlainClass();
        return (targetAlias && (IsNumericBasicId(valueBasic) || valueAlias)) ||
               IsClassDerivedFrom(valueClass, targetClass) || IsClassDerivedFrom(targetClass, valueClass);
    }

    // A null fits a class that is not a constant class, a native integer or a native value.
    // Without a class, only text accepts it, and only when the target has the null text trait.
    int CastNull(CPrgElement* value, const CDataTypeRef& target) {
        CPrgElement* cls = target.GetPlainClass();
        const int category = AliasCategoryOf(cls);
        const bool accepted =
            cls ? category != kAliasCategoryConstantClass && category != kAliasCategoryNativeInteger &&
                      category != kAliasCategoryNativeValue && ConstantClassType(cls) == -1
                : target.basicTypeId == kBasicText && m_context.HasTargetTrait(kTraitNullText);
        if (!accepted) return Fail(value, target);
        // The cast node itself is turned into the null literal and keeps the target as its type,
        // so the slot still points to the right node.
        m_node->ResetWithName(u"空对象");
        CPrgElementCompilingData* data = ResetNodeData(m_node, true);
        data->nodeId = kNodeIdNullObject;
        data->dataType = target;
        return 1;
    }

    // Returns 0 in every case, so a caller can report and leave in one statement.
    int Fail(CPrgElement* value, const CDataTypeRef& target) {
        m_context.ReportConversionFailure(m_node, value, target);
        return 0;
    }

    int Arithmetic() {
        // Runs before the result type is worked out, so a node that becomes 0 needs no conversion
        // of its other operands. Both 0 and 1 are final answers; only -1 goes on.
        if (int zero = ZeroShortCut(); zero >= 0) return zero;
        CDataTypeRef result;
        bool found = false, text = false, numeric = false;
        for (std::int64_t i = 0, count = OperandCount(m_node); i < count; ++i) {
            const CDataTypeRef& type = GetNodeType(Operand(m_node, i));
            // Text counts for "+" alone. In a subtraction a text operand does not shape the result
            // type, and ConvertOperands then tries to convert it to the numeric result.
            const bool isText = m_id == kOpAdd && IsPlainText(type);
            text |= isText;
            if (type.IsPlainValueType()) {
                numeric = true;
                // The first number sets the type and each later one may widen it. Once a text has
                // been seen the result stays text: for number, text, number it goes from the
                // number's type to text and is not changed again.
                if (!found)
                    result = type;
                else if (!IsPlainText(result))
                    result = WiderNumericType(result, type, UnsignedBytes());
                found = true;
            } else if (isText && (!found || !IsPlainText(result))) {
                result = type;
                found = true;
            }
        }
        // This message does not end the compilation of the node; the "+" goes on as a text join.
        if (text && numeric) {
            ReportCompileMessage(m_context, m_node, kCompileMsgMixedTextNumberAdd);
            result = BasicType(kBasicText);
        }
        if (!found) {
            ReportCompileMessage(m_context, m_node, kCompileMsgExpressionTypeUnknown);
            result = BasicType(kTypeInt);
        }
        // "%" checks the combined type and leaves its operands unconverted, while the other
        // operators have theirs converted.
        if (m_id == kOpModulo) {
            if (!result.IsIntegralValueType()) {
                ReportCompileMessage(m_context, m_node, kCompileMsgIntegerOperandsOnly, u"%");
                return 0;
            }
        } else if (!ConvertOperands(result)) {
            return 0;
        }
        // Tested after ConvertOperands, because a conversion can change which operands are
        // immediates. A result of class type, basic id -1, is not folded and keeps its node.
        if (AllOperandsImmediate() && result.basicTypeId != -1)
            return FoldArithmetic(m_context, m_node, m_id, result.basicTypeId);
        SetType(result);
        return 1;
    }

    // -1 when no zero decides the node; else the node's answer.
    int ZeroShortCut() {
        // Looks at numeric immediates only. "x * 0" and "0 / x" become the literal 0, "x / 0" and
        // "x % 0" fail, and "x + 0" goes on to the normal path. A literal that does not parse
        // answers 0, which fails the node.
        for (std::int64_t i = 0, count = OperandCount(m_node); i < count; ++i) {
            CPrgElement* operand = Operand(m_node, i);
            const int type = GetNodeType(operand).basicTypeId;
            if (!IsImmediateNode(operand) || !IsNumericBasicId(type)) continue;
            FOLD_NUMBER value;
            if (!m_context.ParseNumberLiteral(type, operand->GetName(), value, operand)) return 0;
            if (!IsFoldZero(value, GetFoldValueClass(type))) continue;
            if (m_id == kOpMultiply || ((m_id == kOpDivide || m_id == kOpModulo) && i == 0)) {
                MakeLiteralNode(m_node, kTypeInt, u"0");
                return 1;
            }
            if (m_id == kOpDivide || m_id == kOpModulo) {
                ReportCompileMessage(m_context, m_node, kCompileMsgDivisionByZero);
                return 0;
            }
        }
        return -1;
    }

    // Every operand brought to the result type; an immediate number in a text "+" becomes the text of
    // its value, so that the node folds or keeps text operands only.
    bool ConvertOperands(const CDataTypeRef& result) {
        const bool toText = IsPlainText(result);
        for (std::int64_t i = 0; i < OperandCount(m_node); ++i) {
            CPrgElement* operand = Operand(m_node, i);
            const CDataTypeRef& type = GetNodeType(operand);
            if (toText && IsImmediateNode(operand) && IsNumericBasicId(type.basicTypeId)) {
                if (!ConvertImmediateToText(m_context, operand)) return false;
                continue;
            }
            // For a numeric result, an operand that already is a number is left alone even when
            // its type is narrower, so an int beside a long gets no conversion. For a text result,
            // everything that is not text is converted.
            const bool convert = toText ? !IsPlainText(type) : !type.IsPlainValueType();
            if (convert && !m_context.CheckValueConversion(result, &operand, m_node, true)) return false;
        }
        return true;
    }

    // Whether the operands are all immediates now that conversions have been put in.
    bool AllOperandsImmediate() const {
        for (std::int64_t i = 0, count = OperandCount(m_node); i < count; ++i)
            if (!IsImmediateNode(Operand(m_node, i))) return false;
        return true;
    }

    // One operand converted to the other's type when that is how the two compare.
    void TryComparisonConversion() {
        // Tries the first operand against the second's type, then the other way round, and stops
        // at the first replacement. A text is tried against another basic type, and a class object
        // against a basic or numeric type. Arrays, nulls and equal types are left as they are.
        CPrgElement* operands[2] = {Operand(m_node, 0), Operand(m_node, 1)};
        for (const CPrgElement* operand : operands)
            if (GetNodeType(operand).IsArray() || IsNullLiteral(operand)) return;
        if (GetNodeType(operands[0]).IsSameType(GetNodeType(operands[1]))) return;
        for (int i = 0; i < 2; ++i) {
            const CDataTypeRef own = GetNodeType(operands[i]);
            const CDataTypeRef other = GetNodeType(operands[1 - i]);
            const bool otherBasic = other.basicTypeId != -1;
            const bool wanted =
                (IsPlainText(own) && otherBasic) ||
                (own.classElement && !own.IsPlainValueType() && (otherBasic || other.IsPlainValueType()));
            if (!wanted) continue;
            bool replaced = false;
            CPrgElement* slot = operands[i];
            // No node is passed for messages here, because a failed attempt is not yet an error:
            // Comparison judges the operands as they stand afterwards. Success without a
            // replacement does not end the loop either.
            if (m_context.CheckValueConversion(other, &slot, nullptr, true, &replaced) && replaced) return;
        }
    }

    // The conversion attempt comes first, and the operands are fetched only afterwards, since it
    // may have replaced one. Ordering needs two plain numbers, while "==" and "!=" follow the
    // wider rules of EqualityAccepted.
    int Comparison() {
        TryComparisonConversion();
        CPrgElement* a = Operand(m_node, 0);
        CPrgElement* b = Operand(m_node, 1);
        const CDataTypeRef& ta = GetNodeType(a);
        const CDataTypeRef& tb = GetNodeType(b);
        bool accepted = false;
        if (m_id != kOpEqual && m_id != kOpNotEqual) {
            accepted = ta.IsPlainValueType() && tb.IsPlainValueType();
        } else {
            accepted = EqualityAccepted(a, b);
        }
        if (!accepted) {
            ReportCompileMessage(m_context, m_node, kCompileMsgTypesNotComparable, NameOf(a).c_str(),
                                 NameOf(b).c_str());
            return 0;
        }
        SetType(BasicType(kBasicBool));
        // Two nulls need no run-time test: "==" gives true and "!=" gives false.
        if (IsNullLiteral(a) && IsNullLiteral(b)) {
            MakeBoolLiteralNode(m_node, m_id == kOpEqual);
            return 1;
        }
        const bool basic = ta.basicTypeId != -1 && tb.basicTypeId != -1;
        if (IsImmediateNode(a) && IsImmediateNode(b) && basic) return FoldComparison(m_context, m_node, m_id);
        return 1;
    }

    // An operand without a type has no type name to show, so its own text goes into the message.
    std::u16string NameOf(const CPrgElement* node) const {
        const CDataTypeRef& type = GetNodeType(node);
        return type.IsNone() ? std::u16string(node->GetName()) : TypeName(type);
    }

    // The order of the tests matters: each one settles a kind of operand that the later ones no
    // longer expect. Nulls against arrays and texts depend on the target's traits, a number
    // compares only with a number, and a null then remains valid only beside a reference class.
    bool EqualityAccepted(const CPrgElement* a, const CPrgElement* b) const {
        const CDataTypeRef& ta = GetNodeType(a);
        const CDataTypeRef& tb = GetNodeType(b);
        const bool nullA = IsNullLiteral(a), nullB = IsNullLiteral(b);
        if (nullA && nullB) return true;
        if ((nullA && tb.IsArray()) || (nullB && ta.IsArray()))
            return !m_context.HasTargetTrait(kTraitNullNotArray);
        if (ta.IsArray() || tb.IsArray()) return false;
        if ((nullA && IsPlainText(tb)) || (nullB && IsPlainText(ta)))
            return m_context.HasTargetTrait(kTraitNullText);
        if (ta.IsPlainValueType() || tb.IsPlainValueType())
            return ta.IsPlainValueType() && tb.IsPlainValueType();
        if (nullA) return IsReferenceClassType(b);
        if (nullB) return IsReferenceClassType(a);
        // Two classes compare when one derives from the other. Without two classes, only bool with
        // bool or text with text is left.
        if (ta.classElement && tb.classElement)
            return IsClassDerivedFrom(ta.classElement, tb.classElement) ||
                   IsClassDerivedFrom(tb.classElement, ta.classElement);
        return ta.basicTypeId == tb.basicTypeId &&
               (ta.basicTypeId == kBasicBool || ta.basicTypeId == kBasicText);
    }

    // Both sides must be classes and one must derive from the other; unrelated classes are
    // reported like a failed conversion. A null literal is refused first, with a message of its
    // own.
    int InstanceOf() {
        CPrgElement* value = Operand(m_node, 0);
        CPrgElement* cls = Operand(m_node, 1);
        if (IsNullLiteral(value)) {
            ReportCompileMessage(m_context, m_node, kCompileMsgInstanceTestOnNull);
            return 0;
        }
        const CDataTypeRef& valueType = GetNodeType(value);
        CPrgElement* valueClass = valueType.GetPlainClass();
        CPrgElement* testClass = GetNodeType(cls).GetPlainClass();
        if (!valueClass || !testClass) {
            ReportCompileMessage(m_context, m_node, kCompileMsgTypeNotClass, TypeName(valueType).c_str());
            return 0;
        }
        if (!IsClassDerivedFrom(valueClass, testClass) && !IsClassDerivedFrom(testClass, valueClass))
            return Fail(value, GetNodeType(cls));
        SetType(BasicType(kBasicBool));
        return 1;
    }

    // Operands are not converted here: each must already be boolean, so a number in "&&" is an
    // error. The type is set before folding, so a node that is not decided still has one.
    int Logic() {
        for (std::int64_t i = 0, count = OperandCount(m_node); i < count; ++i) {
            const CDataTypeRef& type = GetNodeType(Operand(m_node, i));
            if (type.IsArray() || type.basicTypeId != kBasicBool) {
                ReportCompileMessage(m_context, m_node, kCompileMsgTypeNotConvertible, TypeName(type).c_str(),
                                     u"逻辑型");
                return 0;
            }
        }
        SetType(BasicType(kBasicBool));
        return FoldLogic(m_context, m_node, m_id);
    }

    // A writable target is either a variable, where the node stays and only the value is
    // converted, or a property's write method, where the assignment is rewritten as a call.
    int Assign() {
        CPrgElement* target = Operand(m_node, 0);
        CPrgElement* value = Operand(m_node, 1);
        CPrgElement* written = GetWritableTarget(target, true);
        if (!written) {
            ReportCompileMessage(m_context, m_node, kCompileMsgAssignTargetNotWritable);
            return 0;
        }
        if (written->GetKind() == kPrgKindVariable) {
            const CPrgElementCompilingData* data = written->GetCompilingData();
            return data ? m_context.CheckValueConversion(data->dataType, &value, m_node, true) : 1;
        }
        const CDataTypeRef* valueType = GetPropertyType(written);
        if (valueType && !m_context.CheckValueConversion(*valueType, &value, m_node, true)) return 0;
        // The rewrite turns the assignment into a separate statement, so one used as an operand or
        // argument of another node cannot be a property assignment.
        if (m_node->IsInParentGroup0()) {
            ReportCompileMessage(m_context, m_node, kCompileMsgAssignmentAsArgument);
            return 0;
        }
        RewriteAsSetterCall(target, value, written);
        return 1;
    }

    // The property access moves before the statement as a call of the write method with the value as its
    // last argument; the assignment stays as an empty line.
    void RewriteAsSetterCall(CPrgElement* target, CPrgElement* value, CPrgElement* setter) {
        // In a dotted access the last operand is the member being called, so it receives the
        // argument, while the whole dotted node is what moves.
        CPrgElement* call = target;
        if (GetNodeId(target) == kNodeIdDot) call = Operand(target, OperandCount(target) - 1);
        call->SetMethodType(kPrgMethodTypeNone);
        EnsureNodeData(call)->resolvedElement = setter;
        target->CopySourcePosition(m_node);
        // The access is placed at the assignment's index while the assignment is still in the
        // group, and the value is appended after the arguments already there.
        MoveNode(target, m_node->GetGroup(), m_node->GetIndexInGroup());
        CPrgElementGroup* arguments = call->GetChildGroup(0);
        MoveNode(value, arguments, arguments->GetCount());
        // The value is bound to the second parameter of a static write method and to the first
        // parameter of any other; without such a parameter nothing is bound.
        const std::int64_t valueIndex = setter->IsStatic() ? 1 : 0;
        EnsureNodeData(value)->boundParameter =
            setter->GetGroup0Count() > valueIndex ? setter->GetGroup0ElementAt(valueIndex) : nullptr;
        EmptyStatement(m_node);
        EnsureNodeData(m_node)->flags2 |= PECD2_NOT_COLLECTED;
        *m_slot = target;
    }

    CPrgCompileContext& m_context;
    CPrgElement** m_slot;
    CPrgElement* m_node;
    int m_id;
    const KEYWORD_INFO& m_entry;
};

}  // namespace

// On success *slot may hold a different node than before, so the caller must read it again instead
// of keeping its old pointer.
int CPrgCompileContext::CompileOperator(CPrgElement** slot, int id) {
    COperatorCompiler compiler(*this, slot, id);
    return compiler.Compile();
}

// The value is described by its type, or by its own text when it has none. The two buffers must
// live until the message has been reported.
void CPrgCompileContext::ReportConversionFailure(CPrgElement* node, CPrgElement* value,
                                                 const CDataTypeRef& target) {
    const CDataTypeRef& type = GetNodeType(value);
    CWString valueName, targetName;
    const WCHAR* text = type.IsNone() ? value->GetName() : type.GetNameWithDims(valueName);
    ReportTextConversionFailure(node, text, target.GetNameWithDims(targetName));
}

void CPrgCompileContext::ReportTextConversionFailure(CPrgElement* node, const WCHAR* text,
                                                     const WCHAR* typeName) {
    WCHAR first = text ? text[0] : 0;
    // Full-width forms are mapped to ASCII before the test: 0xFF21 minus 0xFEE0 is 0x41, "A".
    if (first >= 0xFF01 && first <= 0xFF5E) first = static_cast<WCHAR>(first - 0xFEE0);
    // Text that starts like a name, with a letter, "_" or a character from 0x80 up, is quoted in
    // the message. Text starting with a digit, a quote or the ideographic space 0x3000, and null
    // or empty text, gets the message that names only the target type.
    const bool nameLike =
        first != 0x3000 && ((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') ||
                            first == u'_' || first >= 0x80);
    if (nameLike)
        ReportCompileMessage(*this, node, kCompileMsgValueNotConvertible, text, typeName);
    else
        ReportCompileMessage(*this, node, kCompileMsgDataNotConvertible, typeName);
}
