// The IDE's own name comparator.
#include "ide/shell/default_comparator.h"

#include "port/wide_crt.h"

// Matches names against the text stored by SetInputText, packing position and length into one
// score. Typed "ab" in "crab" is found at index 2 with length 2, giving 2 | (2 << 16) = 131074.
bool CDefaultInputMethodComparator::MatchChar(const WCHAR* name, int* score) {
    int found = 0;
    bool matched = false;
    if (m_input.IsEmpty()) {
        matched = true;
    } else if (!IsEmptyText(name)) {
        const WCHAR* at = wcsstr(name, m_input.GetText());
        matched = at != nullptr;
        if (matched) found = static_cast<int>(((at - name) & 0xFFFF) | (m_input.GetLength() << 16));
    }
    if (score) *score = found;
    return matched;
}

bool CDefaultInputMethodComparator::SetInputText(const WCHAR* input) {
    m_input.Assign(input ? input : kEmptyText);
    return true;
}

bool CDefaultInputMethodComparator::Release(std::intptr_t argument) {
    // At a count of 1 the base release is skipped, which keeps the object alive.
    if (GetRefCount() > 1) CInputMethodComparator::Release(argument);
    return false;
}
