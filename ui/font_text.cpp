// The font text of settings: parsing and formatting.
#include "ui/font_text.h"

#include <wx/app.h>
#include <wx/dcscreen.h>

#include <cstdlib>

#include "base/text_array.h"
#include "port/wide_crt.h"
#include "ui/display_scale.h"
#include "ui/fixed_text_metrics.h"
#include "ui/wx_draw_surface.h"

namespace {

enum FontTextItem { kFace, kSize, kBold, kItalic, kUnderline, kStrikeOut, kEscapement, kItemCount };

bool IsOne(const WCHAR* item) { return item[0] == u'1' && item[1] == 0; }

}  // namespace

void ParseFontTextOn(const ITextMetrics& device, const WCHAR* text, const LOGFONTW* base, LOGFONTW& font) {
    const std::int32_t dpi = device.GetLogPixelsY();
    if (!base) {
        device.GetDefaultGuiFont(font);
        font.lfHeight = -PointsToPixelsAtDpi(9, dpi);
    } else if (base != &font) {
        font = *base;
    }
    CMTextArray items;
    // Items past the seventh are ignored; missing ones leave the starting font's value.
    const std::int64_t count = std::min<std::int64_t>(SplitText(text, items, u",", true, false), kItemCount);
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* item = items.GetAt(i);
        switch (i) {
            case kFace:
                if (*item) SetLogFontFace(font, item);
                break;
            case kSize:
                // A size that is zero, negative or not a number leaves the height as it was.
                if (const std::int32_t pixels = PointsToPixelsAtDpi(_wtoi(item), dpi); pixels > 0)
                    font.lfHeight = pixels;
                break;
            case kBold:
                // Any item other than exactly "1" clears the flag, even if the starting font had
                // it set.
                font.lfWeight = IsOne(item) ? kFontWeightBold : kFontWeightNormal;
                break;
            case kItalic:
                font.lfItalic = IsOne(item);
                break;
            case kUnderline:
                font.lfUnderline = IsOne(item);
                break;
            case kStrikeOut:
                font.lfStrikeOut = IsOne(item);
                break;
            case kEscapement:
                if (*item) {
                    // Brings the angle, in tenths of a degree, into 0 to 3599, since % keeps the
                    // sign: -900 becomes 2700, and 4500 becomes 900.
                    const std::int32_t tenths = ((_wtoi(item) % 3600) + 3600) % 3600;
                    font.lfEscapement = font.lfOrientation = tenths;
                }
                break;
        }
    }
    // Covers both the positive pixels set above and a base font that came with a positive height.
    font.lfHeight = -std::abs(font.lfHeight);
}

const WCHAR* FormatFontTextAtDpi(const LOGFONTW& font, std::int32_t dpi, CWString& out) {
    out.Free();
    // A face name with a comma would shift every later item, so it is left out; the empty item
    // then makes parsing keep the starting font's face.
    if (font.lfFaceName[0] && !wcschr(font.lfFaceName, u',')) out.Append(font.lfFaceName);
    out.AppendFormat(u", %d, %d, %d, %d, %d, %d", PixelsToPointsAtDpi(font.lfHeight, dpi),
                     font.lfWeight >= kFontWeightBold ? 1 : 0, font.lfItalic ? 1 : 0,
                     font.lfUnderline ? 1 : 0, font.lfStrikeOut ? 1 : 0, font.lfEscapement);
    return out.GetText();
}

// Without the toolkit (runs without windows) there is no screen: fixed metrics at 96 dots per inch
// stand in.
void ParseFontText(const WCHAR* text, const LOGFONTW* base, LOGFONTW& font) {
    if (!wxTheApp) {
        const CFixedTextMetrics fixed;
        return ParseFontTextOn(fixed, text, base, font);
    }
    wxScreenDC screen;
    const CWxDrawSurface device(screen, GetScreenLogPixelsY());
    ParseFontTextOn(device, text, base, font);
}

const WCHAR* FormatFontText(const LOGFONTW& font, CWString& out) {
    return FormatFontTextAtDpi(font, wxTheApp ? GetScreenLogPixelsY() : kStandardDpi, out);
}
