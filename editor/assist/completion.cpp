/*
 * Decides whether the caret cell gets a completion list and fills it. CollectCompletion cuts the
 * cell text into the region that counts as typed input and the word the caret ends, turns down
 * text that cannot take a list, and then passes the input to the sources of the cell kind. The
 * sources share one comparator, which holds one input text at a time, so the input has to be set
 * before matching and set again after a source that may have changed it.
 */
#include "editor/assist/completion.h"

#include <vector>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "editor/assist/completion_sources.h"
#include "editor/document/ne_row_model.h"
#include "editor/editing/ne_cell_text.h"
#include "model/attr_applies.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/input_method_comparator.h"

namespace {

constexpr const char16_t* kDesignContentName = u"QuarrGetDesignContent";

// Every unit up to U+0020 counts, so tabs and line breaks are included.
bool IsBlankOrControl(WCHAR c) { return c <= u' '; }

// The region of the cell that the typed text is read from, and the word the caret ends.
struct TypedRegion {
    // start is where the typed text begins, word where the name directly left of the caret begins:
    // for "  a.bc" with the caret at the end they are 2 and 4, and input is "a.bc".
    std::int64_t start = 0, word = 0;
    std::u16string input;
};

bool IsTemplateImplValueCell(const CompletionRequest& r) {
    if (r.cellKind != kCellAttributeValue || !r.element || r.element->GetKind() != kPrgKindClass) return false;
    // subRow serves as the attribute index here, so it is checked before GetAttributeAt uses it.
    if (r.subRow < 0 || r.subRow >= r.element->GetAttributeCount()) return false;
    return std::u16string_view(r.element->GetAttributeAt(r.subRow)->GetName()) == kAttrNameTemplateImplClass.text;
}

bool IsProgramRow(const CompletionRequest& r) {
    if ((r.rowKind >= kRowReturnValue && r.rowKind <= kRowLastData) || r.rowKind == kRowStatement) return true;
    return r.rowKind == kRowComment && r.element && r.element->IsEmbeddedCodeLine();
}

bool BeginsWithComment(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    // i never exceeds the length and substr takes at most what is left, so a blank or
    // one-character text gives false without a read past the end.
    return text.substr(i, 2) == u"//";
}

// A trailing dot gives an empty last segment: "a.b." becomes "a", "b" and "". An empty input gives
// no segments at all, on which the type and member path sources add nothing.
std::vector<std::u16string> SplitSegments(std::u16string_view input) {
    std::vector<std::u16string> segments;
    if (input.empty()) return segments;
    for (std::size_t from = 0;;) {
        const std::size_t dot = input.find(u'.', from);
        segments.emplace_back(input.substr(from, dot == std::u16string_view::npos ? dot : dot - from));
        if (dot == std::u16string_view::npos) return segments;
        from = dot + 1;
    }
}

bool SetInput(CInputMethodComparator& comparator, std::u16string_view text) {
    return comparator.SetInputText(std::u16string(text).c_str());
}

void AddMatchingLines(std::u16string_view lines, CInputMethodComparator& comparator, CompletionItems& items) {
    // A last line without a line break is cut at lines.size(); from then becomes one more than
    // that and ends the loop.
    for (std::size_t from = 0; from <= lines.size() && !items.IsFull();) {
        std::size_t cut = lines.find(u'\n', from);
        if (cut == std::u16string_view::npos) cut = lines.size();
        std::u16string line(lines.substr(from, cut - from));
        // Lines may end in CR LF; a CR left in place would become part of the matched and
        // displayed text.
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        int score = 0;
        if (!line.empty() && comparator.MatchChar(line.c_str(), &score))
            items.AddOwned(std::move(line), score, kImageWord, 0);
        from = cut + 1;
    }
}

// Data-type and base-class cells: keywords, classes and package segments for the dotted text.
void CollectTypeNames(const CompletionRequest& r, const std::u16string& input, CInputMethodComparator& comparator,
                      CompletionItems& items) {
    const std::vector<std::u16string> segments = SplitSegments(input);
    if (segments.empty() || !r.group) return;
    const bool constant = r.element && r.element->GetKind() == kPrgKindConstant && r.cellKind == kCellDataType;
    const int filter = constant ? kConstantClassCategories : kAnyClassCategory;
    const std::u16string& typed = segments.back();
    // Keywords and bare class names are offered only while no dot has been typed. With a dot, the
    // text can only continue a package name.
    if (segments.size() == 1 && SetInput(comparator, typed)) {
        AddMatchingKeywords(r.cellKind == kCellBaseClass ? kLangIdFirstTemplateType : kLangIdFirstBasicType,
                            kLangIdLastTemplateType, items, comparator, r.project.Keywords(), kImageTypeKeyword,
                            false);
        for (std::int64_t d = 0; d < r.group->GetCount() && !items.IsFull(); ++d)
            AddMatchingClasses(comparator, r.group->GetAt(d).data->GetTopGroup(), r.element, filter, items);
    }
    for (std::int64_t d = 0; d < r.group->GetCount() && !items.IsFull(); ++d) {
        const CPrgElementGroup& top = r.group->GetAt(d).data->GetTopGroup();
        const CPrgElement* package = top.GetCount() ? top.GetAt(0) : nullptr;
        // Only documents whose first top-level element is a package with a name take part.
        if (!package || package->GetKind() != kPrgKindPackage || !*package->GetName()) continue;
        const std::vector<std::u16string> parts = SplitSegments(package->GetName());
        const std::size_t compared = std::min(parts.size(), segments.size());
        bool agree = true;
        int score = 0;
        // Segments before the last typed one must equal the package's; the last only has to match.
        // With package "A.B", the input "A.b" compares "b" with "B" and can offer "B". The input
        // "A.B.x" finds both parts equal and, being one segment longer, goes on to the document's
        // classes that match "x".
        for (std::size_t i = 0; i < compared && agree; ++i) {
            if (i + 1 < segments.size()) agree = segments[i] == parts[i];
            else agree = SetInput(comparator, typed) && comparator.MatchChar(parts[i].c_str(), &score);
        }
        if (!agree) continue;
        if (parts.size() >= segments.size()) {
            items.AddOwned(parts[segments.size() - 1], score, kImagePackageSegment, 0);
        } else if (parts.size() + 1 == segments.size() && SetInput(comparator, typed)) {
            AddMatchingClasses(comparator, top, r.element, filter, items);
        }
    }
}

void CollectAttributeNames(const CompletionRequest& r, std::u16string_view typed, CInputMethodComparator& comparator,
                           CompletionItems& items) {
    if (!SetInput(comparator, typed)) return;
    const CPrgAttrDef* tables[] = {AttributeInfoTable, r.projectAttributes};
    for (int t = 0; t < 2; ++t) {
        // A row with a null or empty name ends a table, and a null project table is passed over by
        // the same condition.
        for (const CPrgAttrDef* row = tables[t]; row && row->name && row->name[0] && !items.IsFull(); ++row) {
            const std::u16string_view name(row->name);
            if (name[0] != u'@' || !row->IsWellFormed()) continue;
            // Project attributes are listed only when their name contains a dot; built-in ones
            // need none.
            if (t == 1 && name.find(u'.') == std::u16string_view::npos) continue;
            if (!r.element || !AttrDefAppliesToElement(*row, r.element, nullptr)) continue;
            int score = 0;
            // The "@" is already typed, so matching and display start at the second character. The
            // item points into the table, which must outlive the list.
            if (comparator.MatchChar(row->name + 1, &score)) items.Add(row->name + 1, score, kImageAttributeName, 0);
        }
    }
}

void CollectAttributeValues(const CompletionRequest& r, const std::u16string& input,
                            CInputMethodComparator& comparator, CompletionItems& items) {
    const CPrgAttrDef* definition = r.attributeDefinition;
    if (!definition || r.subRow < 0 || r.subRow >= r.element->GetShownAttributeCount()) return;
    if (!input.empty() && input[0] == u'@') {
        const std::u16string rest = input.substr(1);
        // Text beginning with "@" has candidates only for the output name attribute; for other
        // attributes it ends the search with nothing.
        if (std::u16string_view(definition->name) != kAttrNameOutputName.text) return;
        if (!rest.empty() && !IsValidName(rest.c_str())) return;
        if (!SetInput(comparator, rest)) return;
        int score = 0;
        if (comparator.MatchChar(kDesignContentName, &score)) items.Add(kDesignContentName, score, kImageWord, 0);
        const NESpecialName* names = r.project.SpecialNames();
        for (std::int64_t i = 0; names && i < r.project.SpecialNameCount() && !items.IsFull(); ++i)
            if (comparator.MatchChar(names[i].text, &score)) items.Add(names[i].text, score, kImageWord, 0);
        return;
    }
    if (!SetInput(comparator, input)) return;
    AddMatchingKeywords(kLangIdFirstTemplateType, kLangIdLastTemplateType, items, comparator, r.project.Keywords(),
                        kImageTypeKeyword, false);
    AddMatchingKeywords(20, 22, items, comparator, r.project.Keywords(), kImageValueKeyword, false);
    // Fixed choices replace expressions: such an attribute offers the keywords above and its
    // choices, nothing else.
    if (definition->choices && definition->choices[0]) {
        AddMatchingLines(definition->choices, comparator, items);
        return;
    }
    // Kinds 1 to 5 index this table, so 3 gives 小数; entry 0 is never read. Any other kind falls
    // back on the type name in the definition.
    static const char16_t* const kValueKindTypes[] = {nullptr, u"整数", u"长整数", u"小数", u"逻辑型", u"文本型"};
    const WCHAR* typeText = definition->valueKind >= 1 && definition->valueKind <= 5
                                ? kValueKindTypes[definition->valueKind]
                                : definition->valueTypeName;
    CPrgDataType type;
    // The parsed type only decides whether expressions are offered: a missing, unreadable or array
    // type gets none. It is not passed on to filter them.
    if (!typeText || !typeText[0] || type.ParseText(typeText) != 0 || type.dimensionCount != 0) return;
    CollectExpressionCandidates(input, r.element, kChainAttributeValue, r.group, comparator, r.project.Keywords(),
                                items);
}

}  // namespace

bool IsCompletionNameChar(WCHAR c) { return IsIdentifierChar(c); }

// Candidates are added to whatever items already holds, and the result is true whenever the list
// is not empty, so the caller has to pass an empty one.
bool CollectCompletion(const CompletionRequest& r, CInputMethodComparator& comparator, CompletionItems& items) {
    const std::u16string_view text = r.cellText;
    const std::int64_t c = r.caret;
    const std::int64_t len = std::int64_t(text.size());
    if (text.empty() || c > len || c < 0 || !IsProgramRow(r)) return false;
    // The caret must stand at the end of a name: between the two letters of "ab" there is no list.
    if (c < len && IsCompletionNameChar(text[std::size_t(c)])) return false;
    int kind = r.cellKind;
    TypedRegion region;
    if (IsTemplateImplValueCell(r)) {
        // Such a value can be quoted and hold several names, so the region runs back from the
        // caret to the nearest blank, quote or comma: for A,B.c it is B.c. The rest treats the
        // cell as a data type cell, although r.cellKind keeps its old value.
        kind = kCellDataType;
        region.start = c;
        while (region.start > 0) {
            const WCHAR u = text[std::size_t(region.start - 1)];
            if (IsBlankOrControl(u) || u == u'"' || u == u',') break;
            --region.start;
        }
    } else {
        while (region.start < len && IsBlankOrControl(text[std::size_t(region.start)])) ++region.start;
    }
    // The caret stands within the leading blanks, where substr below would get a negative length.
    if (c < region.start) return false;
    region.word = c;
    while (region.word > region.start && IsCompletionNameChar(text[std::size_t(region.word - 1)])) --region.word;
    region.input.assign(text.substr(std::size_t(region.start), std::size_t(c - region.start)));
    const std::int64_t r0 = region.start, w = region.word;
    const WCHAR beforeWord = w > 0 ? text[std::size_t(w - 1)] : 0;
    // True when the word opens the region or follows a dot. In "a+b" the word starts at 2 after a
    // "+", so the gate is closed.
    const bool typeGate = w == r0 || beforeWord == u'.';
    switch (kind) {
        case kCellLine: {
            if (r0 >= c) return false;
            const WCHAR before = text[std::size_t(c - 1)];
            // A code line needs a name character or a dot right before the caret; after a blank,
            // an operator or a bracket no list opens.
            if (!IsCompletionNameChar(before) && before != u'.') return false;
            // Limited to statement rows: a comment row that came this far is an embedded code
            // line.
            if (r.rowKind == kRowStatement && BeginsWithComment(text)) return false;
            break;
        }
        case kCellName:
            // The whole text must be one word here, so even a dot before the word rules the list
            // out.
            if (w != r0) return false;
            break;
        case kCellDataType:
        case kCellBaseClass:
        case kCellValue:
            if (!typeGate) return false;
            break;
        case kCellAttributeValue:
            if (!typeGate && beforeWord != u'@') return false;
            break;
        case kCellAttributeName:
            // Text beginning with "@" is exempt from the gate; other text is a member path and
            // must be at its start or after a dot.
            if ((region.input.empty() || region.input[0] != u'@') && !typeGate) return false;
            break;
        default: return false;
    }
    const std::u16string& input = region.input;
    switch (kind) {
        case kCellName:
            if (!input.empty() && !IsValidName(input.c_str())) break;
            if (!SetInput(comparator, input)) break;
            for (const std::u16string& word : CommonNameWords()) {
                int score = 0;
                if (items.IsFull()) break;
                if (comparator.MatchChar(word.c_str(), &score)) items.Add(word.c_str(), score, kImageWord, 0);
            }
            break;
        case kCellDataType:
        case kCellBaseClass: CollectTypeNames(r, input, comparator, items); break;
        case kCellValue: {
            if (r.subRow != 0 || !r.element) break;
            // w == r0 means no dot has been typed. After a dot only the expression source below
            // can match.
            if (w == r0 && SetInput(comparator, input)) {
                AddMatchingKeywords(20, 22, items, comparator, r.project.Keywords(), kImageValueKeyword, false);
                AddMatchingLines(r.valueChoices, comparator, items);
            }
            CPrgDataType type;
            if (type.ParseText(r.element->GetDataTypeText()) == 0 && type.dimensionCount == 0)
                CollectExpressionCandidates(input, r.element, kChainValueCell, r.group, comparator,
                                            r.project.Keywords(), items);
            break;
        }
        case kCellAttributeName: {
            if (!input.empty() && input[0] == u'@') {
                CollectAttributeNames(r, std::u16string_view(input).substr(1), comparator, items);
                break;
            }
            CPrgElement* e = r.element;
            if (!e || !r.group) break;
            CPrgElement* cls = nullptr;
            // The path starts at the class itself or, for a variable that is not a parameter, at
            // the class of its type. For other elements cls stays null and nothing is added.
            if (e->GetKind() == kPrgKindClass) cls = e;
            else if (e->GetKind() == kPrgKindVariable && !e->IsParameter())
                cls = r.group->FindClassByTypeText(e->GetDocPackageElement(), e->GetDataTypeText(), false, nullptr, false);
            AddMemberPathCandidates(cls, SplitSegments(input), *r.group, comparator, items);
            break;
        }
        case kCellAttributeValue: CollectAttributeValues(r, input, comparator, items); break;
        case kCellLine:
            CollectExpressionCandidates(input, r.element, kChainStatementLine, r.group, comparator,
                                        r.project.Keywords(), items);
            break;
        default: break;
    }
    return items.GetCount() > 0;
}
