// Tool output that names generated Java files ("path/Name.java:12: error: ...") reported against the
// program elements those lines came from, through the per-file line maps of the compile's debug
// information, with the Java names in the text turned back into the program's names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/wstring.h"
#include "compiler/source_doc_index.h"

class CPrgDocDataGroup;
class CPrgElement;
class CPrgGroupDebugInfoObject;
class IMessageOuter;

struct JavaOutputMapSettings {
    const CPrgGroupDebugInfoObject* debugInfo = nullptr;
    const CPrgDocDataGroup* documents = nullptr;
    // The active Java source folder, stored form ("\" separators, ending with one).
    const WCHAR* javaSourceFolder = nullptr;
    bool gradle = false;     // paths start with "app/src/main/java/", else with "src/"
    bool translate = true;   // the "translate_java_error" option
};

class JavaBuildOutputMapper {
public:
    explicit JavaBuildOutputMapper(const JavaOutputMapSettings& settings);

    // Reports the text from the start position on (-1: not at all) line by line: a line that names a
    // generated file below the source folder closes the message collected so far and starts one for
    // the element of that line, with only the message part when the element is known; every other
    // line joins the current message. The text before the start opens the first message. Without
    // translation, mapping or any line map, the whole text is one message without element.
    void Map(int kind, const WCHAR* text, std::int64_t start, IMessageOuter& sink);

private:
    bool HasLineMaps() const;
    // The path after the tool's prefix or the source folder; false when none matches.
    bool StripSourcePrefix(std::u16string_view& path) const;
    // Whether the line names a generated file below the source folder, with its element (or null).
    bool ReadReferenceLine(std::u16string_view line, CPrgElement*& element, std::u16string_view& message) const;
    CPrgElement* FindLineElement(std::u16string_view relativePath, std::int64_t line) const;
    void Output(CPrgElement* element, int kind, std::u16string& pending, IMessageOuter& sink) const;

    JavaOutputMapSettings m_settings;
    CSourceDocIndex m_documentIndex;
};
