/*
 * Turns a call statement into the list of parameters its arguments meet. A built-in command is
 * answered from its operand records. For any other call the text of its "." chain is rebuilt from
 * the statement tree and given to the callee resolver as if it had been typed, with a position
 * that tells which name in the chain is meant.
 */
#include "editor/assist/called_method_params.h"

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/assist/callee_resolution.h"
#include "editor/assist/element_tip_text.h"
#include "editor/assist/member_chain.h"
#include "editor/editing/ne_cell_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

bool IsCall(const CPrgElement& statement) {
    return statement.GetKind() == kPrgKindStatement && statement.GetMethodType() == kPrgMethodTypeNone;
}

}  // namespace

bool BuildCallChainText(const CPrgElement& statement, std::u16string& text, std::int64_t& position) {
    text.clear();
    position = -1;
    const CPrgElement* dot = statement.GetParentIfInGroup0();
    if (dot && IsCall(*dot) && std::u16string_view(dot->GetName()) == u".") {
        for (std::int64_t i = 0; i < dot->GetGroup0Count(); ++i) {
            const CPrgElement& operand = *dot->GetGroup0ElementAt(i);
            if (i) text += u'.';
            // A cast adds its cell text instead of its name and never sets position, so the result
            // is false when the statement itself is the cast.
            if (std::u16string_view(operand.GetName()) == KeywordInfoTable[26].name) {
                CWString scratch;
                text += GetCellText(operand, kCellLine, 0, scratch);
            } else {
                text += operand.GetName();
                // Taken before "()" is appended, so it marks the last character of the name: for b
                // in a.b() it is 3 - 1 = 2.
                if (&operand == &statement) position = std::int64_t(text.size()) - 1;
                if (IsCall(operand)) text += u"()";
            }
        }
    } else {
        text = std::u16string(statement.GetName());
        position = std::int64_t(text.size()) - 1;
        text += u"()";
    }
    return position >= 0 && !EndsInsideString(text.data(), text.data() + position);
}

bool GetCalledMethodParams(CPrgElement& statement, const CPrgDocDataGroup* group, CalledMethodParams& out) {
    out = CalledMethodParams{};
    if (!IsCall(statement) || statement.IsCommentOrNoName()) return false;
    if (const KEYWORD_INFO* keyword = statement.LookupBuiltinName()) {
        out.keyword = keyword;
        // The count is tested first because the last record is read at operandCount - 1.
        out.extensible = keyword->operandCount > 0 && (keyword->operands[keyword->operandCount - 1].flags & KWOF_REPEATABLE);
        return true;
    }
    std::u16string text;
    std::int64_t position = -1;
    if (!BuildCallChainText(statement, text, position)) return false;
    ElementDescription callee;
    bool noDot = false;
    // position + 1 is the "(" right after the name; the resolver steps back from it onto the name.
    if (!ResolveCallee(text, position + 1, &statement, kChainStatementLine, group, KeywordAvailability{}, callee, &noDot) ||
        !callee.element || callee.element->GetKind() != kPrgKindMethod)
        return false;
    const CPrgElement& method = *callee.element;
    // Comment rows and nameless rows meet no argument, so keeping them would shift the parameters
    // after them.
    for (std::int64_t i = 0; i < method.GetGroup0Count(); ++i)
        if (!method.GetGroup0ElementAt(i)->IsCommentOrNoName()) out.parameters.push_back(method.GetGroup0ElementAt(i));
    // The object of the call supplies a static method's first parameter of its own class: the arguments
    // begin at the second.
    if (!out.parameters.empty() && ObjectSuppliesFirstParameter(&statement, method, callee.staticAccess, noDot))
        out.parameters.erase(out.parameters.begin());
    // Tested after the erase: a method whose sole parameter is supplied by the object is not
    // extensible.
    out.extensible = !out.parameters.empty() && out.parameters.back()->HasAttribute(kAttrNameExtensible);
    return true;
}
