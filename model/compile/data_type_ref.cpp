// CDataTypeRef: comparisons, value-type tests and display names of resolved data types.
#include <algorithm>

#include "base/lang_table.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

namespace {

// Compares resolved types, sorts them into value kinds and builds their display text. A type is
// identified by its basic type id and class element together, with its dimensions considered
// separately. Reads of the dimension list are bounded by the clamped count computed here, so a
// negative count reads nothing and an oversized one stops at kMaxArrayDimensions.
std::int64_t StoredDimensions(const CDataTypeRef& type) {
    return std::clamp<std::int64_t>(type.dimensionCount, 0, kMaxArrayDimensions);
}

// False for a null class or one that has no compiling data yet.
bool IsNativeIntegerAlias(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && data->Declaration().aliasCategory == kAliasCategoryNativeInteger;
}

}  // namespace

bool CDataTypeRef::IsSameTypeIgnoringDims(const CDataTypeRef& other) const {
    return basicTypeId == other.basicTypeId && classElement == other.classElement;
}

bool CDataTypeRef::IsSameType(const CDataTypeRef& other) const {
    if (!IsSameTypeIgnoringDims(other) || dimensionCount != other.dimensionCount) return false;
    return std::equal(dimensions, dimensions + StoredDimensions(*this), other.dimensions);
}

bool CDataTypeRef::IsSameTypeOpenDims(const CDataTypeRef& other) const {
    if (!IsSameTypeIgnoringDims(other) || dimensionCount != other.dimensionCount) return false;
    // With equal counts, an open first dimension on either side matches whatever the other sizes
    // are: [0][3] matches [5][4].
    if (dimensionCount > 0 && (dimensions[0] == 0 || other.dimensions[0] == 0)) return true;
    return IsSameType(other);
}

// True for a non-array as well as for an array whose first dimension is 0.
bool CDataTypeRef::IsNotFixedArray() const { return dimensionCount <= 0 || dimensions[0] == 0; }

bool CDataTypeRef::IsPlainValueType() const {
    if (dimensionCount > 0) return false;
    return (basicTypeId >= 0 && basicTypeId <= 7) || IsNativeIntegerAlias(classElement);
}

bool CDataTypeRef::IsIntegralValueType() const {
    if (dimensionCount > 0) return false;
    // Ids 6 and 7 are plain value types but not integral ones.
    return (basicTypeId >= 0 && basicTypeId <= 5) || IsNativeIntegerAlias(classElement);
}

const WCHAR* CDataTypeRef::GetName(CWString& buffer) const {
    // The basic type id wins over the class element; a type with neither gets the message text.
    if (basicTypeId >= 0 && basicTypeId < kLangTableSize)
        buffer.Assign(KeywordInfoTable[basicTypeId].name);
    else if (!classElement)
        buffer.Assign(GetCompileMessageText(kCompileMsgWordEmpty));
    else
        classElement->GetQualifiedClassName(buffer);
    return buffer.GetText();
}

const WCHAR* CDataTypeRef::GetNameWithDims(CWString& buffer) const {
    GetName(buffer);
    if (dimensionCount <= 0) return buffer.GetText();
    buffer.AddChar(u' ');
    for (std::int64_t i = 0; i < StoredDimensions(*this); ++i) {
        buffer.AddChar(u'[');
        // An open dimension prints as empty brackets, so sizes 0 and 3 give " [][3]" after the
        // name.
        if (dimensions[i] != 0) buffer.AppendInt(dimensions[i]);
        buffer.AddChar(u']');
    }
    return buffer.GetText();
}
