// The Windows build-flag word of an element's compiling data (the back end's first working word, which
// the front end leaves alone): what the platform-attribute walks found for the C++ generators.
#pragma once

#include <cstdint>

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"

inline constexpr std::uint64_t kWinFlagLayoutControl = 0x1;  // a control of its class's window layout
inline constexpr std::uint64_t kWinFlagReturnsReference = 0x2;
inline constexpr std::uint64_t kWinFlagSettableBeforeCreation = 0x4;
inline constexpr std::uint64_t kWinFlagStaticLibraryImport = 0x8;
inline constexpr std::uint64_t kWinFlagLinkedImport = 0x10;
inline constexpr std::uint64_t kWinFlagDllImport = 0x20;
inline constexpr std::uint64_t kWinFlagDllExport = 0x40;
inline constexpr std::uint64_t kWinFlagOutputParameter = 0x80;

// The special methods a class's embedded text may declare; their names are the rows from
// kRtStaticInitExtra on of RuntimeNameTable.
enum WinHook : int {
    kHookStaticInitExtra = 0,
    kHookBeforeAppInit = 1,
    kHookAfterAppExit = 2,
    kHookInitExtra = 3,
    kHookCleanupExtra = 4,
    kHookBeforeCleanup = 5,
    kHookIsSelfEqualExtra = 6,
    kHookCopySelfFromExtra = 7,
    kHookAfterEventAttached = 8,
    kHookLoadFromStream = 9,
    kHookSaveIntoStream = 10,
    kHookCount = 11,
};

inline constexpr std::uint64_t WinHookMark(int hook) { return std::uint64_t{0x10000} << hook; }

inline std::uint64_t GetWinBuildFlags(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->Declaration().workingWords[0] : 0;
}

inline bool HasWinHook(const CPrgElement* element, int hook) {
    return (GetWinBuildFlags(element) & WinHookMark(hook)) != 0;
}
