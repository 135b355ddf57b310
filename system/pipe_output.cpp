// Reading a child's output pipe into a wide text: whole characters only, and a bounded text that
// keeps its first and its latest lines.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "port/process.h"
#include "port/text_codec.h"
#include "port/wide_format.h"
#include "system/child_process.h"

std::u16string LeftOutNote(std::int64_t units) {
    return FormatWide(u"[... %I64d characters of output left out ...]\n", units);
}

namespace {

// The end of the last whole line within the first n units (0 when none ends there).
std::int64_t WholeLinesWithin(const WCHAR* text, std::int64_t n) {
    for (std::int64_t i = n; i > 0; --i)
        if (text[i - 1] == u'\n') return i;
    return 0;
}

// The first line start at or after from (a line starts after a line feed, or at start); -1 for none.
std::int64_t LineStartFrom(const WCHAR* text, std::int64_t start, std::int64_t from, std::int64_t length) {
    for (std::int64_t i = from; i < length; ++i)
        if (i == start || text[i - 1] == u'\n') return i;
    return -1;
}

}  // namespace

void KeepPipeOutputWithinLimit(CapturedPipe& pipe, CWString& text) {
    if (pipe.keepLimit <= 0 || text.GetSize() <= pipe.keepLimit) return;
    const WCHAR* units = text.GetText();
    std::int64_t length = text.GetLength();
    std::int64_t limitUnits = pipe.keepLimit / 2;
    std::int64_t noteLength = static_cast<std::int64_t>(pipe.note.size());
    bool hasNote = noteLength > 0 && pipe.headUnits + noteLength <= length &&
                   std::memcmp(units + pipe.headUnits, pipe.note.data(), noteLength * 2) == 0;
    if (!hasNote) {  // a first cut, or the callback has taken the text apart since
        pipe.headUnits = WholeLinesWithin(units, std::min(length, limitUnits / 4));
        pipe.leftOutUnits = 0;
        noteLength = 0;
    }
    std::int64_t restStart = pipe.headUnits + noteLength;
    std::int64_t room =
        limitUnits - pipe.headUnits - static_cast<std::int64_t>(LeftOutNote(INT64_MAX).size());
    std::int64_t from = std::max(restStart, length - std::max<std::int64_t>(room, 0));
    std::int64_t cut = LineStartFrom(units, restStart, from, length);
    if (cut < 0) cut = length;
    pipe.leftOutUnits += cut - restStart;
    pipe.note = LeftOutNote(pipe.leftOutUnits);
    CWString kept;
    kept.AssignN(units, pipe.headUnits);
    kept.AppendN(pipe.note.data(), static_cast<std::int64_t>(pipe.note.size()));
    kept.AppendN(units + cut, length - cut);
    text = std::move(kept);
}

namespace {

std::u16string Decode(const std::string& bytes, int codePage) {
    if (codePage == kOutputUtf8) return Utf8ToUtf16(bytes.data(), bytes.size());
    std::u16string wide;
    if (!SystemNarrowToUtf16(bytes.data(), bytes.size(), wide))
        wide = Utf8ToUtf16(bytes.data(), bytes.size());
    return wide;
}

}  // namespace

bool ReadPipeOutput(CapturedPipe& pipe, int codePage, CWString& text, std::int64_t* grownBy) {
    KeepPipeOutputWithinLimit(pipe, text);
    std::int64_t before = text.GetSize();
    std::string bytes = std::move(pipe.heldBytes);
    pipe.heldBytes.clear();
    std::size_t heldCount = bytes.size();
    bool ok = !pipe.pipe || pipe.pipe->ReadAvailable(bytes);
    for (std::size_t i = heldCount; i < bytes.size(); ++i)
        if (bytes[i] == 0) bytes[i] = ' ';
    std::size_t tail = 0;
    if (pipe.pipe && !pipe.pipe->IsAtEnd())
        tail = codePage == kOutputUtf8 ? Utf8IncompleteTail(bytes.data(), bytes.size())
                                       : SystemNarrowIncompleteTail(bytes.data(), bytes.size());
    pipe.heldBytes.assign(bytes, bytes.size() - tail, tail);
    bytes.resize(bytes.size() - tail);
    std::u16string wide = bytes.empty() ? std::u16string() : Decode(bytes, codePage);
    text.AppendN(wide.data(), static_cast<std::int64_t>(wide.size()));  // terminated also when nothing came
    if (grownBy) *grownBy = text.GetSize() - before;
    return ok;
}

void FlushPipeOutput(CapturedPipe& pipe, int codePage, CWString& text) {
    if (pipe.heldBytes.empty()) return;
    std::u16string rest = Decode(pipe.heldBytes, codePage);
    pipe.heldBytes.clear();
    text.AppendN(rest.data(), static_cast<std::int64_t>(rest.size()));
}
