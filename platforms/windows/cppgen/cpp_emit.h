// The emitters of the C++ back end: every line is mapped to its element's line identity, a statement
// without one taking its first marked operand's, and a line of no marked element to kind -1.
#pragma once

#include "model/gen_code_emit.h"

inline void EmitCppLines(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                         const WCHAR* text) {
    EmitCodeLines(writer, element, indent, text, SourceMarkRule::kStatementOnly);
}

template <typename... A>
void EmitCppLinesF(CGenCodeWriter& writer, const CPrgElement* element, const WCHAR* format, const A&... args) {
    EmitIndentedCodeLinesF<SourceMarkRule::kStatementOnly>(writer, element, 0, format, args...);
}

template <typename... A>
void EmitIndentedCppLinesF(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                           const WCHAR* format, const A&... args) {
    EmitIndentedCodeLinesF<SourceMarkRule::kStatementOnly>(writer, element, indent, format, args...);
}
