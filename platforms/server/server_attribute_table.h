// ServerAttributeTable: the attributes the server platform adds to the language ("@服务器.…"): the Go
// version and CGO a member needs, Go imports, attached files, value files and Go tags.
#pragma once

#include "base/attr_table.h"

inline constexpr int kServerAttributeCount = 6;
// Chooser flag of a row (kept in reserved1): its value is picked with a file or folder chooser, whose
// filter (reserved2) may be given.
inline constexpr std::uint64_t kServerAttrFileChooser = 4;

// The six rows followed by the terminating row.
extern const CPrgAttrDef ServerAttributeTable[kServerAttributeCount + 1];

class CPrgAttribute;
class CPrgElement;

// The element's record of the server attribute with that id (matched by the table's name); null when
// the element has none or the id is not in the table.
CPrgAttribute* FindAttribute(const CPrgElement* element, int attributeId);
