// The reference set of an element: every declaration its compiling data and its attribute records' converted
// values point to. The reachability, reference-marking and library-name passes all read it through here.
#pragma once

#include "base/ptr_array.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

// Calls visit(referred) for every non-null element of the set: the eleven single references, the five
// element lists, the classes of the replacement-type list and, per attribute record, its property-member
// path, value class and referenced constant. With workingLists the four placement lists of an embedded
// method count too. The same element may be visited more than once.
template <typename Visit>
void ForEachReference(const CPrgElement* element, const CPrgElementCompilingData& data, bool workingLists,
                      Visit&& visit) {
    auto one = [&](CPrgElement* referred) {
        if (referred) visit(referred);
    };
    auto list = [&](const CMPtrArray& elements) {
        for (std::int64_t i = 0; i < elements.GetCount(); ++i)
            one(static_cast<CPrgElement*>(elements.GetAt(i)));
    };
    // Most elements are statement nodes without the declaration part and the extension: their set is
    // the four links of the record itself.
    one(data.dataType.classElement);
    one(data.sourceElement);
    if (const CPrgDeclarationCompilingData* declaration = data.FindDeclaration())
        for (CPrgElement* referred :
             {declaration->baseClass, declaration->constructor, declaration->destructor,
              declaration->relatedElement, declaration->backEndElement, declaration->matchingMethod,
              declaration->relatedElement2})
            one(referred);
    one(data.boundParameter);
    one(data.resolvedElement);
    const CPrgElementCompilingExtension* extension = data.FindExtension();
    if (extension) {
        for (const CMPtrArray* elements :
             {&extension->dependencies, &extension->templateBases, &extension->aliasClasses,
              &extension->externalBases, &extension->nameList})
            list(*elements);
        const auto* replacements =
            reinterpret_cast<const TEMPLATE_REPLACEMENT*>(extension->replacementTypes.GetBlock());
        const std::int64_t replacementCount =
            extension->replacementTypes.GetSize() / static_cast<std::int64_t>(sizeof(TEMPLATE_REPLACEMENT));
        for (std::int64_t i = 0; i < replacementCount; ++i) one(replacements[i].classElement);
    }
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const auto* value =
            static_cast<const CAttrCompilingData*>(element->GetAttributeAt(i)->GetParsedValue());
        if (!value) continue;
        list(value->propertyMembers);
        one(value->valueClass);
        one(value->referencedConstant);
    }
    if (workingLists && extension)
        for (const CMPtrArray& placement : extension->placementLists) list(placement);
}
