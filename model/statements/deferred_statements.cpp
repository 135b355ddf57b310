// The queue of statements read from the text form that wait for their parse.
#include "model/statements/deferred_statements.h"

#include <algorithm>
#include <cstring>

#include "model/prg_element.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

void CDeferredStatements::Add(CPrgElement* statement, int level, const WCHAR* text, std::int64_t length) {
    if (!text) text = kEmptyText, length = 0;
    const std::size_t bytes = RecordBytes(length);
    // An empty queue holds at most its one drained block: one too small for the record goes.
    if (IsEmpty() && m_back && m_back->size < bytes) {
        m_blocks.clear();
        m_back = nullptr;
    }
    if (!m_back || m_back->size - m_back->used < bytes) {
        const std::size_t size = std::max(kBlockBytes, bytes);
        // Left uninitialised: a record is written before it is read, and most of a block never is.
        m_back = &m_blocks.emplace_back(BLOCK{std::make_unique_for_overwrite<std::byte[]>(size), size, 0});
    }
    BLOCK& block = *m_back;
    std::byte* record = block.bytes.get() + block.used;
    const std::int32_t level32 = level;
    std::memcpy(record, &statement, sizeof statement);
    std::memcpy(record + sizeof statement, &length, sizeof length);
    std::memcpy(record + sizeof statement + sizeof length, &level32, sizeof level32);
    std::memcpy(record + kHeaderBytes, text, static_cast<std::size_t>(length) * sizeof(WCHAR));
    const WCHAR terminator = 0;
    std::memcpy(record + kHeaderBytes + static_cast<std::size_t>(length) * sizeof(WCHAR), &terminator,
                sizeof terminator);
    block.used += bytes;
    ++m_added;
    if (!m_front) m_front = record;
}

void CDeferredStatements::EndRunOf(const CPrgElement* top) {
    const std::int64_t start = m_runs.empty() ? 0 : m_runs.back().end;
    if (m_added > start) m_runs.push_back({top, m_added});
}

void CDeferredStatements::PassFrontBlock() {
    m_read = 0;
    if (m_blocks.size() > 1) {
        m_blocks.pop_front();
        m_front = m_blocks.front().bytes.get();  // a block after the first holds a record
    } else {
        m_blocks.front().used = 0;
        m_front = nullptr;
    }
}

void CDeferredStatements::ReturnTextsToStatements() {
    for (; !IsEmpty(); Pop()) Front()->SetValueText(FrontText());
}

std::size_t CDeferredStatements::GetHeldBytes() const {
    std::size_t bytes = 0;
    for (const BLOCK& block : m_blocks) bytes += block.size;
    return bytes;
}
