// Statement translation: blocks with their braces (or a definition's own opening and closing texts),
// statement lines with their semicolons, the heads of loops, conditions, debug checks and event
// attaching, and local constants and variables with their initialisation.
#include <string>

#include "base/prg_element_kind.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_code_text.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_keyword_table.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_compile_info.h"

using namespace gen_facts;

namespace {

// Turns statement elements into lines of C++ text in a CGenCodeWriter. GenerateStatement
// translates the expression, writes it as a line and hands over to GenerateBlock, which calls back
// for nested statements and local declarations, so nesting is plain recursion with the indent
// passed down. Keyword heads such as for or else are built as text first; a case that cannot be
// expressed leaves that text untouched. Local declarations are assembled in one string, and work
// that must follow the declaration goes through EmitOnce, which guards it for statics.
constexpr WCHAR kNoBraceText[] = u"@none";
// One keyword covers two shapes: without operands it is a do block closed by while (FALSE), with
// four operands a for loop.
constexpr int kKeywordCountedLoop = 43;

bool IsBlockKeyword(const CPrgElement* node) { return (CppKeyword(Keyword(node)).flags & kCppKeywordBlock) != 0; }

// A definition's own opening or closing text of a block, else the brace.
const WCHAR* BlockText(const CPrgElement* statement, bool opening) {
    const CPrgElement* definition = EmbeddedCallee(statement);
    const CPrgElementCompilingData* data = Data(definition);
    const CWString* own =
        data ? (opening ? &data->Extension().bodyHeader : &data->Extension().bodyTail) : nullptr;
    // An empty own text falls back to the brace, so a definition that wants nothing written has to
    // say so with the marker tested in EmitUnlessNone.
    return own && !own->IsEmpty() ? own->GetText() : (opening ? u"{" : u"}");
}

// The whole text must equal the marker; a longer text that merely contains it is written out as it
// stands.
void EmitUnlessNone(CGenCodeWriter& writer, std::int64_t indent, const WCHAR* text) {
    if (std::u16string_view(text) != kNoBraceText) EmitCppLines(writer, nullptr, indent, text);
}

// The declaration's name and dimensions: N, then " [size]" per dimension after one blank.
void AppendNameAndDimensions(CWString& out, const WCHAR* name, const CDataTypeRef& type) {
    out.Append(name);
    if (type.dimensionCount > 0) out.AddChar(u' ');
    // Dimensions 3 and 4 of a name a give "a [3][4]"; without dimensions the name stays bare.
    for (std::int64_t i = 0; i < type.dimensionCount; ++i) out.AppendFormat(u"[%d]", type.dimensions[i]);
}

}  // namespace

// Works on child group 1 of statements and of other elements alike. Only a statement gets opening
// and closing texts and a deeper indent; for other elements the children are written at the indent
// passed in.
void CClassGenContext::GenerateBlock(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent) {
    const bool statement = element->GetKind() == kPrgKindStatement;
    const CPrgElementGroup* block = element->GetChildGroupIfAny(1);
    const bool empty = !block || block->GetCount() == 0;
    // A block keyword or a call with a body gets its braces even around nothing. Its head has no
    // semicolon, so without them the next statement would become its body.
    if (empty && (!statement || !((Flags(element) & PECD_EMBEDDED_CALL_HAS_BODY) || IsBlockKeyword(element)))) return;
    if (statement) {
        EmitUnlessNone(writer, indent, BlockText(element, true));
        // The indent moves by four even if the opening text is suppressed, and the closing text
        // takes the same four off again.
        indent += 4;
    }
    // The null test is needed because an empty statement block may get this far. An abort stops
    // the children, but the closing text is still written.
    for (std::int64_t i = 0; block && i < block->GetCount() && !m_compiler.IsAborted(); ++i) {
        CPrgElement* child = block->GetAt(i);
        if (child->GetKind() == kPrgKindStatement)
            GenerateStatement(child, writer, indent);
        else if (child->GetKind() == kPrgKindConstant || child->GetKind() == kPrgKindVariable)
            GenerateLocalDeclaration(child, writer, indent);
    }
    if (statement) EmitUnlessNone(writer, indent - 4, BlockText(element, false));
}

void CClassGenContext::GenerateStatement(CPrgElement* statement, CGenCodeWriter& writer, std::int64_t indent) {
    CWString text;
    text.SetStep(1024);
    TranslateExpression(statement, text, false, false);
    // A statement that translates to nothing gives no line, not even a lone semicolon, yet its
    // block is still generated.
    if (!text.IsEmpty()) {
        // These forms must not get a semicolon: after a head such as "for (...)" it would end the
        // loop with an empty body before the brace.
        const bool bare = IsRawTextNode(statement) ||
                          (Flags(statement) & (PECD_EMBEDDED_CALL_HAS_BODY | PECD_EMBEDDED_CALL_NO_END_SEM)) ||
                          IsBlockKeyword(statement);
        if (!bare && !text.EndsWithChar(u';')) text.AddChar(u';');
        EmitCppLines(writer, statement, indent, text.GetText());
    }
    GenerateBlock(statement, writer, indent);
    // Closes the do written as the head, so it has to come after the block. The condition is
    // false, so the body runs once.
    if (Keyword(statement) == kKeywordCountedLoop && OperandCount(statement) == 0)
        EmitIndentedCppLinesF(writer, statement, indent, u"while (%s);", u"FALSE");
}

void CClassGenContext::TranslateStatementKeyword(CPrgElement* node, int keyword, CWString& out) {
    const std::int64_t count = OperandCount(node);
    switch (keyword) {
        case kKeywordCountedLoop:
            return AppendCountedLoopHead(node, out);
        case 45:
            // No operand gives else, one gives else if with its argument list; more leave out
            // unchanged.
            if (count > 1) return;
            AppendCodeText(out, count == 0 ? u"else" : u"else if");
            if (count == 1) AppendArgumentList(node, out);
            return;
        case 57: {
            if (count < 1 || count > 2) return;
            CWString first, text;
            TranslateExpression(Operand(node, 0), first, false, false);
            if (count == 1) {
                text.Format(u"ASSERT (%s)", first.GetText());
            } else {
                CWString second;
                TranslateExpression(Operand(node, 1), second, false, false);
                // A condition whose keyword has a precedence of 0 or more gets its own parentheses
                // inside the macro argument, as in MSG_ASSERT ((a == b), text).
                text.Format(CppKeyword(Keyword(Operand(node, 0))).precedence >= 0 ? u"MSG_ASSERT ((%s), %s)"
                                                                                   : u"MSG_ASSERT (%s, %s)",
                            first.GetText(), second.GetText());
            }
            return AppendCodeText(out, text.GetText());
        }
        case 59:
        case 60:
            return AppendEventAttachment(node, keyword == 59, out);
        default:
            if (*CppKeyword(keyword).text) {
                AppendCodeText(out, CppKeyword(keyword).text);
                AppendArgumentList(node, out);
            }
            return;
    }
}

// Operands are start, end, variable and step, in that order. Start 0, end 10, variable i and step
// 1 give "for (i = 0; i < 10; i++)", so the end value itself is not reached.
void CClassGenContext::AppendCountedLoopHead(CPrgElement* node, CWString& out) {
    const std::int64_t count = OperandCount(node);
    if (count == 0) return AppendCodeText(out, u"do");
    std::int64_t step = 0;
    // The step must be readable as an integer here, because its sign picks the comparison and the
    // update operator in the generated text.
    if (count != 4 || !ReadIntegerStep(Operand(node, 3), step) || step < INT32_MIN || step > INT32_MAX) return;
    CWString variable, start, end;
    TranslateExpression(Operand(node, 2), variable, false, false);
    auto bound = [this, node](std::int64_t index, int parenFrom, CWString& text) {
        CPrgElement* operand = Operand(node, index);
        const bool wrap = CppKeyword(Keyword(operand)).precedence >= parenFrom;
        TranslateExpression(operand, text, !wrap, false);
        if (wrap) {
            CWString wrapped;
            wrapped.Format(u"(%s)", text.GetText());
            text = std::move(wrapped);
        }
    };
    // The thresholds differ because the start follows an assignment and the end a comparison: an
    // operand of precedence 10 is parenthesised as the end but not as the start.
    bound(0, 16, start);
    bound(1, 8, end);
    const WCHAR* v = variable.GetText();
    CWString head;
    // The end text sits in the loop condition, so the generated program evaluates it again before
    // each pass.
    head.Format(u"for (%s = %s; %s %s %s; %s", v, start.GetText(), v, step > 0 ? u"<" : u">", end.GetText(), v);
    // The head already ends with the variable name: step 1 completes it to "i++)", step -3 to "i
    // -= 3)".
    if (step == 1 || step == -1)
        head.Append(step == 1 ? u"++)" : u"--)");
    else
        head.AppendFormat(u" %s %d)", step > 0 ? u"+=" : u"-=", static_cast<int>(step > 0 ? step : -step));
    AppendCodeText(out, head.GetText());
}

void CClassGenContext::GenerateLocalDeclaration(CPrgElement* element, CGenCodeWriter& writer, std::int64_t indent) {
    const CPrgElementCompilingData* data = Data(element);
    if (!data) return;
    const bool constant = element->GetKind() == kPrgKindConstant;
    // Constants are static even if not marked so, which also selects the guarded path in EmitOnce.
    const bool isStatic = constant || element->IsStatic();
    const CDataTypeRef& type = data->dataType;
    const WCHAR* name = data->Declaration().outName.GetText();
    // scratch is lent to several helpers in turn; each result is appended to text before the next
    // one can overwrite it.
    CWString text, scratch;
    if (isStatic) text.Append(u"static ");
    text.Append(TrimmedAttributeText(element, kWinAttrPrefixText).c_str());
    if (constant && type.basicTypeId >= 0 && type.basicTypeId != 9) text.Append(u"const ");
    text.Append(TypeText(type, false, scratch));
    text.Append(TrimmedAttributeText(element, kWinAttrSuffixText).c_str());
    text.AddChar(u' ');
    AppendNameAndDimensions(text, name, type);
    const CPrgElement* referenced = data->resolvedElement;
    const std::int32_t resource = GetValueFileResource(element);
    // The sources of a value are tried in a fixed order: another constant, a file resource, the
    // initial value, then the default. The self test keeps a constant from being initialised with
    // its own name.
    if (referenced && referenced != element && referenced->GetKind() == kPrgKindConstant) {
        text.AppendFormat(u" = %s", GetMemberRefName(referenced, scratch));
    } else if (resource != 0) {
        text.AddChar(u';');
        EmitCppLines(writer, element, indent, text.GetText());
        CGenCodeWriter loading;
        // The sign picks the loader: -12 gives LoadResDataString with 12, while 12 gives
        // LoadResData with 12.
        if (resource < 0)
            EmitCppLinesF(loading, element, u"g_objQuarrApp.LoadResDataString (%d, %s, TRUE);", -resource, name);
        else
            EmitCppLinesF(loading, element, u"g_objQuarrApp.LoadResData (%d, %s);", resource, name);
        return EmitOnce(writer, element, indent, loading, isStatic);
    } else if (*GetInitialValueText(element, false, scratch)) {
        text.AppendFormat(u" = %s", scratch.GetText());
    } else if (!isStatic) {
        // Statics are left out because C++ zero-initialises them before use.
        AppendDefaultInitialisation(type, name, text);
    }
    text.AddChar(u';');
    EmitCppLines(writer, element, indent, text.GetText());
    if (element->GetKind() == kPrgKindVariable && element->GetAttributeCount() > 0) {
        // The settings are collected separately so that no guard is written when they turn out to
        // have no lines.
        CGenCodeWriter settings;
        GenerateAttributeSettings(element, settings, 0, 0);
        if (settings.GetLineCount() > 0) EmitOnce(writer, element, indent, settings, isStatic);
    }
}

// Adds to an unfinished declaration; the caller supplies the last semicolon. The < and <= tests on
// kind depend on the order of the kPass values.
void CClassGenContext::AppendDefaultInitialisation(const CDataTypeRef& type, const WCHAR* name, CWString& text) {
    const bool array = type.dimensionCount > 0;
    const int kind = type.classElement ? GetClassPassKind(type.classElement) : 1;
    if (type.basicTypeId == 9 || (!array && kind <= kPassNativeClass && type.classElement)) return;
    if (type.basicTypeId >= 0 && !array) return;
    if (!array && kind == kPassNativeInteger) return text.Append(u" = 0");
    if (!array && kind == kPassNativeReference) return text.Append(u" = NULL");
    if (!array && kind != kPassNativeStruct && kind != kPassNativeValue) return;
    if (array && type.classElement && kind < kPassNativeStruct) return;
    // The leading semicolon ends the declaration and the clearing call goes on its own line. An
    // array a gives "ZERO_MEM (a, sizeof (a))", a struct s needs the address: "ZERO_MEM (&s,
    // sizeof (s))".
    text.AppendFormat(u";\r\nZERO_MEM (%s%s, sizeof (%s))", array ? u"" : u"&", name, name);
}

void CClassGenContext::EmitOnce(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                                const CGenCodeWriter& lines, bool once) {
    // Non-static variables are set up anew on each pass, so their lines are copied without a
    // guard.
    if (!once) return writer.AppendWriter(lines, indent);
    CWString flag;
    m_compiler.MakeTempName(flag);
    // The flag is static like the variable it serves and is set before the guarded lines, so they
    // run on the first pass only.
    EmitIndentedCppLinesF(writer, element, indent, u"static BOOL_P %s = FALSE;\r\nif (%s == FALSE)\r\n{\r\n    %s = TRUE;",
                          flag.GetText(), flag.GetText(), flag.GetText());
    writer.AppendWriter(lines, indent + 4);
    EmitCppLines(writer, element, indent, u"}");
}
