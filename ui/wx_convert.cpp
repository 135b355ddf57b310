// Conversions between the program's texts, colours and font records and wxWidgets'.
#include "ui/wx_convert.h"

#include <wx/settings.h>

#include <cmath>

#include "port/wide_crt.h"
#include "ui/text_metrics.h"

// Translates texts and fonts between the program's records and wxWidgets, each in both directions.
// Texts pass through code points, so surrogate pairs are joined on the way in and split on the way
// out, and U+FFFD replaces values that are no character. Fonts change unit between pixels and
// points of 1/72 inch, so a round trip needs the same resolution both ways.
wxString ToWxString(const WCHAR* text, std::int64_t n) {
    wxString out;
    if (!text || n <= 0) return out;
    out.reserve(std::size_t(n));
    for (std::int64_t i = 0; i < n;) {
        char32_t c = text[i];
        if (CharUnits(text + i, n - i) == 2) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i += 2;
        } else {
            if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
            ++i;
        }
        out.append(1, wxUniChar(std::uint32_t(c)));
    }
    return out;
}

wxString ToWxString(const WCHAR* text) { return ToWxString(text, text ? std::int64_t(wcslen(text)) : 0); }

std::u16string FromWxString(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        std::uint32_t c = std::uint32_t((*it).GetValue());
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        if (c >= 0x10000) {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0x3D and
            // lower ten bits 0x200, so D83D DE00.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

void FromWxString(const wxString& text, CWString& out) {
    const std::u16string units = FromWxString(text);
    out.AssignN(units.c_str(), std::int64_t(units.size()));
}

wxFont MakeWxFont(const LOGFONTW& font, std::int32_t logPixelsY) {
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The sign of the height is dropped: at 96 pixels per inch, 16 and -16 both give 12 points.
    const double points = font.lfHeight == 0 || logPixelsY <= 0 ? gui.GetFractionalPointSize()
                                                                : std::abs(font.lfHeight) * 72.0 / logPixelsY;
    wxFontInfo info(points);
    info.FaceName(font.lfFaceName[0] ? ToWxString(font.lfFaceName) : gui.GetFaceName())
        .Weight(font.lfWeight > 0 ? int(font.lfWeight) : wxFONTWEIGHT_NORMAL)
        .Italic(font.lfItalic != 0)
        .Underlined(font.lfUnderline != 0)
        .Strikethrough(font.lfStrikeOut != 0);
    return wxFont(info);
}

void WxFontToLogFont(const wxFont& font, std::int32_t logPixelsY, LOGFONTW& out) {
    out = LOGFONTW{};
    out.lfHeight = -std::int32_t(std::lround(font.GetFractionalPointSize() * logPixelsY / 72.0));
    out.lfWeight = font.GetNumericWeight();
    // A slanted font counts as italic too, since the record has one flag for both.
    out.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    out.lfUnderline = font.GetUnderlined();
    out.lfStrikeOut = font.GetStrikethrough();
    SetLogFontFace(out, FromWxString(font.GetFaceName()).c_str());
}
