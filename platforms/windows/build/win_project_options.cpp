// Project options of Windows projects as the IDE asks for them outside a build.
#include "platforms/windows/build/win_project_options.h"

#include "base/prop_value.h"
#include "model/name_text.h"
#include "model/number_parse.h"
#include "model/project_options.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// The option as an integer within 0..last; 0 when absent, not an integer or outside.
int ReadIndexOption(const CTextPropertyTable* options, const WCHAR* key, int last) {
    std::int64_t value = 0;
    // The range tests run only once parsing has succeeded, and they come before the cast, so
    // narrowing to int can't change the value. With last 2, "2" gives 2, while "3" and "-1" both
    // give 0.
    if (!ParseIntegerText(LookUpProjectOption(options, key), value) || value < 0 || value > last) return 0;
    return static_cast<int>(value);
}

bool ReadBoolOption(const CTextPropertyTable* options, const WCHAR* key) {
    const WCHAR* text = LookUpProjectOption(options, key);
    bool truth = false;
    ParseBoolWord(text, truth);
    // ParseBoolWord's own result isn't looked at: truth starts as false, and an empty option
    // counts as false whatever the parser leaves in truth.
    return *text && truth;
}

const WCHAR* Macro(int row) { return RuntimeNameTable[row].text; }

}  // namespace

int GetProjectTargetPlatformIndex(const CTextPropertyTable* options, int choice) {
    // Only -1 lets the project option decide. A choice such as 5 gives x64 even when the option
    // asks for Win32.
    if (choice != -1) return choice == kWinPlatformWin32 ? kWinPlatformWin32 : kWinPlatformX64;
    return ReadIndexOption(options, u"project.target_platform", kWinPlatformWin32);
}

int GetProjectResultType(const CTextPropertyTable* options) {
    return ReadIndexOption(options, u"project.result_type", kWinResultComDll);
}

int GetProjectClassLibLinkMode(const CTextPropertyTable* options) {
    return ReadIndexOption(options, u"project.quarr_class_lib_link_mode", kWinLinkStatic);
}

std::int64_t BuildPredefinedMacroText(bool debug, const CTextPropertyTable* options, int platformChoice,
                                      CUniqueStringArray& names) {
    names.Texts().RemoveAll();
    ForEachMacroName(GetPredefinedMacroText(debug, options), [&](const WCHAR* name) {
        if (IsAsciiIdentifierText(name)) names.Add(name);
    });
    // Indexed by result type, so the order must follow WinResultType. GetProjectResultType falls
    // back to 0 for anything outside 0..3, which keeps the index within these four entries; a new
    // result type needs an entry here as well.
    static const WCHAR* const kResultMacros[] = {Macro(kRtWinExeMacro), Macro(kRtDllMacro),
                                                 Macro(kRtConsoleExeMacro), u"_QUARR_COM_DLL"};
    const int resultType = GetProjectResultType(options);
    names.Add(kResultMacros[resultType]);
    if (resultType == kWinResultComDll) names.Add(Macro(kRtDllMacro));
    names.Add(GetProjectTargetPlatformIndex(options, platformChoice) == kWinPlatformWin32
                  ? Macro(kRtWin32Macro)
                  : Macro(kRtX64Macro));
    const int linkMode = GetProjectClassLibLinkMode(options);
    // kWinLinkDefault adds no name. With debug off, choice -1 and none of the options set, only
    // the executable macro and the x64 macro are added.
    if (linkMode == kWinLinkDynamic) names.Add(Macro(kRtDynamicLinkMacro));
    if (linkMode == kWinLinkStatic) names.Add(Macro(kRtStaticLinkMacro));
    if (ReadBoolOption(options, u"project.auto_support_high_dpi")) names.Add(Macro(kRtHighDpiMacro));
    if (debug) names.Add(u"_QUARR_DEBUG");
    return names.GetCount();
}
