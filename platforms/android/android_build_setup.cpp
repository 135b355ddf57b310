// Predefined macro names and compile-time command lines of Android projects.
#include "platforms/android/android_build_setup.h"

#include <algorithm>

#include "base/text_array.h"
#include "model/name_text.h"
#include "port/wide_crt.h"

namespace {

constexpr WCHAR kDebugMacro[] = u"_QUARR_DEBUG";

const WCHAR* LookUpOption(const CTextPropertyTable* settings, const WCHAR* key) {
    const WCHAR* value = CTextPropertyTable::FindInParents(settings, key);
    return value ? value : kEmptyText;
}

}  // namespace

const WCHAR* const kCustomCommandLineKeys[kCustomCommandLineCount] = {
    u"project.release_cmd_line_before_compile", u"project.release_cmd_line_after_gen_source",
    u"project.release_cmd_line_after_link",     u"project.dbg_cmd_line_before_compile",
    u"project.dbg_cmd_line_after_gen_source",   u"project.dbg_cmd_line_after_link",
};

std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* settings,
                                         CUniqueStringArray& names) {
    names.Texts().RemoveAll();
    CMTextArray items;
    SplitText(LookUpOption(settings, u"project.predefine_macros"), items, u",;", true, true);
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        CWString name(items.GetAt(i));
        if (const WCHAR* equals = wcschr(name.GetText(), u'=')) {
            name.AssignN(name.GetText(), equals - name.GetText());
            name.Trim();
        }
        if (IsAsciiIdentifierText(name.GetText())) names.Add(name.GetText());
    }
    if (debug) names.Add(kDebugMacro);
    return names.GetCount();
}

const WCHAR* GetCustomCommandLine(const CTextPropertyTable* settings, int index) {
    return LookUpOption(settings, kCustomCommandLineKeys[std::clamp(index, 0, kCustomCommandLineCount - 1)]);
}
