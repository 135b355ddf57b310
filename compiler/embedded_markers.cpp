// The one scanner of embedded-code markers: text outside quotes is copied, every "@" keyword "<" ... ">"
// is read into a marker (name, options or conditional text) and handed to the writer of its kind. Also
// the expansion of a line at its definition and the pass that drops embedded lines that do not expand.
#include <string_view>

#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_expansion.h"
#include "compiler/type_helpers.h"
#include "model/prg_element.h"

namespace {

// Each text ends with its "<" and holds no other, so no entry is the start of another: "pdt<"
// cannot match "pdt2<" or "pdt_list<". A new entry of this form may stand anywhere in the table.
struct MARKER_KEYWORD {
    std::u16string_view text;  // after the "@", "<" included
    int kind;
};

// In the order they are tried.
constexpr MARKER_KEYWORD kMarkerKeywords[] = {
    {u"<", kMarkerPath},
    {u"n<", kMarkerPathAlone},
    {u"dt<", kMarkerDataType},
    {u"pdt_list<", kMarkerArgumentTypes},
    {u"fdt<", kMarkerFullDataType},
    {u"dtat_vcls<", kMarkerIsValueClass},
    {u"dtat_ncls<", kMarkerIsNativeClass},
    {u"dtat_cls<", kMarkerIsClass},
    {u"dtat_not_cls<", kMarkerIsNotClass},
    {u"pvpt<", kMarkerConstantText},
    {u"pvpn<", kMarkerConstantName},
    {u"pdt<", kMarkerArgumentType},
    {u"pdt2<", kMarkerArgumentKind},
    {u"pad<", kMarkerArgumentDims},
    {u"pdt_ch<", kMarkerArgumentLetter},
    {u"pkg<", kMarkerPackage},
    {u"an<", kMarkerConvention},
    {u"sn<", kMarkerSpecial},
};

// A range test: the enumerators from kMarkerIsValueClass to kMarkerIsNotClass must stay adjacent,
// or a kind put between them would be read as a type test.
bool IsTypeTest(int kind) { return kind >= kMarkerIsValueClass && kind <= kMarkerIsNotClass; }

bool IsBlank(WCHAR c) { return c <= u' '; }

// The position after the quoted run that starts at i; npos when the quote is not closed.
std::size_t SkipQuoted(std::u16string_view text, std::size_t i) {
    const WCHAR quote = text[i];
    for (++i; i < text.size(); ++i) {
        // The character after a backslash is passed over, so \" does not end the run. A backslash
        // at the very end moves i past the text, and the quote counts as not closed.
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return std::u16string_view::npos;
}

// The ">" that closes a marker body starting at begin: every "<" opens a level, quotes are skipped.
std::size_t FindMarkerEnd(std::u16string_view text, std::size_t begin) {
    // Starts at 1 because the marker's own "<" belongs to the keyword, before begin. For
    // "List<int>>" read from 0, the depth goes to 2, back to 1 at index 8 and to 0 at index 9,
    // which is returned.
    int depth = 1;
    for (std::size_t i = begin; i < text.size();) {
        const WCHAR c = text[i];
        if (c == u'"' || c == u'\'') {
            const std::size_t end = SkipQuoted(text, i);
            i = end == std::u16string_view::npos ? i + 1 : end;
            continue;
        }
        if (c == u'<') ++depth;
        if (c == u'>' && --depth == 0) return i;
        ++i;
    }
    return std::u16string_view::npos;
}

const MARKER_KEYWORD* MatchKeyword(std::u16string_view rest) {
    for (const MARKER_KEYWORD& keyword : kMarkerKeywords)
        if (rest.substr(0, keyword.text.size()) == keyword.text) return &keyword;
    return nullptr;
}

// A name of parts joined by single points (full-width letters and digits count as ASCII).
bool IsDottedName(const std::u16string& name) {
    const WCHAR* begin = name.c_str();
    const WCHAR* end = begin + name.size();
    return !name.empty() && SkipDottedNameInRange(begin, end) == end;
}

std::u16string SeparatorOr(const WCHAR* text) { return IsEmptyText(text) ? u"." : text; }

}  // namespace

CEmbeddedExpansion::CEmbeddedExpansion(CPrgCompileContext& context, CPrgElement* line, CPrgElement* useSite,
                                       CPrgElement* method, bool checkOnly, const WCHAR* separator)
    : m_context(context),
      m_line(line),
      m_useSite(useSite),
      m_method(method),
      m_checkOnly(checkOnly),
      m_separator(separator) {
    const TARGET_LANGUAGE_INFO* language = context.environment->targetLanguage;
    m_scopeSeparator = SeparatorOr(language ? language->separators[0] : nullptr);
    m_memberSeparator = SeparatorOr(language ? language->separators[2] : nullptr);
}

// Scans a copy, since a type test that holds rewrites the rest of the text. Nothing collected in
// out, names and arguments is cleared at the start, so each run needs a fresh object. False means
// an error ended the run and out may hold part of the result; a line dropped by a marker returns
// true with all three empty.
bool CEmbeddedExpansion::Run(const std::u16string& source) {
    std::u16string text = source;
    for (std::size_t i = 0; i < text.size();) {
        const WCHAR c = text[i];
        if (c == u'"' || c == u'\'') {
            const std::size_t end = SkipQuoted(text, i);
            // After an unclosed quote only the quote itself is copied and scanning goes on behind
            // it, so markers after a lone apostrophe are still expanded. Inside a closed run they
            // stay plain text.
            const std::size_t stop = end == std::u16string::npos ? i + 1 : end;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        const MARKER_KEYWORD* keyword =
            c == u'@' ? MatchKeyword(std::u16string_view(text).substr(i + 1)) : nullptr;
        if (!keyword) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t bodyBegin = i + 1 + keyword->text.size();
        const std::size_t close = FindMarkerEnd(text, bodyBegin);
        if (close == std::u16string::npos) {
            Report(m_line, kCompileMsgEmbeddedNameMissingAngle);
            return false;
        }
        EMBEDDED_MARKER marker;
        marker.kind = keyword->kind;
        marker.alone = keyword->kind == kMarkerPathAlone;
        const std::u16string_view body = std::u16string_view(text).substr(bodyBegin, close - bodyBegin);
        const std::size_t comma = body.find(u',');
        marker.name = TrimBlanks(body.substr(0, comma));
        if (marker.name.empty()) {
            Report(m_line, kCompileMsgEmptyEmbeddedName);
            return false;
        }
        if (IsTypeTest(marker.kind)) {
            if (comma != std::u16string_view::npos) marker.tail = TrimBlanks(body.substr(comma + 1));
            if (marker.tail.empty()) {
                Report(m_line, kCompileMsgEmptyTypeSuffixText);
                return false;
            }
        } else {
            if (!IsDottedName(marker.name)) {
                Report(m_line, kCompileMsgBadEmbeddedName, marker.name.c_str());
                return false;
            }
            // For the body "a.b, ne" the comma is at 3, option moves from 4 over the blank to 5,
            // and the letters n and e set alone and drop. Without a comma option starts at the end
            // and the loop does nothing.
            std::size_t option = comma == std::u16string_view::npos ? body.size() : comma + 1;
            while (option < body.size() && IsBlank(body[option])) ++option;
            for (; option < body.size(); ++option) {
                switch (body[option]) {
                    case u'n':
                        marker.alone = true;
                        break;
                    case u'e':
                        marker.drop = true;
                        break;
                    case u'b':
                        marker.boolean = true;
                        break;
                    default: {
                        const WCHAR letter[2] = {body[option], 0};
                        // The report does not end the run: later letters are still read and the
                        // marker is expanded. Only blanks before the first letter are skipped, so
                        // one between letters lands here.
                        Report(m_line, kCompileMsgUnknownEmbeddedOption, letter);
                    }
                }
            }
        }
        std::size_t after = close + 1;
        while (after < text.size() && IsBlank(text[after])) ++after;
        if (after < text.size() && text[after] == u'(')
            marker.followingArguments = m_context.GetHelper()->CountCallArguments(text.c_str() + after);
        i = close + 1;
        if (IsTypeTest(marker.kind)) {
            // In check mode the test is left undecided: the marker is passed over, and markers
            // inside its tail are not examined.
            if (m_checkOnly) continue;
            CDataTypeRef type;
            bool holds = false;
            if (!ReadTestedType(marker, type, holds)) return false;
            if (holds) {
                // The tail takes the marker's place and is scanned itself: "@dtat_cls<T, @dt<T>>;"
                // leaves "@dt<T>;" to be read from 0. What came before is already in out. The tail
                // is shorter than its marker, so text shrinks at each step and the loop ends.
                text = marker.tail + text.substr(i);
                i = 0;
            } else {
                DropEmptyTestLine(text, i);
            }
            continue;
        }
        switch (ExpandMarker(marker)) {
            case kFailed:
                return false;
            case kDropLine:
                // All three go together, as an entry left in names or arguments would have no
                // placeholder in the text. The drop takes the whole text, not just the line the
                // marker stands on.
                out.clear();
                names.Free();
                arguments.clear();
                return true;
            case kDone:
                break;
        }
    }
    return true;
}

// Paths, packages, convention names and special names reach their handlers in check mode too, so
// mistakes in them can show at the definition; the other markers wait for a real expansion. Type
// tests do not arrive here, as Run deals with them first.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandMarker(const EMBEDDED_MARKER& marker) {
    switch (marker.kind) {
        case kMarkerPath:
        case kMarkerPathAlone:
            return ExpandPath(marker);
        case kMarkerDataType:
        case kMarkerFullDataType:
            return m_checkOnly ? kDone : ExpandDataType(marker);
        case kMarkerPackage:
            return ExpandPackage(marker);
        case kMarkerConvention:
            return ExpandConvention(marker);
        case kMarkerSpecial:
            return ExpandSpecialName(marker);
        default:
            return m_checkOnly ? kDone : ExpandArgumentMarker(marker);
    }
}

// Removes the line a failed type test leaves empty. Nothing changes if other text stands before or
// after the marker on that line. With "a\n  " in out and "\nb" still to come, out shrinks to "a\n"
// and position moves to the "b".
void CEmbeddedExpansion::DropEmptyTestLine(const std::u16string& text, std::size_t& position) {
    std::size_t end = position;
    while (end < text.size() && text[end] != u'\n' && IsBlank(text[end])) ++end;
    if (end < text.size() && text[end] != u'\n') return;
    const std::size_t lineStart = out.rfind(u'\n');
    const std::size_t ownStart = lineStart == std::u16string::npos ? 0 : lineStart + 1;
    for (std::size_t k = ownStart; k < out.size(); ++k)
        if (!IsBlank(out[k])) return;
    if (end < text.size()) {
        out.resize(ownStart);  // the line and its line break go
        position = end + 1;
        return;
    }
    // The last line: the line break before it goes instead.
    std::size_t cut = lineStart == std::u16string::npos ? 0 : lineStart;
    // The "\r" of a "\r\n" goes as well: "a\r\n  " has its "\n" at 2, cut falls to 1 and "a"
    // remains.
    if (cut > 0 && out[cut - 1] == u'\r') --cut;
    out.resize(cut);
    position = end;
}

// Counts from 1, so that 0 can mean that there is no such parameter or no method at all.
std::int64_t CEmbeddedExpansion::FindParameter(const std::u16string& name) const {
    if (!m_method) return 0;
    const std::uint32_t hash = HashWideText(name.c_str());
    for (std::int64_t i = 0; i < m_method->GetGroup0Count(); ++i)
        if (m_method->GetGroup0ElementAt(i)->HasName(name.c_str(), hash)) return i + 1;
    return 0;
}

CPrgElement* CEmbeddedExpansion::GetParameter(std::int64_t index) const {
    return m_method && index >= 1 && index <= m_method->GetGroup0Count()
               ? m_method->GetGroup0ElementAt(index - 1)
               : nullptr;
}

std::int64_t CEmbeddedExpansion::GetArgumentCount() const {
    return AtCallSite() ? m_useSite->GetGroup0Count() : 0;
}

CPrgElement* CEmbeddedExpansion::GetArgument(std::int64_t index) const {
    return index >= 1 && index <= GetArgumentCount() ? m_useSite->GetGroup0ElementAt(index - 1) : nullptr;
}

void CEmbeddedExpansion::WriteBoolean(bool value, std::u16string& text) {
    CWString literal;
    AppendBooleanLiteral(literal, value, m_context.GetHelper());
    text += literal.GetText();
}

// Index 0 is the call's object, which ExpandSpecialName passes for "this"; arguments count from 1.
// The placeholder text carries no index, so the order of the entries in arguments is what ties
// each placeholder to its argument.
void CEmbeddedExpansion::WriteArgumentPlaceholder(std::int64_t index, bool alone, std::u16string& text) {
    text += kArgumentPlaceholder;
    if (alone) text += u"@<-=!op!=->n";
    if (!m_checkOnly) arguments.push_back(index);
}

void CEmbeddedExpansion::WritePlaceholder(CPrgElement* element, bool alone, bool fullType,
                                          std::u16string& text, CMPtrArray& found) {
    CWString written;
    if (fullType)
        WriteFullTypePlaceholder(element, found, written, alone);
    else
        WriteNamePlaceholder(element, found, written, alone);
    text += written.GetText();
}

// Handlers such as ExpandPackage build text and found on the side and hand them over together, so
// a marker that fails leaves no text without its elements.
void CEmbeddedExpansion::Commit(const std::u16string& text, const CMPtrArray& found) {
    out += text;
    for (std::int64_t i = 0; i < found.GetCount(); ++i) names.Append(found.GetAt(i));
}

bool HasExtensibleLastParameter(const CPrgElement* method) {
    const std::int64_t count = method->GetGroup0Count();
    const CPrgElementCompilingData* last =
        count > 0 ? method->GetGroup0ElementAt(count - 1)->GetCompilingData() : nullptr;
    return last && (last->flags2 & PECD2_EXTENSIBLE_PARAMETER);
}

// The outputs are emptied first and filled only after a successful run, so a failure leaves no
// partial result in them. The source text is the line's name; arguments may be null when the
// caller has no use for the positions.
bool CPrgCompileContext::ExpandEmbeddedCode(CPrgElement* line, CPrgElement* useSite, CPrgElement* method,
                                            bool checkOnly, const WCHAR* separator, CWString& text,
                                            CMPtrArray& names, std::vector<std::int64_t>* arguments) {
    text.Free();
    names.Free();
    if (arguments) arguments->clear();
    CEmbeddedExpansion expansion(*this, line, useSite, method, checkOnly, separator);
    if (!expansion.Run(line->GetName())) return false;
    text.Assign(expansion.out.c_str());
    for (std::int64_t i = 0; i < expansion.names.GetCount(); ++i) names.Append(expansion.names.GetAt(i));
    if (arguments) *arguments = expansion.arguments;
    return true;
}

// With a method the line is only checked: it keeps its markers, and the text and names found are
// thrown away. Without one it is expanded in place, its name replaced and the elements stored in
// its nameList. A line dropped by a marker still returns true and stays as an element with an
// empty name.
bool CPrgCompileContext::ExpandEmbeddedLine(CPrgElement* line, CPrgElementCompilingData* data,
                                            CPrgElement* embeddedMethod) {
    CWString text;
    CMPtrArray names;
    if (embeddedMethod) {
        const WCHAR* separator =
            HasExtensibleLastParameter(embeddedMethod) ? kDefaultArgumentSeparator : nullptr;
        return ExpandEmbeddedCode(line, line, embeddedMethod, true, separator, text, names, nullptr);
    }
    if (!ExpandEmbeddedCode(line, line, nullptr, false, nullptr, text, names, nullptr)) return false;
    line->SetName(text.GetText());
    // The old list goes first, or its entries would stand before those of the new text.
    if (CPrgElementCompilingExtension* lists = data->FindExtension()) lists->nameList.Free();
    for (std::int64_t i = 0; i < names.GetCount(); ++i) data->MakeExtension().nameList.Append(names.GetAt(i));
    if (names.GetCount() > 0) ++nameListsMade;
    return true;
}

namespace {

int CheckEmbeddedCodeLineCallback(CPrgCompileContext& context, CPrgElement* line,
                                  CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void*, void*) {
    return IsEmbeddedCodeData(data) ? context.CheckEmbeddedCodeLine(line, data) : kWalkContinue;
}

}  // namespace

// Rewrites the line for good, as no method is passed. A line that fails is taken out, which is why
// CheckEmbeddedCodeLines walks with WALK_ALLOW_REMOVAL.
int CPrgCompileContext::CheckEmbeddedCodeLine(CPrgElement* line, CPrgElementCompilingData* data) {
    return ExpandEmbeddedLine(line, data, nullptr) ? kWalkContinue : kWalkRemove;
}

void CPrgCompileContext::CheckEmbeddedCodeLines() {
    walker.ForEachElement(kPrgKindTextLine, WALK_ALLOW_REMOVAL, &CheckEmbeddedCodeLineCallback, nullptr,
                          nullptr);
}
