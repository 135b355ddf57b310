// Small text services of the C++ back end: how a class's objects are passed, C++ literals of attribute
// and constant values, and text literals cut into pieces a compiler takes.
#pragma once

#include <string>

#include "base/wstring.h"

class CPrgElement;
struct CDataTypeRef;

// How objects of a class are passed in generated C++.
enum CppPassKind : int {
    kPassProgramObject = 2,  // a program class or a constant class
    kPassNativeClass = 3,
    kPassNativeStruct = 4,
    kPassNativeInteger = 5,
    kPassNativeValue = 6,
    kPassNativeReference = 7,
};

CppPassKind GetClassPassKind(const CPrgElement* classElement);
// The text type, or a class passed as a program object.
bool IsTextOrQuarrObjectType(const CDataTypeRef& type);
// The text type, or a class passed as a program object, a native class or a native structure.
bool IsTextOrObjectType(const CDataTypeRef& type);
// A parameter or variable given by reference ("参考"), or of the text type or a type IsTextOrObjectType
// holds for: C++ takes it as a reference.
bool IsPassedByReference(const CPrgElement* element);

// Appends "_T (" literal ")" to out; literal is a whole double-quoted C literal. A long literal becomes
// several adjacent _T pieces of about 500 characters, never splitting an escape or leaving only the
// last two characters to a piece.
void AppendTextLiteral(std::u16string_view literal, std::u16string& out);

// The C++ literal of an attribute or constant value text of a basic type (ids 0 to 9): TRUE or FALSE,
// _T texts (inside _CT2 for a setter), _T characters, "f" on floats, "ll" on wide integers and casts of
// the small integer types. forceSuffix also marks whole reals and long integers.
std::u16string FormatAttributeValue(const std::u16string& value, int basicTypeId, bool setterForm,
                                    bool forceSuffix);
