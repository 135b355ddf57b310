// Images of the HTML view: decoded once per layout pass from their files (PNG with its alpha channel,
// other formats through the toolkit's decoders) and drawn stretched into an item's rectangle.
#pragma once

#include <cstdint>
#include <memory>

#include "base/common_base.h"
#include "base/mem.h"
#include "base/wstring.h"
#include "ui/draw_surface.h"

// A resolved image path with its case-insensitive hash.
struct CHTMLImagePath {
    CWString path;
    std::uint32_t hash = 0;
};

// The path becomes a copy of text (empty for null) and the hash its case-insensitive 31-bit hash.
void SetPathWithHash(CHTMLImagePath& record, const WCHAR* text);

class CHTMLImageObject : public CCommonRefBase {
public:
    enum Kind : std::int32_t {
        kPixelImage = 0,   // decoded PNG pixels, blended against a backdrop when drawn
        kOpaqueImage = 1,  // any other format, drawn as it is
    };
    // Larger images are refused: their pixels could not be held.
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

    // Reads and decodes the file; null when it is missing, empty or cannot be decoded.
    static CHTMLImageObject* LoadFile(const WCHAR* path);
    static CHTMLImageObject* DecodePng(const BYTE* data, std::int64_t size);
    static CHTMLImageObject* DecodeOther(const BYTE* data, std::int64_t size);

    // Draws the whole image stretched into the rectangle; transparent pixels of a PNG show the
    // backdrop colour. False when the device cannot take the image.
    bool Draw(IDrawSurface& surface, const UiRect& rect, COLORREF backdrop);

    Kind GetKind() const { return m_kind; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    const CHTMLImagePath& GetPath() const { return m_path; }
    void SetPath(const WCHAR* path) { SetPathWithHash(m_path, path); }
    // Blue, green, red and alpha bytes, rows top to bottom.
    const BYTE* GetPixels() const { return m_pixels.GetData(); }
    COLORREF GetBackdrop() const { return m_backdrop; }
    bool HasDeviceBitmap() const { return m_bitmap != nullptr; }

private:
    CHTMLImageObject(Kind kind, std::int32_t width, std::int32_t height, CMMem&& pixels);
    bool MakeDeviceBitmap(IDrawSurface& surface, COLORREF backdrop);

    Kind m_kind;
    CHTMLImagePath m_path;
    std::int32_t m_width;
    std::int32_t m_height;
    std::unique_ptr<CDeviceBitmap> m_bitmap;
    CMMem m_pixels;
    COLORREF m_backdrop = 0xFFFFFF;
};

// Each colour byte of the pixels whose alpha is below 255 mixed with the backdrop's: byte x a/255 +
// (1 - a/255) x backdrop, truncated; pixels are blue, green, red, alpha.
void BlendPixelsOnBackdrop(BYTE* pixels, std::int64_t count, COLORREF backdrop);
