// Anchor names of the AI knowledge-base files: a sample's identifier made into a Markdown anchor.
#pragma once

#include "base/wstring.h"

// Keeps '-', the digits and every character above the ASCII punctuation (ASCII letters in lower case);
// drops U+3000, ASCII signs and controls, and full-width forms of ASCII signs and digits (full-width
// letters and underscore stay as they are). An empty result becomes "unknown". Returns out's text.
const WCHAR* MakeAIAnchorName(const WCHAR* text, CWString& out);
