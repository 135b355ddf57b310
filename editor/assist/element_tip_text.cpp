/*
 * Builds the description of a keyword, program element, attribute or link in two forms: a
 * marked-up tip that highlights the current argument, and a plain text. BuildElementTipRichText
 * and BuildElementTipText switch on the description's kind, let an Append helper write into a
 * local string, and assign that to the caller's buffer at the end. Argument positions count the
 * list TipParameters returns. For methods, the tip and GetQuickInputText both map the caller's
 * position through AdjustCurrentArgument, so the highlighted parameter and the quick-input text
 * belong together. No state is kept between calls.
 */
#include "editor/assist/element_tip_text.h"

#include <string_view>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/view/method_format_text.h"
#include "model/literal_text.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"

namespace {

// Must differ from -1, which AppendElementTip takes as "highlight the element's name". Being
// negative, it also equals no parameter index, so nothing is highlighted.
constexpr std::int64_t kPastTheParameters = -2;
constexpr std::u16string_view kTabHint = u"<@c=lowlight@>(按TAB键快速录入)<@/c@>";

// Null counts as empty text. The result is a string of its own, because the buffer used for
// unwrapping dies when the function returns.
std::u16string Remark(const WCHAR* text) {
    CWString unwrapped;
    return UnwrapDocText(text ? text : u"", unwrapped);
}

// True when the type text parses (result 0) and typeIndex is -1, that is, a class and not a
// built-in type. GetQuickInputText makes the same test, so the Tab hint and the text Tab enters
// must change together.
bool IsClassTyped(const CPrgElement& element) {
    CPrgDataType type;
    return type.ParseText(element.GetDataTypeText()) == 0 && type.typeIndex == -1;
}

// Each note brings its own leading comma, so the caller must already have written something before
// it. The variable note suppresses the immediate-value note; the table's notes are independent and
// come in table order, so an optional and repeatable operand gets ", 可以被省略, 可以被扩展".
void AppendOperandFlags(std::uint64_t flags, std::u16string& out) {
    static const struct {
        std::uint64_t flag;
        const char16_t* text;
    } kFlags[] = {{KWOF_OPTIONAL, u", 可以被省略"}, {0x10, u", 需求基本数据类型名称"},
                  {0x20, u", 需求类数据类型名称"}, {KWOF_REPEATABLE, u", 可以被扩展"}};
    if (flags & KWOF_VARIABLE) out += u", 必须提供可写入变量";
    else if (flags & KWOF_IMMEDIATE) out += u", 必须提供立即数";
    for (const auto& f : kFlags)
        if (flags & f.flag) out += f.text;
}

void AppendAttributeFlags(std::uint32_t flags, std::u16string& out) {
    if (flags & 1) out += u" [可附加后缀]";
    // Both bits mean the same to the reader and are tested together, so flags 0x22 give this note
    // once, not twice.
    if (flags & (2 | 0x20)) out += u" [不允许提供常量]";
    if (flags & 4) out += u" [允许多个属性设置项]";
    if (flags & 8) out += u" [允许逗号或换行分隔的多个子属性值]";
}

// Kinds outside 1 to 5 give an empty name instead of reading past the table; kind 3 gives 双精度小数.
const char16_t* ValueKindName(int kind) {
    static const char16_t* const kNames[] = {u"", u"整数", u"长整数", u"双精度小数", u"逻辑型", u"文本型"};
    return kind > 0 && kind < 6 ? kNames[kind] : u"";
}

// Constants and variables other than property variables show their value.
bool ShowsValue(const CPrgElement& e) {
    // The category matters because GetValueText means different things by element: PlaceLine reads
    // it as a class's base class, and the method texts print it as a further remark. Printing it
    // after " = " would be wrong for those.
    const int category = e.GetMemberCategory();
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           ((category == kPrgCatMemberVariable || category == kPrgCatLocalVariable) && !e.IsPropertyVariable());
}

// A class's base class, or the class a member lies in, and the document's package; empty for a member
// of something that is not a class.
std::u16string PlaceLine(const CPrgElement& e) {
    std::u16string place;
    if (e.GetKind() == kPrgKindClass) {
        place = std::u16string(u"基础类: ") + (e.GetValueText()[0] ? e.GetValueText() : u"无");
    } else if (const CPrgElement* cls = e.GetParent(); cls && cls->GetKind() == kPrgKindClass && cls->GetName()[0]) {
        place = std::u16string(u"所处类: ") + cls->GetName();
    }
    const WCHAR* package = e.GetDocPackageName();
    // True for an element whose parent is not a class, such as a parameter under its method. The
    // package is then left out; elements without a parent, or directly in a class, show it.
    const bool member = e.GetParent() && e.GetParent()->GetKind() != kPrgKindClass;
    // The separator appears only when a class part precedes, as in "基础类: 无; 所处包: X"; otherwise the
    // package starts the line.
    if (!member && package && package[0]) place += (place.empty() ? u"" : u"; ") + std::u16string(u"所处包: ") + package;
    return place;
}

// The type and name part that both attribute texts begin with: "[detail] ", the value kind or the
// data type (with the hint between them and the blank), then name as given.
void AppendAttributeHead(const AttributeDescription& a, const std::u16string_view hint, const std::u16string& name,
                         std::u16string& out) {
    if (a.detailKind) out += std::u16string(u"[") + GetValueDetailWord(a.detailKind) + u"] ";
    // A value kind takes precedence over the data type, and the hint is written only in the data
    // type branch, so an attribute with a value kind shows no Tab hint.
    if (a.valueKind) out += std::u16string(ValueKindName(a.valueKind)) + u" ";
    else if (!a.dataType.empty()) out += a.dataType + std::u16string(hint) + u" ";
    else if (a.detailKind) out += u" ";
    out += name;
    AppendAttributeFlags(a.flags, out);
}

// The views point into the given text, which must outlive them. Empty lines in the middle are
// kept, but a final line break adds no extra line: "a\r\nb\n" gives "a" and "b", and "a\n\nb"
// gives three lines.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Each choice line after its 0-based number, written with the format.
void AppendChoices(const std::u16string& choices, const char16_t* format, std::u16string& out) {
    const std::vector<std::u16string_view> lines = Lines(choices);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CWString number;
        // The format must take exactly one int. The choice itself is appended outside Format, so a
        // percent sign in it stays plain text. Empty lines are counted too, which keeps each
        // number equal to the line's position in the list.
        out += number.Format(format, int(i)).GetText();
        out += lines[i];
    }
}

void AppendAttributeTip(const AttributeDescription& a, bool tabHint, std::u16string& out) {
    out += u"<@p@>";
    AppendAttributeHead(a, tabHint ? kTabHint : u"", u"<@b@>" + a.name + u"<@/b@>", out);
    if (!a.description.empty()) out += u"\r\n<@c=remark@>" + Remark(a.description.c_str()) + u"<@/c@>";
    out += u"<@/p@>";
    // Choices and additional text follow the closed paragraph, so they lie outside its markup and
    // the remark colour.
    if (!a.choices.empty()) {
        out += u"备选文本: ";
        AppendChoices(a.choices, u"\r\n<@b@>%d<@/b@>. ", out);
        out += u"\r\n";
    }
    if (!a.additional.empty()) out += u"附加文本: \r\n" + a.additional;
}

// With three operands, argument 5 becomes 2 if the last is repeatable and -2 if not; without
// operands, any argument from 0 up becomes -2. Negative arguments pass unchanged and match no
// operand. Unlike in AppendElementTip, -1 does not highlight the name here.
void AppendKeywordTip(const KEYWORD_INFO& keyword, std::int64_t argument, std::u16string& out) {
    // An extensible last operand takes every further argument; past a fixed list nothing is current.
    if (argument >= keyword.operandCount)
        argument = keyword.operandCount > 0 && (keyword.operands[keyword.operandCount - 1].flags & KWOF_REPEATABLE)
                       ? keyword.operandCount - 1
                       : kPastTheParameters;
    out += u"<@p@>[关键字]";
    if (keyword.resultType && keyword.resultType[0]) out += std::u16string(u" ") + keyword.resultType;
    out += std::u16string(u" <@b@>") + keyword.name + u"<@/b@>";
    if (keyword.operandCount > 0) {
        out += u" (";
        for (std::int64_t i = 0; i < keyword.operandCount; ++i) {
            const KEYWORD_OPERAND_INFO& p = keyword.operands[i];
            if (i) out += u", ";
            if (i == argument) out += u"<@c=highlight@>";
            if (p.typeName && p.typeName[0]) out += std::u16string(p.typeName) + u" ";
            out += std::u16string(u"<@b@>") + p.name + u"<@/b@>";
            if (i == argument) out += u"<@/c@>";
        }
        out += u")";
    }
    if (keyword.description && keyword.description[0])
        out += u"\r\n<@c=remark@>" + Remark(keyword.description) + u"<@/c@>";
    out += u"<@/p@>";
    // The operands are listed a second time with their details. The same adjusted argument is
    // compared, so the highlight marks the same operand in the signature and in this list.
    for (std::int64_t i = 0; i < keyword.operandCount; ++i) {
        const KEYWORD_OPERAND_INFO& p = keyword.operands[i];
        out += u"\r\n";
        if (i == argument) out += u"<@c=highlight@>";
        CWString number;
        out += number.Format(u"参数%d: ", int(i + 1)).GetText();
        out += p.name;
        if (p.typeName && p.typeName[0]) out += std::u16string(u", 数据类型: ") + p.typeName;
        AppendOperandFlags(p.flags, out);
        if (p.description && p.description[0]) out += u"\r\n<@c=remark@>" + Remark(p.description) + u"<@/c@>";
        if (i == argument) out += u"<@/c@>";
    }
}

void AppendQuickInputHint(const CPrgElement& element, std::u16string& out) {
    if (IsClassTyped(element)) out += kTabHint;
}

// The argument must already be adjusted: -1 highlights the name, 0 and up a position in
// TipParameters' list, and kPastTheParameters nothing. The element must not be null;
// BuildElementTipRichText checks that.
void AppendElementTip(const ElementDescription& d, std::int64_t argument, bool tabHint, std::u16string& out) {
    const CPrgElement& e = *d.element;
    const int kind = e.GetKind();
    out += std::u16string(u"<@p@>[") + GetMemberCategoryWord(e.GetMemberCategory()) + u"]";
    CWString type;
    if (GetDisplayTypeText(e, type)[0]) out += std::u16string(u" ") + type.GetText();
    if (kind == kPrgKindVariable && tabHint) AppendQuickInputHint(e, out);
    out += u" ";
    const bool nameHighlighted = argument == -1;
    if (nameHighlighted) out += u"<@c=highlight@>";
    out += e.GetName();
    if (nameHighlighted) out += u"<@/c@>";
    // Empty for anything but a method, so the parameter list at the end needs no check of its own.
    const std::vector<const CPrgElement*> parameters =
        kind == kPrgKindMethod ? TipParameters(e) : std::vector<const CPrgElement*>{};
    if (ShowsValue(e) && e.GetValueText()[0]) out += std::u16string(u" = ") + e.GetValueText();
    if (kind == kPrgKindMethod) {
        out += u" (";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const CPrgElement& p = *parameters[i];
            if (i) out += u", ";
            const bool current = std::int64_t(i) == argument;
            if (current) out += u"<@c=highlight@>";
            CWString type;
            if (GetDisplayTypeText(p, type)[0]) out += std::u16string(type.GetText()) + u" ";
            out += p.GetName();
            if (current) out += u"<@/c@>";
            // Written after the highlight is closed, so in the signature a default value is not
            // coloured with the current parameter.
            if (p.GetInitialValueText()[0]) out += std::u16string(u" = ") + p.GetInitialValueText();
        }
        out += u")";
    }
    const std::u16string place = PlaceLine(e);
    if (!place.empty()) out += u"\r\n" + place;
    if (e.GetLineText()[0]) out += u"\r\n<@c=remark@>" + Remark(e.GetLineText()) + u"<@/c@>";
    if (kind == kPrgKindMethod && e.GetValueText()[0]) out += u"\r\n<@c=remark@>" + Remark(e.GetValueText()) + u"<@/c@>";
    out += u"<@/p@>";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const CPrgElement& p = *parameters[i];
        const bool current = std::int64_t(i) == argument;
        out += u"\r\n";
        if (current) out += u"<@c=highlight@>";
        CWString number;
        out += number.Format(u"参数%d: ", int(i + 1)).GetText();
        out += p.GetName();
        CWString type;
        if (GetDisplayTypeText(p, type)[0]) out += std::u16string(u", 数据类型: ") + type.GetText();
        const WCHAR* defaultValue = p.GetInitialValueText();
        // The hint follows what GetQuickInputText would enter. Without a default value that is the
        // class name, so the hint depends on the type; with one it is the default, so the hint
        // shows for every type and stands beside 默认值.
        if (tabHint && current && !defaultValue[0]) {
            AppendQuickInputHint(p, out);
        } else if (defaultValue[0]) {
            out += u", 默认值";
            if (tabHint && current) out += kTabHint;
            out += std::u16string(u": ") + defaultValue;
        }
        if (p.GetLineText()[0]) out += u"\r\n<@c=remark@>" + Remark(p.GetLineText()) + u"<@/c@>";
        if (current) out += u"<@/c@>";
    }
}

void AppendLinkTip(const std::u16string& link, std::u16string& out) {
    CWString text;
    if (link.rfind(u"file://", 0) == 0)
        text.Format(u"Ctrl+鼠标左键单击即可打开外部文件\"%s\"", link.substr(7).c_str());
    else if (link.rfind(u"mark://", 0) == 0)
        text.Format(u"Ctrl+鼠标左键单击即可跳转到书签\"%s\"", link.substr(7).c_str());
    else
        text.Format(u"Ctrl+鼠标左键单击即可跳转到链接地址\"%s\"", link.c_str());
    out += text.GetText();
}

// The first line of a description or remark that holds more than blanks, trimmed.
std::u16string_view FirstTextLine(const WCHAR* text) {
    // Returns a view into the given text, so the text must outlive the result. Full-width blanks
    // (\x3000) count as blanks too: "\n  abc \n" gives "abc". Null, empty or all-blank text gives
    // an empty view.
    for (std::u16string_view line : Lines(text ? text : u"")) {
        const std::size_t first = line.find_first_not_of(u" \t\x3000");
        if (first == std::u16string_view::npos) continue;
        const std::size_t last = line.find_last_not_of(u" \t\x3000");
        return line.substr(first, last - first + 1);
    }
    return {};
}

// A negative index selects the wording without a number; otherwise the 0-based index is shown
// 1-based, so 0 reads 参数<1>. A null or empty type shows as <无>.
void AppendParamHead(std::int64_t index, const WCHAR* name, const WCHAR* type, std::u16string& out) {
    CWString line;
    const WCHAR* shownType = type && type[0] ? type : u"<无>";
    if (index < 0) line.Format(u"    参数名称为\"%s\", 类型为\"%s\"", name, shownType);
    else line.Format(u"    参数<%d>的名称为\"%s\", 类型为\"%s\"", int(index + 1), name, shownType);
    out += line.GetText();
}

void AppendKeywordText(const KEYWORD_INFO& keyword, std::u16string& out) {
    out += u"    [关键字]";
    if (keyword.resultType && keyword.resultType[0]) out += std::u16string(u" ") + keyword.resultType;
    out += std::u16string(u" ") + keyword.name;
    if (keyword.operandCount > 0) {
        out += u" (";
        for (std::int64_t i = 0; i < keyword.operandCount; ++i) {
            const KEYWORD_OPERAND_INFO& p = keyword.operands[i];
            if (i) out += u", ";
            out += std::u16string(p.typeName && p.typeName[0] ? p.typeName : u"<无>") + u" " + p.name;
        }
        out += u")";
    }
    if (keyword.description && keyword.description[0]) out += u"\r\n\r\n" + Remark(keyword.description);
    // Each parameter line below starts with its own line break, so this extra one leaves an empty
    // line between the description and the parameters.
    if (keyword.operandCount > 0) out += u"\r\n";
    for (std::int64_t i = 0; i < keyword.operandCount; ++i) {
        out += u"\r\n";
        AppendKeywordParamDescription(keyword.operands[i], i, out);
    }
}

void AppendElementText(const CPrgElement& e, std::u16string& out) {
    const bool method = e.GetKind() == kPrgKindMethod;
    out += std::u16string(u"    [") + GetMemberCategoryWord(e.GetMemberCategory()) + u"]";
    CWString type;
    // The missing type is spelled out for methods only; other elements without a type go straight
    // on to the name.
    if (GetDisplayTypeText(e, type)[0]) out += std::u16string(u" <") + type.GetText() + u">";
    else if (method) out += u" <无返回值>";
    out += std::u16string(u" ") + e.GetName();
    const std::vector<const CPrgElement*> parameters = method ? TipParameters(e) : std::vector<const CPrgElement*>{};
    if (ShowsValue(e) && e.GetValueText()[0]) out += std::u16string(u" = ") + e.GetValueText();
    if (method) {
        out += u" (";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const CPrgElement& p = *parameters[i];
            if (i) out += u", ";
            // Reuses the buffer of the element's own type, which has been copied into the output
            // by now. The returned text is copied on the next line, before the following parameter
            // overwrites the buffer.
            const WCHAR* shown = GetDisplayTypeText(p, type);
            out += std::u16string(shown[0] ? shown : u"<无>") + u" " + p.GetName();
            if (p.GetInitialValueText()[0]) out += std::u16string(u" = ") + p.GetInitialValueText();
        }
        out += u")";
    }
    const std::u16string place = PlaceLine(e);
    if (!place.empty()) out += u"\r\n    " + place;
    const bool remark = e.GetLineText()[0] != 0;
    if (remark) out += u"\r\n\r\n" + Remark(e.GetLineText());
    // A method can have two remarks. The second follows the first on the next line, or, when there
    // is no first, is set off by an empty line in its place.
    if (method && e.GetValueText()[0]) out += (remark ? u"\r\n" : u"\r\n\r\n") + Remark(e.GetValueText());
    if (!parameters.empty()) out += u"\r\n";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        out += u"\r\n";
        AppendMethodParamDescription(*parameters[i], std::int64_t(i), out);
    }
}

void AppendAttributeText(const AttributeDescription& a, std::u16string& out) {
    out += u"    ";
    AppendAttributeHead(a, u"", a.name, out);
    if (!a.description.empty()) out += u"\r\n\r\n" + Remark(a.description.c_str());
    if (!a.choices.empty()) {
        out += u"\r\n\r\n    备选文本: ";
        AppendChoices(a.choices, u"\r\n      %d. ", out);
    }
    if (!a.additional.empty()) out += u"\r\n\r\n    附加文本: \r\n" + a.additional;
}

}  // namespace

const WCHAR* GetDisplayTypeText(const CPrgElement& element, CWString& out) {
    return GetMethodFormatText(element, nullptr, out, false, nullptr);
}

void AppendKeywordParamDescription(const KEYWORD_OPERAND_INFO& parameter, std::int64_t index, std::u16string& out) {
    AppendParamHead(index, parameter.name, parameter.typeName, out);
    AppendOperandFlags(parameter.flags, out);
    out += u".";
    // Only the first line with text is taken, which keeps the operand's entry to one line;
    // AppendKeywordText prints the keyword's own description in full. The view points into the
    // operand's description and is copied before use.
    const std::u16string_view description = FirstTextLine(parameter.description);
    if (!description.empty()) out += std::u16string(u" ") + std::u16string(description);
}

void AppendMethodParamDescription(const CPrgElement& parameter, std::int64_t index, std::u16string& out) {
    CWString type;
    AppendParamHead(index, parameter.GetName(), GetDisplayTypeText(parameter, type), out);
    if (parameter.GetInitialValueText()[0]) out += std::u16string(u", 默认值") + parameter.GetInitialValueText();
    out += u".";
    if (parameter.GetLineText()[0]) out += u" " + Remark(parameter.GetLineText());
}

// Null columns become empty strings, since building a string from a null pointer is undefined. A
// row without a name yields an empty name, which both tip builders treat as nothing to describe.
// The detail kind comes from reserved1 and the additional text from reserved2.
AttributeDescription DescribeAttributeDef(const CPrgAttrDef& row) {
    AttributeDescription a;
    a.name = row.name ? row.name : u"";
    a.flags = row.flags;
    a.description = row.description ? row.description : u"";
    a.valueKind = row.valueKind;
    a.dataType = row.valueTypeName ? row.valueTypeName : u"";
    a.detailKind = int(row.reserved1);
    a.choices = row.choices ? row.choices : u"";
    a.additional = row.reserved2 ? row.reserved2 : u"";
    return a;
}

void BuildElementTipText(const ElementDescription& d, CWString& out) {
    out.Free();
    std::u16string text;
    switch (d.kind) {
        case kDescribeKeyword:
            // The range check also covers the default keyword of -1, so a description that was
            // never filled in leaves the text empty instead of indexing outside the table.
            if (d.keyword >= 0 && d.keyword < kLangTableSize) AppendKeywordText(KeywordInfoTable[d.keyword], text);
            break;
        case kDescribeElement:
            if (d.element) AppendElementText(*d.element, text);
            break;
        case kDescribeAttribute:
            if (!d.attribute.name.empty()) AppendAttributeText(d.attribute, text);
            break;
        case kDescribeLink: AppendLinkTip(d.link, text); break;
        default: break;
    }
    out.Assign(text.c_str());
}

bool ObjectSuppliesFirstParameter(const CPrgElement* context, const CPrgElement& method, bool staticAccess,
                                  bool noDot) {
    // Cheap exclusions come first: access through the class name passes every argument explicitly,
    // and the shift concerns static methods alone.
    if (staticAccess || method.GetKind() != kPrgKindMethod || !method.IsStatic()) return false;
    const std::vector<const CPrgElement*> parameters = TipParameters(method);
    const CPrgElement* cls = method.GetOwnerClass();
    if (parameters.empty() || !cls) return false;
    const WCHAR* type = parameters[0]->GetDataTypeText();
    // The first parameter counts as the object when its type names the method's own class, or is
    // found in the language table between the first and last template type ids.
    const bool own = cls->HasName(type) || LookupLangTableEntryByKey(type, HashWideText(type), kLangIdFirstTemplateType,
                                                                      kLangIdLastTemplateType);
    if (!own) return false;
    if (!noDot) return true;
    // Without a dot the object can only be the one the surrounding method runs on. A null context,
    // a position outside any method, or a static enclosing method supplies none.
    const CPrgElement* enclosing = context ? context->FindEnclosingMethod() : nullptr;
    return enclosing && !enclosing->IsStatic();
}

// Skipped entries do not use up an index: for a, a comment line, b, the parameter b has index 1,
// not 2. Every argument position in this code counts this list, so do not mix it with
// GetGroup0ElementAt indexes. The pointers are not owned by the result.
std::vector<const CPrgElement*> TipParameters(const CPrgElement& method) {
    std::vector<const CPrgElement*> parameters;
    for (std::int64_t i = 0; i < method.GetGroup0Count(); ++i) {
        const CPrgElement* parameter = method.GetGroup0ElementAt(i);
        if (!parameter->IsCommentOrNoName()) parameters.push_back(parameter);
    }
    return parameters;
}

std::int64_t AdjustCurrentArgument(const CPrgElement* context, const ElementDescription& d, std::int64_t argument,
                                   bool noDot) {
    // Negative arguments and subjects other than methods come back unchanged, so a result of 0 or
    // more is a parameter index only for a method.
    if (argument < 0 || d.kind != kDescribeElement || !d.element || d.element->GetKind() != kPrgKindMethod)
        return argument;
    // The shift must come before the bounds check. For a static method with two parameters whose
    // first is the object, argument 0 becomes 1; argument 1 becomes 2, which is past the end and
    // gives -1, or 1 if the last parameter is extensible.
    if (ObjectSuppliesFirstParameter(context, *d.element, d.staticAccess, noDot)) ++argument;
    const std::vector<const CPrgElement*> parameters = TipParameters(*d.element);
    const std::int64_t count = std::int64_t(parameters.size());
    if (argument >= count && count > 0 && parameters.back()->HasAttribute(kAttrNameExtensible)) return count - 1;
    return argument < count ? argument : -1;
}

void BuildElementTipRichText(const CPrgElement* context, const ElementDescription& d, std::int64_t argument,
                             bool noDot, bool tabHint, CWString& out) {
    out.Free();
    std::u16string text;
    switch (d.kind) {
        case kDescribeKeyword:
            if (d.keyword >= 0 && d.keyword < kLangTableSize) AppendKeywordTip(KeywordInfoTable[d.keyword], argument, text);
            break;
        case kDescribeElement: {
            // Past the last parameter nothing is highlighted, not even the name.
            const std::int64_t current = argument < 0 ? -1 : AdjustCurrentArgument(context, d, argument, noDot);
            // Separates two cases that both arrive as -1: no current argument, where the name is
            // highlighted, and an argument past the parameters, where nothing is. Any negative
            // argument has been reduced to -1 above.
            if (d.element) AppendElementTip(d, argument >= 0 && current < 0 ? kPastTheParameters : current, tabHint, text);
            break;
        }
        case kDescribeAttribute:
            if (!d.attribute.name.empty()) AppendAttributeTip(d.attribute, tabHint, text);
            break;
        case kDescribeLink: AppendLinkTip(d.link, text); break;
        default: break;
    }
    out.Assign(text.c_str());
}

// Leaves the buffer empty when there is nothing to enter: a subject that is neither method nor
// variable, no current parameter, or a type that is not a class.
void GetQuickInputText(const CPrgElement* context, const ElementDescription& d, std::int64_t argument, bool noDot,
                       CWString& out) {
    out.Free();
    if (d.kind != kDescribeElement || !d.element) return;
    const CPrgElement* subject = d.element;
    if (subject->GetKind() == kPrgKindMethod) {
        const std::int64_t at = AdjustCurrentArgument(context, d, argument, noDot);
        const std::vector<const CPrgElement*> parameters = TipParameters(*subject);
        if (at < 0 || at >= std::int64_t(parameters.size())) return;
        subject = parameters[std::size_t(at)];
        // A default value wins over the type, whatever the type is. AppendElementTip places its
        // hint in the same order, so a change here needs one there.
        if (subject->GetInitialValueText()[0]) {
            out.Assign(subject->GetInitialValueText());
            return;
        }
    } else if (subject->GetKind() != kPrgKindVariable) {
        return;
    }
    CPrgDataType type;
    // Reached for a variable, or for a parameter without a default value. Basic types fail the
    // test and leave the result empty.
    if (type.ParseText(subject->GetDataTypeText()) == 0 && type.typeIndex == -1) out.Assign(type.name.GetText());
}
