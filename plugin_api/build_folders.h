// The eleven folders of a build request by index: the program and every platform plug-in read the
// request's folder texts through these names. Each folder text ends with a backslash.
#pragma once

#include "model/compile/project_build_request.h"
#include "port/win_types.h"

enum BuildFolderIndex : int {
    kBuildFolderProgram = 0,              // the IDE's program folder
    kBuildFolderSolution = 1,             // the folder of the solution file
    kBuildFolderProject = 2,              // the folder of the project file
    kBuildFolderPlugins = 3,              // the IDE's plugins folder
    kBuildFolderPluginData = 4,           // the data folder of the plug-in that owns the project type
    kBuildFolderClassLibraryData = 5,     // per-user "_int\<library>\data\"
    kBuildFolderClassLibraryProject = 6,  // per-user "_int\<library>\project\<configuration>\"
    kBuildFolderCompiler = 7,             // intermediate "compiler\"
    kBuildFolderDebugger = 8,             // intermediate "debuger\"
    kBuildFolderProjectOutput = 9,        // intermediate "project\"
    kBuildFolderLinker = 10,              // intermediate "linker\"
    kBuildFolderCount = 11
};
static_assert(kBuildFolderCount == kBuildPathTextCount);

// The names of the four folders below a project's intermediate folder. The debugger's keeps the
// spelling existing build trees already carry.
inline constexpr WCHAR kCompilerFolderName[] = u"compiler\\";
inline constexpr WCHAR kDebuggerFolderName[] = u"debuger\\";
inline constexpr WCHAR kProjectOutputFolderName[] = u"project\\";
inline constexpr WCHAR kLinkerFolderName[] = u"linker\\";
