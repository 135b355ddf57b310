// What Enter after a statement's text does with the new line: 0 it follows the statement, 1 the
// statement leaves its block (an "否则" after the "如果" block it stands in), 2 the statement opens its
// block. Decided by the built-in statement or the method the text starts with, and by the statement
// before it and the one owning its block.
#include "editor/editing/ne_statement_line_class.h"

#include "base/lang_table.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/embedded_mark.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kLangIdIf = 44, kLangIdElse = 45;

bool IsNameUnit(WCHAR c) {
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 128 && c != 0x3000);
}

// Skips a bracketed part "( ... )" or "[ ... ]" starting at i; the position after it.
std::size_t SkipBracketed(const std::u16string& text, std::size_t i) {
    const WCHAR open = text[i], close = open == u'(' ? u')' : u']';
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == open) ++depth;
        else if (text[i] == close && --depth == 0) return i + 1;
    }
    return i;
}

// The statement text of the line, or the empty text when it is empty or a comment.
std::u16string CommandTextOf(const CPrgElement& statement) {
    CWString scratch;
    std::u16string text = GetCellText(statement, kCellLine, 0, scratch);
    const std::size_t start = text.find_first_not_of(u" \t\u3000");
    if (start == std::u16string::npos || text.compare(start, 2, u"//") == 0) return {};
    return text;
}

// The nearest previous statement of the group with a command text; none in a statement's operands.
const CPrgElement* PreviousStatement(const CPrgElement& element, std::int64_t index) {
    if (element.IsInParentGroup0()) return nullptr;
    const CPrgElementGroup& group = *element.GetGroup();
    for (std::int64_t i = index - 1; i >= 0; --i) {
        const CPrgElement* sibling = group.GetAt(i);
        if (sibling->GetKind() != kPrgKindStatement) return nullptr;
        if (!CommandTextOf(*sibling).empty()) return sibling;
    }
    return nullptr;
}

// The statement owning the element's block, unless it is an operand or has no command text.
const CPrgElement* OwningStatement(const CPrgElement& element) {
    const CPrgElement* owner = element.GetParent();
    if (!owner || owner->GetKind() != kPrgKindStatement || owner->IsInParentGroup0()) return nullptr;
    return CommandTextOf(*owner).empty() ? nullptr : owner;
}

bool IsBuiltin(const NEStatementCommand& command, int id) { return command.builtin && command.builtin->id == id; }

// The statement format's name of a method; empty without a readable format.
std::u16string FormatNameOf(const CPrgElement* method) {
    CPrgEmbeddedMark mark;
    if (!method || ParseEmbeddedMethodMark(method, mark, nullptr) != kEmbeddedMarkParsed) return {};
    return mark.name.GetText();
}

}  // namespace

NEStatementCommand ResolveStatementCommand(const WCHAR* text, const CPrgElement& from) {
    const std::u16string t = text ? text : u"";
    std::size_t i = t.find_first_not_of(u" \t\u3000");
    std::u16string path;
    while (i != std::u16string::npos && i < t.size() && IsNameUnit(t[i])) {
        while (i < t.size() && IsNameUnit(t[i])) path += t[i++];
        if (i < t.size() && (t[i] == u'(' || t[i] == u'[')) i = SkipBracketed(t, i);
        if (i >= t.size() || t[i] != u'.') break;
        path += t[i++];
    }
    NEStatementCommand command;
    if (path.empty()) return command;
    command.builtin = LookupLangTableEntry(path.c_str(), std::int64_t(path.size()), kLangIdFirstStatement, kLangIdLast);
    if (!command.builtin) command.method = LookUpStatementMethod(path.c_str(), from);
    return command;
}

int ClassifyByStatementFormat(const CPrgElement& method, const CPrgElement* previousMethod,
                              const CPrgElement* owningMethod) {
    CPrgEmbeddedMark mark;
    if (ParseEmbeddedMethodMark(&method, mark, nullptr) != kEmbeddedMarkParsed) return 0;
    const int withBody = (mark.flags & (EMBED_MARK_HAS_BODY | EMBED_MARK_HAS_LOOP_BODY)) ? 2 : 0;
    const auto listed = [&](const CPrgElement* other) {
        const std::u16string name = FormatNameOf(other);
        if (name.empty()) return false;
        for (std::int64_t k = 0; k < mark.prevNames.GetCount(); ++k)
            if (name == mark.prevNames.GetAt(k)) return true;
        return false;
    };
    if (listed(previousMethod)) return withBody;
    if (listed(owningMethod)) return 1;
    return withBody;
}

int CNEPrgViewerWnd::ClassifyStatementLine(const WCHAR* textBeforeCaret, const CPrgElement& element,
                                           std::int64_t index) {
    const NEStatementCommand command = ResolveStatementCommand(textBeforeCaret, element);
    const CPrgElement* previous = PreviousStatement(element, index);
    const CPrgElement* owner = OwningStatement(element);
    const NEStatementCommand before = previous ? ResolveStatementCommand(CommandTextOf(*previous).c_str(), *previous)
                                               : NEStatementCommand{};
    const NEStatementCommand owning = owner ? ResolveStatementCommand(CommandTextOf(*owner).c_str(), *owner)
                                            : NEStatementCommand{};
    if (command.builtin) {
        if (command.builtin->id == kLangIdElse && (IsBuiltin(owning, kLangIdIf) || IsBuiltin(owning, kLangIdElse)) &&
            !IsBuiltin(before, kLangIdIf) && !IsBuiltin(before, kLangIdElse))
            return 1;
        return (command.builtin->flags & KWF_HAS_BLOCK) ? 2 : 0;
    }
    if (command.method) return ClassifyByStatementFormat(*command.method, before.method, owning.method);
    return 0;
}

const CPrgElement* LookUpStatementMethod(const WCHAR*, const CPrgElement&) { return nullptr; }
