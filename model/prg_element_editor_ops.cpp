// Navigation between an element and its neighbours, as the editor's editing and drawing code uses it.
#include "model/prg_element.h"

CPrgElement* CPrgElement::GetPrevSibling() const {
    const std::int64_t index = GetIndexInGroup();
    return index > 0 ? m_group->GetAt(index - 1) : nullptr;
}
