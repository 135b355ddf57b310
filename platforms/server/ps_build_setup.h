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
#include "port/wide_crt.h"
#include "system/compile_command_line.h"

inline constexpr int kCustomCommandLineCount = 6;
// Release: before compiling, after generating sources, after linking; then the same for debug.
extern const WCHAR* const kCustomCommandLineKeys[kCustomCommandLineCount];

// The system form of a stored path, as messages show it.
std::u16string OsPath(const WCHAR* path);
// The whole content of a file given by its system path; false when it cannot be read.
bool ReadWholeFile(const std::string& osPath, std::string& content);

// The value of the key in the table or its parents; the empty text when absent.
const WCHAR* LookUpProjectOption(const CTextPropertyTable* options, const WCHAR* key);

// The macro text of a configuration: "project.dbg_predefine_macros" in a debug one when not empty,
// else "project.predefine_macros".
const WCHAR* GetPredefinedMacroText(bool debug, const CTextPropertyTable* options);
// Calls take(name) for every item of a macro text (split at "," and ";", trimmed, empty items
// dropped): the text before the first "=" trimmed, or the whole item; items with an empty name are
// skipped.
template <class Take>
void ForEachMacroName(const WCHAR* text, Take take) {
    CMTextArray items;
    SplitText(text, items, u",;", true, true);
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        CWString name(items.GetAt(i));
        if (const WCHAR* equals = wcschr(name.GetText(), u'=')) {
            name.AssignN(name.GetText(), equals - name.GetText());
            name.Trim();
        }
        if (!name.IsEmpty()) take(name.GetText());
    }
}
// 1 to 64 characters, a letter or "_" first, then letters, digits or "_".
bool IsValidMacroName(const WCHAR* name);
// Empties names, then adds the valid names of the configuration's macro text and, in debug,
// "_QUARR_DEBUG"; invalid names are skipped silently. Returns the count.
std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* options,
                                         CUniqueStringArray& names);

// The command line of index (clamped to 0..5) in the table or its parents; the empty text when absent.
const WCHAR* GetCustomCommandLine(const CTextPropertyTable* options, int index);
