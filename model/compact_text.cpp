// Texts in blocks of their own size.
#include "model/compact_text.h"

#include <cstring>

#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

void AssignCompactText(CWString& target, const WCHAR* text) {
    if (IsEmptyText(text)) {
        target.Free();
        return;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(wcslen(text) + 1) * 2;
    auto* block = static_cast<BYTE*>(_MAllocMemory(static_cast<std::size_t>(bytes)));
    std::memcpy(block, text, static_cast<std::size_t>(bytes));
    target.Free();
    target.AttachBlock(block, bytes);
}
