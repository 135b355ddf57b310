// Line breaking of label texts for a width in pixels. The toolkit's own wrapping breaks only at spaces,
// so a Chinese sentence stays one long line and makes its dialog as wide as the sentence.
#pragma once

#include <wx/string.h>

class wxWindow;

// text with line breaks inserted so that no line is wider than width in window's font: between any two
// characters of East Asian text, and at the start of a Latin word (or number) that would cross the edge
// unless the word fills the line alone. Breaks already in text are kept.
wxString WrapTextToWidth(const wxString& text, const wxWindow& window, int width);
