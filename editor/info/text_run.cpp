#include "editor/info/text_run.h"

#include "base/text_length.h"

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
    m_out.GrowStepWithSize();
    m_out.AppendText(m_units, m_used);
    m_used = 0;
}

void TextRun::PutLong(const WCHAR* units, std::int64_t n) {
    Flush();
    if (n > kUnits) {
        m_out.GrowStepWithSize();
        m_out.AppendText(units, n);
        return;
    }
    std::memcpy(m_units, units, std::size_t(n) * sizeof(WCHAR));
    m_used = n;
}
