// Initial values of constants and variables (part of declaration step 12): the null object, embedded
// value texts, constants named by identifier, literals checked and normalised for the declared type
// (choices of constant classes, ranges of native integer aliases) and array constants with their shape.
#include <string_view>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/attribute_checks.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/value_conversion.h"
#include "model/array_constant.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"

namespace {

// The type ids are compared by order: in the array checks, ids up to kTypeLong count as integers
// and those above it up to kTypeDouble as floating point, so renumbering the types breaks these
// tests.
constexpr int kTypeChar = 2, kTypeLong = 5, kTypeDouble = 7;
constexpr std::u16string_view kNullObjectText = u"空对象";

std::int64_t Length(const WCHAR* text) {
    return static_cast<std::int64_t>(std::char_traits<char16_t>::length(text));
}

const WCHAR* TypeName(int basicTypeId, CWString& buffer) { return CDataTypeRef{basicTypeId}.GetName(buffer); }

// A checked value of one element: its context, the element, its data and its resolved type.
struct ValueCheck {
    CPrgCompileContext& context;
    CPrgElement* element;
    CPrgElementCompilingData* data;
    // A reference to the caller's type: CheckArray writes the final dimensions through it.
    CDataTypeRef& type;

    // Returns false so that a check can report and fail in one statement.
    bool Refuse(int id) const {
        ReportCompileMessage(context, element, id, element->GetName());
        return false;
    }
    // CheckArraySizes also uses this as its test for the Go target.
    bool UnsignedBytes() const { return context.GetTargetLanguage() == kTargetLanguageGo; }
    // Gives -1 for a type without a class or a class without compiling data, so a match with a
    // real category proves that both exist.
    int AliasCategory() const {
        const CPrgElementCompilingData* classData =
            type.classElement ? type.classElement->GetCompilingData() : nullptr;
        return classData ? classData->Declaration().aliasCategory : -1;
    }
    // Call this only after AliasCategory has returned the native integer category, since neither
    // the class nor its data is tested here.
    INTEGER_RANGE AliasRange() const {
        const CPrgElementCompilingData* classData = type.classElement->GetCompilingData();
        return {classData->Declaration().valueRangeMin, classData->Declaration().valueRangeMax};
    }

    // "@" and code: the code is the value, written into the target as it is.
    bool CheckEmbeddedValue() const {
        // Skips the "@" and then blanks and control characters, so "@  f(1)" is stored as "f(1)".
        // Blanks at the end stay.
        std::u16string_view code(element->GetValueText() + 1);
        while (!code.empty() && code.front() <= u' ') code.remove_prefix(1);
        if (code.empty()) return Refuse(kCompileMsgConstantWithoutValue);
        // The view points into the element's present value text, so the code is copied before that
        // text is replaced.
        element->SetValueText(std::u16string(code).c_str());
        // FoldConstantReference reads this flag and leaves references to such a constant unfolded,
        // since its text is target code and not a literal.
        data->flags2 |= PECD2_EMBEDDED_VALUE_TEXT;
        return true;
    }

    // The value text keeps the name; the link to the constant is resolvedElement. A name that
    // leads to something other than a constant is reported as not found.
    bool CheckConstantReference() const {
        CPrgElement* constant = context.FindConstantForValue(element, element->GetValueText());
        if (constant && constant->GetKind() == kPrgKindConstant) {
            data->resolvedElement = constant;
            return true;
        }
        ReportCompileMessage(context, element, kCompileMsgInitialValueConstantNotFound, element->GetName(),
                             element->GetValueText());
        return false;
    }

    // Only text that is no 64-bit integer fails. A value outside the alias range is reported, but
    // the check passes and the text stays as written; with a range of 0 to 100, 300 gives a
    // message and true.
    bool CheckAliasScalar() const {
        std::int64_t value = 0;
        const WCHAR* text = element->GetValueText();
        if (!ParseInt64LiteralText(text, Length(text), value)) return Refuse(kCompileMsgBadInitialValue);
        const INTEGER_RANGE range = AliasRange();
        if (!range.Holds(value))
            ReportCompileMessage(context, element, kCompileMsgInitialValueLossRange, element->GetName(), text,
                                 type.classElement->GetName(), range.min, range.max);
        return true;
    }

    // The literal is parsed as the declared basic type or, for a constant class, as the class's
    // literal type, where -1 means that the class takes no literal.
    bool CheckScalar() const {
        if (AliasCategory() == kAliasCategoryNativeInteger) return CheckAliasScalar();
        int literalType = type.basicTypeId;
        if (const CPrgElement* cls = type.classElement) {
            literalType = cls->GetCompilingData()->Declaration().constClassLiteralType;
            if (literalType == -1) return Refuse(kCompileMsgInitialValueNotBasicType);
            if (literalType == kLangIdInt && !ReplaceChoiceByIndex(cls)) return false;
        }
        // Read only now, because ReplaceChoiceByIndex may have replaced the value text.
        const WCHAR* text = element->GetValueText();
        std::int64_t overflow = 0;
        CWString normalised;
        if (!ParseTypedLiteral(literalType, text, Length(text), 0, &overflow, nullptr, &normalised,
                               UnsignedBytes()))
            return Refuse(kCompileMsgBadInitialValue);
        CWString typeName;
        // Overflow is reported without failing the check, and the normalised text is still stored
        // below.
        if (overflow)
            ReportCompileMessage(context, element, kCompileMsgInitialValueLoss, element->GetName(), text,
                                 type.GetName(typeName));
        if (!normalised.IsEmpty()) element->SetValueText(normalised.GetText());
        return true;
    }

    // A constant class with a list of choices takes a choice, stored as its index.
    bool ReplaceChoiceByIndex(const CPrgElement* cls) const {
        CWString choices;
        cls->GetPropertyValueDetail(nullptr, nullptr, &choices, nullptr, nullptr);
        // Without a list of choices the text stays as it is and CheckScalar parses it as an
        // ordinary integer.
        if (choices.IsEmpty()) return true;
        const int index = IndexOfChoice(choices.GetText(), element->GetValueText());
        if (index < 0) {
            ReportCompileMessage(context, element, kCompileMsgInitialValueChoiceNotFound, element->GetName(),
                                 element->GetValueText());
            return false;
        }
        CWString text;
        text.AssignInt(index);
        element->SetValueText(text.GetText());
        return true;
    }

    // The type, the value text and the modifiers change only after all checks have passed, so a
    // refused array leaves the element as declared.
    bool CheckArray() const {
        const bool alias = AliasCategory() == kAliasCategoryNativeInteger;
        // Alias elements are parsed as the long type; the narrower range of the alias is applied
        // later in CheckArrayElements.
        const int elementType = alias ? kTypeLong : type.basicTypeId;
        const WCHAR* text = element->GetValueText();
        ARRAY_CONSTANT_INFO info;
        CWString converted;
        // The parser returns a message id, with 0 for success; its text becomes the detail of the
        // reported message.
        if (const int id = ParseArrayConstantText(text, Length(text), info, converted, context.GetHelper(),
                                                  elementType, 0, UnsignedBytes())) {
            ReportCompileMessage(context, element, kCompileMsgInitialArrayParseFailed,
                                 GetCompileMessageText(id));
            return false;
        }
        if (info.dimensionCount != type.dimensionCount) {
            ReportCompileMessage(context, element, kCompileMsgArrayConstantDimensionMismatch,
                                 static_cast<int>(info.dimensionCount),
                                 static_cast<int>(type.dimensionCount));
            return false;
        }
        // A first dimension of 0 means that no sizes were declared, and the type then takes over
        // the counts of the constant.
        if (type.dimensions[0] != 0 && !CheckArraySizes(info)) return false;
        if (!CheckArrayElements(info, elementType, alias)) return false;
        for (std::int64_t i = 0; i < type.dimensionCount; ++i) type.dimensions[i] = info.counts[i];
        element->SetValueText(converted.GetText());
        element->SetModifiers(element->GetModifiers() & ~PRG_MOD_REFERENCE);
        return true;
    }

    // The first declared size may exceed the constant's (not on Go); every other must equal it.
    bool CheckArraySizes(ARRAY_CONSTANT_INFO& info) const {
        for (std::int64_t i = 0; i < type.dimensionCount; ++i) {
            const std::int32_t declared = type.dimensions[i], actual = info.counts[i];
            // With a declared shape of 5 by 2, a constant of 3 by 2 fits, as 5 >= 3 and 2 == 2; on
            // Go the 5 and the 3 would have to be equal.
            const bool fits = i == 0 && !UnsignedBytes() ? declared >= actual : declared == actual;
            if (fits) continue;
            ReportCompileMessage(context, element, kCompileMsgArrayDimensionSizeMismatch, static_cast<int>(i),
                                 declared, actual);
            return false;
        }
        // CheckArray copies the counts back into the type, so the declared first size is put here
        // to survive that copy: 5 declared and 3 given stays 5.
        info.counts[0] = type.dimensions[0];
        return true;
    }

    bool CheckArrayElements(const ARRAY_CONSTANT_INFO& info, int elementType, bool alias) const {
        const int constantType = BasicTypeOfLiteralKind(info.elementKind);
        CWString constantName, declaredName;
        TypeName(constantType, constantName);
        if (alias)
            declaredName.Assign(type.classElement->GetName());
        else
            TypeName(elementType, declaredName);
        // Numeric types may be mixed, with any loss reported below; as soon as either side lies
        // above kTypeDouble, both must be the same type.
        if (constantType != elementType && (constantType > kTypeDouble || elementType > kTypeDouble)) {
            ReportCompileMessage(context, element, kCompileMsgArrayConstantTypeMismatch,
                                 constantName.GetText(), declaredName.GetText());
            return false;
        }
        if (!alias) {
            // A double constant (7) for long elements (5) counts as a loss, since 7 > 5 and 5 <=
            // 5. It is reported once for the whole array and does not fail the check.
            const bool floatIntoInteger = constantType > kTypeLong && elementType <= kTypeLong;
            if (floatIntoInteger || (constantType == kTypeLong && elementType <= kLangIdInt))
                ReportCompileMessage(context, element, kCompileMsgArrayConstantLoss, constantName.GetText(),
                                     declaredName.GetText());
            // For basic types, item values are tested only when integers go into elements up to
            // kTypeChar; other pairs end here with success.
            if (elementType > kTypeChar || constantType > kTypeLong) return true;
        }
        const INTEGER_RANGE range = alias ? AliasRange() : GetBasicIntegerRange(elementType, UnsignedBytes());
        // The smallest and largest items stand for the whole array: if both lie in the range, so
        // does everything between them. With a range of 0 to 100 and items from 5 to 300, 5 passes
        // and 300 is reported. Unlike a scalar alias value, this fails the check.
        for (const std::int64_t value : {info.minValue, info.maxValue}) {
            if (range.Holds(value)) continue;
            if (alias)
                ReportCompileMessage(context, element, kCompileMsgArrayConstantItemLossRange,
                                     constantName.GetText(), value, declaredName.GetText(), range.min,
                                     range.max);
            else
                ReportCompileMessage(context, element, kCompileMsgArrayConstantItemLoss,
                                     constantName.GetText(), value, declaredName.GetText());
            return false;
        }
        return true;
    }
};

}  // namespace

// The order of the cases matters, since each one relies on those before it having returned.
bool CPrgCompileContext::CheckInitialValue(CPrgElement* element, CPrgElementCompilingData* data,
                                           CDataTypeRef& type) {
    const WCHAR* value = element->GetValueText();
    const bool constant = element->GetKind() == kPrgKindConstant;
    ValueCheck check{*this, element, data, type};
    if (IsEmptyText(value)) return constant ? check.Refuse(kCompileMsgConstantWithoutValue) : true;
    // Tested before the class types are refused, so a variable of a class type can start as the
    // null object.
    if (!constant && value == kNullObjectText) {
        data->flags2 |= PECD2_NULL_INITIAL_VALUE;
        return true;
    }
    const int category = check.AliasCategory();
    // Past this point a class type is either a constant class that is not an array or a native
    // integer alias, scalar or array. CheckScalar relies on this when it reads the class's data
    // without a test.
    if (type.classElement && !(category == kAliasCategoryConstantClass && !type.IsArray()) &&
        category != kAliasCategoryNativeInteger)
        return check.Refuse(kCompileMsgInitialValueNotBasicType);
    if (constant && value[0] == u'@') return check.CheckEmbeddedValue();
    // A variable's plain identifier is looked up only as a constant's name; if that fails, it is
    // not tried as a choice or literal. In a constant, the same text goes on to the literal
    // checks, where it can match a choice.
    if (!constant && IsPlainIdentifierName(value)) return check.CheckConstantReference();
    return type.IsArray() ? check.CheckArray() : check.CheckScalar();
}
