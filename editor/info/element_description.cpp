// Operation 23: an element described in the markup of the host's help pages.
#include "editor/info/element_description.h"

#include <string_view>
#include <vector>

#include "base/doc_text.h"
#include "base/lang_table.h"
#include "editor/info/attribute_name_target.h"
#include "editor/info/class_relations.h"
#include "editor/info/doc_info_context.h"
#include "editor/info/element_type_link.h"
#include "editor/info/following_fetch.h"
#include "editor/info/interface_texts.h"
#include "editor/info/special_pages.h"
#include "editor/info/text_run.h"
#include "model/literal_classify.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

using namespace std::literals;

// The third part of a special attribute's link, printed with %X: 4097 appears there as 1001.
constexpr int kSpecAttrPage = 4097;

// A document text for the markup, without markup units.
class Clean {
public:
    explicit Clean(const WCHAR* text) { CleanMarkupText(text, m_text); }
    // The pointer is good while this object lives. A temporary written as *Clean(x) among a call's
    // arguments lasts until that whole statement ends, so the formatting can still read it.
    const WCHAR* operator*() const { return m_text.GetText(); }

private:
    CWString m_text;
};

// A remark unwrapped for display, without markup units.
class Remark {
public:
    explicit Remark(const WCHAR* text) {
        CWString unwrapped;
        // Null counts as an empty text. The unwrapping buffer is local, so the cleaned result is
        // kept in m_text, which outlives the constructor.
        CleanMarkupText(UnwrapDocText(text ? text : u"", unwrapped), m_text);
    }
    const WCHAR* operator*() const { return m_text.GetText(); }
    bool IsEmpty() const { return m_text.IsEmpty(); }

private:
    CWString m_text;
};

constexpr MarkupText kHighlightedNone = u"<font color=@text_highlight2>无</font>"_markup;

// titleTail: the link tag's title and end.
void PutClassLinks(const DocInfoContext& context, const std::vector<const CPrgElement*>& classes,
                   MarkupText titleTail, std::u16string_view separator, TextRun& run) {
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // Set anew for each class, so a failed lookup cannot leave the previous class's key in
        // this link.
        std::int64_t key = 0;
        context.FindDocumentKey(*classes[i], &key);
        if (i) run.Put(separator);
        PutDocLink(run, std::uint32_t(key), classes[i]->GetId(), titleTail, classes[i]->GetName());
    }
}

void PutBaseClasses(const DocInfoContext& context, const CPrgElement& cls, const std::vector<ELEMENT_DOC_INFO>& bases,
                    TextRun& run) {
    std::vector<const CPrgElement*> baseClasses;
    baseClasses.reserve(bases.size());
    for (const ELEMENT_DOC_INFO& base : bases) baseClasses.push_back(base.baseClass);
    run.Put(u"[基础类: "sv);
    // Found bases are joined by arrows. Only when there are none is the class asked whether a
    // template base could not be resolved, which shows as unknown instead of none.
    if (!baseClasses.empty())
        PutClassLinks(context, baseClasses, u"\" title=\"跳转到当前类的直接/间接基础类\">"_markup, u" -> "sv, run);
    else if (HasUnresolvedTemplateBase(context, cls))
        run.Put(u"<font color=@text_highlight2>未知</font>"_markup);
    else
        run.Put(kHighlightedNone);
    run.PutChar(u']');
}

void PutDerivedClasses(const DocInfoContext& context, const CPrgElement& cls, TextRun& run) {
    const DerivedClasses derived = CollectDerivedClasses(context, cls);
    run.Put(u" [直接继承类: "sv);
    constexpr MarkupText kDerivedTitle = u"\" title=\"跳转到当前类的直接继承类\">"_markup;
    // One none text stands for both lists when nothing derives from the class, so the branches
    // below start with at least one derived class.
    if (derived.library.empty() && derived.user.empty()) {
        run.Put(kHighlightedNone);
    } else if (context.IsLibraryElement(cls)) {
        // A library class shows its two kinds of derived classes apart: library classes A and B
        // with user class C give "A B / C". With C alone the none text takes the library side, so
        // the slash still has something before it.
        if (derived.library.empty())
            run.Put(kHighlightedNone);
        else
            PutClassLinks(context, derived.library, kDerivedTitle, u" "sv, run);
        if (!derived.user.empty()) {
            run.Put(u" / "sv);
            PutClassLinks(context, derived.user, kDerivedTitle, u" "sv, run);
        }
    } else {
        PutClassLinks(context, derived.user, kDerivedTitle, u" "sv, run);
    }
    run.PutChar(u']');
}

void WriteClassRelations(const DocInfoContext& context, const CPrgElement& cls,
                         const std::vector<ELEMENT_DOC_INFO>& bases, CWString& relations) {
    {
        // The run lives only in this block, so it is gone before the conversion lists below append
        // to the same string directly.
        TextRun run(relations);
        PutBaseClasses(context, cls, bases, run);
        PutDerivedClasses(context, cls, run);
    }
    const TypeConversions conversions = CollectTypeConversions(context, cls);
    // The label brings the opening bracket and the last AddChar the closing one. An empty list
    // returns before either, so no empty brackets appear.
    const auto writeList = [&](const std::vector<const CPrgElement*>& sides, const WCHAR* label) {
        if (sides.empty()) return;
        relations.Append(label);
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (i) relations.AddChar(u' ');
            FormatElementTypeText(context, *sides[i], relations);
        }
        relations.AddChar(u']');
    };
    writeList(conversions.from, u" [可转换自: ");
    writeList(conversions.to, u" [可转换到: ");
}

// Writes one section per base class, in the order of bases, with the members under a heading for
// each run of equal kinds. Entries of one kind must stand next to each other, or their heading is
// repeated: kinds 2, 2, 5 give two headings, while 2, 5, 2 would give three.
void WriteInheritedMembers(const std::vector<ELEMENT_DOC_INFO>& bases, CWString& body) {
    TextRun run(body);
    for (const ELEMENT_DOC_INFO& base : bases) {
        const auto key = std::uint32_t(base.documentKey);
        run.Put(u"<p><font size=@big1><b>继承自"_markup);
        PutDocLink(run, key, base.baseClass->GetId(), u"\" title=\"跳转到对应基础类\">"_markup, base.baseClass->GetName());
        run.Put(u"的公开成员:</b></font></p><blockquote>"_markup);
        bool open = false;
        std::int32_t kind = 0;
        for (const ElementDocInfoEntry& entry : base.members.Entries()) {
            // open marks that a kind block has begun. Comparing kinds alone would not do, since
            // kind starts at 0 and a first entry of kind 0 would get no heading.
            if (!open || entry.kindIndex != kind) {
                if (open) run.Put(u"</p></blockquote>"_markup);
                run.Put(u"<br /><p><b>"_markup);
                run.PutText(GetKindIndexName(entry.kindIndex));
                run.Put(u":</b></p><blockquote><p>"_markup);
                open = true;
                kind = entry.kindIndex;
            } else {
                run.Put(u", "sv);
            }
            PutDocLink(run, key, entry.member->GetId(), u"\">"_markup, entry.member->GetName());
        }
        // Closes the last kind's block, which no later entry closes. A base without entries opened
        // none and shows only its title.
        if (open) run.Put(u"</p></blockquote>"_markup);
        run.Put(u"</blockquote><br />"_markup);
    }
}

const WCHAR* LiteralKindTypeName(const WCHAR* value) {
    // A value that is no literal gets an empty type name and never reaches the table lookup.
    const int kind = ClassifyValueText(value);
    return kind == kLiteralNone ? u"" : KeywordInfoTable[BasicTypeOfLiteralKind(kind)].name;
}

// The attribute table; false when it has no rows.
bool WriteAttributeTable(const DocInfoContext& context, const CPrgElement& element, CWString& body) {
    // Counts the rows written, not the attributes seen. It numbers the rows without gaps when
    // records are skipped, puts the title before the first one only, and decides the closing tags
    // and the result.
    int row = 0;
    CWString name, value;
    for (std::int64_t i = 0; i < element.GetAttributeCount(); ++i) {
        const CPrgAttribute& record = *element.GetAttributeAt(i);
        if (record.IsEmptyOrCommentedOut()) continue;
        if (row == 0)
            AppendMarkup(body, u"<p><font size=@big1><b>属性表:</b></font></p><br /><blockquote><b><p>属性名<w_div left=20%>所设置值类型<w_div left=30%>所设置值</w_div></w_div></p></b>"_markup);
        const AttributeNameTarget target = ResolveAttributeName(context, element, record.GetName());
        std::int64_t key = 0;
        // AppendMarkup adds to the string, so the previous row's name has to be emptied first.
        name.Free();
        // The name links to its defining member if the group holds that member's document. Failing
        // that, it links to the special attribute page if there is an id for one, and otherwise
        // stays plain text.
        if (target.member && context.FindDocumentKey(*target.member, &key))
            AppendMarkup(name, u"<a href=\"doc://%X.%I64X\" title=\"跳转到该属性的定义成员\">%s</a>"_markup, std::uint32_t(key),
                         target.member->GetId(), *Clean(target.member->GetName()));
        else if (target.specialAttrId)
            AppendMarkup(name, u"<a href=\"doc://%X.%I64X.%X.%X\">%s</a>"_markup, std::uint32_t(context.documentKey),
                         element.GetId(), kSpecAttrPage, target.specialAttrId, *Clean(target.specialAttrText));
        else
            name.Append(*Clean(record.GetName()));
        // The type name below is taken from the value as it is written, with its quotes. Only the
        // copy shown in the last column is unquoted.
        const WCHAR* text = record.GetValue();
        UnquoteTextLiteral(text, std::int64_t(wcslen(text)), value);
        // The name goes in as it is because it may already hold link markup, and its document
        // texts were cleaned above. The percent signs are doubled because this call formats; the
        // title row has no arguments and is appended literally, with single ones.
        AppendMarkup(body, u"<p><hr /><b>%d. </b><font color=@text_highlight2>%s</font><w_div left=20%%><font color=@text_highlight2>%s</font><w_div left=30%%>%s</w_div></w_div></p>"_markup,
                     ++row, name.GetText(), LiteralKindTypeName(text), *Clean(value.GetText()));
    }
    if (row) AppendMarkup(body, u"</blockquote><br />"_markup);
    return row > 0;
}

// Decides for the signature and the parameter table alike, since both are written from the one
// filtered list and so agree in content and order.
bool IsListedParameter(const CPrgElement& parameter) { return !parameter.IsCommentOrNoName(); }

void WriteMethodSummary(const CPrgElement& method, CWString& summary) {
    if (method.IsStatic()) AppendMarkup(summary, u"; <font color=@text_highlight2>静态</font>"_markup);
    if (method.IsTemplateMethod()) AppendMarkup(summary, u"; <font color=@text_highlight2>支持以动态格式调用</font>"_markup);
}

// Writes the definition, then the result remark if there is one, then the parameter table if there
// are listed parameters. Each part closes its own blockquote, so a part can be left out without
// unbalancing the markup.
void WriteMethodBody(const DocInfoContext& context, const CPrgElement& method, CWString& body) {
    AppendMarkup(body, u"<p><font size=@big1><b>定义格式:</b></font></p><br /><blockquote>"_markup);
    int count = 0;
    // If a parameter decides the result type, a note naming that parameter takes the place of the
    // method's own type.
    if (const CPrgElement* decider = FindResultTypeParameter(method, &count))
        AppendMarkup(body, u"<font color=@text_highlight2>[由\"%s\"参数决定]</font>"_markup, *Clean(decider->GetName()));
    else
        FormatElementTypeText(context, method, body);
    body.AppendFormat(u" %s (", *Clean(method.GetName()));
    const CPrgElementGroup* parameters = method.GetChildGroupIfAny(0);
    std::vector<const CPrgElement*> listed;
    // The group may be null for a method without parameters. The loop condition tests it before
    // asking for the count.
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i)
        if (IsListedParameter(*parameters->GetAt(i))) listed.push_back(parameters->GetAt(i));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i) body.Append(u", ");
        FormatElementTypeText(context, *listed[i], body);
        body.AppendFormat(u" %s", *Clean(listed[i]->GetName()));
        const WCHAR* initial = listed[i]->GetInitialValueText();
        if (!IsEmptyText(initial)) AppendMarkup(body, u" = <font color=@text_highlight2>%s</font>"_markup, *Clean(initial));
    }
    body.AddChar(u')');
    CWString qualified;
    GetQualifiedName(method, qualified);
    // The notes show how a property method is used: a setter as an assignment to the qualified
    // name, a getter as a plain read of it. Other methods get no note.
    if (method.GetMethodType() == kPrgMethodPropertySetter)
        AppendMarkup(body, u"<br /><font color=@text_remark>注意: 本方法为属性写方法,需要以\"%s = xxx\"的赋值格式访问.</font>"_markup,
                     *Clean(qualified.GetText()));
    else if (method.GetMethodType() == kPrgMethodPropertyGetter)
        AppendMarkup(body, u"<br /><font color=@text_remark>注意: 本方法为属性读方法,需要以\"%s\"的直接读取格式访问.</font>"_markup,
                     *Clean(qualified.GetText()));
    AppendMarkup(body, u"</blockquote><br />"_markup);
    // The test comes after unwrapping and cleaning, so a remark that ends up empty gets no heading
    // either.
    if (const Remark result(method.GetValueText()); !result.IsEmpty())
        AppendMarkup(body, u"<p><font size=@big1><b>返回值说明:</b></font></p><br /><blockquote>%s</blockquote><br />"_markup,
                     *result);
    if (listed.empty()) return;
    AppendMarkup(body, u"<p><font size=@big1><b>参数说明:</b></font></p><br /><blockquote><b><p>参数名<w_div left=20%>数据类型<w_div left=30%>说明</w_div></w_div></p></b>"_markup);
    CWString type, initial;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Both strings are appended to below and are reused for each row. Without emptying them, a
        // parameter with no default would show the one before it.
        type.Free();
        initial.Free();
        FormatElementTypeText(context, *listed[i], type);
        if (const WCHAR* value = listed[i]->GetInitialValueText(); !IsEmptyText(value))
            AppendMarkup(initial, u"默认值: <font color=@text_highlight2>%s</font><br />"_markup, *Clean(value));
        // The default value and the remark share the last column. The default brings its own line
        // break, so a row without one starts directly with the remark.
        AppendMarkup(body, u"<p><hr /><b>%d. </b><font color=@text_highlight2>%s</font><w_div left=20%%>%s<w_div left=30%%>%s%s</w_div></w_div></p>"_markup,
                     int(i + 1), *Clean(listed[i]->GetName()), type.GetText(), initial.GetText(),
                     *Remark(listed[i]->GetLineText()));
    }
    AppendMarkup(body, u"</blockquote><br />"_markup);
}

void WriteDataSummary(const DocInfoContext& context, const CPrgElement& element, CWString& summary) {
    // The static and reference marks are for variables only. A constant goes straight to its type
    // and value.
    if (element.GetKind() == kPrgKindVariable) {
        if (element.IsStatic()) AppendMarkup(summary, u"; <font color=@text_highlight2>静态</font>"_markup);
        if (element.GetModifiers() & PRG_MOD_REFERENCE) AppendMarkup(summary, u"; <font color=@text_highlight2>参考</font>"_markup);
    }
    CWString type;
    // The type part, with its label, is added only when the formatter reports success.
    if (FormatElementTypeText(context, element, type)) summary.AppendFormat(u"; 数据类型: %s", type.GetText());
    if (element.CanHaveValueText() && !IsEmptyText(element.GetValueText()))
        AppendMarkup(summary, u"<p>初始值: <font color=@text_highlight2>%s</font></p>"_markup, *Clean(element.GetValueText()));
}

}  // namespace

void BuildElementDescription(const DocInfoContext& context, std::int64_t elementId, std::int64_t pageKind,
                             std::int64_t pageValue, CWString& relations, CWString& summary, CWString& body) {
    // Keyword and special attribute pages are settled before the element lookup, so they do not
    // need elementId to name an element of the document.
    if (pageKind == kKeywordPageKind) {
        WriteKeywordPage(pageValue, relations, summary);
        AnalyseTemplateType(context, elementId, pageValue, relations);
        return;
    }
    if (pageKind == kSpecAttrPageKind) {
        WriteSpecAttrPage(context, pageValue, relations, summary);
        return;
    }
    const CPrgElement* element = context.data.FindElementById(std::uint64_t(elementId));
    // An id the described document does not hold leaves all three texts as the caller passed them.
    if (!element) return;
    switch (element->GetKind()) {
        case kPrgKindClass: {
            FetchFollowingElements(*element);
            context.group.FetchClassRelations(*element);
            // Collected once and used twice: for the chain of base class links in relations and
            // for the inherited members in body.
            const std::vector<ELEMENT_DOC_INFO> bases = CollectBaseClasses(context, *element);
            WriteClassRelations(context, *element, bases, relations);
            if (WriteAttributeTable(context, *element, body)) AppendMarkup(body, u"<hr />"_markup);
            WriteInheritedMembers(bases, body);
            // A class returns here because its attribute table is already written, ahead of the
            // inherited members and with a rule between them. Leaving by break would write the
            // table a second time.
            return;
        }
        case kPrgKindMethod:
            WriteMethodSummary(*element, summary);
            WriteMethodBody(context, *element, body);
            break;
        case kPrgKindConstant:
        case kPrgKindVariable: WriteDataSummary(context, *element, summary); break;
        default: break;
    }
    // Methods, constants, variables and the kinds without a case of their own end here, with the
    // attribute table last in the body.
    WriteAttributeTable(context, *element, body);
}
