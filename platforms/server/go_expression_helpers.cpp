// Questions the Go generator asks of statement elements.
#include "platforms/server/go_expression_helpers.h"

#include <string>

#include "model/literal_classify.h"
#include "platforms/server/go_vocabulary.h"

namespace go_gen {

// Answers yes-or-no and numeric questions about elements and types for the code that writes Go
// expressions and declarations. The functions keep no state and do not change the element they
// look at, so they can be called in any order.
bool IsInMemberAccess(const CPrgElement* element) {
    const CPrgElement* parent = OperandParent(element);
    return parent && Keyword(parent) == 23 && OperandCount(parent) >= 2;
}

bool IsPointerParameter(const CPrgElement* element) {
    return element && element->GetKind() == kPrgKindVariable &&
           element->GetMemberCategory() == kPrgCatParameter && (element->GetModifiers() & PRG_MOD_REFERENCE);
}

bool IsLocalClassMember(const CPrgElement* element) {
    if (!element || element->GetKind() != kPrgKindVariable || element->IsStatic()) return false;
    if (element->GetModifiers() & PRG_MOD_REFERENCE) return false;
    const CPrgElement* owner = element->GetParent();
    return owner && owner->GetKind() == kPrgKindClass && Category(owner) == kAliasCategoryProgramNative;
}

// Dimensions rule a type out first, then a basic type id decides alone, so the class is consulted
// just for types without one.
bool IsPlainNumeric(const CDataTypeRef& type) {
    if (type.dimensionCount > 0) return false;
    if (type.basicTypeId >= 0) return type.basicTypeId <= 7;
    return type.classElement && Category(type.classElement) == kAliasCategoryNativeInteger;
}

int PrecedenceOf(const CPrgElement* element) {
    const GoVocabularyEntry* entry = FindGoVocabulary(Keyword(element));
    return entry && entry->precedence > 0 ? entry->precedence : 0;
}

// On failure out keeps the characters before the first one above 0x7F, so use it only after true.
// Empty text succeeds with empty output.
bool NarrowAscii(const WCHAR* text, std::string& out) {
    out.clear();
    for (const WCHAR* p = text; *p; ++p) {
        if (*p > 0x7F) return false;
        out += static_cast<char>(*p);
    }
    return true;
}

}  // namespace go_gen
