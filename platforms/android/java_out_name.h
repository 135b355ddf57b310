// The output name the front end gave an element, as the Java files use it.
#pragma once

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

// The element's output name; the empty text without compiling data.
inline const WCHAR* OutNameOf(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->Declaration().outName.GetText() : u"";
}
