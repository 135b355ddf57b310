// A count of program documents that hold pending numbering shifts. While it is zero, every element's stored
// ordinal and row are what its document numbers it, and reading them touches nothing else.
#pragma once

#include <atomic>

extern std::atomic<int> g_documentsWithNumberingShifts;

// The number of documents whose renumbering left shifts pending.
inline int CountDocumentsWithNumberingShifts() {
    return g_documentsWithNumberingShifts.load(std::memory_order_relaxed);
}
// A document's shifts became pending (+1) or were written into its elements or dropped (-1).
void NoteDocumentNumberingShifts(int change);
