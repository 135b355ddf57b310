#include "ui/wrap_label.h"

#include <wx/dcclient.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

namespace {

// A Latin word is a run of ASCII letters, digits and the marks that stay with them.
bool IsWordCharacter(wxUniChar c) {
    return c.IsAscii() && (wxIsalnum(c) || c == '_' || c == '.' || c == ',' || c == '-' || c == '\'');
}

// A line may break before position i of paragraph unless i lies inside a Latin word.
bool MayBreakBefore(const wxString& paragraph, std::size_t i) {
    return i > 0 && !(IsWordCharacter(paragraph[i - 1]) && IsWordCharacter(paragraph[i]));
}

// Appends paragraph to out broken into lines; widths[i] is the extent of its first i + 1 characters.
// Each line holds at least one character, so a character wider than width still gets a line.
void WrapParagraph(const wxString& paragraph, const wxArrayInt& widths, int width, wxString& out) {
    const std::size_t n = paragraph.length();
    std::size_t lineStart = 0;
    while (lineStart < n) {
        const int before = lineStart == 0 ? 0 : widths[lineStart - 1];
        std::size_t end = lineStart + 1;  // the first character that does not fit, or n
        std::size_t lastBreak = lineStart;
        for (; end < n && widths[end] - before <= width; ++end)
            if (MayBreakBefore(paragraph, end)) lastBreak = end;
        if (end == n) {
            out << paragraph.Mid(lineStart);
            return;
        }
        if (MayBreakBefore(paragraph, end)) lastBreak = end;
        const std::size_t at = lastBreak > lineStart ? lastBreak : end;
        out << wxString(paragraph.Mid(lineStart, at - lineStart)).Trim() << '\n';
        lineStart = at;
        while (lineStart < n && paragraph[lineStart] == ' ') ++lineStart;
    }
}

}  // namespace

wxString WrapTextToWidth(const wxString& text, const wxWindow& window, int width) {
    wxClientDC dc(const_cast<wxWindow*>(&window));
    dc.SetFont(window.GetFont());
    wxString out;
    wxStringTokenizer paragraphs(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (paragraphs.HasMoreTokens()) {
        const wxString paragraph = paragraphs.GetNextToken();
        if (!first) out << '\n';
        first = false;
        wxArrayInt widths;
        if (paragraph.empty() || !dc.GetPartialTextExtents(paragraph, widths)) {
            out << paragraph;
            continue;
        }
        WrapParagraph(paragraph, widths, width, out);
    }
    return out;
}
