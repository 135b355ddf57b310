// Lists of a document's top-level classes kept across questions, so that a walk over every class name
// reads one flat array instead of the elements:
// - the names of its classes (commented-out and unnamed ones left out), held while the top group keeps
//   its change stamp (stamps are unique in the process, so a document made where a closed one lay never
//   passes for it; a class added, removed or renamed moves it);
// - the methods of its global classes ("@全局类" true), held while, besides, no attribute record changed
//   anywhere (CountAttributeChanges()) and no member of a top-level class was added, removed or renamed
//   (CountClassMemberChanges()).
// Modifiers move none of these: whoever walks a list tests them per element.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "port/win_types.h"

class CPrgDocData;
class CPrgElement;

// A copy of an element's name and the element; owner is the class of a method, else null.
struct KeptName {
    const WCHAR* text;
    CPrgElement* element;
    CPrgElement* owner;
};

// Names in the document's order, their texts in one buffer the list owns.
struct KeptNameList {
    std::vector<KeptName> names;
    std::u16string texts;
};

// Shared, so that a list made again for a later question leaves this one alone.
std::shared_ptr<const KeptNameList> GetTopClassNames(const CPrgDocData& data);
// The methods of the global classes, class by class, each in its class's order.
std::shared_ptr<const KeptNameList> GetGlobalClassMethods(const CPrgDocData& data);
