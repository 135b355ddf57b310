// Documentation texts: comments prepared for display and Markdown links to anchors.
#pragma once

#include "base/wstring.h"

// "[text](#anchor)" in out with the anchor's letters A-Z made lower case; the shared empty text (out
// untouched) when either is empty.
const WCHAR* FormatMarkdownLink(const WCHAR* text, const WCHAR* anchor, CWString& out);
// A documentation comment in out with its wrapped prose lines joined; line breaks after sentences,
// lines without punctuation, and lines before an indented or empty line are kept. The attribution line
// of library classes is dropped.
const WCHAR* UnwrapDocText(const WCHAR* text, CWString& out);
