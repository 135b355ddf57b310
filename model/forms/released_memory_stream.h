// A stream over a memory block that is read once, front to back, and freed after: the pages it has
// passed go back to the system as it goes, so a long block (an unpacked component's payload) does not
// stay resident beside the document read from it.
#pragma once

#include <cstdint>

#include "base/input_stream.h"

class CReleasingMemoryInputStream : public CBaseInputStream {
public:
    // Pages go back in steps of this many bytes passed.
    static constexpr std::int64_t kReleaseStep = std::int64_t{1} << 18;

    // The block must stay allocated until the stream is done with it, and nothing may read the bytes the
    // stream has passed: they are lost.
    CReleasingMemoryInputStream(BYTE* data, std::int64_t length);

    std::int64_t ReadSource(void* buffer, std::int64_t n) override;
    bool SkipSource(std::int64_t n) override;
    bool IsSourceAtEnd() override { return m_current >= m_end; }
    std::int64_t GetSourceRemaining() override { return m_end - m_current; }

private:
    // Gives back the pages passed since the last step, once a whole step lies behind.
    void GiveBackPassed();

    BYTE* m_start;
    BYTE* m_released;  // where the next pages given back start
    BYTE* m_current;
    BYTE* m_end;
};
