// The editor's context-menu table: the default entries, then the entries of each platform plug-in that
// registered its own, the first of them after a separator; always ended by an entry of command id 0.
#pragma once

#include <vector>

#include "plugin_api/ne_plugin_public.h"

class CNEFunctionTable {
public:
    CNEFunctionTable() { Reset(); }

    // Back to the default entries, dropping every plug-in's.
    void Reset();
    // Ignored for null arguments and for a table whose first entry has command id 0.
    void Add(const CNEFunctionEntry* entries, IComFunctionProcessor* processor);

    // The entries, terminator included.
    const CNEFunctionEntry* GetEntries() const { return m_entries.data(); }
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_entries.size()); }

private:
    std::vector<CNEFunctionEntry> m_entries;
};
