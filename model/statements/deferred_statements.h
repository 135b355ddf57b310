// Statements read from the text form whose parse waits until every line of the text has its element:
// the operands a parse makes take the document's next ids, which come after the ids of all lines. The
// statements and their texts wait in reading order in a queue of blocks, not each text in its own
// statement: a block is given back as soon as the parse has passed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "base/wstring.h"

class CPrgElement;
class CPrgElementGroup;

class CDeferredStatements {
public:
    // Appends the statement with a copy of its text of length units.
    void Add(CPrgElement* statement, const WCHAR* text, std::int64_t length);
    bool IsEmpty() const { return !m_front; }
    // The statement added first of those not yet taken, and its text; null and empty when none waits.
    // Inline: the parse asks them of every element it walks.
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
    // Drops the front statement; a block passed is given back, the last one is kept for reuse.
    void Pop();
    // Every waiting text becomes its statement's value text, as for a statement not parsed: for a read
    // that fails before its statements are parsed.
    void ReturnTextsToStatements();
    // Bytes of the blocks held.
    std::size_t GetHeldBytes() const;

private:
    // A record: the statement's pointer, the text's length in units, the units and a terminator, padded to
    // the pointer's alignment.
    static constexpr std::size_t kHeaderBytes = sizeof(CPrgElement*) + sizeof(std::int64_t);
    static std::int64_t LengthAt(const std::byte* record) {
        std::int64_t length;
        std::memcpy(&length, record + sizeof(CPrgElement*), sizeof length);
        return length;
    }
    // The bytes of a record of a text of length units.
    static std::size_t RecordBytes(std::int64_t length);

    struct BLOCK {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
        std::size_t used;
    };

    std::deque<BLOCK> m_blocks;
    std::size_t m_read = 0;              // offset of the front record in the first block
    const std::byte* m_front = nullptr;  // the front record, null when none waits
};

// Parses the statements below each element of the group, walking down the blocks: a statement at the
// queue's front from its waiting text (one whose text does not parse keeps it as its value text, as a
// statement re-parsed from its text does), and any other flagged statement again from its text.
void ParseDeferredStatements(CPrgElementGroup& group, CDeferredStatements& deferred);
// The same for one element of the group: called for each element in turn, it parses what
// ParseDeferredStatements does.
void ParseDeferredStatementsBelow(CPrgElement& element, CDeferredStatements& deferred);
