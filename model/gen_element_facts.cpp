// Questions the code generators ask of statement elements.
#include "model/gen_element_facts.h"

#include <string>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "model/literal_classify.h"

namespace gen_facts {

// Answers questions about one element by reading its parent, groups and compiling data, changing
// none of them. Operand questions rest on OperandParent, so membership and index agree on what an
// operand is. Step values come from the literal classifier, and the kind it reports picks the
// result.
bool IsOperand(const CPrgElement* element) { return OperandParent(element) != nullptr; }

CPrgElement* OperandParent(const CPrgElement* element) {
    CPrgElement* parent = element->GetParent();
    if (!parent || parent->GetKind() != kPrgKindStatement) return nullptr;
    // Compares the groups themselves, so a child in another group of the same statement is no
    // operand.
    return element->GetGroup() == parent->GetChildGroupIfAny(0) ? parent : nullptr;
}

std::int64_t OperandIndex(const CPrgElement* element) {
    return IsOperand(element) ? element->GetGroup()->IndexOf(element) : -1;
}

const CPrgElement* EmbeddedCallee(const CPrgElement* node) {
    const CPrgElementCompilingData* data = Data(node);
    const CPrgElement* method =
        data && (data->flags & PECD_EMBEDDED_CALL) && data->Declaration().relatedElement2
            ? data->Declaration().relatedElement2
            : Resolved(node);
    // Whichever candidate was picked must itself be flagged as an embedded method; an ordinary
    // resolved method gives null.
    return method && method->GetKind() == kPrgKindMethod && (Flags(method) & PECD_EMBEDDED_METHOD) ? method
                                                                                                   : nullptr;
}

bool IsRawTextNode(const CPrgElement* node) {
    return (node->GetMethodType() == kPrgStatementRawText || (Flags(node) & PECD_EMBEDDED_CODE)) &&
           !(Flags(node) & PECD_EMBEDDED_CALL);
}

bool OperandCountFits(int keyword, std::int64_t count) {
    if (keyword >= 23 && keyword <= 41) {
        const int kind = GetOperatorOperandKind(keyword);
        return kind == 1 ? count == 1 : kind == 2 ? count == 2 : kind == 3 ? count >= 2 : false;
    }
    // The bounds test must come first, since keyword may be -1 for a node without compiling data.
    return keyword >= 0 && keyword < kLangTableSize && count == KeywordInfoTable[keyword].operandCount;
}

bool ReadIntegerStep(const CPrgElement* element, std::int64_t& step) {
    const CDataTypeRef type = TypeOf(element);
    if (!IsConstantLiteral(element) || type.dimensionCount > 0 || type.basicTypeId < 0 || type.basicTypeId > 7)
        return false;
    std::int32_t value32 = 0;
    std::int64_t value64 = 0;
    const WCHAR* text = element->GetName();
    const int kind =
        ClassifyLiteralText(text, std::char_traits<char16_t>::length(text), 0, &value32, &value64, nullptr);
    if (kind != kLiteralInt && kind != kLiteralInt64) return false;
    // The 32-bit output holds just the low half of a 64-bit literal, so the kind decides which one
    // is read. A zero literal still writes step before false is returned.
    step = kind == kLiteralInt ? value32 : value64;
    return step != 0;
}

const WCHAR* AttributePlainValue(const CPrgAttribute* attribute, CWString& out) {
    const WCHAR* value = attribute->GetValue();
    return UnquoteTextLiteral(value, std::char_traits<char16_t>::length(value), out);
}

}  // namespace gen_facts
