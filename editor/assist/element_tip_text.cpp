#include "editor/assist/element_tip_text.h"

#include <string_view>

#include "base/attr_words.h"
#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"

namespace {

constexpr std::int64_t kPastTheParameters = -2;
constexpr std::u16string_view kTabHint = u"<@c=lowlight@>(按TAB键快速录入)<@/c@>";

std::u16string Remark(const WCHAR* text) {
    CWString unwrapped;
    return UnwrapDocText(text ? text : u"", unwrapped);
}

bool IsClassTyped(const CPrgElement& element) {
    CPrgDataType type;
    return type.ParseText(element.GetDataTypeText()) == 0 && type.typeIndex == -1;
}

std::vector<const CPrgElement*> TipParameters(const CPrgElement& method) {
    std::vector<const CPrgElement*> parameters;
    for (std::int64_t i = 0; i < method.GetGroup0Count(); ++i) {
        const CPrgElement* parameter = method.GetGroup0ElementAt(i);
        if (!parameter->IsCommentOrNoName()) parameters.push_back(parameter);
    }
    return parameters;
}

bool ObjectSuppliesFirstParameter(const CPrgElement* context, const CPrgElement& method, bool staticAccess,
                                  bool noDot) {
    if (staticAccess || method.GetKind() != kPrgKindMethod || !method.IsStatic()) return false;
    const std::vector<const CPrgElement*> parameters = TipParameters(method);
    const CPrgElement* cls = method.GetOwnerClass();
    if (parameters.empty() || !cls) return false;
    const WCHAR* type = parameters[0]->GetDataTypeText();
    const bool own = cls->HasName(type) || LookupLangTableEntryByKey(type, HashWideText(type), kLangIdFirstTemplateType,
                                                                      kLangIdLastTemplateType);
    if (!own) return false;
    if (!noDot) return true;
    const CPrgElement* enclosing = context ? context->FindEnclosingMethod() : nullptr;
    return enclosing && !enclosing->IsStatic();
}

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
    static const struct {
        std::uint64_t flag;
        const char16_t* text;
    } kFlags[] = {{KWOF_OPTIONAL, u", 可以被省略"}, {0x10, u", 需求基本数据类型名称"},
                  {0x20, u", 需求类数据类型名称"}, {KWOF_REPEATABLE, u", 可以被扩展"}};
    for (std::int64_t i = 0; i < keyword.operandCount; ++i) {
        const KEYWORD_OPERAND_INFO& p = keyword.operands[i];
        out += u"\r\n";
        if (i == argument) out += u"<@c=highlight@>";
        CWString number;
        out += number.Format(u"参数%d: ", int(i + 1)).GetText();
        out += p.name;
        if (p.typeName && p.typeName[0]) out += std::u16string(u", 数据类型: ") + p.typeName;
        if (p.flags & KWOF_VARIABLE) out += u", 必须提供可写入变量";
        else if (p.flags & KWOF_IMMEDIATE) out += u", 必须提供立即数";
        for (const auto& f : kFlags)
            if (p.flags & f.flag) out += f.text;
        if (p.description && p.description[0]) out += u"\r\n<@c=remark@>" + Remark(p.description) + u"<@/c@>";
        if (i == argument) out += u"<@/c@>";
    }
}

void AppendQuickInputHint(const CPrgElement& element, std::u16string& out) {
    if (IsClassTyped(element)) out += kTabHint;
}

void AppendElementTip(const ElementDescription& d, std::int64_t argument, bool tabHint, std::u16string& out) {
    const CPrgElement& e = *d.element;
    const int kind = e.GetKind();
    out += std::u16string(u"<@p@>[") + GetMemberCategoryWord(e.GetMemberCategory()) + u"]";
    const std::u16string type = e.GetDataTypeText();
    if (!type.empty()) out += u" " + type;
    if (kind == kPrgKindVariable && tabHint) AppendQuickInputHint(e, out);
    out += u" ";
    const bool nameHighlighted = argument == -1;
    if (nameHighlighted) out += u"<@c=highlight@>";
    out += e.GetName();
    if (nameHighlighted) out += u"<@/c@>";
    const int category = e.GetMemberCategory();
    const bool valued = category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
                        ((category == kPrgCatMemberVariable || category == kPrgCatLocalVariable) && !e.IsPropertyVariable());
    const std::vector<const CPrgElement*> parameters =
        kind == kPrgKindMethod ? TipParameters(e) : std::vector<const CPrgElement*>{};
    if (valued && e.GetValueText()[0]) out += std::u16string(u" = ") + e.GetValueText();
    if (kind == kPrgKindMethod) {
        out += u" (";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const CPrgElement& p = *parameters[i];
            if (i) out += u", ";
            const bool current = std::int64_t(i) == argument;
            if (current) out += u"<@c=highlight@>";
            if (p.GetDataTypeText()[0]) out += std::u16string(p.GetDataTypeText()) + u" ";
            out += p.GetName();
            if (current) out += u"<@/c@>";
            if (p.GetInitialValueText()[0]) out += std::u16string(u" = ") + p.GetInitialValueText();
        }
        out += u")";
    }
    std::u16string place;
    if (kind == kPrgKindClass) {
        place = std::u16string(u"基础类: ") + (e.GetValueText()[0] ? e.GetValueText() : u"无");
    } else if (const CPrgElement* cls = e.GetParent(); cls && cls->GetKind() == kPrgKindClass && cls->GetName()[0]) {
        place = std::u16string(u"所处类: ") + cls->GetName();
    }
    const WCHAR* package = e.GetDocPackageName();
    const bool member = e.GetParent() && e.GetParent()->GetKind() != kPrgKindClass;
    if (!member && package && package[0]) place += (place.empty() ? u"" : u"; ") + std::u16string(u"所处包: ") + package;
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
        if (p.GetDataTypeText()[0]) out += std::u16string(u", 数据类型: ") + p.GetDataTypeText();
        const WCHAR* defaultValue = p.GetInitialValueText();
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

}  // namespace

std::int64_t CountTipParameters(const CPrgElement& method) { return std::int64_t(TipParameters(method).size()); }

std::int64_t AdjustCurrentArgument(const CPrgElement* context, const ElementDescription& d, std::int64_t argument,
                                   bool noDot) {
    if (argument < 0 || d.kind != kDescribeElement || !d.element || d.element->GetKind() != kPrgKindMethod)
        return argument;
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
            if (d.element) AppendElementTip(d, argument >= 0 && current < 0 ? kPastTheParameters : current, tabHint, text);
            break;
        }
        case kDescribeLink: AppendLinkTip(d.link, text); break;
        default: break;
    }
    out.Assign(text.c_str());
}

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
        if (subject->GetInitialValueText()[0]) {
            out.Assign(subject->GetInitialValueText());
            return;
        }
    } else if (subject->GetKind() != kPrgKindVariable) {
        return;
    }
    CPrgDataType type;
    if (type.ParseText(subject->GetDataTypeText()) == 0 && type.typeIndex == -1) out.Assign(type.name.GetText());
}
