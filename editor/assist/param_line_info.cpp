/*
 * Joins a parameter line back into the text of the outermost statement that holds it, finds the
 * call around the line's position by scanning that text, resolves the callee and turns the number
 * of commas before the position into a parameter index. BuildParamLineInfo starts the work and
 * formats the result; FindParamIndexOfLine does the search on text from
 * StatementTextWithParamLines. Nothing is kept between calls, and a failure at any stage leaves
 * the output empty.
 */
#include "editor/assist/param_line_info.h"

#include "base/lang_table.h"
#include "base/mem.h"
#include "base/prg_element_kind.h"
#include "editor/assist/callee_resolution.h"
#include "editor/assist/member_chain.h"
#include "model/prg_element.h"

namespace {

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::u16string StatementTextWithParamLines(const CPrgElement& line, std::int64_t& position) {
    // Parameter lines can nest, so the climb goes on while the parent is itself a statement; the
    // text then covers the outer calls too.
    const CPrgElement* top = &line;
    while (top->IsInParentGroup0() && top->GetParent()->GetKind() == kPrgKindStatement) top = top->GetParent();
    CMMem buffer;
    position = -1;
    top->RenderStatementText(buffer, 0, &line, &position);
    // The buffer's size is in bytes, two per character; passing the length means no terminator is
    // relied on.
    std::u16string text(reinterpret_cast<const WCHAR*>(buffer.GetBlock()), std::size_t(buffer.GetSize() / 2));
    if (position >= 0 && position < std::int64_t(text.size()) && IsBlank(text[std::size_t(position)])) ++position;
    return text;
}

bool FindParamIndexOfLine(CPrgElement& line, const CPrgDocDataGroup* group, ElementDescription& callee,
                          std::int64_t& index) {
    callee = ElementDescription{};
    index = -1;
    const CPrgElement* statement = line.GetParentIfInGroup0();
    if (line.GetKind() != kPrgKindStatement || !statement || statement->GetKind() != kPrgKindStatement) return false;
    std::int64_t position = -1;
    const std::u16string text = StatementTextWithParamLines(line, position);
    if (position < 0 || position > std::int64_t(text.size())) return false;
    // The line has to begin an argument: apart from blanks, only an opening parenthesis, a comma
    // or the start of the text may stand before it.
    std::int64_t before = position - 1;
    while (before >= 0 && IsBlank(text[std::size_t(before)])) --before;
    if (before >= 0 && text[std::size_t(before)] != u'(' && text[std::size_t(before)] != u',') return false;
    CallPosition call;
    if (!FindCallPosition(text, position, call)) return false;
    // Back from the parenthesis over blanks to the last character of the callee, where the chain
    // is read from.
    std::int64_t end = call.opener - 1;
    while (end >= 0 && IsBlank(text[std::size_t(end)])) --end;
    bool noDot = false;
    if (end < 0 || !ResolveCallee(text, end, &line, kChainStatementLine, group, KeywordAvailability{}, callee, &noDot))
        return false;
    if (callee.kind == kDescribeKeyword) {
        const KEYWORD_INFO& keyword = KeywordInfoTable[callee.keyword];
        const std::int64_t count = keyword.operandCount;
        if (count == 0) return false;
        // With three operands and a repeatable last one, five commas give index 2; without the
        // flag they give -1 and the result is false.
        index = call.commas < count ? call.commas
                : (keyword.operands[count - 1].flags & KWOF_REPEATABLE) ? count - 1
                                                                          : -1;
        return index >= 0;
    }
    if (!callee.element || callee.element->GetKind() != kPrgKindMethod) return false;
    index = AdjustCurrentArgument(&line, callee, call.commas, noDot);
    return index >= 0;
}

void BuildParamLineInfo(CPrgElement& line, const CPrgDocDataGroup* group, CWString& out) {
    out.Free();
    ElementDescription callee;
    std::int64_t index = -1;
    if (!FindParamIndexOfLine(line, group, callee, index)) return;
    std::u16string text;
    CWString head;
    if (callee.kind == kDescribeKeyword) {
        const KEYWORD_INFO& keyword = KeywordInfoTable[callee.keyword];
        text = head.Format(u"    参数所处关键字: %s\r\n", keyword.name).GetText();
        AppendKeywordParamDescription(keyword.operands[index], -1, text);
    } else {
        const CPrgElement& method = *callee.element;
        const CPrgElement* cls = method.GetParent();
        if (!cls || cls->GetKind() != kPrgKindClass || cls->IsCommentOrNoName()) return;
        text = head.Format(u"    参数所处方法: %s.%s\r\n", cls->GetName(), method.GetName()).GetText();
        // The index is used directly on TipParameters, so both must count the same parameters.
        AppendMethodParamDescription(*TipParameters(method)[std::size_t(index)], -1, text);
    }
    text += u"\r\n\r\n";
    out.Assign(text.c_str());
}
