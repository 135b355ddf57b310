// The colour-name table (the extended colour keywords of the web, the grey family spelt "gray" save
// "LightGrey") and the look-up of names and "#" hexadecimal colours.
#include "base/named_colour.h"

#include "base/hashed_text.h"
#include "base/number_text.h"
#include "port/wide_crt.h"

namespace {
// Turns a colour text into a COLORREF, either by reading hexadecimal digits after "#" or by
// searching a constant table of names. The table is built at compile time, each record holding the
// name, its case-blind hash and the colour with its bytes already swapped. A look-up therefore
// only compares the caller's hash and, on a match, the name itself. Both routes put the red byte
// lowest through the same swap, and both answer 0 when they find nothing.
struct NamedColour {
    const WCHAR* name;
    // Must come from the same hash function the callers use, otherwise the search never reaches
    // the name comparison.
    std::uint32_t hash;
    // Already in COLORREF order, so the look-up returns it unchanged.
    COLORREF colour;
};

// 0xRRGGBB as written in style sheets to 0x00BBGGRR.
constexpr COLORREF SwapRedBlue(std::uint32_t rgb) {
    // The low byte moves up, the green byte stays and the high byte moves down: 0xF0F8FF becomes
    // 0xFFF8F0. Anything above bit 23 is masked away, so the top byte of the result is 0.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// Takes the colour as a style sheet writes it and derives the other two fields, so that a table
// line cannot carry a hash that disagrees with its name. It has to stay constexpr, as does the
// hash function, because the table below is a compile-time constant.
constexpr NamedColour Colour(const WCHAR* name, std::uint32_t rgb) {
    return NamedColour{name, HashWideTextNoCase(name), SwapRedBlue(rgb)};
}

// The search runs from front to back without relying on the alphabetical order, which only helps
// the reader. Two names may share a colour, as Aqua and Cyan do, or Fuchsia and Magenta, but a
// name entered twice would only ever be found at its first place. Spellings are matched as listed:
// "LightGrey" is found, "LightGray" is not.
constexpr NamedColour kColours[] = {
    Colour(u"AliceBlue", 0xF0F8FF),
    Colour(u"AntiqueWhite", 0xFAEBD7),
    Colour(u"Aqua", 0x00FFFF),
    Colour(u"Aquamarine", 0x7FFFD4),
    Colour(u"Azure", 0xF0FFFF),
    Colour(u"Beige", 0xF5F5DC),
    Colour(u"Bisque", 0xFFE4C4),
    Colour(u"Black", 0x000000),
    Colour(u"BlanchedAlmond", 0xFFEBCD),
    Colour(u"Blue", 0x0000FF),
    Colour(u"BlueViolet", 0x8A2BE2),
    Colour(u"Brown", 0xA52A2A),
    Colour(u"BurlyWood", 0xDEB887),
    Colour(u"CadetBlue", 0x5F9EA0),
    Colour(u"Chartreuse", 0x7FFF00),
    Colour(u"Chocolate", 0xD2691E),
    Colour(u"Coral", 0xFF7F50),
    Colour(u"CornflowerBlue", 0x6495ED),
    Colour(u"Cornsilk", 0xFFF8DC),
    Colour(u"Crimson", 0xDC143C),
    Colour(u"Cyan", 0x00FFFF),
    Colour(u"DarkBlue", 0x00008B),
    Colour(u"DarkCyan", 0x008B8B),
    Colour(u"DarkGoldenrod", 0xB8860B),
    Colour(u"DarkGray", 0xA9A9A9),
    Colour(u"DarkGreen", 0x006400),
    Colour(u"DarkKhaki", 0xBDB76B),
    Colour(u"DarkMagenta", 0x8B008B),
    Colour(u"DarkOliveGreen", 0x556B2F),
    Colour(u"DarkOrange", 0xFF8C00),
    Colour(u"DarkOrchid", 0x9932CC),
    Colour(u"DarkRed", 0x8B0000),
    Colour(u"DarkSalmon", 0xE9967A),
    Colour(u"DarkSeaGreen", 0x8FBC8F),
    Colour(u"DarkSlateBlue", 0x483D8B),
    Colour(u"DarkSlateGray", 0x2F4F4F),
    Colour(u"DarkTurquoise", 0x00CED1),
    Colour(u"DarkViolet", 0x9400D3),
    Colour(u"DeepPink", 0xFF1493),
    Colour(u"DeepSkyBlue", 0x00BFFF),
    Colour(u"DimGray", 0x696969),
    Colour(u"DodgerBlue", 0x1E90FF),
    Colour(u"FireBrick", 0xB22222),
    Colour(u"FloralWhite", 0xFFFAF0),
    Colour(u"ForestGreen", 0x228B22),
    Colour(u"Fuchsia", 0xFF00FF),
    Colour(u"Gainsboro", 0xDCDCDC),
    Colour(u"GhostWhite", 0xF8F8FF),
    Colour(u"Gold", 0xFFD700),
    Colour(u"Goldenrod", 0xDAA520),
    Colour(u"Gray", 0x808080),
    Colour(u"Green", 0x008000),
    Colour(u"GreenYellow", 0xADFF2F),
    Colour(u"Honeydew", 0xF0FFF0),
    Colour(u"HotPink", 0xFF69B4),
    Colour(u"IndianRed", 0xCD5C5C),
    Colour(u"Indigo", 0x4B0082),
    Colour(u"Ivory", 0xFFFFF0),
    Colour(u"Khaki", 0xF0E68C),
    Colour(u"Lavender", 0xE6E6FA),
    Colour(u"LavenderBlush", 0xFFF0F5),
    Colour(u"LawnGreen", 0x7CFC00),
    Colour(u"LemonChiffon", 0xFFFACD),
    Colour(u"LightBlue", 0xADD8E6),
    Colour(u"LightCoral", 0xF08080),
    Colour(u"LightCyan", 0xE0FFFF),
    Colour(u"LightGoldenrodYellow", 0xFAFAD2),
    Colour(u"LightGreen", 0x90EE90),
    Colour(u"LightGrey", 0xD3D3D3),
    Colour(u"LightPink", 0xFFB6C1),
    Colour(u"LightSalmon", 0xFFA07A),
    Colour(u"LightSeaGreen", 0x20B2AA),
    Colour(u"LightSkyBlue", 0x87CEFA),
    Colour(u"LightSlateGray", 0x778899),
    Colour(u"LightSteelBlue", 0xB0C4DE),
    Colour(u"LightYellow", 0xFFFFE0),
    Colour(u"Lime", 0x00FF00),
    Colour(u"LimeGreen", 0x32CD32),
    Colour(u"Linen", 0xFAF0E6),
    Colour(u"Magenta", 0xFF00FF),
    Colour(u"Maroon", 0x800000),
    Colour(u"MediumAquamarine", 0x66CDAA),
    Colour(u"MediumBlue", 0x0000CD),
    Colour(u"MediumOrchid", 0xBA55D3),
    Colour(u"MediumPurple", 0x9370DB),
    Colour(u"MediumSeaGreen", 0x3CB371),
    Colour(u"MediumSlateBlue", 0x7B68EE),
    Colour(u"MediumSpringGreen", 0x00FA9A),
    Colour(u"MediumTurquoise", 0x48D1CC),
    Colour(u"MediumVioletRed", 0xC71585),
    Colour(u"MidnightBlue", 0x191970),
    Colour(u"MintCream", 0xF5FFFA),
    Colour(u"MistyRose", 0xFFE4E1),
    Colour(u"Moccasin", 0xFFE4B5),
    Colour(u"NavajoWhite", 0xFFDEAD),
    Colour(u"Navy", 0x000080),
    Colour(u"OldLace", 0xFDF5E6),
    Colour(u"Olive", 0x808000),
    Colour(u"OliveDrab", 0x6B8E23),
    Colour(u"Orange", 0xFFA500),
    Colour(u"OrangeRed", 0xFF4500),
    Colour(u"Orchid", 0xDA70D6),
    Colour(u"PaleGoldenrod", 0xEEE8AA),
    Colour(u"PaleGreen", 0x98FB98),
    Colour(u"PaleTurquoise", 0xAFEEEE),
    Colour(u"PaleVioletRed", 0xDB7093),
    Colour(u"PapayaWhip", 0xFFEFD5),
    Colour(u"PeachPuff", 0xFFDAB9),
    Colour(u"Peru", 0xCD853F),
    Colour(u"Pink", 0xFFC0CB),
    Colour(u"Plum", 0xDDA0DD),
    Colour(u"PowderBlue", 0xB0E0E6),
    Colour(u"Purple", 0x800080),
    Colour(u"Red", 0xFF0000),
    Colour(u"RosyBrown", 0xBC8F8F),
    Colour(u"RoyalBlue", 0x4169E1),
    Colour(u"SaddleBrown", 0x8B4513),
    Colour(u"Salmon", 0xFA8072),
    Colour(u"SandyBrown", 0xF4A460),
    Colour(u"SeaGreen", 0x2E8B57),
    Colour(u"Seashell", 0xFFF5EE),
    Colour(u"Sienna", 0xA0522D),
    Colour(u"Silver", 0xC0C0C0),
    Colour(u"SkyBlue", 0x87CEEB),
    Colour(u"SlateBlue", 0x6A5ACD),
    Colour(u"SlateGray", 0x708090),
    Colour(u"Snow", 0xFFFAFA),
    Colour(u"SpringGreen", 0x00FF7F),
    Colour(u"SteelBlue", 0x4682B4),
    Colour(u"Tan", 0xD2B48C),
    Colour(u"Teal", 0x008080),
    Colour(u"Thistle", 0xD8BFD8),
    Colour(u"Tomato", 0xFF6347),
    Colour(u"Turquoise", 0x40E0D0),
    Colour(u"Violet", 0xEE82EE),
    Colour(u"Wheat", 0xF5DEB3),
    Colour(u"White", 0xFFFFFF),
    Colour(u"WhiteSmoke", 0xF5F5F5),
    Colour(u"Yellow", 0xFFFF00),
    Colour(u"YellowGreen", 0x9ACD32),
};
// Adding or removing a name stops the build until this count is changed too, which catches a line
// lost by accident.
static_assert(sizeof(kColours) / sizeof(kColours[0]) == 140);

COLORREF HexColour(const WCHAR* digits) {
    // The digit test comes first because it also turns away null and empty texts, which wcslen
    // must not be given in the null case. Six digits make 24 bits, so the narrowing to 32 bits
    // below loses nothing.
    if (!IsHexDigitsText(digits) || wcslen(digits) > 6) return 0;
    // Short texts count as numbers with leading zeros: "FF" is 0x0000FF, which is blue, and is
    // returned as 0xFF0000.
    return SwapRedBlue(static_cast<std::uint32_t>(HexTextToUInt64(digits)));
}
}  // namespace

COLORREF LookupNamedColour(const WCHAR* text, std::uint32_t hash) {
    if (!text || !*text) return 0;
    // The hash plays no part on this route; the digits alone decide.
    if (*text == u'#') return HexColour(text + 1);
    // Comparing hashes first spares a text comparison for nearly every record. The names are still
    // compared after a match, since different texts can share a hash. A hash made from anything
    // but this whole text makes even a listed name fail.
    for (const NamedColour& record : kColours)
        if (record.hash == hash && _wcsicmp(record.name, text) == 0) return record.colour;
    // Black has the value 0 as well, so a caller cannot tell an unknown name from "Black" by the
    // result.
    return 0;
}
