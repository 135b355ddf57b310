// EnvTable: the environment of a build's child processes, built from the plug-in's own environment and
// changed only here, never in the process itself. Names are case-sensitive; path lists join with ":".
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "port/win_types.h"

class EnvTable {
public:
    void Clear();
    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t GetCount() const { return m_entries.size(); }

    // Adds every "name=value" entry of a block (texts each ended by a zero, the block by an empty
    // text): blanks before the entry and around "=" are dropped; an entry without "=" is a name with
    // an empty value; an existing name takes the new value.
    void MergeEnvironmentBlock(const WCHAR* block);
    // The same for this process's own environment.
    void MergeProcessEnvironment();
    // An empty value does nothing. A new name is added; with prepend a non-empty old value follows the
    // new one after ":", otherwise the new value replaces it.
    void SetVariable(const WCHAR* name, const WCHAR* value, bool prepend);
    // Takes the name out; false when it was not there.
    bool RemoveVariable(const WCHAR* name);
    // The value of the name, or null when absent.
    const WCHAR* Find(const WCHAR* name) const;

    // "name=value" and a zero per entry in the table's order, then one more zero.
    std::u16string BuildEnvironmentBlock() const;

private:
    void Put(std::u16string name, std::u16string value);

    std::vector<std::pair<std::u16string, std::u16string>> m_entries;
    std::unordered_map<std::u16string, std::size_t> m_index;
};
