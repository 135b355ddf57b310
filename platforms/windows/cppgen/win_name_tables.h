// The fixed vocabulary of the Windows C++ back end: the C++ names of the basic types, the runtime names
// that generated code derives from or calls, the C++ reserved words (which seed the front end's name
// registry through the target-language block) and the rules of the back end's own "rw_", "ra_" and
// "re_" names.
#pragma once

#include <cstdint>

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "compiler/compile_environment.h"

class CPrgElement;

inline constexpr int kNativeTypeNameCount = 10;
inline constexpr int kRuntimeNameCount = 68;
inline constexpr int kCppReservedWordCount = 149;

// Basic types 0 to 9: S_BYTE, SHORT, TCHAR, INT, INT_P, INT64, FLOAT, DOUBLE, BOOL, CQuarrString.
extern const HASHED_TEXT NativeTypeNameTable[kNativeTypeNameCount];

// Rows of RuntimeNameTable by what other parts of the back end look up.
enum RuntimeNameRow : int {
    // 0 to 8 the predefined macros of a build, 9 to 11 those of the generated app-info header.
    kRtWinExeMacro = 0,
    kRtDllMacro = 1,
    kRtConsoleExeMacro = 2,
    kRtX64Macro = 3,
    kRtWin32Macro = 4,
    kRtHighDpiMacro = 6,
    kRtStaticLinkMacro = 7,
    kRtDynamicLinkMacro = 8,
    kRtQuarrObject = 12,  // base of every generated class
    kRtQuarrMem = 13,     // the byte buffer class
    kRtNativeTypes = 14,  // 14 to 23: NativeTypeNameTable's texts
    kRtWinControl = 24,   // 24 to 29 the window and application classes
    kRtWinContainer = 25,
    kRtWinForm = 26,
    kRtWinFileRes = 28,
    kRtWinStrRes = 29,
    kRtStaticInitExtra = 30,   // 30 to 38 the hook methods a class may define
    kRtLoadFromStream = 39,    // 39 to 47 runtime virtual methods and helpers
    kRtSaveIntoStream = 40,
    kRtWinContainerCreated = 41,
    kRtPluginVersion = 48,     // 48 to 66 the exports of a UI-module plug-in library
    kRtStructNestedName = 67,  // the nested structure of a generated structure class
};
extern const HASHED_TEXT RuntimeNameTable[kRuntimeNameCount];

// Ended by a null text, as the target-language description wants.
extern const TARGET_RESERVED_WORD CppReservedWordList[kCppReservedWordCount + 1];

// The Windows project type's target language: C++, "::" as scope separator, "." between members and
// "//" line comments.
extern const TARGET_LANGUAGE_INFO WinTargetLanguage;

// The running number of a build's "rw_" temporaries; the build driver owns one and resets it with the
// build, so that all "rw_" names of one build are distinct across its files.
class CTempNameCounter {
public:
    // "rw_" and the next number, in buffer; the number then goes up by one.
    const WCHAR* MakeTempName(CWString& buffer);
    void Reset() { m_next = 1; }

private:
    std::int64_t m_next = 1;
};

// "ra_" + class part + "_" + member part for an event; "re_" likewise for a static event receiver. The
// parts are the output names of the element and of its class, less a registry prefix of three units
// ("r", any unit, "_"); no underscore is doubled where they join; without a class only the member part
// follows the prefix.
const WCHAR* MakeEventAttachName(const CPrgElement* event, CWString& buffer);
const WCHAR* MakeEventReceiverName(const CPrgElement* receiver, CWString& buffer);
