// What a server build settles before the front end runs, as far as it does not need the compiler
// object: the predefined macro names of a configuration, the six compile-time command lines of a
// project and how their "%NAME%" references are expanded into the arguments of a child process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "model/project_options.h"
#include "port/wide_crt.h"
#include "system/compile_command_line.h"

// The system form of a stored path, as messages show it.
std::u16string OsPath(const WCHAR* path);
// The whole content of a file given by its system path; false when it cannot be read.
bool ReadWholeFile(const std::string& osPath, std::string& content);

// 1 to 64 characters, a letter or "_" first, then letters, digits or "_".
bool IsValidMacroName(const WCHAR* name);
// Empties names, then adds the valid names of the configuration's macro text and, in debug,
// "_QUARR_DEBUG"; invalid names are skipped silently. Returns the count.
std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* options,
                                         CUniqueStringArray& names);

