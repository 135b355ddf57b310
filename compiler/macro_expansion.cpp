// Declaration step 9: every "@m<name>" or "@m<class.name>" reference in a line of embedded code is
// replaced by the macro's body, its parameter placeholders by the arguments that follow the reference,
// round after round until nothing is left to expand.
#include <string>
#include <string_view>
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_macros.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

constexpr std::u16string_view kReferenceMark = u"@m<";

// The position after the quoted run that starts at i (the end of the text when it does not close).
std::size_t SkipQuotedRun(std::u16string_view text, std::size_t i) {
    const WCHAR quote = text[i];
    for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == u'\\') ++i;
    return std::min(i + 1, text.size());
}

// The position of the ")" closing the list that opens at open, outside quotes; npos when not closed.
std::size_t FindListEnd(std::u16string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size();) {
        const WCHAR c = text[i];
        if (c == u'"' || c == u'\'') {
            i = SkipQuotedRun(text, i);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') ++depth;
        if ((c == u')' || c == u']' || c == u'}') && --depth == 0) return i;
        ++i;
    }
    return std::u16string_view::npos;
}

// The arguments between the parentheses, split at commas outside quotes and brackets, trimmed.
std::vector<std::u16string> SplitArguments(std::u16string_view list) {
    std::vector<std::u16string> arguments;
    if (TrimBlanks(list).empty()) return arguments;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size();) {
        if (i == list.size() || (list[i] == u',' && depth == 0)) {
            arguments.emplace_back(TrimBlanks(list.substr(start, i - start)));
            start = ++i;
            continue;
        }
        const WCHAR c = list[i];
        if (c == u'"' || c == u'\'') {
            i = SkipQuotedRun(list, i);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') ++depth;
        if (c == u')' || c == u']' || c == u'}') --depth;
        ++i;
    }
    return arguments;
}

// The blanks and tabs that open the line of text holding position.
std::u16string_view LineIndentation(std::u16string_view text, std::size_t position) {
    const std::size_t lineStart = text.rfind(u'\n', position);
    const std::size_t begin = lineStart == std::u16string_view::npos ? 0 : lineStart + 1;
    std::size_t end = begin;
    while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
    return text.substr(begin, end - begin);
}

// The body with each parameter placeholder replaced by its argument; the continuation lines of an
// argument indented like the body line that holds the placeholder.
std::u16string SubstituteArguments(std::u16string_view body, const std::vector<std::u16string>& arguments) {
    const std::u16string_view prefix(kMacroParameterPrefix), suffix(kMacroParameterSuffix);
    std::u16string out;
    std::size_t i = 0;
    for (std::size_t at = body.find(prefix); at != std::u16string_view::npos; at = body.find(prefix, i)) {
        std::size_t digits = at + prefix.size(), index = 0;
        while (digits < body.size() && body[digits] >= u'0' && body[digits] <= u'9')
            index = index * 10 + (body[digits++] - u'0');
        if (digits == at + prefix.size() || body.compare(digits, suffix.size(), suffix) != 0 ||
            index >= arguments.size()) {
            out.append(body.substr(i, digits - i));
            i = digits;
            continue;
        }
        out.append(body.substr(i, at - i));
        const std::u16string_view indentation = LineIndentation(body, at);
        for (const WCHAR c : arguments[index]) {
            out += c;
            if (c == u'\n') out.append(indentation);
        }
        i = digits + suffix.size();
    }
    out.append(body.substr(i));
    return out;
}

// The expansion of one line; Run reports what fails.
class CMacroExpansion {
public:
    CMacroExpansion(CPrgCompileContext& context, CPrgElement* line, std::int64_t index)
        : m_context(context), m_line(line), m_nextLine(index + 1) {}

    bool Run(std::u16string& text) {
        for (bool expanded = true; expanded;) {
            expanded = false;
            std::u16string out;
            for (std::size_t i = 0; i < text.size();) {
                if (text[i] == u'"' || text[i] == u'\'') {
                    const std::size_t end = SkipQuotedRun(text, i);
                    out.append(text, i, end - i);
                    i = end;
                } else if (text.compare(i, kReferenceMark.size(), kReferenceMark) == 0) {
                    if (!ExpandReference(text, i, out)) return false;
                    expanded = true;
                } else {
                    out += text[i++];
                }
            }
            text.swap(out);
        }
        return true;
    }

    const std::vector<CPrgElement*>& GetExpandedMacros() const { return m_expanded; }

private:
    // Expands the reference at i into out and moves i past it and its argument list.
    bool ExpandReference(std::u16string& text, std::size_t& i, std::u16string& out) {
        const std::size_t close = text.find(u'>', i + kReferenceMark.size());
        if (close == std::u16string::npos) {
            ReportCompileMessage(m_context, m_line, kCompileMsgEmbeddedNameMissingAngle);
            return false;
        }
        const std::u16string reference(TrimBlanks(
            std::u16string_view(text).substr(i + kReferenceMark.size(), close - i - kReferenceMark.size())));
        CPrgElement* macro = FindMacro(reference);
        if (!macro) return false;
        for (const CPrgElement* done : m_expanded) {
            if (done != macro) continue;
            ReportCompileMessage(m_context, m_line, kCompileMsgMacroRecursion, reference.c_str());
            return false;
        }
        m_expanded.push_back(macro);
        const CPrgElementCompilingData* data = macro->GetCompilingData();
        i = close + 1;
        if (data->Extension().macroParameterCount == 0) {
            out += macro->GetName();
            return true;
        }
        std::vector<std::u16string> arguments;
        if (!ReadArguments(text, i, data->Extension().macroName.GetText(), arguments)) return false;
        if (static_cast<std::int64_t>(arguments.size()) != data->Extension().macroParameterCount) {
            ReportCompileMessage(m_context, m_line, kCompileMsgMacroArgumentCount,
                                 data->Extension().macroName.GetText(), data->Extension().macroParameterCount,
                                 static_cast<int>(arguments.size()));
            return false;
        }
        out += SubstituteArguments(macro->GetName(), arguments);
        return true;
    }

    // The macro a reference names ("name" or "class.name"); null when none (reported).
    CPrgElement* FindMacro(const std::u16string& reference) {
        const std::size_t point = reference.rfind(u'.');
        if (point == std::u16string::npos) {
            CPrgElement* macro = m_context.FindMacroByName(reference.c_str(), nullptr, m_line);
            if (!macro) ReportCompileMessage(m_context, m_line, kCompileMsgMacroNotFound, reference.c_str());
            return macro;
        }
        const std::u16string className = reference.substr(0, point), name = reference.substr(point + 1);
        CPrgElement* cls = m_context.ResolveClassForElement(className.c_str(), m_line, true);
        if (!cls) return nullptr;
        CPrgElement* macro = m_context.FindMacroByName(name.c_str(), cls, m_line);
        if (!macro)
            ReportCompileMessage(m_context, m_line, kCompileMsgMacroNotFoundInClass, className.c_str(),
                                 name.c_str());
        return macro;
    }

    // The parenthesised list after the reference (blanks allowed before it), joining the following code
    // lines while it does not close; no list gives no arguments.
    bool ReadArguments(std::u16string& text, std::size_t& i, const WCHAR* macroName,
                       std::vector<std::u16string>& arguments) {
        std::size_t open = i;
        while (open < text.size() && text[open] <= u' ') ++open;
        if (open >= text.size() || text[open] != u'(') return true;
        std::size_t end = FindListEnd(text, open);
        while (end == std::u16string::npos) {
            if (!JoinNextLine(text)) {
                ReportCompileMessage(m_context, m_line, kCompileMsgMacroArgumentsMissing, macroName);
                return false;
            }
            end = FindListEnd(text, open);
        }
        arguments = SplitArguments(std::u16string_view(text).substr(open + 1, end - open - 1));
        i = end + 1;
        return true;
    }

    bool JoinNextLine(std::u16string& text) {
        CPrgElementGroup* group = m_line->GetGroup();
        if (!group || m_nextLine >= group->GetCount()) return false;
        CPrgElement* next = group->GetAt(m_nextLine);
        CPrgElementCompilingData* data = next->GetCompilingData();
        if (!IsEmbeddedCodeData(data)) return false;
        text += u"\r\n";
        text += next->GetName();
        next->ResetStatement();
        data->flags &= ~PECD_EMBEDDED_CODE;
        ++m_nextLine;
        return true;
    }

    CPrgCompileContext& m_context;
    CPrgElement* m_line;
    std::int64_t m_nextLine;
    std::vector<CPrgElement*> m_expanded;
};

int ExpandMacroReferencesCallback(CPrgCompileContext& context, CPrgElement* element,
                                  CPrgElementCompilingData* data, std::int64_t index, std::int64_t*, void*,
                                  void*) {
    return context.ExpandMacroReferences(element, data, index);
}

}  // namespace

int CPrgCompileContext::ExpandMacroReferences(CPrgElement* element, CPrgElementCompilingData* data,
                                              std::int64_t index) {
    if (!IsEmbeddedCodeData(data) ||
        std::u16string_view(element->GetName()).find(kReferenceMark) == std::u16string_view::npos)
        return kWalkContinue;
    CMacroExpansion expansion(*this, element, index);
    std::u16string text(element->GetName());
    if (!expansion.Run(text)) {
        element->ResetStatement();
        data->flags &= ~PECD_EMBEDDED_CODE;
        return kWalkContinue;
    }
    element->SetName(text.c_str());
    CPrgDocData* document = element->GetDocument();
    CDocCompilingData* docData = document ? document->GetCompilingData() : nullptr;
    for (const CPrgElement* macro : expansion.GetExpandedMacros()) {
        CPrgDocData* used = macro->GetDocument();
        if (docData && used != document) docData->usedDocuments.AddUnique(&used);
    }
    return kWalkContinue;
}

// Only lines of target code hold references, and the lines the embedded-line step just made are the only
// ones: the walk it did over every body need not be done again when it made none.
void CPrgCompileContext::ExpandAllMacroReferences() {
    if (embeddedCodeLinesMade == 0) return;
    walker.ForEachElement(kPrgKindAny, WALK_ALLOW_REMOVAL, &ExpandMacroReferencesCallback, nullptr, nullptr);
}
