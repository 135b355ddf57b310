// The stream over a list of memory blocks.
#include "base/span_input_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Reads and skips share Take, which advances the block index, the offset and the remaining count
// together. Null or negative blocks become empty here, so the remaining count is the sum of
// readable bytes.
CSpanInputStream::CSpanInputStream(std::vector<Span> spans) : m_spans(std::move(spans)) {
    for (Span& span : m_spans) {
        if (!span.data || span.length < 0) span.length = 0;
        m_remaining += span.length;
    }
}

std::int64_t CSpanInputStream::Take(BYTE* out, std::int64_t n) {
    std::int64_t taken = 0;
    while (taken < n && m_current < m_spans.size()) {
        const Span& span = m_spans[m_current];
        const std::int64_t take = std::min(n - taken, span.length - m_offset);
        if (out && take > 0) std::memcpy(out + taken, span.data + m_offset, static_cast<std::size_t>(take));
        taken += take;
        m_offset += take;
        // Steps over empty blocks too, where take is 0 and the loop would otherwise never end.
        if (m_offset == span.length) ++m_current, m_offset = 0;
    }
    m_remaining -= taken;
    return taken;
}

std::int64_t CSpanInputStream::ReadSource(void* buffer, std::int64_t n) {
    return n > 0 ? Take(static_cast<BYTE*>(buffer), n) : 0;
}

bool CSpanInputStream::SkipSource(std::int64_t n) {
    // A skip is all or nothing, whereas a read may return fewer bytes than asked.
    if (n < 0 || n > m_remaining) return false;
    Take(nullptr, n);
    return true;
}
