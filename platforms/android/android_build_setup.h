// What the Android plug-in tells the IDE of a project before any build: the names of the macros it
// predefines and the six compile-time command lines.
#pragma once

#include <cstdint>

#include "base/string_sort_array.h"
#include "base/text_property_table.h"

inline constexpr int kCustomCommandLineCount = 6;
// Release: before compiling, after generating sources, after linking; then the same for debug.
extern const WCHAR* const kCustomCommandLineKeys[kCustomCommandLineCount];

// Empties names, then adds the valid names of "project.predefine_macros" (items split at "," and ";",
// trimmed, empty ones dropped; the part before "=" of an item; a name an ASCII identifier of 1 to 64
// units) and, for debug, "_QUARR_DEBUG" last. Returns the count.
std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* settings,
                                         CUniqueStringArray& names);

// The command line of index (clamped to 0 ... 5) in the settings or their parents; the empty text when
// absent.
const WCHAR* GetCustomCommandLine(const CTextPropertyTable* settings, int index);
