// The stream over a list of memory blocks read one after another, for data that lies in pieces (records
// of a log, say) and is to be read as one whole without being gathered into one block first.
#pragma once

#include <cstdint>
#include <vector>

#include "base/input_stream.h"

// Reads blocks it does not own, in order, as one stream; unbuffered. Empty blocks are passed over.
class CSpanInputStream : public CBaseInputStream {
public:
    struct Span {
        const BYTE* data;
        std::int64_t length;
    };
    explicit CSpanInputStream(std::vector<Span> spans);

    std::int64_t ReadSource(void* buffer, std::int64_t n) override;
    bool SkipSource(std::int64_t n) override;
    bool IsSourceAtEnd() override { return m_remaining == 0; }
    std::int64_t GetSourceRemaining() override { return m_remaining; }

private:
    // Takes up to n bytes from the current block on (copying them to out unless it is null).
    std::int64_t Take(BYTE* out, std::int64_t n);

    std::vector<Span> m_spans;
    std::size_t m_current = 0;  // the block being read
    std::int64_t m_offset = 0;  // bytes of it already read
    std::int64_t m_remaining = 0;
};
