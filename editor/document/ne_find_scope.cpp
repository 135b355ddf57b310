/*
 * Decides whether one text of a program element lies within a search scope chosen by number. The
 * scope's number is its position in the list of names, counted from 0, so the list and the switch
 * in IsInFindScope have to change together. That switch judges by the kind of text, by the
 * element, or by both, and leaves the element sets and the method-body test to two helpers. No
 * state is kept between calls.
 */
#include "editor/document/ne_find_scope.h"

#include "model/prg_element.h"

namespace {

// Callers of IsInFindScope must pass textKind by this same numbering.
constexpr int kNameText = 0, kDataTypeText = 1, kValueText = 2, kBaseText = 3, kAttrNameText = 4,
              kAttrValueText = 5, kRemarkText = 6, kReturnRemarkText = 7, kLineText = 8;

// An element of a method body or a statement block: the second child group of a parent that is no class.
bool IsInBody(const CPrgElement& element) {
    // Only the direct parent is examined, so an element without a parent is never in a body, and a
    // nested statement qualifies through the block it stands in.
    const CPrgElement* parent = element.GetParent();
    return parent && parent->GetKind() != kPrgKindClass && element.GetIndexInParent() == 1;
}

// Scopes 3 to 13 and 15 to 25 name the same element sets; 15 to 25 admit only their names.
bool IsOfElementSet(int set, const CPrgElement& element) {
    const int category = element.GetMemberCategory();
    switch (set) {
        case 3: return element.GetKind() == kPrgKindPackage;
        case 4: return element.GetKind() == kPrgKindClass;
        case 5: return element.GetKind() == kPrgKindMethod;
        case 6: return element.GetKind() == kPrgKindConstant;
        case 7: return category == kPrgCatMemberConstant;
        case 8: return category == kPrgCatLocalConstant;
        case 9: return element.GetKind() == kPrgKindVariable;
        case 10: return category == kPrgCatParameter;
        // Names both categories instead of the variable kind, which would let parameters in as
        // well, as set 9 does.
        case 11: return category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
        case 12: return category == kPrgCatMemberVariable;
        case 13: return category == kPrgCatLocalVariable;
        default: return false;
    }
}

}  // namespace

// Names are separated by "|", and the ">" signs show the nesting depth. There are 35 names, for
// scopes 0 to 34.
const WCHAR* GetFindScopeNames() {
    return u"非定义表及方法体|非定义表|定义表|> 包定义表|> 类定义表|> 方法定义表|> 常量定义表|>> 类成员常量定义表|"
           u">> 局部常量定义表|> 参数及变量定义表|>> 参数定义表|>> 变量定义表|>>> 类成员变量定义表|"
           u">>> 局部变量定义表|> 名称列|>> 包名|>> 类名|>> 方法名|>> 常量名|>>> 类成员常量名|>>> 局部常量名|"
           u">> 参数及变量名|>>> 参数名|>>> 变量名|>>>> 类成员变量名|>>>> 局部变量名|>> 属性名|> 数据类型列|"
           u">> 方法返回数据类型列|> 基础类列|> 初始值列|> 属性值列|> 备注列|方法外注释行|方法内语句行";
}

bool IsInFindScope(int scope, const CPrgElement& element, int textKind) {
    switch (scope) {
        case 0: return textKind == kLineText || IsInBody(element);
        case 1: return textKind == kLineText;
        case 2: return IsPrgDeclarationKind(element.GetKind());
        case 14: return textKind == kNameText;
        case 26: return textKind == kAttrNameText;
        case 27: return textKind == kDataTypeText;
        // Narrows scope 27 to methods, whose data type is the return type.
        case 28: return textKind == kDataTypeText && element.GetKind() == kPrgKindMethod;
        case 29: return textKind == kBaseText;
        case 30: return textKind == kValueText;
        case 31: return textKind == kAttrValueText;
        case 32: return textKind == kRemarkText || textKind == kReturnRemarkText;
        case 33: return element.GetKind() == kPrgKindTextLine;
        case 34: return element.GetKind() == kPrgKindStatement;
        default:
            if (scope >= 3 && scope <= 13) return IsOfElementSet(scope, element);
            // Subtracting 12 maps a name scope to its element set: 22 (parameter names) becomes 10
            // (parameters).
            if (scope >= 15 && scope <= 25) return textKind == kNameText && IsOfElementSet(scope - 12, element);
            // A number outside the list, such as -1 or 35, does not restrict the search.
            return true;
    }
}
