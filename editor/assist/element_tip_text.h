// The texts that describe what stands at a position: the rich tip (with the tip label's markup) of a
// keyword, a program element or a link, the argument under the caret highlighted, and the quick-input
// text that Tab enters for the current argument.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"

class CPrgElement;

enum ElementDescriptionKind : int { kDescribeKeyword = 1, kDescribeElement = 2, kDescribeAttribute = 3, kDescribeLink = 4 };

struct ElementDescription {
    int kind = 0;
    int keyword = -1;
    CPrgElement* element = nullptr;
    bool staticAccess = false;  // the element was reached through its class name
    std::u16string link;
};

// The method's parameters the texts count: comment lines and nameless ones are left out.
std::int64_t CountTipParameters(const CPrgElement& method);

// The argument a call's current argument meets in the method: one further when the object supplies a
// static method's first parameter; an extensible last parameter absorbs later ones. -1 when the
// argument lies past the parameters (or none is current).
std::int64_t AdjustCurrentArgument(const CPrgElement* context, const ElementDescription& description,
                                   std::int64_t argument, bool noDot);

// The rich tip; empty when nothing can be described.
void BuildElementTipRichText(const CPrgElement* context, const ElementDescription& description,
                             std::int64_t argument, bool noDot, bool tabHint, CWString& out);

// What Tab enters for the current argument: a default value, else the class of the parameter's type;
// for a variable the class of its type.
void GetQuickInputText(const CPrgElement* context, const ElementDescription& description, std::int64_t argument,
                       bool noDot, CWString& out);
