// The names of the four folders below a project's intermediate folder (the debugger's keeps the spelling
// existing build trees already carry); the folder indexes of a build request come with the request.
#pragma once

#include "model/compile/project_build_request.h"
#include "port/win_types.h"

inline constexpr WCHAR kCompilerFolderName[] = u"compiler\\";
inline constexpr WCHAR kDebuggerFolderName[] = u"debuger\\";
inline constexpr WCHAR kProjectOutputFolderName[] = u"project\\";
inline constexpr WCHAR kLinkerFolderName[] = u"linker\\";
