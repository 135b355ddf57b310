// CDebugOutputQueue: the debug output that the plug-ins' debugger threads hand over, kept until the
// user-interface thread writes it out; when more lines arrive than the limit, the oldest are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "base/wstring.h"

struct CDebugOutputRecord {
    CWString source;
    std::int64_t line = 0;
    std::int64_t reserved = 0;
    std::int64_t value = 0;
    int kind = 0;
    CWString text;
};

class CDebugOutputQueue {
public:
    // Any thread: appends a copy of the line (an empty text is ignored), then drops the oldest lines
    // until no more than limit remain.
    void Queue(const WCHAR* source, std::int64_t line, std::int64_t reserved, std::int64_t value, int kind,
               const WCHAR* text, std::size_t limit);
    // Any thread: every queued line in order; the queue is left empty.
    std::deque<CDebugOutputRecord> TakeAll();

private:
    std::mutex m_lock;
    std::deque<CDebugOutputRecord> m_records;
};
