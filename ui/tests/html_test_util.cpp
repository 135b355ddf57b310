// Helpers of the HTML view tests.
#include "ui/tests/html_test_util.h"

#include <png.h>

#include <cstring>

// Builds pages with fixed metrics, reads back the resulting items, and writes PNG input for image
// tests. BuildPage fills a document that PlacedPieces can then read, while ParsedTexts stops after
// tokenising and needs no document.
CHTMLViewStyle PageStyle() {
    CHTMLViewStyle style;
    style.margin = 0;
    return style;
}

void BuildPage(CHTMLViewDoc& doc, const char16_t* source, std::int64_t width, CHTMLViewStyle style) {
    // Both margins are added back: a width of 100 with margins of 10 lays out at 120.
    style.layoutWidth = width + 2 * style.margin;
    CFixedTextMetrics metrics(96);
    doc.Build(metrics, source, style);
}

std::vector<PlacedPiece> PlacedPieces(const CHTMLViewDoc& doc) {
    std::vector<PlacedPiece> pieces;
    for (const auto& item : doc.GetItems())
        if (item->IsPlaced()) pieces.push_back({item->text.GetText(), item->kind, item->rect, item->line});
    return pieces;
}

std::vector<std::u16string> ParsedTexts(const char16_t* source, const CHTMLViewStyle& style) {
    CHTMLParseState state(style, 1000, 96, nullptr);
    CHTMLItemList items;
    SplitHtmlSource(source, state, items);
    std::vector<std::u16string> texts;
    for (const auto& item : items) texts.emplace_back(item->text.GetText());
    return texts;
}

bool WriteTestPng(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& bgra) {
    png_image png;
    // libpng wants the structure zeroed and the version set before the write call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_BGRA;
    // A row stride of 0 means tightly packed rows, so bgra must hold width * height * 4 bytes.
    return png_image_write_to_file(&png, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
}
