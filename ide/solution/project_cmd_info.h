// CProjectCmdInfo: the remembered confirmations of projects' custom command lines, per project file
// path, kept in one UTF-16 file in the per-user root: one line "path|value" per project.
#pragma once

#include <cstdint>

#include "base/text_array.h"

inline constexpr WCHAR kProjectCmdInfoFileName[] = u"project_cmd_inf.cfg_w";

class CProjectCmdInfo {
public:
    // Replaces the entries by those of the file: its text is split at "|" and line feeds, items trimmed
    // and empty ones dropped; an odd item count loads nothing; of the (path, value) pairs those whose
    // path does not exist and repeats of an earlier path are left out. False when the file cannot be
    // read (the entries are then empty).
    bool Load(const WCHAR* path);
    // Writes UTF-16 little-endian with its byte-order mark, one "path|value" line (CR LF) per entry.
    bool Save(const WCHAR* path) const;

    // The value remembered for the project file, or the empty text.
    const WCHAR* Get(const WCHAR* projectFile) const;
    // Remembers the value; a value whose "#"-separated fields are all empty removes the entry instead.
    void Set(const WCHAR* projectFile, const WCHAR* value);
    std::int64_t GetCount() const { return m_paths.GetCount(); }

private:
    CMTextArray m_paths;
    CMTextArray m_values;  // index for index with the paths
};
