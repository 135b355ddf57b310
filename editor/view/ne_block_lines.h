// Where the block line of a statement ends: the last element shown inside its block.
#pragma once

#include <cstdint>

class CPrgElement;

// Null for an empty block. In classic mode an "如果" or "否则" followed by an "否则" with a block of its own
// ends at that "否则" (their lines join); otherwise the block's last element, then the last element of
// that element's shown block, and so on, and then the last of its shown parameter lines.
const CPrgElement* FindLastShownDescendant(const CPrgElement& statement, bool classic);

// The last display row of an element's own rows: its last data row for a declaration; -1 when hidden.
std::int64_t LastOwnRow(const CPrgElement& element);
