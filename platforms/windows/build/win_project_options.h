// What the Windows plug-in reads of a project's option table outside a build: its target platform,
// result type and module link mode, and the names of the macros a build of it predefines. Its six
// compile-time command lines are model/project_options.h's GetCustomCommandLine.
#pragma once

#include <cstdint>

#include "base/string_sort_array.h"
#include "base/text_property_table.h"

// Values of the project options "target_platform", "result_type" and "quarr_class_lib_link_mode".
enum WinTargetPlatform : int { kWinPlatformX64 = 0, kWinPlatformWin32 = 1 };
enum WinResultType : int {
    kWinResultExe = 0,
    kWinResultDll = 1,
    kWinResultConsole = 2,
    kWinResultComDll = 3
};
enum WinClassLibLinkMode : int { kWinLinkDefault = 0, kWinLinkDynamic = 1, kWinLinkStatic = 2 };

// The tool-bar choice when it is 0 or 1, else (-1: none) "project.target_platform"; any value outside
// 0..1, or none, gives x64.
int GetProjectTargetPlatformIndex(const CTextPropertyTable* options, int choice);
// "project.result_type", 0..3, else 0.
int GetProjectResultType(const CTextPropertyTable* options);
// "project.quarr_class_lib_link_mode", 0..2, else 0.
int GetProjectClassLibLinkMode(const CTextPropertyTable* options);

// Empties names, then adds the ASCII-identifier names of the configuration's macro option (others are
// left out silently), the result-type macro ("_QUARR_DLL" too for a component DLL), the platform macro
// of the choice or of the option, the module link-mode macro, "_QUARR_HIGH_DPI" and, in debug,
// "_QUARR_DEBUG". Returns the count.
std::int64_t BuildPredefinedMacroText(bool debug, const CTextPropertyTable* options, int platformChoice,
                                      CUniqueStringArray& names);
