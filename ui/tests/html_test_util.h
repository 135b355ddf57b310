// Helpers of the HTML view tests: building a page with the fixed-width metrics, reading its items
// back, and writing small PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/fixed_text_metrics.h"
#include "ui/html_parser.h"
#include "ui/html_view_doc.h"

// With the fixed metrics at 96 dpi and the default style: 9-point text is 6 pixels a character, lines
// are 15 high with a 12-pixel ascent, a quote level is 27 pixels and the line spacing 5.
inline constexpr int kCharWidth = 6;
inline constexpr int kLineHeight = 15;
inline constexpr int kIndent = 27;
inline constexpr int kSpacing = 5;

struct PlacedPiece {
    std::u16string text;
    std::int32_t kind;
    UiRect rect;
    std::int64_t line;
};

// The default style with margin 0.
CHTMLViewStyle PageStyle();
// Builds the page so that the width after the margins is the given one.
void BuildPage(CHTMLViewDoc& doc, const char16_t* source, std::int64_t width,
               CHTMLViewStyle style = PageStyle());
// The items that take room on a line (texts, images, rules), in order.
std::vector<PlacedPiece> PlacedPieces(const CHTMLViewDoc& doc);
// The texts of the items that tokenising makes of the source ("\n" for line feeds).
std::vector<std::u16string> ParsedTexts(const char16_t* source, const CHTMLViewStyle& style = {});

// Writes a PNG of blue, green, red, alpha pixels; false on failure.
bool WriteTestPng(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& bgra);
