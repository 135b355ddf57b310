// What the Android plug-in tells the IDE of a project before any build: the names of the macros it
// predefines. The six compile-time command lines are model/project_options.h's.
#pragma once

#include <cstdint>

#include "base/string_sort_array.h"
#include "model/project_options.h"

// Empties names, then adds the valid names of "project.predefine_macros" (items split at "," and ";",
// trimmed, empty ones dropped; the part before "=" of an item; a name an ASCII identifier of 1 to 64
// units) and, for debug, "_QUARR_DEBUG" last. Returns the count.
std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* settings,
                                         CUniqueStringArray& names);
