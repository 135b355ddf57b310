// Writing a program document in the text form: the header line, then every element as one line
// (keyword, name, attribute list, statement or comment text), child groups in braces.
#include "model/forms/text_form_writer.h"

#include "model/forms/text_form_words.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/statement_render.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int64_t kOutputStep = 8192;
constexpr WCHAR kIndentStep[] = u"    ";
constexpr std::int64_t kContinuationIndent = 8;

const WCHAR* SkipUpToBlank(const WCHAR* p) {
    while (*p && *p <= 0x20) ++p;
    return p;
}

const WCHAR* SkipBlanksAndTabs(const WCHAR* p) {
    while (*p == u' ' || *p == u'\t') ++p;
    return p;
}

bool HasMethodAncestor(const CPrgElement& element) {
    for (const CPrgElement* parent = element.GetParent(); parent; parent = parent->GetParent())
        if (parent->GetKind() == kPrgKindMethod) return true;
    return false;
}

// Whether one empty line goes before the element; previousKind is -1 for the first of its group.
bool NeedsBlankLine(const CPrgElement& element, int previousKind) {
    const bool topLevel = element.GetParent() == nullptr;
    switch (element.GetKind()) {
        case kPrgKindPackage:
        case kPrgKindClass:
        case kPrgKindMethod:
            return previousKind != -1 || topLevel;
        case kPrgKindConstant:
        case kPrgKindVariable:
            if (previousKind == -1) return topLevel;
            return previousKind != element.GetKind() && !HasMethodAncestor(element);
        case kPrgKindTextLine:
            return previousKind != kPrgKindTextLine;
        default:
            return false;
    }
}

// A statement line that a reader would take for something else without an empty attribute list in
// front: one that opens with "<" or "#", a lone brace (a "//" comment may follow it, as on the
// reader's brace lines), or a declaration keyword.
bool StatementNeedsEmptyList(const WCHAR* text) {
    const WCHAR* p = SkipUpToBlank(text);
    if (*p == u'<' || *p == u'#') return true;
    if (*p == u'{' || *p == u'}') {
        const WCHAR* rest = SkipUpToBlank(p + 1);
        if (!*rest || (rest[0] == u'/' && rest[1] == u'/')) return true;
    }
    const WCHAR* nameEnd = SkipName(p);
    return nameEnd && LookupDeclarationKeyword(p, nameEnd - p, nullptr) >= 0;
}


// Lays the items out after the head: an item that would take the line past the width starts a
// continuation line indented 8 blanks beyond the element.
void WriteAttributeItems(CWString& out, std::int64_t& lineCounter, const CMTextArray& items,
                         std::int64_t headLength, const WCHAR* indentation) {
    CWString placed;
    std::int64_t lead = headLength;
    for (std::int64_t i = 0, n = items.GetCount(); i < n; ++i) {
        const WCHAR* item = items.GetAt(i);
        if (!*item) continue;
        const std::int64_t length = static_cast<std::int64_t>(wcslen(item));
        if (placed.IsEmpty() && lead == 0) {
            placed.Assign(item);
        } else if (lead + placed.GetLength() + length > kTextFormLineWidth) {
            out.Append(placed.GetText());
            AppendSourceText(out, lineCounter, u"\r\n");
            out.Append(indentation);
            out.AppendSpaces(kContinuationIndent);
            placed.Assign(item);
            lead = 0;
        } else {
            if (!placed.IsEmpty()) placed.AddChar(u' ');
            placed.Append(item);
        }
    }
    out.Append(placed.GetText());
}

bool HasNonEmptyItem(const CMTextArray& items) {
    for (std::int64_t i = 0, n = items.GetCount(); i < n; ++i)
        if (*items.GetAt(i)) return true;
    return false;
}

}  // namespace

void BuildStatementLine(const CPrgElement& statement, CWString& out) {
    // Rendered straight into the text's own storage, which is reused; the terminator goes on at the end.
    CMMem& units = out;
    units.EmptyKeepingBlock();
    statement.RenderStatementText(units, 0, nullptr, nullptr);
    const WCHAR* comment = statement.GetLineText();
    if (*comment) {
        if (units.GetSize() > 0) units.Append(u"  ", 2 * sizeof(WCHAR));
        units.Append(u"//", 2 * sizeof(WCHAR));
        AppendTokenWithSpacing(0, units, comment, static_cast<std::int64_t>(wcslen(comment)));
    }
    if (units.GetSize() > 0) units.Append(u"", sizeof(WCHAR));
}

void AppendSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* text) {
    if (IsEmptyText(text)) return;
    for (const WCHAR* p = text; *p; ++p)
        if (*p == u'\n') ++lineCounter;
    out.Append(text);
}

void CPrgDocData::WriteSourceText(CWString& out) {
    out.SetStep(kOutputStep);
    std::int64_t lineCounter = 1;
    const int language = TextFormLanguageIndex(m_options);
    AppendSourceTextFormat(
        out, lineCounter, u"<%s %s = \"%s\" %s = %d />\r\n",
        TextFormWordIn(kTextWordHeaderTag, language).text, TextFormWordIn(kTextWordType, language).text,
        TextFormWordIn(kTextWordNormal, language).text, TextFormWordIn(kTextWordVersion, language).text, 1);
    m_topGroup.WriteSourceText(out, lineCounter, nullptr, false, m_options);
}

void CPrgElementGroup::WriteSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* indentation,
                                       bool braces, std::uint64_t options) {
    CWString inner(indentation);
    if (braces) {
        out.Append(indentation);
        AppendSourceText(out, lineCounter, u"{\r\n");
        inner.Append(kIndentStep);
    }
    int previousKind = -1;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        // The text grows by half its size rather than by its fixed step, so that writing stays linear.
        if (out.GetStep() < out.GetSize() / 2) out.SetStep(out.GetSize() / 2);
        CPrgElement* element = GetAt(i);
        element->WriteSourceText(out, lineCounter, inner.GetText(), previousKind, options);
        previousKind = element->GetKind();
    }
    if (braces) {
        out.Append(indentation);
        AppendSourceText(out, lineCounter, u"}\r\n");
    }
}

void CPrgElement::WriteSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* indentation,
                                  int previousKind, std::uint64_t options) {
    CMTextArray items;
    BuildAttributeList(options, items);
    const bool hasItems = HasNonEmptyItem(items);
    const int language = TextFormLanguageIndex(options);
    const bool declaration = IsPrgDeclarationKind(m_kind);
    const WCHAR* keyword = kEmptyText;
    CWString trailing;
    bool emptyList = false;
    if (m_kind == kPrgKindTextLine) {
        const bool slashes = (options & PRG_DOC_OPTION_SLASH_TEXT_LINES) && !hasItems;
        keyword = slashes ? u"//" : u"#";
        trailing.Assign(GetLineText());
        emptyList = !slashes && !hasItems && *SkipBlanksAndTabs(trailing.GetText()) == u'<';
    } else if (m_kind == kPrgKindStatement) {
        BuildStatementLine(*this, trailing);
        emptyList = !hasItems && StatementNeedsEmptyList(trailing.GetText());
    } else if (declaration) {
        keyword = TextFormWordIn(*GetDeclarationKeyword(m_kind, GetIndexInParent() == 0), language).text;
    }

    if (NeedsBlankLine(*this, previousKind)) AppendSourceText(out, lineCounter, u"\r\n");
    // The element's own line, not the empty line before it, so that a reader finds the element there.
    SetTextFormLine(lineCounter);
    const bool hasList = hasItems || emptyList;
    if (*keyword || hasList || !trailing.IsEmpty()) out.Append(indentation);
    const std::int64_t lineStart = out.GetLength();
    out.Append(keyword);
    if (declaration) {
        CWString quoted;
        out.AddChar(u' ');
        out.Append(FormatTextFormName(GetName(), quoted));
    }
    const std::int64_t headLength = out.GetLength() - lineStart;
    if (hasList) {
        if (out.GetLength() > lineStart) out.AddChar(u' ');
        out.AddChar(u'<');
        WriteAttributeItems(out, lineCounter, items, headLength, indentation);
        out.AddChar(u'>');
    }
    if (!trailing.IsEmpty()) {
        if (out.GetLength() > lineStart) out.AddChar(u' ');
        AppendSourceText(out, lineCounter, trailing.GetText());
    }
    AppendSourceText(out, lineCounter, u"\r\n");

    if (m_kind == kPrgKindMethod && HasChildrenInGroup(0))
        m_children[0]->WriteSourceText(out, lineCounter, indentation, false, options);
    if ((m_kind == kPrgKindClass || m_kind == kPrgKindMethod || m_kind == kPrgKindStatement) &&
        HasChildrenInGroup(1))
        m_children[1]->WriteSourceText(out, lineCounter, indentation, true, options);
}
