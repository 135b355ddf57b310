// The descriptions of names: what a name in a cell resolves to over the project's documents (exact
// names), the hover tip's rich text of the name under the pointer, and the caret information's plain
// text of the caret line's element and of the name at the caret.
#include <algorithm>

#include "base/name_rules.h"
#include "editor/assist/callee_resolution.h"
#include "editor/assist/param_line_info.h"
#include "editor/document/ne_row_cells.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

int ChainContextOfColumn(int columnKind) {
    if (columnKind == kColumnLineText) return kChainStatementLine;
    return columnKind == kColumnAttributeValue ? kChainAttributeValue : kChainValueCell;
}

}  // namespace

bool CNEPrgViewerWnd::ResolveExpressionName(const WCHAR* text, std::int64_t character, CPrgElement& element,
                                            int columnKind, NameLookupResult& result) {
    result.Reset();
    const std::u16string_view line(text ? text : u"");
    // The whole name at the character: its end is where the chain resolves.
    std::int64_t end = std::clamp<std::int64_t>(character, 0, std::int64_t(line.size()));
    while (end < std::int64_t(line.size()) && IsIdentifierChar(line[std::size_t(end)])) ++end;
    const std::unique_ptr<CPrgDocDataGroup> group = MakeProgramDataGroup();
    ChainMatch match;
    if (!ResolveCalleeExpression(line, end, &element, ChainContextOfColumn(columnKind), group.get(), KeywordAvailability{},
                                 match, nullptr))
        return false;
    if (match.element) return result.SetElementInGroup(match.element, 0, nullptr, *group);
    result.value = kLookupBuiltinName;
    result.index = match.key;
    return true;
}

bool CNEPrgViewerWnd::DescribeNameAt(const ElementRowPos& rowPos, const RowPos& position, ElementDescription& out) {
    out = ElementDescription{};
    NameLookupResult result;
    NameLookupResult::Init(&result);
    if (LookUpNameAt(rowPos, position, result, false)) {
        switch (result.value) {
            case kLookupBuiltinName:
                out.kind = kDescribeKeyword;
                out.keyword = result.index;
                break;
            case kLookupElement:
                out.kind = kDescribeElement;
                out.element = result.foundElement;
                break;
            case kLookupAttribute:
                if (result.foundElement) {  // a property
                    out.kind = kDescribeElement;
                    out.element = result.foundElement;
                } else if (const CPrgAttrDef* row = rowPos.subRow < rowPos.element->GetShownAttributeCount()
                                                        ? FindAttributeDescription(*rowPos.element,
                                                                                   rowPos.element->GetAttributeAt(rowPos.subRow)->GetName())
                                                        : nullptr) {
                    out.kind = kDescribeAttribute;
                    out.attribute = DescribeAttributeDef(*row);
                }
                break;
            case kLookupLink: {
                const auto* url = reinterpret_cast<const WCHAR*>(result.qualifiedText.GetBlock());
                out.kind = kDescribeLink;
                out.link.assign(url, std::size_t(result.qualifiedText.GetSize() / 2));
                out.link.erase(out.link.find_last_not_of(u'\0') + 1);
                break;
            }
            default: break;
        }
    }
    NameLookupResult::Free(&result);
    return out.kind != 0;
}

void CNEPrgViewerWnd::BuildElementText(CPrgElement& e, CWString& text) {
    text.Free();
    if (e.GetKind() == kPrgKindStatement) {
        // A statement is described by the names in it; a parameter line also by what it supplies.
        if (e.IsInParentGroup0()) BuildParamLineInfo(e, MakeProgramDataGroup().get(), text);
        return;
    }
    if (e.GetKind() == kPrgKindTextLine) return;
    ElementDescription d;
    d.kind = kDescribeElement;
    d.element = &e;
    BuildElementTipText(d, text);
}

void CNEPrgViewerWnd::BuildCaretInformation(const ElementRowPos& pos, const RowPos& caret, CWString& text) {
    BuildElementText(*pos.element, text);
    ElementDescription d;
    if (!DescribeNameAt(pos, caret, d)) return;
    CWString name;
    BuildElementTipText(d, name);
    // The parameter line's information ends with its own blank line.
    const std::u16string_view before(text.GetText());
    if (!before.empty() && name.GetLength() > 0 && !before.ends_with(u"\r\n")) text.Append(u"\r\n\r\n");
    text.Append(name.GetText());
}
