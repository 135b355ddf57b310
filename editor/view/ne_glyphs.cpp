// The editor's pictures as device bitmaps, one set per kind of surface.
#include "editor/view/ne_glyphs.h"

#include <typeinfo>

#include "editor/ne_qdoc_app.h"
#include "ui/draw_surface.h"

namespace {

// An image that is not loaded leaves the width at 0, which Get takes as missing.
void CopyPixels(const wxImage& image, std::vector<std::uint8_t>& bgrx, std::int32_t& width, std::int32_t& height) {
    if (!image.IsOk()) return;
    width = image.GetWidth();
    height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    // The resize fills new bytes with zero, and the loop leaves each fourth byte so.
    bgrx.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
        bgrx[i * 4] = rgb[i * 3 + 2];
        bgrx[i * 4 + 1] = rgb[i * 3 + 1];
        bgrx[i * 4 + 2] = rgb[i * 3];
    }
}

}  // namespace

NEGlyphs::NEGlyphs(const CNEQDocApp& app) {
    // The order must follow the Picture enum, whose values index m_pixels.
    const wxImage* images[kPictureCount] = {&app.GetMaskGlyphs(), &app.GetMarkGlyphStrip(),
                                            &app.GetElementIconStrip(), &app.GetLinkerArrow(),
                                            &app.GetDropDownArrow()};
    for (int i = 0; i < kPictureCount; ++i)
        CopyPixels(*images[i], m_pixels[i].bgrx, m_pixels[i].width, m_pixels[i].height);
}

const CDeviceBitmap* NEGlyphs::Get(IDrawSurface& surface, Picture picture) {
    // The key is the surface's dynamic type, so surfaces of one class share their bitmaps.
    auto& set = m_bitmaps[std::type_index(typeid(surface))];
    const Pixels& pixels = m_pixels[picture];
    // A refused bitmap stays null and is tried again on the next call.
    if (!set[picture] && pixels.width > 0)
        set[picture] = surface.CreateBitmap(pixels.bgrx.data(), pixels.width, pixels.height);
    return set[picture].get();
}

NEGlyphs& GetNEGlyphs() {
    // Pixels are copied once, so the application's images must be loaded before the first call.
    static NEGlyphs glyphs(NEApp());
    return glyphs;
}
