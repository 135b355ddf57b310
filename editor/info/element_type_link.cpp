/*
 * Writes an element's data type with its name linked, once as help-page markup and once as HTML
 * for the help site. Both forms first split the display text into the part to link and the rest,
 * then parse the element's type text to choose a target: a negative type index leads to a class
 * looked up through the document group, any other to a basic type. Where no target is found the
 * text is still written, without a link. The look-up by element id at the end reuses the HTML
 * form.
 */
#include "editor/info/element_type_link.h"

#include <string_view>

#include "base/name_rules.h"
#include "base/text_escape.h"
#include "editor/info/doc_info_context.h"
#include "editor/view/method_format_text.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/doc_item_html_helper.h"
#include "port/wide_crt.h"

namespace {

// Equals kKeywordPageKind of element_description.h; the %X in the link writes it as 1000.
constexpr int kBasicTypePage = 4096;

// The display text split after the type name: the dotted name it starts with, and the rest.
struct TypeDisplay {
    CWString text;
    CWString typeName;
    // Points into text once the constructor has run, so it is valid only while this object lives
    // and text is unchanged. A copy of the object would still point into the original's text.
    const WCHAR* rest = u"";
    bool matchMethod = false;

    explicit TypeDisplay(const CPrgElement& element) {
        int flag = 0;
        std::int64_t mainLength = 0;
        GetMethodFormatText(element, &mainLength, text, false, &flag);
        matchMethod = flag != 0;
        const WCHAR* begin = text.GetText();
        const WCHAR* end = begin + wcslen(begin);
        // For a matched method the formatter reports the length of the part to link; otherwise the
        // leading dotted name is scanned for. If the scan of "a.b[3]" stops at the bracket,
        // typeName is "a.b" and rest is "[3]".
        const WCHAR* nameEnd = matchMethod ? begin + mainLength : SkipDottedNameInRange(begin, end);
        // No leading name: typeName becomes empty and rest is the whole text.
        if (!nameEnd) nameEnd = begin;
        typeName.AssignN(begin, nameEnd - begin);
        rest = nameEnd;
    }
};

const CPrgElement* FindTypeClass(const DocInfoContext& context, const CPrgElement& element, const CPrgDataType& type) {
    return context.group.FindClassByType(element.GetDocPackageElement(), type, nullptr, false);
}

// The method a "@匹配方法" text names: "class.method", or a method of the element's own class.
const CPrgElement* FindMatchedMethod(const DocInfoContext& context, const CPrgElement& element, const WCHAR* text) {
    const std::u16string_view view(text);
    // Text starting with "@call" is not looked up as a method and so stays unlinked.
    if (view.starts_with(u"@call")) return nullptr;
    // Splits at the last dot, as the class name may itself be dotted: "a.b.c" gives class "a.b"
    // and method "c".
    const std::size_t dot = view.rfind(u'.');
    CPrgElement* cls = nullptr;
    CWString methodName;
    if (dot == std::u16string_view::npos) {
        cls = element.GetOwnerClass();
        methodName.Assign(text);
    } else {
        CWString className;
        className.AssignN(text, std::int64_t(dot));
        methodName.Assign(text + dot + 1);
        cls = context.group.FindClassByTypeText(element.GetDocPackageElement(), className.GetText(), false, nullptr,
                                                false);
    }
    // Covers both an element outside a class and a class name that was not found.
    return cls ? context.group.FindMethodInClass(cls, methodName.GetText()) : nullptr;
}

// Leaves link untouched without a helper or a document key; the caller takes an empty link as the
// sign to write plain text.
void ItemLink(const DocInfoContext& context, const CPrgElement& target, const WCHAR* text, CWString& link) {
    std::int64_t key = 0;
    if (context.helper && context.FindDocumentKey(target, &key))
        context.helper->GetItemLinkHtml(key, std::int64_t(target.GetId()), text, u"", link);
}

}  // namespace

void AppendEscapedHtml(CWString& out, const WCHAR* text) {
    if (IsEmptyText(text)) return;
    // Must live until the append is done, since the escaped text can lie in it.
    CMMem scratch;
    out.Append(EscapeHtmlText(text, text + wcslen(text), scratch));
}

bool FormatElementTypeText(const DocInfoContext& context, const CPrgElement& element, CWString& out) {
    TypeDisplay display(element);
    CWString clean, cleanRest;
    CleanMarkupText(display.text.GetText(), clean);
    if (display.text.IsEmpty()) {
        AppendMarkup(out, u"<font color=@text_highlight2>无</font>"_markup);
        return false;
    }
    CPrgDataType type;
    // Without a type text, or for a matched method, there is nothing to parse, so the whole text
    // is written in the highlight colour without a link.
    if (IsEmptyText(element.GetDataTypeText()) || display.matchMethod) {
        AppendMarkup(out, u"<font color=@text_highlight2>%s</font>"_markup, clean.GetText());
        return true;
    }
    // A type text that does not parse is struck out in the error colour. It still counts as a
    // written type, hence true.
    if (type.ParseText(element.GetDataTypeText()) != 0) {
        AppendMarkup(out, u"<s><font color=@text_error>%s</font></s>"_markup, clean.GetText());
        return true;
    }
    CWString inner, name;
    CleanMarkupText(display.typeName.GetText(), name);
    // Name and rest are cleaned apart, so that the link covers the name alone and the rest follows
    // it inside the same colour.
    CleanMarkupText(display.rest, cleanRest);
    std::int64_t key = 0;
    if (type.typeIndex < 0) {
        const CPrgElement* cls = FindTypeClass(context, element, type);
        if (cls && context.FindDocumentKey(*cls, &key))
            AppendMarkup(inner, u"<a href=\"doc://%X.%I64X\" title=\"跳转到所指定类的定义位置\">%s</a>"_markup,
                         std::uint32_t(key), cls->GetId(), name.GetText());
        else
            inner.Append(name.GetText());
    } else {
        // A basic type has no defining element, so the link carries this document's key and this
        // element's id, then the page number and the type index: index 10 ends it in ".1000.A".
        AppendMarkup(inner, u"<a href=\"doc://%X.%I64X.%X.%X\">%s</a>"_markup, std::uint32_t(context.documentKey),
                     element.GetId(), kBasicTypePage, type.typeIndex, name.GetText());
    }
    inner.Append(cleanRest.GetText());
    AppendMarkup(out, u"<font color=@text_highlight2>%s</font>"_markup, inner.GetText());
    return true;
}

void WriteElementTypeLinkHtml(const DocInfoContext& context, const CPrgElement& element, bool placeholder,
                              CWString& out) {
    TypeDisplay display(element);
    if (display.text.IsEmpty()) {
        if (placeholder) out.Append(u"无");
        return;
    }
    // Stays empty whenever a step below fails, be it the parse, the look-up or the host's link;
    // that one test then selects the fallback.
    CWString link;
    if (display.matchMethod) {
        if (const CPrgElement* method = FindMatchedMethod(context, element, display.typeName.GetText()))
            ItemLink(context, *method, display.typeName.GetText(), link);
    } else if (CPrgDataType type; !IsEmptyText(element.GetDataTypeText()) &&
                                  type.ParseText(element.GetDataTypeText()) == 0) {
        if (type.typeIndex < 0) {
            if (const CPrgElement* cls = FindTypeClass(context, element, type))
                ItemLink(context, *cls, display.typeName.GetText(), link);
        } else if (context.helper) {
            context.helper->GetBaseTypeLinkHtml(type.typeIndex, display.typeName.GetText(), u"", link);
        }
    }
    // Falls back to the whole display text, so the rest must not be written again after it.
    if (link.IsEmpty()) {
        AppendEscapedHtml(out, display.text.GetText());
        return;
    }
    out.AppendBuffer(link);
    // The link is HTML already; only the rest needs escaping, and an empty rest gets no span.
    if (*display.rest) {
        out.Append(u"<span class=\"data-type-sufix\">");
        AppendEscapedHtml(out, display.rest);
        out.Append(u"</span>");
    }
}

std::int64_t FindElementRemarkById(const DocInfoContext& context, std::int64_t elementId, CWString* outText,
                                   const WCHAR** outValue) {
    if (outText) outText->Free();
    if (outValue) *outValue = kEmptyText;
    const CPrgElement* element = context.data.FindElementById(std::uint64_t(elementId));
    if (!element) return kPrgCatNone;
    // Done before the return below, so a caller that passes no outText still gets the value. It
    // receives a pointer, not a copy of its own.
    if (outValue && element->CanHaveValueText()) *outValue = element->GetValueText();
    if (!outText) return element->GetMemberCategory();
    // Without the placeholder, an element with no type leaves outText empty, and the result is
    // still 1.
    WriteElementTypeLinkHtml(context, *element, false, *outText);
    return 1;
}
