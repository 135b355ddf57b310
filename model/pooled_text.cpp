// Interning texts into pooled-text slots.
#include "model/pooled_text.h"

#include "port/heapkit/heapkit.h"

void SetPooledText(const WCHAR** slot, const WCHAR* text) {
    // Interned before the old reference goes, so setting the same text again keeps its entry
    // alive.
    const WCHAR* pooled = gAddIntoConstTextPool(text);
    if (*slot) gRemoveFromConstTextPool(*slot);
    *slot = pooled;
}
