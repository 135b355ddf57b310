// Readers with which the back ends take the value of an attribute record after the front end has run:
// the record's text with its escapes resolved, or the value of the constant the record refers to.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgAttribute;

// The value text of the record (or of the constant its converted value refers to), unquoted when it is a
// quoted literal; returns buffer's text.
const WCHAR* GetAttributeValueText(const CPrgAttribute* record, CWString& buffer);
// The same text, trimmed, read as a 64-bit integer; 0 when it is no number.
std::int64_t GetAttributeInt64(const CPrgAttribute* record);
// The same text read as a 32-bit integer literal (decimal, hexadecimal or a quoted character); 0 when it
// is none.
std::int32_t GetAttributeInt32(const CPrgAttribute* record);
