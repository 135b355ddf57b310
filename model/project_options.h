// What the platform plug-ins read of a project's option table outside a build: an option by its key
// (the table first, then its parents), the six compile-time command lines and the items of a
// predefined-macro option.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/text_property_table.h"
#include "port/wide_crt.h"

inline constexpr int kCustomCommandLineCount = 6;
// Release: before compiling, after generating sources, after linking; then the same for debug.
extern const WCHAR* const kCustomCommandLineKeys[kCustomCommandLineCount];

// The value of the key in the table or its parents; the empty text when absent.
const WCHAR* LookUpProjectOption(const CTextPropertyTable* options, const WCHAR* key);

// The command line of index (clamped to 0..5) in the table or its parents; the empty text when absent.
const WCHAR* GetCustomCommandLine(const CTextPropertyTable* options, int index);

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
