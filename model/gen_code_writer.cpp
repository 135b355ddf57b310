// The generated-code writer: CR LF lines with one line-map entry per line.
#include "model/gen_code_writer.h"

#include <cstring>

namespace {

constexpr std::int64_t kTextStep = 12800;
constexpr std::int64_t kLineMapStep = 2048;

bool IsLineBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

// The end of the line that starts at p: its first CR or LF, else the text's end. Every unit above CR is
// passed over with one comparison.
const WCHAR* LineEnd(const WCHAR* p) {
    for (;; ++p)
        if (*p <= u'\r' && (*p == 0 || IsLineBreak(*p))) return p;
}

// Appends one line, indented when it is not empty and ended by CR LF, in one growth of the text.
void AppendLine(CWString& text, std::int64_t indent, const WCHAR* units, std::int64_t n) {
    const std::int64_t start = text.GetLength();
    const std::int64_t blanks = n > 0 && indent > 0 ? indent : 0;
    text.AppendSpaces(blanks + n + 2);
    WCHAR* line = text.GetBuffer() + start + blanks;
    std::memcpy(line, units, static_cast<std::size_t>(n) * sizeof(WCHAR));
    line[n] = u'\r';
    line[n + 1] = u'\n';
}

}  // namespace

CGenCodeWriter::CGenCodeWriter() {
    m_text.SetStep(kTextStep);
    m_lineMap.SetStep(kLineMapStep);
}

GenCodeLineEntry CGenCodeWriter::GetEntry(std::int64_t line) const {
    GenCodeLineEntry entry;
    std::memcpy(&entry, m_lineMap.GetBlock() + line * kEntrySize, kEntrySize);
    return entry;
}

// A whole file's text is built by appends: growing by its own size keeps building it linear.
void CGenCodeWriter::GrowSteps() {
    if (m_text.GetSize() > kTextStep) m_text.GrowStepWithSize();
    if (m_lineMap.GetSize() > kLineMapStep) m_lineMap.GrowStepWithSize();
}

void CGenCodeWriter::Clear() {
    m_lineCount = 0;
    m_text.Free();
    m_lineMap.Free();
}

void CGenCodeWriter::AppendIndentedLines(const GenCodeLineEntry* entry, std::int64_t indent,
                                         const WCHAR* text) {
    std::int64_t lines = 0;
    for (const WCHAR* p = text ? text : kEmptyText;; ++lines) {
        const WCHAR* end = LineEnd(p);
        AppendLine(m_text, indent, p, end - p);
        if (!*end) break;
        p = end + (end[0] == u'\r' && end[1] == u'\n' ? 2 : 1);
    }
    ++lines;
    BYTE* entries = m_lineMap.AppendSpace(lines * kEntrySize, entry == nullptr);
    GrowSteps();
    for (std::int64_t i = 0; entry && i < lines; ++i)
        std::memcpy(entries + i * kEntrySize, entry, kEntrySize);
    m_lineCount += lines;
}

void CGenCodeWriter::TrimTrailingBlankLines() {
    if (m_lineCount == 0) return;
    const WCHAR* units = m_text.GetText();
    const std::int64_t length = m_text.GetLength();
    std::int64_t last = length - 1;
    while (last >= 0 && units[last] <= 0x20) --last;
    if (last < 0) return Clear();
    std::int64_t keep = last + 1;
    while (keep < length && units[keep] != u'\r') ++keep;
    if (keep == length) return;
    keep += units[keep + 1] == u'\n' ? 2 : 1;
    if (keep >= length) return;
    std::int64_t dropped = 0;
    for (std::int64_t i = keep; i < length; ++i) dropped += units[i] == u'\n';
    m_lineCount -= dropped;
    m_lineMap.SetSize(m_lineCount * kEntrySize);
    m_text.SetLengthPadded(keep);
}

void CGenCodeWriter::AppendWriter(const CGenCodeWriter& other, std::int64_t indent) {
    if (other.m_lineCount == 0) return;
    if (indent > 0) {
        // Line by line up to the last line feed; empty lines stay empty.
        for (const WCHAR* p = other.m_text.GetText();;) {
            const WCHAR* lineFeed = p;
            while (*lineFeed && *lineFeed != u'\n') ++lineFeed;
            if (!*lineFeed) break;
            if (!IsLineBreak(*p)) m_text.AppendSpaces(indent);
            m_text.AppendN(p, lineFeed + 1 - p);
            p = lineFeed + 1;
        }
    } else {
        m_text.AppendN(other.m_text.GetText(), other.m_text.GetLength());
    }
    m_lineMap.Append(other.m_lineMap.GetBlock(), other.m_lineMap.GetSize());
    m_lineCount += other.m_lineCount;
    GrowSteps();
}

void CGenCodeWriter::PrependWriter(const CGenCodeWriter& head) {
    if (head.m_lineCount == 0) return;
    if (m_lineCount == 0) return AppendWriter(head, 0);
    m_text.Insert(0, head.m_text.GetBlock(),
                  head.m_text.GetLength() * static_cast<std::int64_t>(sizeof(WCHAR)));
    m_lineMap.Insert(0, head.m_lineMap.GetBlock(), head.m_lineMap.GetSize());
    m_lineCount += head.m_lineCount;
    GrowSteps();
}

void CGenCodeWriter::AppendToLastLine(const GenCodeLineEntry* entry, const WCHAR* text) {
    if (m_lineCount == 0) return AppendIndentedLines(entry, 0, text);
    const WCHAR* p = text ? text : kEmptyText;
    const WCHAR* end = LineEnd(p);
    m_text.SetLengthPadded(m_text.GetLength() - 2);  // the last line's CR LF
    if (*p != u' ' && *p != u'\t') m_text.AddChar(u' ');
    m_text.AppendN(p, end - p);
    m_text.Append(u"\r\n");
    if (*end) AppendIndentedLines(entry, 0, end + (end[0] == u'\r' && end[1] == u'\n' ? 2 : 1));
}

std::u16string_view CGenCodeWriter::GetLastLine() const {
    if (m_lineCount == 0) return {};
    const WCHAR* units = m_text.GetText();
    std::int64_t end = m_text.GetLength() - 2;
    std::int64_t start = end;
    while (start > 0 && units[start - 1] != u'\n') --start;
    return std::u16string_view(units + start, static_cast<std::size_t>(end - start));
}
