// Small questions the Go generator asks of statement elements: their operands, keyword, position in
// their parent, marks and types.
#pragma once

#include <cstdint>
#include <string>

#include "model/compile/compiling_data.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"

namespace go_gen {

using namespace gen_facts;

inline bool IsNullKeyword(const CPrgElement* element) { return Keyword(element) == 22; }

// The parent is a member access with at least two operands.
bool IsInMemberAccess(const CPrgElement* element);
// A parameter that is passed as a pointer (marked as reference).
bool IsPointerParameter(const CPrgElement* element);
// A non-static, non-reference member variable of a local class (category 1).
bool IsLocalClassMember(const CPrgElement* element);
// No dimensions and basic type 0 to 7, or a class of category 5.
bool IsPlainNumeric(const CDataTypeRef& type);
// The precedence of an operator element, 0 for any other.
int PrecedenceOf(const CPrgElement* element);
// The text as narrow characters when it is ASCII only (numbers are read from it); false otherwise.
bool NarrowAscii(const WCHAR* text, std::string& out);

}  // namespace go_gen
