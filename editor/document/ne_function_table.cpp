// The editor's context-menu table and how platform plug-ins extend it.
#include "editor/document/ne_function_table.h"

#include "editor/document/ne_command_table.h"

namespace {

constexpr CNEFunctionEntry kTerminator{u"", nullptr, 0, u""};
constexpr CNEFunctionEntry kSeparator{u"", nullptr, kFunctionSeparator, u""};

}  // namespace

void CNEFunctionTable::Reset() {
    m_entries.clear();
    // The loop stops at the defaults' own terminator without copying it, so one is appended
    // afterwards.
    for (const CNEFunctionEntry* entry = GetNEDefaultFunctionEntries(); entry->commandId != 0; ++entry)
        m_entries.push_back(*entry);
    m_entries.push_back(kTerminator);
}

void CNEFunctionTable::Add(const CNEFunctionEntry* entries, IComFunctionProcessor* processor) {
    if (!entries || !processor || entries->commandId == 0) return;
    // The terminator is always last, so it comes off here and goes back on after the new entries.
    m_entries.pop_back();
    std::int64_t defaults = 0;
    for (const CNEFunctionEntry* entry = GetNEDefaultFunctionEntries(); entry->commandId != 0; ++entry)
        ++defaults;
    // The count equals the defaults only before the first plug-in: with 10 defaults, a later call
    // finds at least 12, so one separator is added.
    if (GetCount() == defaults) m_entries.push_back(kSeparator);
    for (const CNEFunctionEntry* entry = entries; entry->commandId != 0; ++entry) {
        CNEFunctionEntry added = *entry;
        if (!added.processor) added.processor = processor;
        m_entries.push_back(added);
    }
    m_entries.push_back(kTerminator);
}
