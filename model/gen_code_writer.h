// CGenCodeWriter: the text of one generated source file, built line by line, with a line map beside it
// that holds one 16-byte entry per line naming the program element the line came from.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/wstring.h"

// One line-map entry as the code generators fill it; the debug information stores the map byte for byte.
// A zero-filled entry stands for a line that belongs to no element.
struct GenCodeLineEntry {
    std::int64_t sourceMark;  // the element's ID from its compiling data; 0 when it has none
    std::int32_t kind;        // the element's kind; -1 when there is no element
    std::int32_t unused;
};
static_assert(sizeof(GenCodeLineEntry) == 16);

class CGenCodeWriter {
public:
    static constexpr std::int64_t kEntrySize = sizeof(GenCodeLineEntry);

    CGenCodeWriter();

    // Appends the lines of text (cut at CR, LF or CR LF; the piece after the last break is a line too,
    // so the empty text gives one empty line), each non-empty one after indent blanks and each ended by
    // "\r\n", with a copy of entry (zeros for null) per line.
    void AppendIndentedLines(const GenCodeLineEntry* entry, std::int64_t indent, const WCHAR* text);
    // Removes the blank lines at the end with their entries; a writer of blank lines only becomes empty.
    void TrimTrailingBlankLines();
    // Appends the lines and entries of another writer; with indent above 0 its non-empty lines are
    // indented. The other writer must be a different one.
    void AppendWriter(const CGenCodeWriter& other, std::int64_t indent);
    // Puts the lines and entries of another writer before this writer's own, in this writer's memory, so
    // that a file's head can be written after its body without a second copy of the body. The other
    // writer must be a different one.
    void PrependWriter(const CGenCodeWriter& head);
    // Empties the writer and gives its memory back.
    void Clear();

    // Appends text to the last line, after a blank unless the text starts with a blank or tab; lines after
    // a line break in the text become new lines mapped to entry. An empty writer takes the text as lines.
    void AppendToLastLine(const GenCodeLineEntry* entry, const WCHAR* text);
    // The last line without its line end, in the writer's memory (valid until the next change); the
    // empty text for an empty writer.
    std::u16string_view GetLastLine() const;

    std::int64_t GetLineCount() const { return m_lineCount; }
    const CWString& GetText() const { return m_text; }
    const CMMem& GetLineMap() const { return m_lineMap; }
    // The entry of a line, 0 <= line < GetLineCount().
    GenCodeLineEntry GetEntry(std::int64_t line) const;

private:
    void GrowSteps();

    std::int64_t m_lineCount = 0;
    CWString m_text;
    CMMem m_lineMap;
};
