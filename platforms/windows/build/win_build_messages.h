// The output of a failed nmake run mapped back to the program: a compiler line naming a generated
// ".cpp" file and line becomes a message on the element that line was generated from, and the C++
// names of the text become the program's names.
#pragma once

#include "base/wstring.h"

class CBuildOutputLookup;
class CPWGlobalSetting;
class IMessageOuter;

// Reports the tool chain's output as errors. With ignore_not_error_line only the lines that say
// "error" remain. Without translate_cpp_error, or without debug information, the rest is one error
// without element; otherwise nmake's own lines and the compiler's echo of file names are dropped, a
// "name.cpp(line): text" line leads to the element of that generated line (or of the next mapped line
// after it), and lines that follow each other on one element give one message.
void MapWinBuildOutput(const CBuildOutputLookup& lookup, const CPWGlobalSetting& options, const WCHAR* output,
                       IMessageOuter& sink);

// The text with the native type names of the basic types (S_BYTE 字节) and the output names of the
// program (the generated "R?_" names and the names the front end knows) replaced by program names.
const WCHAR* TranslateCppNames(const CBuildOutputLookup& lookup, const WCHAR* text, CWString& out);
