// Small type and name services the expression compiler, the folder, embedded-code expansion and the
// back ends share: range comparison of integer types, type letters, output names with their package,
// boolean literals and the name placeholders of expanded embedded code.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/compile/compiling_data.h"

// True when every value of the narrower type fits the wider type. Floating types hold every integer;
// booleans, texts and classes without a native integer range hold everything. Both bounds are compared.
bool IsRangeWithin(const CDataTypeRef& wider, const CDataTypeRef& narrower, bool unsignedBytes);
// The result type of two numeric types: the one that holds the other's values, else the narrowest of
// 整数 and 长整数 that holds both. The order of the two does not matter.
CDataTypeRef WiderNumericType(const CDataTypeRef& current, const CDataTypeRef& operand, bool unsignedBytes);
// One letter per data type for expanded embedded code: b s c n p l F f B S for the basic types, w W N v
// r for the native class kinds, the aliased basic type's letter for a constant class, else C.
WCHAR GetTypeLetter(const CDataTypeRef& type);
// The alternative output name (when asked for and present) with its hash, else the output name and its
// stored hash; an empty text when the element has none.
const WCHAR* GetOutNameAndHash(const CPrgElement* element, bool useAltName, std::uint32_t* hash);
// The output name prefixed by its package's output name and the separator, unless the element has no
// package, the alternative name is used, or the referring element's package has the same output name.
const WCHAR* GetScopedOutName(const CPrgElement* element, const CPrgElement* referring,
                              const WCHAR* separator, bool useAltName, CWString& buffer);
// Whether the back end writes code for the element.
bool IsEmitted(const CPrgElement* element);

class CMPtrArray;

// Appends the target's literal of 真 or 假 as the compile helper formats it.
void AppendBooleanLiteral(CWString& buffer, bool value, ICompileHelper* helper);
// Appends the element to the name list and its name placeholder to the buffer, marked as standing alone
// when standAlone is set.
void WriteNamePlaceholder(CPrgElement* element, CMPtrArray& names, CWString& buffer, bool standAlone);
// The same with the placeholder of the class's full type name.
void WriteFullTypePlaceholder(CPrgElement* cls, CMPtrArray& names, CWString& buffer, bool standAlone);
