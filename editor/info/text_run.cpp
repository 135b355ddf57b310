#include "editor/info/text_run.h"

#include <algorithm>

#include "base/text_length.h"
#include "editor/info/fetch_ahead.h"

namespace {

// A long description's text grows to three times its size whenever it runs out of room: each move of
// the text to a larger block copies all of it, and tripling keeps those copies to half the final size
// (doubling: about all of it).
void GrowTripling(CWString& out) {
    if (out.GetStep() < 2 * out.GetSize()) out.SetStep(2 * out.GetSize());
}

// Shorter texts (a description, the interface of a small document) are written into blocks that are
// still in the core's cache from the text before: asking for their room would only cost instructions.
constexpr std::int64_t kLongTextBytes = 64 * 1024;

// Asks for the lines of the text's room that the next bytes appended will fill, to be written: a long
// text's block lies past the cache, and each line a flush writes would otherwise be read in first.
[[gnu::always_inline]] inline void FetchRoomAhead(const CWString& out, std::int64_t bytes) {
    const std::int64_t room = std::min(bytes, out.GetCapacity() - out.GetSize());
    for (std::int64_t offset = 0; offset < room; offset += std::int64_t(kFetchLineBytes))
        __builtin_prefetch(out.GetBlock() + out.GetSize() + offset, 1);
}

}  // namespace

void TextRun::PutText(const WCHAR* text) {
    if (text) Put(text, TextLength(text));
}

void TextRun::PutUpperHex(std::uint64_t value) {
    WCHAR digits[16];
    int n = 16;
    do {
        digits[--n] = u"0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value);
    Put(digits + n, 16 - n);
}

void TextRun::Flush() {
    if (m_used == 0) return;
    GrowTripling(m_out);
    m_out.AppendText(m_units, m_used);
    m_used = 0;
}

void TextRun::FlushFull() {
    Flush();
    if (m_out.GetSize() >= kLongTextBytes) FetchRoomAhead(m_out, kUnits * std::int64_t(sizeof(WCHAR)));
}

void TextRun::PutLong(const WCHAR* units, std::int64_t n) {
    FlushFull();
    if (n > kUnits) {
        GrowTripling(m_out);
        m_out.AppendText(units, n);
        return;
    }
    std::memcpy(m_units, units, std::size_t(n) * sizeof(WCHAR));
    m_used = n;
}

void TextPartsSizing::SizeFor(std::int64_t done) {
    m_sized = true;
    const std::int64_t written = m_out.GetSize() - m_start;
    const std::int64_t expected = m_start + written / done * m_parts / 8 * 9;
    if (expected >= kLongTextBytes) m_out.Reserve(expected);
}
