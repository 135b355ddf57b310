// Java statements and blocks: statement lines with their semicolons, blocks with their brace lines (or
// an embedded method's own), and the commands: loops, conditions, the debug check and event hooking.
#include <string>

#include "compiler/embedded_line.h"
#include "model/gen_code_emit.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/java_text_rules.h"
#include "platforms/android/pa_compiler.h"

using namespace gen_facts;

namespace {

// Turns program statements into lines of Java. WriteStatement gets a statement's text from
// GenerateExpression, decides on the semicolon, emits the line and hands over to WriteBlock, which
// walks the children and calls WriteStatement again one level deeper. The command methods append
// their text to an output string and pick the Java form by keyword number and operand count. The
// flags and precedences in JavaKeywordTable steer braces, semicolons and parentheses, so a change
// to a row shows up here.
constexpr WCHAR kNoBraceLine[] = u"@none";

// An element whose keyword id lies outside the table counts as having no flags.
std::int64_t KeywordFlags(const CPrgElement* element) {
    const JavaKeywordRow* row = FindJavaKeyword(Keyword(element));
    return row ? row->flags : 0;
}

// Gives -1 for anything that is not an operator, so the "at least" tests below leave such operands
// without parentheses.
std::int64_t JavaPrecedence(const CPrgElement* element) {
    const JavaKeywordRow* row = FindJavaKeyword(Keyword(element));
    return row ? row->precedence : -1;
}

}  // namespace

void CJavaClassGenerator::WriteBlock(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent) {
    const bool isStatement = element->GetKind() == kPrgKindStatement;
    const CPrgElementGroup* children = element->GetChildGroupIfAny(1);
    const bool hasChildren = children && children->GetCount() > 0;
    const CPrgElement* callee = isStatement ? EmbeddedCallee(element) : nullptr;
    const bool alwaysBlock = (KeywordFlags(element) & kJavaKeywordOpensBlock) ||
                             (Flags(element) & PECD_EMBEDDED_CALL_HAS_BODY) ||
                             (callee && (Flags(callee) & PECD_EMBED_HAS_BODY));
    // A statement that opens a block gets its braces even when it has no children, because Java
    // would otherwise take the next statement as the body of an "if" or "while". An element that
    // is not a statement writes nothing when empty.
    if (!hasChildren && (!isStatement || !alwaysBlock)) return;
    std::int64_t inner = indent;
    if (isStatement) {
        // An embedded method can bring its own opening and closing lines. The text "@none" leaves
        // the line out, while an empty text falls back to the plain brace.
        const WCHAR* open = callee && !Data(callee)->Extension().bodyHeader.IsEmpty()
                                ? Data(callee)->Extension().bodyHeader.GetText()
                                : u"{";
        if (std::u16string(open) != kNoBraceLine) EmitCodeLines(writer, nullptr, indent, open);
        // The children of a non-statement element stay at the caller's indent, as no braces are
        // written for it.
        inner += 4;
    }
    for (std::int64_t i = 0; hasChildren && i < children->GetCount(); ++i) {
        CPrgElement* child = children->GetAt(i);
        CWString code;
        if (child->GetKind() == kPrgKindStatement)
            WriteStatement(child, writer, inner);
        else if (GetEmbeddedLineText(child, code))  // a Java line of the body, written as it is
            EmitCodeLines(writer, child, inner, code.GetText());
        else if (child->GetKind() == kPrgKindConstant || child->GetKind() == kPrgKindVariable)
            WriteVariable(child, &writer, inner);
    }
    if (!isStatement) return;
    const WCHAR* close = callee && !Data(callee)->Extension().bodyTail.IsEmpty()
                             ? Data(callee)->Extension().bodyTail.GetText()
                             : u"}";
    if (std::u16string(close) != kNoBraceLine) EmitCodeLines(writer, nullptr, indent, close);
}

void CJavaClassGenerator::WriteStatement(CPrgElement* statement, CGenCodeWriter& writer, std::int64_t indent) {
    CWString text;
    text.SetStep(1024);
    GenerateExpression(statement, text, false);
    if (!text.IsEmpty()) {
        // A semicolon after "if (x)" would end the statement before its block, so block openers go
        // without one. Raw text and embedded calls flagged for it also stay as written.
        const bool bare = IsRawTextNode(statement) ||
                          (Flags(statement) & (PECD_EMBEDDED_CALL_HAS_BODY | PECD_EMBEDDED_CALL_NO_END_SEM)) ||
                          (KeywordFlags(statement) & kJavaKeywordOpensBlock);
        if (!bare && !text.EndsWithChar(u';')) text.AddChar(u';');
        EmitCodeLines(writer, statement, indent, text.GetText());
    }
    WriteBlock(statement, writer, indent);
    // A counted loop without operands was opened with "do". This line must follow the closing
    // brace and makes the body run once, with "break" still able to leave it.
    if (OperandCount(statement) == 0 && Keyword(statement) == 43)
        EmitCodeLines(writer, statement, indent, u"while (false);");
}

void CJavaClassGenerator::WriteCommand(CPrgElement* statement, int keyword, CWString& out) {
    const std::int64_t count = OperandCount(statement);
    switch (keyword) {
        case 43:
            WriteCountedLoop(statement, out);
            break;
        case 45:
            // No operand means "else", one means "else if"; with more, nothing is written.
            if (count > 1) break;
            AppendSpaced(out, count == 0 ? u"else" : u"else if");
            WriteArgumentList(statement, out);
            break;
        case 57: {
            if (count < 1 || count > 2) break;
            CWString condition;
            GenerateExpression(Operand(statement, 0), condition, false);
            // Java string literal used when the check has no message operand of its own.
            CWString message(u"\"运行时校验出错\"");
            if (count == 2) {
                message.Free();
                GenerateExpression(Operand(statement, 1), message, false);
            }
            // "!" binds tighter than the comparisons and logic operators, so "a > b" becomes "if
            // (!(a > b))", while an operand without precedence is negated directly. The semicolon
            // is left to WriteStatement.
            out.AppendFormat(JavaPrecedence(Operand(statement, 0)) >= 0 ? u"if (!(%s))  throw new AssertionError (%s)"
                                                                        : u"if (!%s)  throw new AssertionError (%s)",
                             condition.GetText(), message.GetText());
            break;
        }
        case 59:
        case 60:
            WriteHookStatement(statement, keyword, out);
            break;
        default:
            // The id indexes the table without a range check, so it must be 0 to 60. Rows with an
            // empty text write nothing.
            if (*JavaKeywordTable[keyword].text) {
                AppendSpaced(out, JavaKeywordTable[keyword].text);
                WriteArgumentList(statement, out);
            }
            break;
    }
}

void CJavaClassGenerator::WriteCountedLoop(CPrgElement* statement, CWString& out) {
    const std::int64_t count = OperandCount(statement);
    if (count == 0) return AppendSpaced(out, u"do");
    std::int64_t step = 0;
    // The step has to be readable as an integer here, since its sign picks both the comparison and
    // the stepping operator. If it is not, no loop header is written.
    if (count != 4 || !ReadIntegerStep(Operand(statement, 3), step)) return;
    CWString variable;
    GenerateExpression(Operand(statement, 2), variable, false);
    CWString start;
    GenerateExpression(Operand(statement, 0), start, false);
    CWString end;
    GenerateExpression(Operand(statement, 1), end, false);
    auto operand = [](const CWString& text, bool wrap) {
        CWString result;
        result.Format(wrap ? u"(%s)" : u"%s", text.GetText());
        return result;
    };
    // The start value stands after "=", so only an assignment needs parentheses. The end value
    // stands beside "<" or ">", so comparisons and looser operators are wrapped while "n + 1"
    // stays bare.
    const CWString from = operand(start, JavaPrecedence(Operand(statement, 0)) >= 14);
    const CWString to = operand(end, JavaPrecedence(Operand(statement, 1)) >= 6);
    CWString stepping;
    if (step == 1)
        stepping.Assign(u"++");
    else if (step == -1)
        stepping.Assign(u"--");
    else
        stepping.Format(step > 0 ? u" += %I64d" : u" -= %I64d", step > 0 ? step : -step);
    // From 0 to 10 by 2 gives "for (i = 0; i < 10; i += 2)"; from 10 to 0 by -3 gives "for (i =
    // 10; i > 0; i -= 3)". The end value itself is not reached, and Java evaluates its expression
    // again before each round.
    out.AppendFormat(u"for (%s = %s; %s%s%s; %s%s)", variable.GetText(), from.GetText(), variable.GetText(),
                     step < 0 ? u" > " : u" < ", to.GetText(), variable.GetText(), stepping.GetText());
}

void CJavaClassGenerator::WriteHookStatement(CPrgElement* statement, int keyword, CWString& out) {
    // Keyword 59 takes the object and a tag, keyword 60 the object alone; any other count writes
    // nothing.
    if (OperandCount(statement) != (keyword == 59 ? 2 : 1)) return;
    CPrgElement* object = Operand(statement, 0);
    const CPrgElement* cls = TypeOf(object).GetPlainClass();
    if (!cls) return;
    CWString name;
    GenerateExpression(object, name, false);
    const CPrgElement* named = Resolved(object);
    CWString text;
    // An object that is computed, unresolved or a method is first stored in a local such as rp_7,
    // so the connection code can refer to a name instead of repeating the expression.
    if (Keyword(object) >= 0 || !named || named->GetKind() == kPrgKindMethod) {
        CWString temporary;
        temporary.Format(u"rp_%I64d", m_compiler->NextTemporaryNumber());
        CWString classRef;
        text.Format(JavaPrecedence(object) >= 14 ? u"%s %s = (%s);\r\n" : u"%s %s = %s;\r\n",
                    GetClassRef(cls, true, classRef), temporary.GetText(), name.GetText());
        name = std::move(temporary);
    }
    CWString tag;
    if (keyword == 59) GenerateExpression(Operand(statement, 1), tag, false);
    CWString connections;
    // A null tag marks keyword 60. On failure the message is reported and text is dropped, so no
    // unused rp_ declaration reaches the output, though its number stays consumed.
    if (!BuildEventConnections(cls, name.GetText(), keyword == 59 ? tag.GetText() : nullptr, connections)) {
        OutputCatalogueMessage(m_compiler, statement, kPaMsgNoEventReceiverFound, m_class->GetName());
        return;
    }
    text.AppendBuffer(connections);
    out.AppendBuffer(text);
}
