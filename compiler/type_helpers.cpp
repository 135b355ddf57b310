// Type and name helpers: integer range comparison, type letters, output names with package prefixes and
// the emitted test.
#include "compiler/type_helpers.h"

#include <optional>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/ptr_array.h"
#include "compiler/compile_context.h"
#include "compiler/value_conversion.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Answers questions about types and names: which type has the wider range, which letter or output
// name stands for an element, whether it is emitted, and which method converts one type to
// another. IsRangeWithin compares the ranges found by RangeOf, and WiderNumericType builds on it.
// GetScopedOutName builds on GetOutNameAndHash and uses the hashes to compare packages. The
// functions at the end append literals and placeholders to a text buffer, the placeholders
// together with the elements they stand for.
constexpr int kTypeFloat = 6, kTypeDouble = 7, kBasicBoolType = 8;

bool IsFloatType(int id) { return id == kTypeFloat || id == kTypeDouble; }

const CPrgElementCompilingData* ClassDataOf(const CDataTypeRef& type) {
    return type.classElement ? type.classElement->GetCompilingData() : nullptr;
}

// The value range of an integer type, or none for a type without one (boolean, text, most classes).
std::optional<INTEGER_RANGE> RangeOf(const CDataTypeRef& type, bool unsignedBytes) {
    // Ids 0 to 5 are the integer types, and unsignedBytes changes the byte type alone. A class has
    // a range only as a native integer alias, which brings its declared minimum and maximum.
    if (type.basicTypeId >= 0 && type.basicTypeId <= 5)
        return GetBasicIntegerRange(type.basicTypeId, unsignedBytes);
    const CPrgElementCompilingData* data = type.basicTypeId == -1 ? ClassDataOf(type) : nullptr;
    if (data && data->Declaration().aliasCategory == kAliasCategoryNativeInteger)
        return INTEGER_RANGE{data->Declaration().valueRangeMin, data->Declaration().valueRangeMax};
    return std::nullopt;
}

}  // namespace

bool IsRangeWithin(const CDataTypeRef& wider, const CDataTypeRef& narrower, bool unsignedBytes) {
    // A floating type holds every type that is not floating; double (7) also holds float (6), but
    // not the reverse.
    if (IsFloatType(wider.basicTypeId))
        return !IsFloatType(narrower.basicTypeId) || wider.basicTypeId >= narrower.basicTypeId;
    if (IsFloatType(narrower.basicTypeId)) return false;
    const std::optional<INTEGER_RANGE> outer = RangeOf(wider, unsignedBytes);
    const std::optional<INTEGER_RANGE> inner = RangeOf(narrower, unsignedBytes);
    // A missing range on either side counts as fitting, so a true result does not prove that both
    // types are integers.
    if (!outer || !inner) return true;
    return outer->Holds(*inner);
}

CDataTypeRef WiderNumericType(const CDataTypeRef& current, const CDataTypeRef& operand, bool unsignedBytes) {
    // When each type holds the other, operand is returned because it is tried first.
    if (IsRangeWithin(operand, current, unsignedBytes)) return operand;
    if (IsRangeWithin(current, operand, unsignedBytes)) return current;
    // Reached when neither range holds the other. For short (-32768..32767) and char (0..65535)
    // the answer is int. For short and an alias of 0..5000000000 int is too small, so long is
    // returned.
    const CDataTypeRef integer{kLangIdInt};
    if (IsRangeWithin(integer, current, unsignedBytes) && IsRangeWithin(integer, operand, unsignedBytes))
        return integer;
    return CDataTypeRef{kLangIdLong};
}

WCHAR GetTypeLetter(const CDataTypeRef& type) {
    static constexpr WCHAR kBasicLetters[] = u"bscnplFfBS";
    // The id is the index into the letters: 0 gives b, 5 gives l, 9 gives S. Dimensions are not
    // looked at, so an array gets the letter of its element type.
    if (type.basicTypeId >= 0 && type.basicTypeId <= 9) return kBasicLetters[type.basicTypeId];
    const CPrgElementCompilingData* data = ClassDataOf(type);
    // The -1 stands for a type without a class or without compiling data and leads to the default
    // letter C.
    switch (data ? data->Declaration().aliasCategory : -1) {
        case kAliasCategoryProgramNative:
        case kAliasCategoryNativeClass:
            return u'w';
        case kAliasCategoryNativeStruct:
            return u'W';
        case kAliasCategoryNativeInteger:
            return u'N';
        case kAliasCategoryNativeValue:
            return u'v';
        case kAliasCategoryNativeReference:
            return u'r';
        case kAliasCategoryConstantClass:
            // The bounds test keeps constClassType inside the ten letters; any other value falls
            // back to C.
            if (data->Declaration().constClassType >= 0 && data->Declaration().constClassType <= 9)
                return kBasicLetters[data->Declaration().constClassType];
            return u'C';
        default:
            return u'C';
    }
}

const WCHAR* GetOutNameAndHash(const CPrgElement* element, bool useAltName, std::uint32_t* hash) {
    // The hash is written on every path, so the caller need not preset it. An element without
    // compiling data gives 0 with an empty text.
    const CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data) {
        *hash = 0;
        return u"";
    }
    if (useAltName && !IsEmptyText(data->GetAltOutName())) {
        *hash = HashWideText(data->GetAltOutName());
        return data->GetAltOutName();
    }
    *hash = data->Declaration().outNameHash;
    return data->Declaration().outName.GetText();
}

const WCHAR* GetScopedOutName(const CPrgElement* element, const CPrgElement* referring,
                              const WCHAR* separator, bool useAltName, CWString& buffer) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    // An alternative name is returned as it stands, without a package prefix.
    if (useAltName && data && !IsEmptyText(data->GetAltOutName())) return data->GetAltOutName();
    std::uint32_t ownHash = 0;
    const WCHAR* own = GetOutNameAndHash(element, false, &ownHash);
    const CPrgElement* package = element->GetDocPackageElement();
    if (!package) return own;
    std::uint32_t packageHash = 0;
    const WCHAR* packageName = GetOutNameAndHash(package, false, &packageHash);
    if (referring) {
        // The referring element may itself be a package, which is then compared directly.
        const CPrgElement* from =
            referring->GetKind() == kPrgKindPackage ? referring : referring->GetDocPackageElement();
        std::uint32_t fromHash = 0;
        const WCHAR* fromName = from ? GetOutNameAndHash(from, false, &fromHash) : nullptr;
        // The hash rules out most differing names cheaply, but two names can share a hash, so the
        // text decides.
        if (fromName && fromHash == packageHash && std::u16string_view(fromName) == packageName) return own;
    }
    // Only this path fills the buffer; the earlier returns hand out text held by the element. The
    // caller must keep the buffer alive as long as it uses the result. Package a.b, separator "."
    // and own name C give a.b.C.
    buffer.Free();
    if (!IsEmptyText(packageName)) buffer.Append(packageName);
    if (!IsEmptyText(separator)) buffer.Append(separator);
    if (!IsEmptyText(own)) buffer.Append(own);
    return buffer.GetText();
}

bool IsEmitted(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data) return false;
    // A class that is no constant class and has no alternative name is emitted unless it is a
    // template base. All other elements need an explicit emitted or component export mark.
    if (element->GetKind() == kPrgKindClass &&
        data->Declaration().aliasCategory != kAliasCategoryConstantClass &&
        IsEmptyText(data->GetAltOutName()))
        return (data->flags & PECD_TEMPLATE_BASE) == 0;
    return (data->flags & PECD_EMITTED) != 0 || (data->flags2 & PECD2_COMPONENT_EXPORT) != 0;
}

namespace {

constexpr int kTypeText = 9;

// The basic type id of a scalar basic type, else -1.
int ScalarBasicType(const CDataTypeRef& type) { return type.IsArray() ? -1 : type.basicTypeId; }

// The first member of the type's class carrying the conversion mark whose converted type matches.
CPrgElement* FindMarkedMember(const CDataTypeRef& owner, std::uint32_t mark, const CDataTypeRef& other,
                              bool byReturnType) {
    const CPrgElementGroup* members =
        owner.classElement ? owner.classElement->GetChildGroupIfAny(1) : nullptr;
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        CPrgElement* member = members->GetAt(i);
        const CPrgElementCompilingData* data = member->GetCompilingData();
        if (!data || !(data->flags2 & mark)) continue;
        // A conversion to another type is matched by the member's own data type, a conversion from
        // one by the type of its first parameter. The first match in group order wins.
        if (byReturnType) {
            if (data->dataType.IsSameType(other)) return member;
            continue;
        }
        const CPrgElementCompilingData* first =
            member->GetGroup0Count() > 0 ? member->GetGroup0ElementAt(0)->GetCompilingData() : nullptr;
        if (first && first->dataType.IsSameType(other)) return member;
    }
    return nullptr;
}

}  // namespace

CPrgElement* CPrgCompileContext::FindConversionMethod(const CDataTypeRef& from,
                                                      const CDataTypeRef& to) const {
    const int source = ScalarBasicType(from), target = ScalarBasicType(to);
    // The text conversion methods are indexed by the type id on the other side, hence the bounds
    // tests. An entry found here is final: the marked members of classes are not searched.
    if (source == kTypeText && target >= 0 && target < kConversionTypeCount) return fromTextMethods[target];
    if (target == kTypeText && source >= 0 && source < kConversionTypeCount) return toTextMethods[source];
    // A method of the source type takes precedence over one of the target type.
    if (CPrgElement* method = FindMarkedMember(from, PECD2_TO_CONVERSION, to, true)) return method;
    return FindMarkedMember(to, PECD2_FROM_CONVERSION, from, false);
}

namespace {

constexpr const WCHAR* kNamePlaceholder = u"@<-=!n!=->";
constexpr const WCHAR* kFullTypeSuffix = u"@<-=!fd!=->";
constexpr const WCHAR* kStandAloneSuffix = u"@<-=!op!=->n";

}  // namespace

void AppendBooleanLiteral(CWString& buffer, bool value, ICompileHelper* helper) {
    CWString formatted;
    // The helper gets the language's own word and the boolean type id, so the spelling in the
    // output is the helper's choice.
    buffer.Append(helper->FormatLiteral(kBasicBoolType, value ? u"真" : u"假", formatted));
}

void WriteNamePlaceholder(CPrgElement* element, CMPtrArray& names, CWString& buffer, bool standAlone) {
    // List and text must stay in step: a call adds one element and one placeholder, so the second
    // placeholder belongs to the second element.
    names.Append(element);
    buffer.Append(kNamePlaceholder);
    if (standAlone) buffer.Append(kStandAloneSuffix);
}

void WriteFullTypePlaceholder(CPrgElement* cls, CMPtrArray& names, CWString& buffer, bool standAlone) {
    names.Append(cls);
    buffer.Append(kNamePlaceholder);
    // The full type suffix directly follows the name placeholder, and the stand-alone suffix comes
    // last.
    buffer.Append(kFullTypeSuffix);
    if (standAlone) buffer.Append(kStandAloneSuffix);
}
