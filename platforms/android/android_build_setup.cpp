// Predefined macro names of Android projects.
#include "platforms/android/android_build_setup.h"

#include "model/name_text.h"

namespace {

constexpr WCHAR kDebugMacro[] = u"_QUARR_DEBUG";

}  // namespace

std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* settings,
                                         CUniqueStringArray& names) {
    // A reused array must not keep names from an earlier call.
    names.Texts().RemoveAll();
    ForEachMacroName(LookUpProjectOption(settings, u"project.predefine_macros"), [&](const WCHAR* name) {
        if (IsAsciiIdentifierText(name)) names.Add(name);
    });
    if (debug) names.Add(kDebugMacro);
    // Counts what the array holds after the adds, not the items of the setting, so rejected names
    // are not included.
    return names.GetCount();
}
