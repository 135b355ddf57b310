// Go statements and blocks: statement lines, block openers and closers joined as Go wants them, the
// keyword statements (loops, conditions, assertions, event hooking) and the discarding of unused locals.
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/name_rules.h"
#include "model/gen_code_emit.h"
#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_vocabulary.h"
#include "platforms/server/ps_go_class_generator.h"

using namespace go_gen;

namespace {

// Stands for "write nothing here" when an embedded method's body header or tail equals it:
// GenerateBlock then leaves out the opening or the closing line.
constexpr WCHAR kNothing[] = u"@none";

bool IsLineBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (IsLineBlank(*p)) ++p;
    return p;
}

std::u16string_view SkipBlanks(std::u16string_view text) {
    while (!text.empty() && IsLineBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The line after blanks and one leading "}" with the blanks after it.
std::u16string_view LineBody(std::u16string_view line) {
    line = SkipBlanks(line);
    // Only one "}" is dropped, so "} else {" is read as "else {" and its first word is "else".
    if (!line.empty() && line.front() == u'}') line = SkipBlanks(line.substr(1));
    return line;
}

std::u16string_view FirstWord(std::u16string_view text) {
    std::size_t end = 0;
    while (end < text.size() && IsIdentifierChar(text[end])) ++end;
    return text.substr(0, end);
}

bool IsBlockWord(std::u16string_view word) {
    return word == u"if" || word == u"for" || word == u"switch" || word == u"select" || word == u"else";
}

// The line ends with ")" whose matching "(" follows the word "func".
bool EndsWithFuncParameters(std::u16string_view line) {
    std::size_t end = line.find_last_not_of(u" \t");
    if (end == std::u16string_view::npos || line[end] != u')') return false;
    int depth = 0;
    // The scan runs backwards from the final ")" and decides at the "(" that balances it. In "f :=
    // func(a int)" the word before that bracket is "func", so a "{" may join the line; in
    // "g(h(1))" depth goes 1, 2, 1, 0 and the word found is "g", which gives false.
    for (std::size_t i = end + 1; i-- > 0;) {
        if (line[i] == u')') ++depth;
        if (line[i] == u'(' && --depth == 0) {
            std::size_t wordEnd = line.find_last_not_of(u" \t", i == 0 ? 0 : i - 1);
            return i > 0 && wordEnd != std::u16string_view::npos && wordEnd >= 3 &&
                   line.compare(wordEnd - 3, 4, u"func") == 0;
        }
    }
    return false;
}

std::u16string_view LastWord(std::u16string_view line) {
    std::size_t end = line.find_last_not_of(u" \t");
    if (end == std::u16string_view::npos) return {};
    // When the last character that is not a blank is no identifier character, start stays behind
    // it and the result is empty, as for "f(x)".
    std::size_t start = end + 1;
    while (start > 0 && IsIdentifierChar(line[start - 1])) --start;
    return line.substr(start, end + 1 - start);
}

// The called embedded method of a statement, or null.
const CPrgElement* ResolvedEmbeddedMethod(const CPrgElement* statement) {
    const CPrgElement* method = Resolved(statement);
    return method && method->GetKind() == kPrgKindMethod && (Flags(method) & PECD_EMBEDDED_METHOD) ? method
                                                                                                   : nullptr;
}

// A whole text that is an integer literal.
bool ReadInteger(const WCHAR* text, std::int64_t& value) {
    std::string narrow;
    if (!NarrowAscii(text, narrow) || narrow.empty()) return false;
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x10" gives 16 and "010" gives 8. The end test then
    // rejects a text with anything left over, such as "5+1"; value has been written by then, so
    // callers may use it only after a true result.
    value = std::strtoll(narrow.c_str(), &end, 0);
    return !*end;
}

// The integer value of a constant step (a literal, or a negated literal); false for anything else.
bool ReadIntegerConstant(const CPrgElement* element, std::int64_t& value) {
    int sign = 1;
    if (Keyword(element) == 25 && OperandCount(element) == 1) {
        sign = -1;
        element = Operand(element, 0);
    }
    if (!IsConstantLiteral(element) || !ReadInteger(element->GetName(), value)) return false;
    value *= sign;
    return true;
}

bool IsTrueConstant(const CPrgElement* element) {
    return Keyword(element) == 20 ||
           (IsConstantLiteral(element) && std::u16string(element->GetName()) == u"真");
}

bool DerivesFrom(const CPrgElement* cls, const CPrgElement* base) {
    // A class counts as derived from itself. The limit of 256 steps ends the walk if the base
    // classes form a circle.
    for (int depth = 0; cls && depth < 256; ++depth) {
        if (cls == base) return true;
        const CPrgElementCompilingData* data = Data(cls);
        cls = data ? data->Declaration().baseClass : nullptr;
    }
    return false;
}

const CPrgElement* FirstParameter(const CPrgElement* method) {
    return method->GetChildGroupCount(0) > 0 ? method->GetChildGroupIfAny(0)->GetAt(0) : nullptr;
}

bool IsEventDefinition(const CPrgElement* element) {
    return element && element->GetKind() == kPrgKindMethod &&
           element->GetMethodType() == kPrgMethodEventDefinition;
}

// The event a receiver handles: the definition the front end bound to it, else the one its name
// ("class_event") names in the class or its bases.
const CPrgElement* HandledEvent(const CPrgElement* receiver, const CPrgElement* cls) {
    const CPrgElementCompilingData* data = Data(receiver);
    if (data && IsEventDefinition(data->Declaration().relatedElement))
        return data->Declaration().relatedElement;
    // For a class "Button" the receiver "Button_Click" gives the prefix "Button_" and the event
    // name "Click". A name that is no longer than the prefix names no event.
    const std::u16string name = receiver->GetName();
    const std::u16string prefix = std::u16string(cls->GetName()) + u"_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::u16string event = name.substr(prefix.size());
    // The search goes from the class towards its bases, so a definition in the nearest class wins
    // over one of the same name further up. The depth limit ends a circular chain.
    for (int depth = 0; cls && depth < 256; ++depth) {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
            const CPrgElement* member = members->GetAt(i);
            if (IsEventDefinition(member) && event == member->GetName()) return member;
        }
        cls = Data(cls) ? Data(cls)->Declaration().baseClass : nullptr;
    }
    return nullptr;
}

}  // namespace

// Go ends a statement at a line break after tokens such as a name or ")", so "if x" with "{" on
// the next line does not compile. This tells GenerateBlock when the opener has to go onto the line
// written last. Only a lone "{" or "(", with nothing but blanks after it, can join; a longer
// opener gets lines of its own.
bool ShouldJoinOpener(const CGenCodeWriter& writer, const WCHAR* statementLine, const WCHAR* opener) {
    if (!opener || !*opener || *SkipBlanks(opener + 1)) return false;
    // The statement's own text is asked before the writer's last line, because a statement of
    // several lines may start with "if" or "for" while its last line starts with something else.
    if (opener[0] == u'{' && statementLine && IsBlockWord(FirstWord(LineBody(statementLine)))) return true;
    const std::u16string_view body = LineBody(writer.GetLastLine());
    const std::u16string_view word = FirstWord(body);
    // "(" joins only a bare declaration word, as in "import (". After "var x" there is text behind
    // the word, so the bracket is not joined.
    if (opener[0] == u'(')
        return (word == u"import" || word == u"var" || word == u"const" || word == u"type") &&
               SkipBlanks(body.substr(word.size())).empty();
    if (opener[0] != u'{') return false;
    const std::u16string_view lastWord = LastWord(body);
    return IsBlockWord(word) || EndsWithFuncParameters(body) || lastWord == u"interface" ||
           lastWord == u"struct";
}

// Writes what belongs under an element: for a statement the opener, the children four columns
// deeper and the closer; for other elements just the children at the given indent, without braces.
// It and GenerateStatementLine call each other, which is how nested blocks are written. lineText
// is the statement's translated text and serves only to decide whether the opener joins it.
void CPSGoClassGenerator::GenerateBlock(CPrgElement* element, const WCHAR* lineText, CGenCodeWriter& writer,
                                        std::int64_t indent, CGenCodeWriter& fileWriter) {
    const bool isStatement = element->GetKind() == kPrgKindStatement;
    const CPrgElementGroup* children = element->GetChildGroupIfAny(1);
    const bool hasChildren = children && children->GetCount() > 0;
    const CPrgElement* callee = isStatement ? ResolvedEmbeddedMethod(element) : nullptr;
    const GoVocabularyEntry* entry = FindGoVocabulary(Keyword(element));
    const bool alwaysBlock =
        (entry && (entry->flags & kGoVocabAlwaysBlock)) || (callee && (Flags(callee) & PECD_EMBED_HAS_BODY));
    // A statement without children still gets its braces when its vocabulary entry or its embedded
    // method demands a body, since Go accepts no "for" or "if" without one.
    if (!hasChildren && (!isStatement || !alwaysBlock)) return;
    const std::int64_t inner = isStatement ? indent + 4 : indent;
    if (isStatement) {
        const WCHAR* opener = callee && !Data(callee)->Extension().bodyHeader.IsEmpty()
                                  ? Data(callee)->Extension().bodyHeader.GetText()
                                  : u"{";
        if (std::u16string(opener) != kNothing) {
            if (ShouldJoinOpener(writer, lineText, opener)) {
                const GenCodeLineEntry mark = GetElementSourceMark(element);
                writer.AppendToLastLine(&mark, opener);
            } else {
                EmitCodeLines(writer, element, indent, opener);
            }
        }
    }
    CWString left;
    CWString right;
    // Go refuses a local variable that is declared and not used. The unused ones of a run of
    // declarations are collected and discarded together: for a and b, left becomes "_, _" and
    // right "a, b", written as "_, _ = a, b". Both sides must grow by one item at a time to stay
    // in step.
    auto flush = [&] {
        if (left.IsEmpty()) return;
        EmitIndentedCodeLinesF(writer, element, inner, u"%s = %s", left.GetText(), right.GetText());
        left.Free();
        right.Free();
    };
    for (std::int64_t i = 0; hasChildren && i < children->GetCount(); ++i) {
        CPrgElement* child = children->GetAt(i);
        const int kind = child->GetKind();
        if (kind == kPrgKindStatement) {
            // The discarding line has to come after the declarations it names, so it is held back
            // until the next statement, or until the end of the children.
            flush();
            GenerateStatementLine(child, writer, inner, fileWriter);
        } else if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
            // Constants need no discarding, because Go accepts unused ones. Static variables and
            // those marked as used are left out too.
            if (kind == kPrgKindVariable && !child->IsStatic() && !(Flags(child) & PECD_USED)) {
                left.Append(left.IsEmpty() ? u"_" : u", _");
                if (!right.IsEmpty()) right.Append(u", ");
                right.Append(GoOutName(child));
            }
            DeclareVariable(child, writer, inner, fileWriter);
        }
    }
    flush();
    if (!isStatement) return;
    // A counted loop without operands is written as a bare "for", which would run forever. The
    // "break" at the end of its body lets the body run once.
    if (Keyword(element) == 43 && OperandCount(element) == 0) EmitCodeLines(writer, element, inner, u"break");
    const WCHAR* closer = u"}";
    // A tail that is empty or holds only blanks keeps the plain "}".
    if (callee && *SkipBlanks(Data(callee)->Extension().bodyTail.GetText()))
        closer = Data(callee)->Extension().bodyTail.GetText();
    if (std::u16string(closer) != kNothing) EmitCodeLines(writer, element, indent, closer);
}

void CPSGoClassGenerator::GenerateStatementLine(CPrgElement* statement, CGenCodeWriter& writer,
                                                std::int64_t indent, CGenCodeWriter& fileWriter) {
    // Each nesting level has its own buffer, picked by m_lineDepth and used again by later
    // statements of that level. The line is still read after nested statements have been
    // generated, so m_lineTexts must be a container that keeps references to its elements valid
    // when it grows.
    if (m_lineTexts.size() == m_lineDepth) m_lineTexts.emplace_back().SetStep(1024);
    CWString& line = m_lineTexts[m_lineDepth++];
    line.EmptyKeepingBlock();
    TranslateOperand(statement, line, false, true);
    // A statement that translates to nothing writes no line, but its block is still generated
    // below.
    if (!line.IsEmpty()) {
        const WCHAR* text = line.GetText();
        // The character after "else" is checked so that a call such as "elsewhere()" is not taken
        // for the keyword. Go wants "else" on the line of the "}" before it, hence the joining.
        const bool isElse =
            std::u16string_view(text).substr(0, 4) == u"else" && (text[4] == u' ' || !text[4]);
        if (isElse && writer.GetLastLine().ends_with(u'}')) {
            const GenCodeLineEntry mark = GetElementSourceMark(statement);
            writer.AppendToLastLine(&mark, text);
        } else {
            EmitCodeLines(writer, statement, indent, text);
        }
    }
    GenerateBlock(statement, line.GetText(), writer, indent, fileWriter);
    // The level is given back only after GenerateBlock, since nested statements would otherwise
    // overwrite the text it is working with.
    --m_lineDepth;
}

// Appends only the head of the statement to out; braces and body come from GenerateBlock. An
// operand count that a keyword does not accept can leave out unchanged, and then no line is
// written.
void CPSGoClassGenerator::WriteKeywordStatement(CPrgElement* statement, int keyword, CWString& out) {
    const std::int64_t count = OperandCount(statement);
    switch (keyword) {
        case 42:
            AppendGoToken(out, u"for");
            // A loop on a constant true condition becomes a bare "for", Go's form of an endless
            // loop.
            if (count == 1 && IsTrueConstant(Operand(statement, 0))) break;
            out.AddChar(u' ');
            for (std::int64_t i = 0; i < count; ++i)
                TranslateOperand(Operand(statement, i), out, false, true);
            break;
        case 43:
            WriteCountedLoop(statement, out);
            break;
        case 44:
        case 46:
        case 47:
        case 48:
            AppendGoToken(out, GoVocabularyTable[keyword].text);
            if (count > 0) AppendArguments(statement, out);
            break;
        case 45:
            // The text has to start with "else" and then a blank or nothing, because
            // GenerateStatementLine recognises it by that when it joins it to the closing brace.
            AppendGoToken(out, u"else");
            if (count == 1) {
                out.Append(u" if ");
                TranslateOperand(Operand(statement, 0), out, false, true);
            }
            break;
        case 57: {
            if (count < 1 || count > 2) break;
            CWString condition;
            TranslateOperand(Operand(statement, 0), condition, false, true);
            CWString message;
            if (count == 2)
                TranslateOperand(Operand(statement, 1), message, false, true);
            else
                message.Assign(u"\"运行时校验出错\"");
            const bool wrapCondition = PrecedenceOf(Operand(statement, 0)) > 0;
            out.AppendFormat(wrapCondition ? u"quarr.Assert((%s), %s)" : u"quarr.Assert(%s, %s)",
                             condition.GetText(), message.GetText());
            break;
        }
        case 59:
        case 60:
            WriteHookStatement(statement, keyword, out);
            break;
        default:
            break;
    }
}

// The operands are start, end, variable and step. The end itself is not reached: 0, 10, i, 1 gives
// "for i = 0; i < 10; i++", and 10, 0, i, -2 gives "for i = 10; i > 0; i -= 2". The variable is
// assigned with "=", so it must be declared before the loop and keeps its value afterwards. The
// end stands in the loop condition, so Go evaluates it again before each round.
void CPSGoClassGenerator::WriteCountedLoop(CPrgElement* statement, CWString& out) {
    const std::int64_t count = OperandCount(statement);
    if (count == 0) return AppendGoToken(out, u"for");
    std::int64_t step = 0;
    // The step must be a constant other than 0, because its sign decides here between "<" and ">".
    // With anything else no text is written.
    if (count != 4 || !ReadIntegerConstant(Operand(statement, 3), step) || step == 0) return;
    CPrgElement* variable = Operand(statement, 2);
    const CDataTypeRef type = TypeOf(variable);
    if (type.basicTypeId != 3 || type.dimensionCount > 0) Report(statement, kPsMsgLoopVariableType);
    CWString name;
    TranslateOperand(variable, name, false, true);
    CWString start;
    TranslateOperand(Operand(statement, 0), start, false, true);
    CWString end;
    TranslateOperand(Operand(statement, 1), end, false, true);
    // "for i = from; i < to; i++", the bounds in parentheses where their operators bind more loosely.
    auto append = [&out](const CWString& text) { out.AppendN(text.GetText(), text.GetLength()); };
    auto appendBound = [&](const CWString& text, bool wrap) {
        if (wrap) out.AddChar(u'(');
        append(text);
        if (wrap) out.AddChar(u')');
    };
    out.Append(u"for ");
    append(name);
    out.Append(u" = ");
    appendBound(start, PrecedenceOf(Operand(statement, 0)) >= 8);
    out.Append(u"; ");
    append(name);
    out.Append(step > 0 ? u" < " : u" > ");
    // The end stands beside a comparison operator, so it needs parentheses from a lower precedence
    // number (5) than the start (8), which only follows "=".
    appendBound(end, PrecedenceOf(Operand(statement, 1)) >= 5);
    out.Append(u"; ");
    append(name);
    if (step == 1)
        out.Append(u"++");
    else if (step == -1)
        out.Append(u"--");
    else
        out.AppendFormat(step > 0 ? u" += %I64d" : u" -= %I64d", step > 0 ? step : -step);
}

// Keyword 59 hooks the events of an object with a tag as second operand; keyword 60 takes the
// object alone and unhooks, which HookEvents learns from a null tag. A wrong operand count, an
// array or an object without a class writes nothing.
void CPSGoClassGenerator::WriteHookStatement(CPrgElement* statement, int keyword, CWString& out) {
    const std::int64_t needed = keyword == 59 ? 2 : 1;
    if (OperandCount(statement) != needed) return;
    CPrgElement* object = Operand(statement, 0);
    const CDataTypeRef type = TypeOf(object);
    if (!type.classElement || type.dimensionCount > 0) return;
    CWString source;
    TranslateOperand(object, source, false, true);
    const CPrgElement* named = Resolved(object);
    // HookEvents repeats the source text once for every event. Anything but a plain name, such as
    // a method call, is therefore first stored in a temporary variable, so that it is evaluated
    // once and all events are set on the same object.
    if (!(Keyword(object) < 0 && named && named->GetKind() != kPrgKindMethod)) {
        CWString temp;
        MakeTempName(temp);
        out.AppendFormat(PrecedenceOf(object) >= 8 ? u"%s := (%s)\r\n" : u"%s := %s\r\n", temp.GetText(),
                         source.GetText());
        source = std::move(temp);
    }
    CWString tag;
    if (keyword == 59) TranslateOperand(Operand(statement, 1), tag, false, true);
    // HookEvents clears the buffer it is given, so it gets its own; passing out would lose the
    // line that declares the temporary variable.
    CWString lines;
    if (!HookEvents(type.classElement, source.GetText(), keyword == 59 ? tag.GetText() : nullptr, lines)) {
        Report(statement, kPsMsgNoEventHandler, m_class->GetName());
        return;
    }
    out.AppendBuffer(lines);
}

// Works in two passes: it first picks, from the event receivers of m_class, one receiver for each
// event of the source, then writes one assignment per event. An empty source means the object
// itself (pobjThis), a null tag means unhooking. When no receiver fits, it returns false and
// leaves out untouched.
bool CPSGoClassGenerator::HookEvents(CPrgElement* sourceClass, const WCHAR* source, const WCHAR* tag,
                                     CWString& out) {
    struct Kept {
        const CPrgElement* event;
        const CPrgElement* receiver;
        CPrgElement* cls;
    };
    std::vector<Kept> kept;
    const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        const CPrgElement* receiver = members->GetAt(i);
        if (receiver->GetKind() != kPrgKindMethod || receiver->GetMethodType() != kPrgMethodEventReceiver)
            continue;
        const CPrgElement* first = FirstParameter(receiver);
        const CDataTypeRef firstType = TypeOf(first);
        CPrgElement* cls = firstType.dimensionCount == 0 ? firstType.classElement : nullptr;
        // The receiver's first parameter tells which class it listens to; it fits when the source
        // is of that class or derived from it.
        if (!cls || !DerivesFrom(sourceClass, cls)) continue;
        const CPrgElement* event = HandledEvent(receiver, cls);
        if (!event || !DerivesFrom(event->GetOwnerClass(), cls)) continue;
        bool replaced = false;
        // An event field holds one function, so two receivers of one event cannot both stay. The
        // one whose parameter class is more derived wins in either order, and for equal classes
        // the later one does. The flag is set even when the earlier receiver stays, which prevents
        // a second entry for the event.
        for (Kept& entry : kept) {
            if (entry.event != event) continue;
            if (DerivesFrom(cls, entry.cls)) entry = {event, receiver, cls};
            replaced = true;
        }
        if (!replaced) kept.push_back({event, receiver, cls});
    }
    if (kept.empty()) return false;
    out.Free();
    CWString tagText(tag ? tag : kEmptyText);
    std::int64_t tagValue = 0;
    // An integer literal is copied into each handler as it stands. Any other tag goes into an int
    // variable first: the handlers are closures, and an expression inside them would be evaluated
    // again at every event instead of once when hooking.
    if (tag && !ReadInteger(tag, tagValue)) {
        CWString temp;
        MakeTempName(temp);
        out.AppendFormat(u"var %s int = %s", temp.GetText(), tag);
        tagText = std::move(temp);
    }
    for (const Kept& entry : kept) {
        if (!out.IsEmpty()) out.Append(u"\r\n");
        CWString slot;
        GoEventFieldName(entry.event, slot);
        out.AppendFormat(u"%s.%s", *source ? source : u"pobjThis", slot.GetText());
        if (!tag) {
            out.Append(u" = nil");
            continue;
        }
        CWString parameters;
        ParameterList(entry.event, parameters, true);
        CWString result;
        const CDataTypeRef resultType = TypeOf(entry.event);
        if (!resultType.IsNone()) {
            CWString typeText;
            result.Format(u" %s", TypeText(true, resultType, true, false, typeText));
        }
        CWString arguments;
        ArgumentList(entry.event, arguments);
        CWString className;
        if (IsOwnPackage(entry.cls))
            className.Assign(GoOutName(entry.cls));
        else
            className.Format(u"%s.%s", GoOutName(entry.cls->GetDocPackageElement()), GoOutName(entry.cls));
        // For an event with one int parameter a, tag 5 and no result, the handler has the form
        // "func(objEventSource quarr.IObject, a int) { pobjThis.R(quarr.CnvObj[C](objEventSource),
        // 5, a) }", spread over three lines. The parameter and argument texts follow without a
        // separator, so each must bring its own leading comma.
        out.AppendFormat(
            u" = func(objEventSource quarr.IObject%s)%s {\r\n    "
            u"%spobjThis.%s(quarr.CnvObj[%s](objEventSource), %s%s)\r\n}",
            parameters.GetText(), result.GetText(), resultType.IsNone() ? u"" : u"return ",
            GoOutName(entry.receiver), className.GetText(), tagText.GetText(), arguments.GetText());
    }
    return true;
}

// Hooks the events of the class's own object with tag 0. Only an attribute that is present and
// false turns this off, and a class without fitting receivers simply gets no lines, whereas
// WriteHookStatement reports that case.
void CPSGoClassGenerator::AutoHookClass(CGenCodeWriter& writer) {
    bool enabled = true;
    if (m_class->GetBoolAttribute(u"@自动挂接事件", &enabled) && !enabled) return;
    CWString lines;
    if (HookEvents(m_class, u"", u"0", lines)) EmitCodeLines(writer, m_class, 0, lines.GetText());
}

// Does the same for an object held in a member, with "pobjThis." and the member's name as source.
// Arrays and members without a class type have no events to hook and are passed over.
void CPSGoClassGenerator::AutoHookMember(CPrgElement* member, CGenCodeWriter& writer) {
    bool enabled = true;
    if (member->GetBoolAttribute(u"@自动挂接事件", &enabled) && !enabled) return;
    const CDataTypeRef type = TypeOf(member);
    if (!type.classElement || type.dimensionCount > 0) return;
    CWString source;
    source.Format(u"pobjThis.%s", GoOutName(member));
    CWString lines;
    if (HookEvents(type.classElement, source.GetText(), u"0", lines))
        EmitCodeLines(writer, member, 0, lines.GetText());
}
