// The editor's pictures as a drawing surface takes them: the mask strip, the editor glyphs, the element
// icons and the linker arrow, made into device bitmaps once per kind of surface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class CDeviceBitmap;
class CNEQDocApp;
class IDrawSurface;

class NEGlyphs {
public:
    enum Picture : int { kMaskStrip = 0, kMarkGlyphs, kElementIcons, kLinkerArrow, kDropDownArrow, kPictureCount };
    // Mask strip glyphs.
    enum Mask : int { kCheck = 0, kPlus, kMinus, kCross, kOutlinedPlus, kOutlinedMinus };
    // Editor glyphs.
    enum Mark : int { kEmbeddedLine = 0, kDropDown, kEllipsis, kTextEditor, kAddHandler, kBookmark = 6 };

    // The pictures the application object loaded (those it lacks are not drawn).
    explicit NEGlyphs(const CNEQDocApp& app);
    // The picture on the surface's kind of device; null when it is missing or the device refuses it.
    const CDeviceBitmap* Get(IDrawSurface& surface, Picture picture);

private:
    struct Pixels {
        std::vector<std::uint8_t> bgrx;
        std::int32_t width = 0, height = 0;
    };
    Pixels m_pixels[kPictureCount];
    std::map<std::type_index, std::array<std::unique_ptr<CDeviceBitmap>, kPictureCount>> m_bitmaps;
};

// The glyphs of the editor library's application object, made on first use.
NEGlyphs& GetNEGlyphs();
