// Statements read from the text form whose parse waits until every line of the text has its element:
// the operands a parse makes take the document's next ids, which come after the ids of all lines. The
// statements and their texts wait in reading order in a queue of blocks, not each text in its own
// statement: a block is given back as soon as the parse has passed it. The statements below each
// top-level element form a run of the queue, so that the parse takes them in order without walking the
// tree to find them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "base/wstring.h"

class CPrgElement;
class CPrgElementGroup;

class CDeferredStatements {
public:
    CDeferredStatements() = default;
    // Not copied or moved: the queue keeps a pointer to its last block.
    CDeferredStatements(const CDeferredStatements&) = delete;
    CDeferredStatements& operator=(const CDeferredStatements&) = delete;
    // Appends the statement, which lies at the nesting level given, with a copy of its text of length units.
    void Add(CPrgElement* statement, int level, const WCHAR* text, std::int64_t length);
    // The statements added since the last run ended lie below the top-level element: a run of its own.
    void EndRunOf(const CPrgElement* top);
    bool IsEmpty() const { return !m_front; }
    // The statement added first of those not yet taken, and its text; null and empty when none waits.
    // Inline: the parse asks them of every statement it takes.
    CPrgElement* Front() const {
        if (IsEmpty()) return nullptr;
        CPrgElement* statement;
        std::memcpy(&statement, m_front, sizeof statement);
        return statement;
    }
    const WCHAR* FrontText() const {
        return IsEmpty() ? kEmptyText : reinterpret_cast<const WCHAR*>(m_front + kHeaderBytes);
    }
    std::int64_t FrontLength() const { return IsEmpty() ? 0 : LengthAt(m_front); }
    // The statement added after the front one, or null. Inline: the parse asks it ahead of every statement.
    CPrgElement* AfterFront() const {
        if (IsEmpty()) return nullptr;
        const std::size_t next = m_read + RecordBytes(LengthAt(m_front));
        const std::byte* record = next < m_blocks.front().used ? m_blocks.front().bytes.get() + next
                                  : m_blocks.size() > 1        ? m_blocks[1].bytes.get()
                                                               : nullptr;
        if (!record) return nullptr;
        CPrgElement* statement;
        std::memcpy(&statement, record, sizeof statement);
        return statement;
    }
    // The nesting level the front statement was added with; only while one waits.
    int FrontLevel() const {
        std::int32_t level;
        std::memcpy(&level, m_front + sizeof(CPrgElement*) + sizeof(std::int64_t), sizeof level);
        return level;
    }
    // The top-level element of the first run not yet taken whole, or null.
    const CPrgElement* RunTop() const { return m_run < m_runs.size() ? m_runs[m_run].top : nullptr; }
    // Whether the front statement belongs to that run.
    bool FrontInRun() const { return m_run < m_runs.size() && m_taken < m_runs[m_run].end; }
    // Passes on to the next run, once the statements of this one are taken.
    void NextRun() { ++m_run; }
    // Drops the front statement; a block passed is given back, the last one is kept for reuse. Inline:
    // most records are followed by another in their block.
    void Pop() {
        if (IsEmpty()) return;
        ++m_taken;
        m_read += RecordBytes(LengthAt(m_front));
        if (m_read < m_blocks.front().used)
            m_front = m_blocks.front().bytes.get() + m_read;
        else
            PassFrontBlock();
    }
    // Every waiting text becomes its statement's value text, as for a statement not parsed: for a read
    // that fails before its statements are parsed.
    void ReturnTextsToStatements();
    // Bytes of the blocks held.
    std::size_t GetHeldBytes() const;

private:
    // Pop past the last record of the front block.
    void PassFrontBlock();
    // A record: the statement's pointer, the text's length in units, its nesting level, the units and a
    // terminator, padded to the pointer's alignment.
    static constexpr std::size_t kHeaderBytes =
        sizeof(CPrgElement*) + sizeof(std::int64_t) + sizeof(std::int32_t);
    static std::int64_t LengthAt(const std::byte* record) {
        std::int64_t length;
        std::memcpy(&length, record + sizeof(CPrgElement*), sizeof length);
        return length;
    }
    // The bytes of a record of a text of length units.
    static std::size_t RecordBytes(std::int64_t length) {
        const std::size_t bytes = kHeaderBytes + (static_cast<std::size_t>(length) + 1) * sizeof(WCHAR);
        constexpr std::size_t kAlign = alignof(CPrgElement*);
        return (bytes + kAlign - 1) / kAlign * kAlign;
    }

    struct BLOCK {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
        std::size_t used;
    };

    // A top-level element and the count of statements added up to the end of its run.
    struct RUN {
        const CPrgElement* top;
        std::int64_t end;
    };

    std::deque<BLOCK> m_blocks;
    // The last block, which records are added to, or null without one: a deque's elements stay where they
    // are while blocks are added at its end and taken from its front.
    BLOCK* m_back = nullptr;
    std::size_t m_read = 0;              // offset of the front record in the first block
    const std::byte* m_front = nullptr;  // the front record, null when none waits
    std::int64_t m_added = 0;            // statements added, and taken, so far
    std::int64_t m_taken = 0;
    std::vector<RUN> m_runs;
    std::size_t m_run = 0;  // the first run not yet taken whole
};

// Parses each element of the group again when it is a flagged statement (a top-level statement, read
// with its text as its value), then the statements of its run from their waiting texts: one whose text
// does not parse keeps it as its value text, as a statement re-parsed from its text does.
void ParseDeferredStatements(CPrgElementGroup& group, CDeferredStatements& deferred);
// The same for one element of the group: called for each element in turn, it parses what
// ParseDeferredStatements does.
void ParseDeferredStatementsBelow(CPrgElement& element, CDeferredStatements& deferred);
