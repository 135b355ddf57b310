/*
 * Serves a memory block as a stream source that is consumed once, front to back. Reading and
 * skipping both advance one cursor and then call GiveBackPassed, which releases the stretch behind
 * it once at least kReleaseStep bytes have gathered.
 */
#include "model/forms/released_memory_stream.h"

#include <algorithm>
#include <cstring>

#include "port/process_memory.h"

CReleasingMemoryInputStream::CReleasingMemoryInputStream(BYTE* data, std::int64_t length)
    : m_start(data), m_released(data), m_current(data), m_end(data + (data && length > 0 ? length : 0)) {}

std::int64_t CReleasingMemoryInputStream::ReadSource(void* buffer, std::int64_t n) {
    const std::int64_t take = std::min(n, m_end - m_current);
    if (take <= 0) return 0;
    std::memcpy(buffer, m_current, static_cast<std::size_t>(take));
    m_current += take;
    GiveBackPassed();
    return take;
}

bool CReleasingMemoryInputStream::SkipSource(std::int64_t n) {
    // A skip past the end fails and moves nothing, whereas ReadSource delivers what is left.
    if (m_end - m_current < n) return false;
    m_current += n;
    GiveBackPassed();
    return true;
}

void CReleasingMemoryInputStream::GiveBackPassed() {
    if (m_current - m_released < kReleaseStep) return;
    GiveBackPages(m_start, m_released, m_current);
    m_released = m_current;
}
