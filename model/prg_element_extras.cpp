// The parts of a program element that most elements leave empty.
#include "model/prg_element_extras.h"

#include "model/pooled_text.h"

CPrgElementExtras::~CPrgElementExtras() { SetPooledText(&typeText, nullptr); }

bool CPrgElementExtras::IsEmpty() const {
    for (std::uint32_t word : editInfo)
        if (word) return false;
    return !typeText && blockMark == 0 && !value.IsHeld() && !lineText.IsHeld() &&
           attributes.GetCount() == 0 && !marks;
}
