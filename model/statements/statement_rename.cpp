/*
 * Swaps names directly in a statement's element tree, in steps that its caller runs in order. The
 * new name is tested first, then one walk both checks the tree and gathers pointers to the
 * matching elements, and a last step writes the name into them. The gathering walk changes no
 * element, so a refusal leaves the statement as it was. The pointers lead into the tree itself,
 * which must keep its elements until the renaming is done.
 */
#include "model/statements/statement_rename.h"

#include <string_view>

#include "base/name_rules.h"
#include "base/wstring.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/operator_text.h"
#include "model/statements/statement_normalize.h"

namespace {

// A parse leaves a statement folded, without modifiers, attribute records or a value text, and an operand
// also with no remark, mark or block and no edit flag beyond the fold.
bool IsAsParsed(const CPrgElement& e, bool operand) {
    if (e.GetMethodType() == kPrgStatementRawText || e.GetModifiers() != 0 || e.GetAttributeCount() != 0 ||
        !IsEmptyText(e.GetValueText()) || !(e.GetEditFlags() & PRG_EDIT_FOLDED))
        return false;
    // The statement itself needs just the fold bit and may carry a remark, marks or further flags;
    // an operand's flags must equal the fold exactly.
    return !operand || (e.GetEditFlags() == PRG_EDIT_FOLDED && IsEmptyText(e.GetLineText()) &&
                        e.GetMarks().GetCount() == 0 && !e.HasChildrenInGroup(1));
}

// A leaf can also be a literal such as a number, so the predicate has to turn those down.
bool HoldsNameToken(const CPrgElement& e) {
    return e.GetMethodType() == kPrgStatementLeaf || e.GetMethodType() == kPrgMethodTypeNone;
}

bool CollectFrom(CPrgElement& e, bool operand, const std::function<bool(const WCHAR*)>& accepts,
                 std::vector<CPrgElement*>& out) {
    if (!IsAsParsed(e, operand)) return false;
    if (HoldsNameToken(e) && accepts(e.GetName())) out.push_back(&e);
    const CPrgElementGroup* operands = e.GetChildGroupIfAny(0);
    for (std::int64_t i = 0, n = operands ? operands->GetCount() : 0; i < n; ++i)
        if (!CollectFrom(*operands->GetAt(i), true, accepts, out)) return false;
    return true;
}

void DropCompilingData(CPrgElement& e) {
    const CPrgElementGroup* operands = e.GetChildGroupIfAny(0);
    for (std::int64_t i = 0, n = operands ? operands->GetCount() : 0; i < n; ++i) {
        CPrgElement& operand = *operands->GetAt(i);
        // The walk goes on below an operand without data, since its own operands may still hold
        // some.
        if (operand.GetCompilingData()) operand.SetCompilingData(nullptr);
        DropCompilingData(operand);
    }
}

}  // namespace

bool IsPlainStatementName(const WCHAR* text) {
    if (!IsValidName(text) || LookupLanguageWordId(text) >= 0) return false;
    // Words the tokeniser reads as operators or as "否则 如果".
    const std::u16string_view name(text);
    if (name == u"且" || name == u"或" || name == u"否则如果") return false;
    // The rewriting works on a copy, and any difference from the text refuses the name.
    CWString normalised(text);
    NormalizeOperatorText(normalised);
    return name == normalised.GetText();
}

bool CollectStatementNames(CPrgElement& statement, const std::function<bool(const WCHAR*)>& accepts,
                           std::vector<CPrgElement*>& out) {
    return statement.GetKind() == kPrgKindStatement && statement.GetBlockMark() == kPrgBlockMarkNone &&
           CollectFrom(statement, false, accepts, out);
}

void RenameStatementNames(CPrgElement& statement, const std::vector<CPrgElement*>& named, const WCHAR* name) {
    for (CPrgElement* e : named) e->SetName(name);
    DropCompilingData(statement);
}
