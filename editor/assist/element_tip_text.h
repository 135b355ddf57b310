// The texts that describe what stands at a position: the rich tip (with the tip label's markup) of a
// keyword, a program element or a link, the argument under the caret highlighted, and the quick-input
// text that Tab enters for the current argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CPrgElement;
struct CPrgAttrDef;
struct KEYWORD_OPERAND_INFO;

enum ElementDescriptionKind : int { kDescribeKeyword = 1, kDescribeElement = 2, kDescribeAttribute = 3, kDescribeLink = 4 };

// An attribute's definition as the texts show it. Flag bits: 1 may carry a suffix, 2 or 0x20 constants
// not allowed, 4 several settings allowed, 8 several sub-values allowed.
struct AttributeDescription {
    std::u16string name;
    std::uint32_t flags = 0;
    std::u16string description;
    int valueKind = 0;  // 1 整数 ... 5 文本型, 0 none
    std::u16string dataType;
    int detailKind = 0;       // 1 颜色 ... 9 自定义整数, 0 none
    std::u16string choices;   // one per line
    std::u16string additional;
};

struct ElementDescription {
    int kind = 0;
    int keyword = -1;
    CPrgElement* element = nullptr;
    bool staticAccess = false;  // the element was reached through its class name
    AttributeDescription attribute;
    std::u16string link;
};

// The type the texts show for an element: its data type; for a parameter also what it accepts instead
// ("@匹配方法", "@匹配类型") and the notes of "@需求类型", "@可扩展" and "@返回值类型". Returns out's text,
// empty when there is none.
const WCHAR* GetDisplayTypeText(const CPrgElement& element, CWString& out);

// The method's parameters the texts count: comment lines and nameless ones are left out.
std::vector<const CPrgElement*> TipParameters(const CPrgElement& method);

// A static method whose first parameter is of its own class (or a template type) gets that parameter
// from the object it is called on: not through its class name, and without a '.' only inside a method
// that is not static.
bool ObjectSuppliesFirstParameter(const CPrgElement* context, const CPrgElement& method, bool staticAccess,
                                  bool noDot);

// The argument a call's current argument meets in the method: one further when the object supplies a
// static method's first parameter; an extensible last parameter absorbs later ones. -1 when the
// argument lies past the parameters (or none is current).
std::int64_t AdjustCurrentArgument(const CPrgElement* context, const ElementDescription& description,
                                   std::int64_t argument, bool noDot);

// An attribute table row as the texts describe it.
AttributeDescription DescribeAttributeDef(const CPrgAttrDef& row);

// The rich tip; empty when nothing can be described.
void BuildElementTipRichText(const CPrgElement* context, const ElementDescription& description,
                             std::int64_t argument, bool noDot, bool tabHint, CWString& out);

// The plain caret information of the same subjects; empty when nothing can be described.
void BuildElementTipText(const ElementDescription& description, CWString& out);
// One parameter's line of the plain texts: its 1-based number (none for a negative index), name, type,
// flags or default value, and the first line of its description or remark.
void AppendKeywordParamDescription(const KEYWORD_OPERAND_INFO& parameter, std::int64_t index, std::u16string& out);
void AppendMethodParamDescription(const CPrgElement& parameter, std::int64_t index, std::u16string& out);

// What Tab enters for the current argument: a default value, else the class of the parameter's type;
// for a variable the class of its type.
void GetQuickInputText(const CPrgElement* context, const ElementDescription& description, std::int64_t argument,
                       bool noDot, CWString& out);
