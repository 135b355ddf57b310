// Project options as the platform plug-ins read them outside a build.
#include "model/project_options.h"

#include <algorithm>

// Looks up project options as text that is never null: LookUpProjectOption turns a missing key
// into the empty text, and the other two queries build on it. The order of this array is part of
// the interface, because callers choose a command line by index.
const WCHAR* const kCustomCommandLineKeys[kCustomCommandLineCount] = {
    u"project.release_cmd_line_before_compile", u"project.release_cmd_line_after_gen_source",
    u"project.release_cmd_line_after_link",     u"project.dbg_cmd_line_before_compile",
    u"project.dbg_cmd_line_after_gen_source",   u"project.dbg_cmd_line_after_link",
};

const WCHAR* LookUpProjectOption(const CTextPropertyTable* options, const WCHAR* key) {
    const WCHAR* value = CTextPropertyTable::FindInParents(options, key);
    return value ? value : kEmptyText;
}

const WCHAR* GetCustomCommandLine(const CTextPropertyTable* options, int index) {
    // Clamping keeps the array access in range: 9 reads entry 5 and -1 reads entry 0.
    return LookUpProjectOption(options,
                               kCustomCommandLineKeys[std::clamp(index, 0, kCustomCommandLineCount - 1)]);
}

const WCHAR* GetPredefinedMacroText(bool debug, const CTextPropertyTable* options) {
    const WCHAR* text = debug ? LookUpProjectOption(options, u"project.dbg_predefine_macros") : kEmptyText;
    return *text ? text : LookUpProjectOption(options, u"project.predefine_macros");
}
