// A writer's pieces gathered in a buffer of its own and appended to a text in long runs: a link of
// seven pieces costs one append instead of seven, and the text grows geometrically. Between flushes the
// run must be the only writer of its text; it appends what it holds when it ends.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/wstring.h"

class TextRun {
public:
    explicit TextRun(CWString& out) : m_out(out) {}
    ~TextRun() { Flush(); }
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

    void Put(const WCHAR* units, std::int64_t n) {
        if (n > kUnits - m_used) return PutLong(units, n);
        std::memcpy(m_units + m_used, units, std::size_t(n) * sizeof(WCHAR));
        m_used += n;
    }
    void Put(std::u16string_view text) { Put(text.data(), std::int64_t(text.size())); }
    void PutChar(WCHAR unit) {
        if (m_used == kUnits) FlushFull();
        m_units[m_used++] = unit;
    }
    // A terminated text; null writes nothing.
    void PutText(const WCHAR* text);
    void PutText(const CWString& text) { Put(text.GetText(), text.GetLength()); }
    // A number as the wide formatter's "%X" writes it: upper-case hexadecimal without leading zeros.
    void PutUpperHex(std::uint64_t value);
    // Appends what the run holds to the text.
    void Flush();

private:
    static constexpr std::int64_t kUnits = 1024;

    void PutLong(const WCHAR* units, std::int64_t n);
    // Flush for a buffer that ran full, which for a long text asks for the room the next flush writes:
    // more follows.
    void FlushFull();

    CWString& m_out;
    std::int64_t m_used = 0;
    WCHAR m_units[kUnits];
};

// Sizes a text written in parts of about one length each (the classes of a document) from its first
// parts: once a sixteenth of them are in, a text heading past the short ones is given room for all the
// parts at the rate so far and an eighth more, so that it moves to a larger block once instead of each
// time it fills up (a move copies all of it). Later parts past that room grow it as the runs do.
class TextPartsSizing {
public:
    TextPartsSizing(CWString& out, std::int64_t parts) : m_out(out), m_start(out.GetSize()), m_parts(parts) {}
    TextPartsSizing(const TextPartsSizing&) = delete;
    TextPartsSizing& operator=(const TextPartsSizing&) = delete;

    // After the first done parts are appended to the text.
    void After(std::int64_t done) {
        if (!m_sized && done > 0 && done * kShareDenominator >= m_parts) SizeFor(done);
    }

private:
    static constexpr std::int64_t kShareDenominator = 16;

    void SizeFor(std::int64_t done);

    CWString& m_out;
    std::int64_t m_start;
    std::int64_t m_parts;
    bool m_sized = false;
};
