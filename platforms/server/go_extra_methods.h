// Embedded Go text lines of a class: their Go text, and the scan for the optional hand-written extra
// methods "_OnInitExtra" and "_OnAfterCopyExtra" that the runtime methods call.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;
class CPrgElementGroup;
class ICompileHelper;

// Class flags (first compiling-data word) of the extra methods found.
inline constexpr std::uint32_t kGoExtraInitFlag = 0x10000;
inline constexpr std::uint32_t kGoExtraCopyFlag = 0x20000;


// From the member at start: when it is an embedded Go text line, scans it and the text lines after it
// for the extra methods, sets the class's flags (a local class reports message 120 instead), and returns
// the index after the run of text lines; otherwise start + 1.
std::int64_t ScanExtraMethods(const CPrgElementGroup& members, std::int64_t start, CPrgElement* classElement,
                              ICompileHelper* messages);
