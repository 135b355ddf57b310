// Tool texts (javac, Gradle, device log, stack traces) speak of the generated Java program; these
// helpers turn its Java type names and generated identifiers back into the program's own names. They
// read only static tables and the caller's debug information, so any thread may call them.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/name_text.h"

class CPrgDocDataGroup;
class CPrgGroupDebugInfoObject;
class CSourceDocIndex;

// What the caller knows of the compiled program: its debug information, which maps output names to
// element ids, and its documents with their index. Any of them may be null: then no name is looked up.
struct JavaNameContext {
    const CPrgGroupDebugInfoObject* debugInfo = nullptr;
    const CPrgDocDataGroup* documents = nullptr;
    const CSourceDocIndex* documentIndex = nullptr;
};

// The text with Java's basic type names ("boolean" 逻辑型, "int" 整数) and the generated names of the
// program ("Rx_..." or "rx_...", the built-in names and those of extraNames, which may be null) replaced
// by the program's names; names that map to nothing stay. Returns out's text.
const WCHAR* TranslateJavaNames(const JavaNameContext& context, const NAME_TABLE* extraNames,
                                const WCHAR* text, CWString& out);

// "#RRGGBB" in upper-case hexadecimal of a colour value whose low byte is red.
const WCHAR* ColorToText(std::uint32_t colour, CWString& out);
