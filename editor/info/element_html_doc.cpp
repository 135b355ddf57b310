// Operation 25: an element as HTML fragments of the help site, with links from the host's link builder.
#include <string_view>
#include <vector>

#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/text_escape.h"
#include "editor/info/attribute_name_target.h"
#include "editor/info/class_relations.h"
#include "editor/info/doc_info_context.h"
#include "editor/info/element_description.h"
#include "editor/info/element_type_link.h"
#include "editor/info/following_fetch.h"
#include "editor/info/interface_texts.h"
#include "editor/info/text_run.h"
#include "model/literal_classify.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/doc_item_html_helper.h"
#include "port/wide_crt.h"

namespace {

using namespace std::literals;

// The escaped text of a document.
class Escaped {
public:
    // Empty text leaves m_text empty. The pointer from operator* points into this object, so a
    // temporary such as *Escaped(name) in a call's arguments lasts just until that statement ends.
    explicit Escaped(const WCHAR* text) { AppendEscapedHtml(m_text, text); }
    const WCHAR* operator*() const { return m_text.GetText(); }

private:
    CWString m_text;
};

// The host's links of elements and escaped texts, made in scratch buffers kept for the whole element.
class ItemLinks {
public:
    // Keeps a reference to the context, which must outlive this object.
    explicit ItemLinks(const DocInfoContext& context) : m_context(context) {}

    // Puts the host's link of an element, or its escaped name when there is none.
    void Put(const CPrgElement& element, TextRun& run) {
        // The emptiness of m_link below decides between link and name. Without this, an element
        // that gets no link would repeat the link of the one before it.
        m_link.EmptyKeepingBlock();
        std::int64_t key = 0;
        if (m_context.helper && m_context.FindDocumentKey(element, &key))
            m_context.helper->GetItemLinkHtml(key, std::int64_t(element.GetId()), element.GetName(), u"", m_link);
        // True without a helper, without a document key, or when the helper wrote nothing; all
        // three fall back to the name.
        if (m_link.IsEmpty())
            PutEscaped(element.GetName(), run);
        else
            run.Put(m_link.GetText(), m_link.GetLength());
    }
    void Append(const CPrgElement& element, CWString& out) {
        TextRun run(out);
        Put(element, run);
    }
    // Puts the escaped text (nothing for an empty one).
    void PutEscaped(const WCHAR* text, TextRun& run) {
        // m_escaped is shared scratch, so the escaped text is put into the run before another call
        // can reuse it.
        if (!IsEmptyText(text)) run.PutText(EscapeHtmlText(text, text + wcslen(text), m_escaped));
    }

private:
    const DocInfoContext& m_context;
    CWString m_link;
    CMMem m_escaped;
};

// Items must be finished HTML and label must need no escaping, since both go out as they are. With
// no items the heading is left out too.
void AppendLinkGroup(const WCHAR* label, const CWString& items, CWString& out) {
    if (items.IsEmpty()) return;
    TextRun run(out);
    run.Put(u"<div class=\"link-group\"><span class=\"group-label\"><span>👉</span> "sv);
    run.PutText(label);
    run.Put(u"</span><div class=\"group-items\">"sv);
    run.Put(items.GetText(), items.GetLength());
    run.Put(u"</div></div>"sv);
}

// Leaves its outer span open (the icon's own span is closed), so each use must be followed by the
// item and then kGroupItemClose.
constexpr std::u16string_view kGroupItemOpen = u"<span class=\"group-item\"><span class=\"guide-icon\">❯</span>";
constexpr std::u16string_view kGroupItemClose = u"</span>";

void AppendView(CWString& out, std::u16string_view text) { out.AppendText(text.data(), std::int64_t(text.size())); }

// The base chain's links, each kept for its group of inherited members.
void WriteBasePath(ItemLinks& links, std::vector<ELEMENT_DOC_INFO>& bases, CWString& basePath) {
    TextRun path(basePath);
    // The reference is not const because linkText is filled here; WriteInheritedGroups reads it
    // later.
    for (ELEMENT_DOC_INFO& base : bases) {
        links.Append(*base.baseClass, base.linkText);
        // The separator goes before each link, the first included: bases A and B give "> A > B",
        // ready to stand before the class's own name.
        path.Put(u"<span class=\"separator\">></span>"sv);
        path.Put(base.linkText.GetText(), base.linkText.GetLength());
    }
}

// Needs the linkText that WriteBasePath stored in each base; called earlier, the headings would
// name no class.
void WriteInheritedGroups(ItemLinks& links, const std::vector<ELEMENT_DOC_INFO>& bases, CWString& linkGroups) {
    TextRun groups(linkGroups);
    // A base with no entries still gets its heading and an empty item list, unlike the groups of
    // AppendLinkGroup.
    for (const ELEMENT_DOC_INFO& base : bases) {
        groups.Put(u"<div class=\"link-group\"><span class=\"group-label\"><span>👉</span> 继承自 "sv);
        groups.Put(base.linkText.GetText(), base.linkText.GetLength());
        groups.Put(u" 的成员</span><div class=\"group-items\">"sv);
        for (const ElementDocInfoEntry& entry : base.members.Entries()) {
            groups.Put(kGroupItemOpen);
            links.Put(*entry.member, groups);
            // A kind index of -1 means there is no kind name to show, so the brackets are left out
            // with it; otherwise the name follows the link as "(kind)".
            if (entry.kindIndex != -1) {
                groups.PutChar(u'(');
                links.PutEscaped(GetKindIndexName(entry.kindIndex), groups);
                groups.PutChar(u')');
            }
            groups.Put(kGroupItemClose);
        }
        groups.Put(u"</div></div>"sv);
    }
}

// Fills basePath and linkGroups only. The groups are appended in a fixed order: direct subclasses,
// conversions from, conversions to, then the members inherited from each base.
void WriteClassFragments(const DocInfoContext& context, const CPrgElement& cls, CQDocElementHtmlTexts& texts) {
    ItemLinks links(context);
    FetchFollowingElements(cls);
    context.group.FetchClassRelations(cls);
    // Held until the end of the function, because the link texts made for the path are used again
    // for the inherited groups.
    std::vector<ELEMENT_DOC_INFO> bases = CollectBaseClasses(context, cls);
    WriteBasePath(links, bases, texts.basePath);
    CWString items;
    // The group's default base class gets no list of direct subclasses; its other groups are still
    // written.
    if (&cls != context.group.GetDefaultBaseClass()) {
        const DerivedClasses derived = CollectDerivedClasses(context, cls);
        // Library subclasses come before the user's, both within one group.
        for (const auto* list : {&derived.library, &derived.user})
            for (const CPrgElement* subclass : *list) {
                AppendView(items, kGroupItemOpen);
                links.Append(*subclass, items);
                AppendView(items, kGroupItemClose);
            }
        AppendLinkGroup(u"直接继承类", items, texts.linkGroups);
    }
    const TypeConversions conversions = CollectTypeConversions(context, cls);
    for (const auto& [sides, label] : {std::pair{&conversions.from, u"可自动类型转换自"},
                                       std::pair{&conversions.to, u"可自动类型转换到"}}) {
        // Items still holds the subclasses on the first pass and the "from" types on the second;
        // unless emptied, they would show up again under the next label.
        items.Free();
        for (const CPrgElement* side : *sides) {
            AppendView(items, kGroupItemOpen);
            // The placeholder is asked for, so a side without a type shows "无" rather than an
            // empty item.
            WriteElementTypeLinkHtml(context, *side, true, items);
            AppendView(items, kGroupItemClose);
        }
        AppendLinkGroup(label, items, texts.linkGroups);
    }
    WriteInheritedGroups(links, bases, texts.linkGroups);
}

// Fills signature, parameterRows and result. The result type is built once, as HTML, and used in
// both the signature and the result.
void WriteMethodFragments(const DocInfoContext& context, const CPrgElement& method, CQDocElementHtmlTexts& texts) {
    CWString resultType;
    int count = 0;
    // When a parameter decides the result type there is no fixed type to link, so a note naming
    // that parameter takes its place. The quotes are written as &quot; because the format string
    // is itself HTML.
    if (const CPrgElement* decider = FindResultTypeParameter(method, &count))
        resultType.AppendFormat(u"[由&quot;%s&quot;参数决定]", *Escaped(decider->GetName()));
    else
        WriteElementTypeLinkHtml(context, method, true, resultType);
    // Ends with an open bracket that is closed after the parameter loop. resultType is already
    // HTML and must not be escaped again, while the method's name must be.
    texts.signature.AppendFormat(u"<span class=\"ty\">%s</span>&nbsp;&nbsp;<span class=\"fn\">%s</span> (",
                                 resultType.GetText(), *Escaped(method.GetName()));
    // Null for a method without a parameter group; the loop condition tests it, and the signature
    // then ends in "()".
    const CPrgElementGroup* parameters = method.GetChildGroupIfAny(0);
    // The index cannot tell the first parameter, since comments and nameless entries are skipped:
    // with a comment at 0, the parameter at 1 must still get no comma.
    bool first = true;
    CWString type;
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement& parameter = *parameters->GetAt(i);
        if (parameter.IsCommentOrNoName()) continue;
        if (!first) texts.signature.Append(u",&nbsp;&nbsp;");
        first = false;
        // WriteElementTypeLinkHtml appends, so the type of the previous parameter has to go first.
        type.Free();
        WriteElementTypeLinkHtml(context, parameter, true, type);
        // Named rather than temporary, because the escaped value is used in two statements: the
        // signature and the table row.
        const Escaped initial(parameter.GetInitialValueText());
        texts.signature.AppendFormat(u"<span class=\"ty\">%s</span>&nbsp;&nbsp;<span class=\"pm\">%s</span>",
                                     type.GetText(), *Escaped(parameter.GetName()));
        // The first star gives the escaped text, the second its first character. Without an
        // initial value the signature leaves out the "=" part, while the row keeps an empty cell.
        if (**initial) texts.signature.AppendFormat(u" = <span class=\"default-value\">%s</span>", *initial);
        CWString remark;
        texts.parameterRows.AppendFormat(
            u"<tr><td class=\"narrow-col\"><span class=\"param-name\">%s</span></td><td class=\"narrow-col\"><span class=\"data-type\">%s</span></td><td class=\"wide-col\"><span class=\"param-value\">%s</span></td><td class=\"last-col\"><span class=\"param-desc\">%s</span></td></tr>",
            *Escaped(parameter.GetName()), type.GetText(), *initial,
            *Escaped(UnwrapDocText(parameter.GetLineText(), remark)));
    }
    texts.signature.AddChar(u')');
    texts.result.AppendFormat(u"<span class=\"data-type\">%s</span>", resultType.GetText());
    CWString remark;
    // Without such a text the result stays the bare type span.
    if (!IsEmptyText(UnwrapDocText(method.GetValueText(), remark)))
        texts.result.AppendFormat(u" . %s", *Escaped(remark.GetText()));
}

void WriteAttributeRows(const DocInfoContext& context, const CPrgElement& element, CWString& rows) {
    ItemLinks links(context);
    CWString name, kind;
    for (std::int64_t i = 0; i < element.GetAttributeCount(); ++i) {
        const CPrgAttribute& record = *element.GetAttributeAt(i);
        // Skipped records get no row, so row numbers need not match attribute indexes.
        if (record.IsEmptyOrCommentedOut()) continue;
        // Both cells are emptied for each record, because the tests below take an empty one to
        // mean that no link was made.
        name.Free();
        kind.Free();
        const AttributeNameTarget target = ResolveAttributeName(context, element, record.GetName());
        // A resolved member wins over a special attribute. The latter needs the helper, as only
        // the host can make its link.
        if (target.member)
            links.Append(*target.member, name);
        else if (target.specialAttrId && context.helper)
            context.helper->GetSpecAttrLinkHtml(int(target.specialAttrId), target.specialAttrText, u"", name);
        // Catches a name that resolved to nothing, a missing helper and a helper that wrote
        // nothing: the plain name is shown instead.
        if (name.IsEmpty()) AppendEscapedHtml(name, record.GetName());
        const WCHAR* value = record.GetValue();
        // A value that is no recognised literal leaves the type cell empty; the value itself is
        // still shown.
        if (const int literal = ClassifyValueText(value); literal != kLiteralNone) {
            // One index serves both the keyword table and the host's link, so the label and the
            // link target stay the same type.
            const int typeIndex = BasicTypeOfLiteralKind(literal);
            const WCHAR* typeName = KeywordInfoTable[typeIndex].name;
            if (context.helper) context.helper->GetBaseTypeLinkHtml(typeIndex, typeName, u"", kind);
            if (kind.IsEmpty()) AppendEscapedHtml(kind, typeName);
        }
        // Name and kind are HTML by now, so only the value is escaped here.
        rows.AppendFormat(
            u"<tr><td class=\"narrow-col\"><span class=\"attr-name\">%s</span></td><td class=\"narrow-col\"><span class=\"data-type\">%s</span></td><td class=\"last-col\"><span class=\"attr-value\">%s</span></td></tr>",
            name.GetText(), kind.GetText(), *Escaped(value));
    }
}

}  // namespace

void BuildElementHtmlDoc(const DocInfoContext& context, std::int64_t elementId, CQDocElementHtmlTexts& texts) {
    // Emptied before the look-up, so an unknown id cannot leave the texts of an earlier element
    // behind.
    for (CWString* text : {&texts.basePath, &texts.signature, &texts.linkGroups, &texts.attributeRows,
                           &texts.parameterRows, &texts.result})
        text->Free();
    const CPrgElement* element = context.data.FindElementById(std::uint64_t(elementId));
    if (!element) return;
    // A class and a method fill different texts. Elements of other kinds get attribute rows alone,
    // which are written for every kind.
    if (element->GetKind() == kPrgKindClass) WriteClassFragments(context, *element, texts);
    if (element->GetKind() == kPrgKindMethod) WriteMethodFragments(context, *element, texts);
    WriteAttributeRows(context, *element, texts.attributeRows);
}
