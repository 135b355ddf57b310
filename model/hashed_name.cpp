// Texts with their hashes.
#include "model/hashed_name.h"

#include "base/hashed_text.h"
#include "model/compact_text.h"
#include "port/wide_crt.h"

bool TextsEqual(const WCHAR* a, const WCHAR* b) {
    return wcscmp(a ? a : kEmptyText, b ? b : kEmptyText) == 0;
}

void CHashedName::SetText(const WCHAR* value) {
    if (IsEmptyText(value)) {
        text.Free();
        hash = 0;
        return;
    }
    AssignCompactText(text, value);  // names are kept long and rarely changed
    hash = HashWideText(value);
}

bool CHashedName::Equals(const WCHAR* value, std::uint32_t valueHash) const {
    return hash == valueHash && TextsEqual(text.GetText(), value);
}

bool CHashedName::Trim() {
    if (!text.Trim()) return false;
    hash = text.ComputeHash();
    return true;
}

void CHashedName::Clear() {
    text.Free();
    hash = 0;
}
