// The messages of a failed go build mapped back to the program: a line naming a generated file and
// line leads through the line markers and the file's line map to the program element that produced
// it, and the Go names in the text are turned back into the program's names.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/wstring.h"
#include "compiler/build_message_mapping.h"
#include "platforms/server/go_line_marker.h"

class CPrgDocDataGroup;
class CPrgElement;
class CPrgGroupDebugInfoObject;
class IMessageOuter;

class GoBuildOutputMapper {
public:
    // The build's debug information and documents (either may be null: nothing maps), and the
    // target-source folder (stored form, ending with a backslash) the go tool ran in.
    GoBuildOutputMapper(const CPrgGroupDebugInfoObject* debugInfo, const CPrgDocDataGroup* documents,
                        const WCHAR* sourceFolder);

    // Reports the tool chain's output as errors. Without translation, or without any debug
    // information, the whole text is one error without element. Otherwise "# " lines are dropped, a
    // "file.go:line:column: text" line whose line leads to an element starts that element's message
    // with its text, and every other line joins the current message whole; each message is translated.
    void Report(const WCHAR* output, bool translate, IMessageOuter& sink);

    // The text with Go's basic type names as the language's type names ("int" 整数, "string" 文本型)
    // and generated output names ("Rg_Add": R or r, any character, "_") as the names of their elements.
    const WCHAR* TranslateGoErrorText(const WCHAR* text, CWString& out) const;

private:
    // The element of a generated file's line, or null.
    CPrgElement* FindLineElement(std::u16string_view filePart, std::int64_t line);

    CBuildOutputLookup m_lookup;
    CWString m_sourceFolder;
    GoSourceLineCache m_lineCache;
};
