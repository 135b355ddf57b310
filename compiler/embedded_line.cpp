// Recognising lines of embedded target code and cutting their code out of the line.
#include "compiler/embedded_line.h"

#include "base/prg_element_kind.h"
#include "compiler/compile_environment.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

namespace {

// "@" followed by a unit up to 32 (a blank, a control unit or the end).
bool BeginsWithEmbeddedMark(const WCHAR* text) { return text[0] == u'@' && text[1] <= u' '; }

// The text that carries the code: a statement's name, a text line's text.
const WCHAR* GetLineSource(const CPrgElement* element) {
    switch (element->GetKind()) {
        case kPrgKindStatement:
            return element->GetName();
        case kPrgKindTextLine:
            return element->GetLineText();
        default:
            return u"";
    }
}

// Whether the unit opens a literal whose text may hold a comment marker: a string or a character
// literal ('"', '\'', with backslash escapes) or, in Go, a raw string ('`').
bool OpensLiteral(WCHAR ch, bool rawStrings) { return ch == u'"' || ch == u'\'' || (rawStrings && ch == u'`'); }

// The first occurrence of marker in [begin, end) outside literals, or end. A literal that does not
// close runs to the end.
const WCHAR* FindComment(const WCHAR* begin, const WCHAR* end, const std::u16string_view marker,
                         bool rawStrings) {
    const std::size_t size = marker.size();
    for (const WCHAR* p = begin; p < end;) {
        if (OpensLiteral(*p, rawStrings)) {
            const WCHAR quote = *p++;
            while (p < end && *p != quote) p += (quote != u'`' && *p == u'\\' && p + 1 < end) ? 2 : 1;
            if (p < end) ++p;
        } else if (static_cast<std::size_t>(end - p) >= size && std::u16string_view(p, size) == marker) {
            return p;
        } else {
            ++p;
        }
    }
    return end;
}

}  // namespace

// Every element of a compile is asked: the mark, in the element's own record for most names, is read
// before the look-ups of its groups.
bool IsEmbeddedTargetLine(const CPrgElement* element) {
    if (element->GetKind() == kPrgKindTextLine) return BeginsWithEmbeddedMark(element->GetLineText());
    return element->GetKind() == kPrgKindStatement && element->GetMethodType() == kPrgStatementLeaf &&
           BeginsWithEmbeddedMark(element->GetName()) && !element->HasGroup0Children() &&
           !element->IsInParentGroup0();
}

const WCHAR* GetEmbeddedCode(const CPrgElement* element, CWString& buffer,
                             const CCompileEnvironment& environment) {
    buffer.Free();
    const WCHAR* text = GetLineSource(element);
    if (!BeginsWithEmbeddedMark(text)) return buffer.GetText();
    const WCHAR* begin = text + (text[1] ? 2 : 1);
    const WCHAR* end = begin + std::char_traits<char16_t>::length(begin);
    const TARGET_LANGUAGE_INFO* language = environment.targetLanguage;
    const bool rawStrings = language && language->languageCode == kTargetLanguageGo;
    end = FindComment(begin, end, u"//", rawStrings);
    if (language) {
        for (const WCHAR* marker : language->lineComments) {
            if (IsEmptyText(marker) || std::u16string_view(marker) == u"//") continue;
            end = FindComment(begin, end, marker, rawStrings);
        }
    }
    while (end > begin && end[-1] <= u' ') --end;
    buffer.AssignN(begin, end - begin);
    return buffer.GetText();
}

bool GetEmbeddedLineText(const CPrgElement* line, CWString& out) {
    out.EmptyKeepingBlock();  // a caller asking line after line keeps one block
    if (line->GetKind() != kPrgKindTextLine) return false;
    // The front end keeps a compiled line's code, its references expanded, as the line's name (a macro
    // definition line is no code).
    const CPrgElementCompilingData* data = line->GetCompilingData();
    if (data && (data->flags & PECD_EMBEDDED_CODE)) {
        if (!data->Extension().macroName.IsEmpty()) return false;
        out.Assign(line->GetName());
        return true;
    }
    if (!line->IsEmbeddedCodeLine()) return false;
    if (line->GetBlockMark() != kPrgBlockMarkNone) return true;
    const WCHAR* text = line->GetLineText();
    const WCHAR* start = text;
    while (*start == u' ' || *start == u'\t') ++start;
    if (start[0] == u'@' && (start[1] == u' ' || start[1] == u'\t' || !start[1]))
        text = start[1] ? start + 2 : start + 1;
    out.Assign(text);
    return true;
}
