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

// The first occurrence of marker in [begin, end), or end.
const WCHAR* FindBefore(const WCHAR* begin, const WCHAR* end, const std::u16string_view marker) {
    const std::u16string_view text(begin, static_cast<std::size_t>(end - begin));
    const std::size_t at = text.find(marker);
    return at == std::u16string_view::npos ? end : begin + at;
}

}  // namespace

bool IsEmbeddedTargetLine(const CPrgElement* element) {
    if (element->GetKind() == kPrgKindTextLine) return BeginsWithEmbeddedMark(element->GetLineText());
    return element->GetKind() == kPrgKindStatement && !element->IsInParentGroup0() &&
           element->GetMethodType() == kPrgStatementLeaf && !element->HasGroup0Children() &&
           BeginsWithEmbeddedMark(element->GetName());
}

const WCHAR* GetEmbeddedCode(const CPrgElement* element, CWString& buffer,
                             const CCompileEnvironment& environment) {
    buffer.Free();
    const WCHAR* text = GetLineSource(element);
    if (!BeginsWithEmbeddedMark(text)) return buffer.GetText();
    const WCHAR* begin = text + (text[1] ? 2 : 1);
    const WCHAR* end = begin + std::char_traits<char16_t>::length(begin);
    end = FindBefore(begin, end, u"//");
    if (environment.targetLanguage) {
        for (const WCHAR* marker : environment.targetLanguage->lineComments) {
            if (IsEmptyText(marker) || std::u16string_view(marker) == u"//") continue;
            end = FindBefore(begin, end, marker);
        }
    }
    while (end > begin && end[-1] <= u' ') --end;
    buffer.AssignN(begin, end - begin);
    return buffer.GetText();
}

bool GetEmbeddedLineText(const CPrgElement* line, CWString& out) {
    out.Free();
    if (line->GetKind() != kPrgKindTextLine) return false;
    // The front end keeps a compiled line's code, its references expanded, as the line's name (a macro
    // definition line is no code).
    const CPrgElementCompilingData* data = line->GetCompilingData();
    if (data && (data->flags & PECD_EMBEDDED_CODE)) {
        if (!data->macroName.IsEmpty()) return false;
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
