// Colour item texts.
#include "ui/colour_item_text.h"

#include "base/editing_prop_table.h"
#include "base/number_text.h"
#include "port/wide_crt.h"

const WCHAR* FormatColourItemText(COLORREF colour, const ColourItemText& form, CWString& out) {
    const bool hasLabel = !IsEmptyText(form.automaticLabel);
    // The automatic colour is matched only when there is a label to show for it; -1 is caught with
    // or without one.
    if ((hasLabel && colour == form.automaticColour) || colour == static_cast<COLORREF>(-1)) {
        out.Assign(hasLabel ? form.automaticLabel : kEmptyText);
        return out.GetText();
    }
    // The two forms order the bytes differently: 0x00112233 gives 112233 with hex and 332211
    // without.
    if (form.hex)
        out.Format(u"%06X", static_cast<unsigned>(colour));
    else
        out.Format(u"%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return out.GetText();
}

bool ParseColourItemText(const WCHAR* text, const ColourItemText& form, COLORREF& colour) {
    CWString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty()) return false;
    // The label is tested before any digits are read, so a label that happens to consist of
    // hexadecimal digits still gives the automatic colour.
    if (!IsEmptyText(form.automaticLabel) && wcscmp(trimmed.GetText(), form.automaticLabel) == 0) {
        colour = form.automaticColour;
        return true;
    }
    colour = form.hex ? static_cast<COLORREF>(HexTextToUInt64(trimmed.GetText()))
                      : static_cast<COLORREF>(ParseColourOptionText(trimmed.GetText()));
    return true;
}
