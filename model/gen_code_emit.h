// Writing generated code line by line with each line mapped to its program element: the element's source
// mark, the emitters over CGenCodeWriter and the numbered-message reporter the code generators share.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/gen_code_writer.h"

class CPrgElement;

// How an element without a line identity of its own is mapped.
enum class SourceMarkRule {
    // A package takes the first top-level element after it that has one, a statement the first found
    // among its operands (depth first); the kind stays the element's own.
    kPackageOrStatement,
    // Only a statement looks into its operands; the kind is that of the element that holds the
    // identity, -1 when none holds one.
    kStatementOnly,
};

// The line-map entry of an element: the line identity its compiling data holds, with its kind, else as
// the rule says. An element without any (or none) gives sourceMark 0, and kind -1 for no element.
GenCodeLineEntry GetElementSourceMark(const CPrgElement* element,
                                      SourceMarkRule rule = SourceMarkRule::kPackageOrStatement);

// Appends the text's lines to the writer after indent blanks, each mapped to the element's source mark.
void EmitCodeLines(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                   const WCHAR* text, SourceMarkRule rule = SourceMarkRule::kPackageOrStatement);

// The same with a printf-style text and indentation; a format that gives nothing gives one empty
// line.
template <SourceMarkRule R = SourceMarkRule::kPackageOrStatement, typename... A>
void EmitIndentedCodeLinesF(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                            const WCHAR* format, const A&... args) {
    CWString text;
    if (format) text.Format(format, args...);
    EmitCodeLines(writer, element, indent, text.GetText(), R);
}

// The same with a printf-style text.
template <SourceMarkRule R = SourceMarkRule::kPackageOrStatement, typename... A>
void EmitCodeLinesF(CGenCodeWriter& writer, const CPrgElement* element, const WCHAR* format,
                    const A&... args) {
    EmitIndentedCodeLinesF<R>(writer, element, 0, format, args...);
}

// A plug-in's numbered message table as the reporter reads it: the text of a number and its kind (0
// information, 2 warning, 3 error).
struct NumberedMessageTable {
    const WCHAR* (*text)(int number);
    int (*kind)(int number);
};

// Formats message number of the table printf-style with the arguments and hands it with the element to
// the message outer under the number's kind; nothing happens without a message outer.
template <typename... A>
void ReportNumberedMessage(IMessageOuter* outer, const NumberedMessageTable& table, CPrgElement* element,
                           int number, const A&... args) {
    if (!outer) return;
    CWString text;
    text.Format(table.text(number), args...);
    outer->OutputMessage(element, table.kind(number), text.GetText());
}
