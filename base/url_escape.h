// Link addresses for the href attributes of generated HTML pages: a path or address percent-escaped as
// UTF-8, with its anchor (from the last "#") left as written.
#pragma once

#include "base/wstring.h"

// The whole text escaped as below (a "#" too), in out; returns out's text.
const WCHAR* UrlEscape(const WCHAR* text, CWString& out);
// The escaped link in out, returned as out's text. Every UTF-8 byte other than A-Z a-z 0-9 and
// - . _ ~ / : @ ! $ ( ) * + , ; = becomes "%" and two upper-case hexadecimal digits, so a quote, "<",
// "&", "%", "?", a blank or "\" cannot end the attribute or change the address; a lone surrogate
// becomes U+FFFD. Only the part before the last "#" is escaped; the anchor is appended unchanged.
const WCHAR* UrlEscapeKeepAnchor(const WCHAR* text, CWString& out);
