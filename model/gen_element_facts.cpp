// Questions the code generators ask of statement elements.
#include "model/gen_element_facts.h"

#include <string>

#include "model/literal_classify.h"

namespace gen_facts {

bool IsOperand(const CPrgElement* element) { return OperandParent(element) != nullptr; }

CPrgElement* OperandParent(const CPrgElement* element) {
    CPrgElement* parent = element->GetParent();
    if (!parent || parent->GetKind() != kPrgKindStatement) return nullptr;
    return element->GetGroup() == parent->GetChildGroupIfAny(0) ? parent : nullptr;
}

std::int64_t OperandIndex(const CPrgElement* element) {
    return IsOperand(element) ? element->GetGroup()->IndexOf(element) : -1;
}

const WCHAR* AttributePlainValue(const CPrgAttribute* attribute, CWString& out) {
    const WCHAR* value = attribute->GetValue();
    return UnquoteTextLiteral(value, std::char_traits<char16_t>::length(value), out);
}

}  // namespace gen_facts
