// What the code generators read of an element's compiling data and of its place in a statement tree:
// flags, keyword id, resolved element and type, operand positions, and an attribute's plain value.
#pragma once

#include <cstdint>

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

namespace gen_facts {

inline const CPrgElementCompilingData* Data(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}
inline std::uint32_t Flags(const CPrgElement* element) {
    const CPrgElementCompilingData* data = Data(element);
    return data ? data->flags : 0;
}
// The keyword-table id of a statement node, or -1.
inline int Keyword(const CPrgElement* element) {
    const CPrgElementCompilingData* data = Data(element);
    return data ? data->nodeId : -1;
}
inline std::int64_t OperandCount(const CPrgElement* element) { return element->GetChildGroupCount(0); }
inline CPrgElement* Operand(const CPrgElement* element, std::int64_t index) {
    return element->GetChildGroupIfAny(0)->GetAt(index);
}
inline CPrgElement* Resolved(const CPrgElement* element) {
    const CPrgElementCompilingData* data = Data(element);
    return data ? data->resolvedElement : nullptr;
}
// The type of an element without compiling data: none.
inline constexpr CDataTypeRef kNoDataType{};
inline const CDataTypeRef& TypeOf(const CPrgElement* element) {
    const CPrgElementCompilingData* data = Data(element);
    return data ? data->dataType : kNoDataType;
}
inline int Category(const CPrgElement* classElement) {
    const CPrgElementCompilingData* data = Data(classElement);
    return data ? data->Declaration().aliasCategory : 0;
}
inline bool IsConstantLiteral(const CPrgElement* element) {
    return (Flags(element) & PECD_IMMEDIATE_VALUE) != 0;
}
inline bool IsTypeReference(const CPrgElement* element) {
    return (Flags(element) & PECD_CLASS_REFERENCE) != 0;
}

// The element lies in the operand group of a statement.
bool IsOperand(const CPrgElement* element);
// The parent statement of an operand, else null.
CPrgElement* OperandParent(const CPrgElement* element);
// Its index among its parent's operands, -1 when it is no operand.
std::int64_t OperandIndex(const CPrgElement* element);
// The embedded method (a definition of a class library) whose code a call or statement node uses, or null.
const CPrgElement* EmbeddedCallee(const CPrgElement* node);
// A node kept as raw target-language text (not an expanded embedded call).
bool IsRawTextNode(const CPrgElement* node);
// Whether an operator or command keyword takes that many operands: one for unary and two for binary
// operators, two or more for those that repeat, else the keyword table's count.
bool OperandCountFits(int keyword, std::int64_t count);
// The value of a non-zero integer literal of a numeric basic type (0 to 7); false for anything else.
bool ReadIntegerStep(const CPrgElement* element, std::int64_t& step);
// An attribute record's value, its quotes removed and escapes decoded when it is a quoted literal.
const WCHAR* AttributePlainValue(const CPrgAttribute* attribute, CWString& out);

}  // namespace gen_facts
