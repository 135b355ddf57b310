// The logical-font record's comparison and face setter.
#include "ui/log_font.h"

#include "port/wide_crt.h"

// The precision, quality and pitch bytes do not take part, so two records differing only there are
// equal; wcscmp stops at the terminator, so leftover units behind it do not count.
bool LOGFONTW::operator==(const LOGFONTW& other) const {
    return lfHeight == other.lfHeight && lfWidth == other.lfWidth && lfEscapement == other.lfEscapement &&
           lfOrientation == other.lfOrientation && lfWeight == other.lfWeight && lfItalic == other.lfItalic &&
           lfUnderline == other.lfUnderline && lfStrikeOut == other.lfStrikeOut &&
           lfCharSet == other.lfCharSet && wcscmp(lfFaceName, other.lfFaceName) == 0;
}

void SetLogFontFace(LOGFONTW& font, const WCHAR* face) {
    int n = 0;
    // A null face skips the loop and leaves an empty name.
    if (face)
        for (; n < kFaceNameUnits - 1 && face[n]; ++n) font.lfFaceName[n] = face[n];
    font.lfFaceName[n] = 0;
}
