// The queue of debug output between the debugger threads and the user-interface thread.
#include "ide/shell/debug_output_queue.h"

#include <utility>

// Passes debug lines between threads under one mutex, building each record before locking to keep
// the locked section short. Trimming follows the append, so with a limit of 3 a fourth line pushes
// out the first, and a limit of 0 keeps nothing.
void CDebugOutputQueue::Queue(const WCHAR* source, std::int64_t line, std::int64_t reserved,
                              std::int64_t value, int kind, const WCHAR* text, std::size_t limit) {
    if (IsEmptyText(text)) return;
    CDebugOutputRecord record;
    record.source.Assign(source ? source : kEmptyText);
    record.line = line;
    record.reserved = reserved;
    record.value = value;
    record.kind = kind;
    record.text.Assign(text);
    std::deque<CDebugOutputRecord> dropped;  // freed after the lock is left
    std::lock_guard<std::mutex> hold(m_lock);
    m_records.push_back(std::move(record));
    while (m_records.size() > limit) {
        dropped.push_back(std::move(m_records.front()));
        m_records.pop_front();
    }
}

std::deque<CDebugOutputRecord> CDebugOutputQueue::TakeAll() {
    std::deque<CDebugOutputRecord> taken;
    std::lock_guard<std::mutex> hold(m_lock);
    // Swapping with an empty deque moves no records, so writers are blocked only briefly.
    taken.swap(m_records);
    return taken;
}
