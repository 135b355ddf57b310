// Pass kinds of classes and the C++ literals of values.
#include "platforms/windows/cppgen/cpp_type_helpers.h"

#include <climits>

#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/number_parse.h"
#include "model/prg_element.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// Decides how values of a class are passed and writes attribute values as C++ literals. The pass
// kind comes from the alias category of the class, and the type tests build on it.
// FormatAttributeValue picks the form by basic type id and hands texts to AppendTextLiteral and
// integers to IntegerLiteral. The constant here is the number of units after which a long text
// literal is split.
constexpr std::size_t kLiteralPiece = 500;
constexpr int kBasicFloat = 6;
constexpr int kBasicDouble = 7;
constexpr int kBasicInt64 = 5;
constexpr int kBasicBool = 8;
constexpr int kBasicText = 9;

// An exponent counts as real too, so "1e5" gets no ".0" appended.
bool IsWholeNumberText(const std::u16string& value) {
    return value.find_first_of(u".eE") == std::u16string::npos;
}

bool FitsIn32Bits(const std::u16string& value) {
    std::int64_t number = 0;
    int hex = 0;
    // Text that does not parse as an integer counts as fitting, so it never receives the "ll"
    // suffix.
    if (!ParseInt64Text(value.c_str(), number, &hex)) return true;
    return number >= INT32_MIN && number <= INT32_MAX;
}

std::u16string IntegerLiteral(const std::u16string& value, int basicTypeId, bool forceSuffix) {
    // Width is tested before the type: "3000000000" becomes "3000000000ll" for any integer type
    // and loses the cast that the smallest ids would get. A forced "7" of the 64-bit type becomes
    // "7ll".
    if (!FitsIn32Bits(value) || (forceSuffix && basicTypeId == kBasicInt64)) return value + u"ll";
    if (basicTypeId >= 3) return value;
    return u"(" + std::u16string(NativeTypeNameTable[basicTypeId].text) + u")" + value;
}

}  // namespace

CppPassKind GetClassPassKind(const CPrgElement* classElement) {
    const CPrgElementCompilingData* data = classElement ? classElement->GetCompilingData() : nullptr;
    switch (data ? data->Declaration().aliasCategory : 0) {
        case kAliasCategoryProgramNative:
        case kAliasCategoryNativeClass:
            return kPassNativeClass;
        case kAliasCategoryNativeStruct:
            return kPassNativeStruct;
        case kAliasCategoryNativeInteger:
            return kPassNativeInteger;
        case kAliasCategoryNativeValue:
            return kPassNativeValue;
        case kAliasCategoryNativeReference:
            return kPassNativeReference;
        default:
            return kPassProgramObject;
    }
}

bool IsTextOrQuarrObjectType(const CDataTypeRef& type) {
    if (type.basicTypeId == kBasicText) return true;
    return type.classElement && GetClassPassKind(type.classElement) == kPassProgramObject;
}

// The comparison relies on the order of the CppPassKind values: a kind placed before
// kPassNativeStruct in the enumeration counts as an object here.
bool IsTextOrObjectType(const CDataTypeRef& type) {
    if (type.basicTypeId == kBasicText) return true;
    return type.classElement && GetClassPassKind(type.classElement) <= kPassNativeStruct;
}

bool IsPassedByReference(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return (element->GetModifiers() & PRG_MOD_REFERENCE) || (data && IsTextOrObjectType(data->dataType));
}

// The literal comes with its quotes and escapes. A body of 1200 plain units is cut after 500 and
// after 1000, giving pieces of 500, 500 and 200 that the C++ compiler joins again.
void AppendTextLiteral(std::u16string_view literal, std::u16string& out) {
    out += u"_T (";
    const std::size_t n = literal.size();
    std::size_t pieceStart = 0, counted = 0;
    // Starts at 1 to leave the opening quote out of the count.
    for (std::size_t i = 1; i < n;) {
        // A backslash and the unit after it move together, so a cut never falls between them; a
        // piece may thus reach 501 units.
        const std::size_t step = literal[i] == u'\\' && i + 1 < n ? 2 : 1;
        i += step;
        counted += step;
        // More than two units must remain, so a rest of one unit and the closing quote stays with
        // the current piece.
        if (counted >= kLiteralPiece && n - i > 2) {
            out.append(literal.substr(pieceStart, i - pieceStart));
            out += u"\") _T (\"";
            pieceStart = i;
            counted = 0;
        }
    }
    out.append(literal.substr(pieceStart));
    out += u")";
}

std::u16string FormatAttributeValue(const std::u16string& value, int basicTypeId, bool setterForm,
                                    bool forceSuffix) {
    std::u16string out;
    if (basicTypeId == kBasicBool) {
        int truth = 0;
        ParseBoolText(value.c_str(), static_cast<std::int64_t>(value.size()), &truth);
        return truth ? u"TRUE" : u"FALSE";
    }
    if (basicTypeId == kBasicText) {
        if (setterForm) out += u"_CT2 (";
        AppendTextLiteral(value, out);
        if (setterForm) out += u")";
        return out;
    }
    // Ids outside the numeric types are written as given.
    if (basicTypeId < 0 || basicTypeId > kBasicDouble) return value;
    // A quoted character is wrapped before the number rules, which would otherwise add suffixes or
    // casts to it.
    if (!value.empty() && value[0] == u'\'') return u"_T (" + value + u")";
    // "1.5" becomes "1.5f" in either mode; "2" becomes "2.0f" only when the suffix is forced, and
    // "1e5" stays as it is.
    if (basicTypeId == kBasicFloat) {
        if (value.find(u'.') != std::u16string::npos) return value + u"f";
        return forceSuffix && IsWholeNumberText(value) ? value + u".0f" : value;
    }
    if (basicTypeId == kBasicDouble) return forceSuffix && IsWholeNumberText(value) ? value + u".0" : value;
    return IntegerLiteral(value, basicTypeId, forceSuffix);
}
