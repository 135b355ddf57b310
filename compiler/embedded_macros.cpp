// Defining embedded macros: the name and parameter list after the macro keyword, the body with its
// continuation lines joined, and every use of a parameter replaced by its numbered placeholder.
#include "compiler/embedded_macros.h"

#include <string>
#include <string_view>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_line.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

bool IsBlankOrTab(WCHAR c) { return c == u' ' || c == u'\t'; }

// Counts characters, not columns: a tab adds one just as a blank does, so the result can go
// straight to remove_prefix. A text of nothing but blanks answers its full length.
std::size_t LeadingIndentation(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsBlankOrTab(text[n])) ++n;
    return n;
}

// The position of the ")" that closes the "(" at open, or npos.
std::size_t FindClosingParenthesis(std::u16string_view text, std::size_t open) {
    // The text at open must be "(", which takes the depth to 1. Nested pairs raise and lower it,
    // so for "(a(b)c)" with open 0 the ")" at 4 brings it back to 1 and the one at 6 to 0, which
    // is the answer.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == u'(') ++depth;
        if (text[i] == u')' && --depth == 0) return i;
    }
    return std::u16string_view::npos;
}

// Filled by ReadHeader from the macro's own line. JoinContinuationLines then extends body in
// place, and SubstituteParameters reads the finished header. A parameter's position in the vector
// is the number written into its placeholder.
struct MacroHeader {
    std::u16string name;
    std::vector<std::u16string> parameters;
    std::u16string body;  // the first line of the body, leading blanks skipped
};

// The name, the parameter list and the first body line; false (reported) when they are invalid.
bool ReadHeader(CPrgCompileContext& context, CPrgElement* line, std::u16string_view text, MacroHeader& out) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    const WCHAR* begin = text.data();
    const WCHAR* nameEnd = SkipNameTokenInRange(begin, begin + text.size());
    if (!nameEnd) {
        ReportCompileMessage(context, line, kCompileMsgMissingMacroName);
        return false;
    }
    out.name.assign(begin, nameEnd);
    std::size_t rest = static_cast<std::size_t>(nameEnd - begin);
    // The "(" must follow the name directly. In "max(a, b) x" it opens a parameter list, while in
    // "max (a)" the blank ends the header and "(a)" becomes the body of a macro without
    // parameters.
    if (rest < text.size() && text[rest] == u'(') {
        const std::size_t close = FindClosingParenthesis(text, rest);
        if (close == std::u16string_view::npos) {
            ReportCompileMessage(context, line, kCompileMsgBracketMismatch);
            return false;
        }
        // For "max(a, b) x" rest is 3 and close is 8, so the list is the four characters "a, b".
        // An empty or blank list skips the loop and leaves the macro without parameters.
        std::u16string_view list = text.substr(rest + 1, close - rest - 1);
        for (std::size_t start = 0; !TrimBlanks(list).empty();) {
            // A missing comma gives npos, which the min turns into the list's end, so the last
            // parameter is cut like the others. In "a, b" the first pass ends at 1, the second
            // starts at 2 and ends at 4, where the loop breaks.
            const std::size_t comma = std::min(list.find(u',', start), list.size());
            const std::u16string parameter(TrimBlanks(list.substr(start, comma - start)));
            if (!IsValidName(parameter.c_str())) {
                ReportCompileMessage(context, line, kCompileMsgBadMacroParameter, out.name.c_str(),
                                     parameter.c_str());
                return false;
            }
            // Names must differ because SubstituteParameters takes the first match. A second
            // parameter of the same name could not be reached and would be counted as unused.
            for (const std::u16string& other : out.parameters) {
                if (other != parameter) continue;
                ReportCompileMessage(context, line, kCompileMsgDuplicateMacroParameter, out.name.c_str(),
                                     parameter.c_str());
                return false;
            }
            out.parameters.push_back(parameter);
            if (comma == list.size()) break;
            start = comma + 1;
        }
        rest = close + 1;
    }
    std::u16string_view body = text.substr(rest);
    while (!body.empty() && body.front() <= u' ') body.remove_prefix(1);
    out.body.assign(body);
    return true;
}

// Joins the lines that a body line ending with "\" continues onto, clearing each.
void JoinContinuationLines(CPrgCompileContext& context, CPrgElement* line, std::int64_t index,
                           std::u16string& body) {
    CPrgElementGroup* group = line->GetGroup();
    // npos means not yet decided. The first continuation line settles the value, and the later
    // ones lose at most that many leading blanks, which keeps their relative indentation.
    std::size_t indentation = std::u16string::npos;  // of the first line that carries body text
    if (!TrimBlanks(body).empty() && body.back() != u'\\') indentation = 0;
    CWString code;
    for (std::int64_t next = index + 1; !body.empty() && body.back() == u'\\'; ++next) {
        // The "\" goes before the checks for a following line, so a body whose continuation is
        // missing does not keep it. The blanks in front of it go too, which lets the quote test
        // below see the last real character.
        body.pop_back();
        while (!body.empty() && IsBlankOrTab(body.back())) body.pop_back();
        if (!group || next >= group->GetCount()) break;
        CPrgElement* continuation = group->GetAt(next);
        if (!IsEmbeddedTargetLine(continuation)) break;
        std::u16string_view text(GetEmbeddedCode(continuation, code, *context.environment));
        // If the macro line held just "\", the first continuation line sets the margin: with 4
        // blanks there, a later line with 6 keeps 2. If the macro line already had body text, the
        // margin is 0 and the lines keep their blanks.
        if (indentation == std::u16string::npos) indentation = body.empty() ? LeadingIndentation(text) : 0;
        text.remove_prefix(std::min(LeadingIndentation(text), indentation));
        // Two string literals that meet at the line break become one: a body ending in "ab" with
        // its quote and a line starting with a quote and cd give a single literal abcd. Otherwise
        // a line break is put between them, except while the body is still empty.
        if (!body.empty() && body.back() == u'"' && !text.empty() && text.front() == u'"') {
            body.pop_back();
            text.remove_prefix(1);
        } else if (!body.empty()) {
            body += u"\r\n";
        }
        body += text;
        // The text is a view, so it is copied into the body before the line it came from is reset.
        continuation->ResetStatement();
    }
}

// Numbers start at 0, so the first parameter becomes "@<-=!0!=->". The digits are plain ASCII and
// widen one to one.
std::u16string ParameterPlaceholder(std::size_t index) {
    std::u16string text(kMacroParameterPrefix);
    for (const char digit : std::to_string(index)) text += static_cast<WCHAR>(digit);
    return text + kMacroParameterSuffix;
}

// Every use of a parameter in the body replaced by its placeholder ("#p" quoted, "##" joins); quoted
// runs are copied as they are. False (reported) on an unclosed quote or an unused parameter.
bool SubstituteParameters(CPrgCompileContext& context, CPrgElement* line, const MacroHeader& header,
                          std::u16string& out) {
    const std::u16string& body = header.body;
    std::vector<bool> used(header.parameters.size(), false);
    out.clear();
    for (std::size_t i = 0; i < body.size();) {
        const WCHAR c = body[i];
        if (c == u'"' || c == u'\'') {
            // A backslash skips the character after it, so an escaped quote does not end the run.
            // A backslash as the last character moves close past the end, which the test below
            // treats as an unclosed quote. Parameter names inside the run do not count as uses.
            std::size_t close = i + 1;
            while (close < body.size() && body[close] != c) close += body[close] == u'\\' ? 2 : 1;
            if (close >= body.size()) {
                ReportCompileMessage(
                    context, line, c == u'"' ? kCompileMsgMissingDoubleQuote : kCompileMsgMissingSingleQuote);
                return false;
            }
            out.append(body, i, close + 1 - i);
            i = close + 1;
            continue;
        }
        if (!IsIdentifierChar(c)) {
            out += c;
            ++i;
            continue;
        }
        // The whole run of identifier characters is taken before comparing, so parameter "a" does
        // not match inside "ab".
        std::size_t end = i;
        while (end < body.size() && IsIdentifierChar(body[end])) ++end;
        const std::u16string_view name(body.data() + i, end - i);
        std::size_t parameter = 0;
        while (parameter < header.parameters.size() && header.parameters[parameter] != name) ++parameter;
        // A run that begins with a digit, such as "1a", is copied whole even if a parameter has
        // that spelling, because it is not a name.
        if (!IsIdentifierStartChar(c) || parameter == header.parameters.size()) {
            out.append(name);
            i = end;
            continue;
        }
        used[parameter] = true;
        const std::u16string placeholder = ParameterPlaceholder(parameter);
        // "##" must be tested before "#", since it ends in "#" too. With parameter a, "x##a##y"
        // first puts "x##" in out. Those two signs are dropped for the placeholder, and the pair
        // after the name is skipped below, giving "x@<-=!0!=->y".
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, u"##") == 0) {
            out.resize(out.size() - 2);
            out += placeholder;
        } else if (!out.empty() && out.back() == u'#') {
            // The "#" is already in out as an ordinary character, so it is taken back and the
            // placeholder is put between double quotes.
            out.pop_back();
            out += u'"' + placeholder + u'"';
        } else {
            out += placeholder;
        }
        i = body.compare(end, 2, u"##") == 0 ? end + 2 : end;
    }
    bool allUsed = true;
    // The loop goes on after the first unused parameter, so one compile reports them all.
    for (std::size_t p = 0; p < used.size(); ++p) {
        if (used[p]) continue;
        ReportCompileMessage(context, line, kCompileMsgUnusedMacroParameter, header.name.c_str(),
                             header.parameters[p].c_str());
        allUsed = false;
    }
    return allUsed;
}

bool DefineMacro(CPrgCompileContext& context, CPrgElement* line, CPrgElementCompilingData* data,
                 const WCHAR* definition, std::int64_t index) {
    if (line->GetKind() == kPrgKindStatement) {
        ReportCompileMessage(context, line, kCompileMsgMacroInMethod);
        return false;
    }
    MacroHeader header;
    if (!ReadHeader(context, line, definition, header)) return false;
    const std::uint32_t hash = HashWideText(header.name.c_str());
    const CPrgElement* cls = line->GetOwnerClass();
    // The scope must match as well as the name, so a class and the document level may both have a
    // macro of this name. This check comes before the joining, so a duplicate leaves its
    // continuation lines untouched.
    if (CPrgElement* other = context.macros.Find(header.name.c_str(), hash, cls)) {
        ReportCompileMessage(context, line, kCompileMsgDuplicateMacro, header.name.c_str());
        ReportCompileMessage(context, other, kCompileMsgOtherMacroLocation, header.name.c_str());
        return false;
    }
    JoinContinuationLines(context, line, index, header.body);
    std::u16string body;
    if (!SubstituteParameters(context, line, header, body)) return false;
    // These fields must be set before the line goes into the index: Add reads the hash from them,
    // and Find compares the name stored here.
    data->MakeExtension().macroName.Assign(header.name.c_str());
    data->MakeExtension().macroNameHash = hash;
    data->MakeExtension().macroParameterCount = static_cast<std::int32_t>(header.parameters.size());
    data->flags |= PECD_EMBEDDED_CODE;
    // The line's own text is replaced by the finished body. The trimmed view is copied into a
    // string first because c_str needs a terminator.
    line->ResetWithName(std::u16string(TrimBlanks(body)).c_str());
    if (CDocCompilingData* docData = line->GetDocument()->GetCompilingData()) docData->macroList.Append(line);
    context.macros.Add(line, cls);
    return true;
}

}  // namespace

void CEmbeddedMacroIndex::Add(CPrgElement* line, const CPrgElement* cls) {
    m_byHash[line->GetCompilingData()->Extension().macroNameHash].push_back({line, cls});
}

// Equal hashes do not prove equal names, so the text is compared too. The entries hold plain
// pointers that the index does not own; the lines must outlive it or be cleared from it first.
CPrgElement* CEmbeddedMacroIndex::Find(const WCHAR* name, std::uint32_t hash, const CPrgElement* cls) const {
    const auto found = m_byHash.find(hash);
    if (found == m_byHash.end()) return nullptr;
    for (const Entry& entry : found->second) {
        if (entry.cls == cls &&
            TextsEqual(entry.line->GetCompilingData()->Extension().macroName.GetText(), name))
            return entry.line;
    }
    return nullptr;
}

int DefineEmbeddedMacro(CPrgCompileContext& context, CPrgElement* line, CPrgElementCompilingData* data,
                        const WCHAR* definition, std::int64_t index) {
    if (DefineMacro(context, line, data, definition, index)) return kWalkContinue;
    // A failed statement is emptied and kept unless it is a statement with an empty block. That
    // one, like a failed line of another kind, is answered with kWalkRemove for the walker to act
    // on.
    if (line->GetKind() == kPrgKindStatement && !IsStatementWithEmptyBlock(line)) {
        line->ResetStatement();
        return kWalkContinue;
    }
    return kWalkRemove;
}

CPrgElement* CPrgCompileContext::FindMacroByName(const WCHAR* name, const CPrgElement* cls,
                                                 const CPrgElement* fromElement) {
    const std::uint32_t hash = HashWideText(name);
    // A given class is searched alone, with no fallback. Without one, the class that owns
    // fromElement is tried before the document level, so a class macro hides a document macro of
    // the same name.
    if (cls) return macros.Find(name, hash, cls);
    if (const CPrgElement* owner = fromElement ? fromElement->GetOwnerClass() : nullptr)
        if (CPrgElement* found = macros.Find(name, hash, owner)) return found;
    return macros.Find(name, hash, nullptr);
}
