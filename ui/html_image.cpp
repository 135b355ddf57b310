// Decoding, caching keys and drawing of the HTML view's images.
#include "ui/html_image.h"

#include <png.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>

#include "base/hashed_text.h"
#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {

// A pool block for the pixels of an image of the given size; false when it is too large to hold.
bool AllocPixels(std::int64_t width, std::int64_t height, CMMem& pixels) {
    // The product is taken in 64 bits before it is compared, and kMaxPixels caps the block below
    // at 268435456 bytes: 8192 x 8192 still passes, 8192 x 8193 is refused.
    if (width <= 0 || height <= 0 || width * height > CHTMLImageObject::kMaxPixels) return false;
    const std::int64_t bytes = width * height * 4;
    auto* block = static_cast<BYTE*>(_MAllocMemory_MaybeRetNull(std::size_t(bytes)));
    if (!block) return false;
    pixels.AttachBlock(block, bytes);
    return true;
}

// The length test comes first so that text + n - m never points before the start of a short text.
bool EndsWithNoCase(const WCHAR* text, const WCHAR* suffix) {
    const std::size_t n = wcslen(text), m = wcslen(suffix);
    return n >= m && _wcsicmp(text + n - m, suffix) == 0;
}

}  // namespace

void SetPathWithHash(CHTMLImagePath& record, const WCHAR* text) {
    if (IsEmptyText(text))
        record.path.Free();
    else
        record.path.Assign(text);
    // Hashing the stored copy after either branch keeps path and hash in step, for a null text
    // too.
    record.hash = HashWideTextNoCase(record.path.GetText());
}

CHTMLImageObject::CHTMLImageObject(Kind kind, std::int32_t width, std::int32_t height, CMMem&& pixels)
    : m_kind(kind), m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

// The file name's ending picks the decoder, not the content: a PNG under another ending goes
// through DecodeOther and loses its alpha. The path is set only on an image that decoded.
CHTMLImageObject* CHTMLImageObject::LoadFile(const WCHAR* path) {
    CMMem bytes;
    if (IsEmptyText(path) || bytes.LoadFile(path) <= 0) return nullptr;
    CHTMLImageObject* image = EndsWithNoCase(path, u".png") ? DecodePng(bytes.GetData(), bytes.GetSize())
                                                            : DecodeOther(bytes.GetData(), bytes.GetSize());
    if (image) image->SetPath(path);
    return image;
}

CHTMLImageObject* CHTMLImageObject::DecodePng(const BYTE* data, std::int64_t size) {
    png_image png;
    // libpng's simplified reader needs a zeroed structure with the version filled in before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, std::size_t(size))) return nullptr;
    // Set between begin and finish, this makes libpng convert any PNG to 8-bit blue, green, red,
    // alpha, the layout the blending expects.
    png.format = PNG_FORMAT_BGRA;
    CMMem pixels;
    if (!AllocPixels(png.width, png.height, pixels)) {
        // Begin has allocated read state that finish would release, so leaving early must free it
        // here.
        png_image_free(&png);
        return nullptr;
    }
    // A row stride of 0 means tightly packed rows, top row first, which matches the width x height
    // x 4 block.
    if (!png_image_finish_read(&png, nullptr, pixels.GetData(), 0, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    return new CHTMLImageObject(kPixelImage, std::int32_t(png.width), std::int32_t(png.height),
                                std::move(pixels));
}

CHTMLImageObject* CHTMLImageObject::DecodeOther(const BYTE* data, std::int64_t size) {
    // The JPEG handler stands for the whole set: if it is missing, all handlers are registered, so
    // later calls skip this.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxInitAllImageHandlers();
    wxLogNull quiet;  // undecodable data is simply left out
    wxMemoryInputStream stream(data, std::size_t(size));
    wxImage decoded;
    if (!decoded.LoadFile(stream, wxBITMAP_TYPE_ANY) || !decoded.IsOk()) return nullptr;
    CMMem pixels;
    if (!AllocPixels(decoded.GetWidth(), decoded.GetHeight(), pixels)) return nullptr;
    const BYTE* rgb = decoded.GetData();
    BYTE* out = pixels.GetData();
    for (std::int64_t i = 0, count = std::int64_t(decoded.GetWidth()) * decoded.GetHeight(); i < count; ++i) {
        // wxImage holds three bytes a pixel, red first. Pixel 2 is read from bytes 6 to 8 and
        // written to bytes 8 to 11, with alpha fixed at 255.
        out[i * 4] = rgb[i * 3 + 2];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3];
        out[i * 4 + 3] = 255;
    }
    return new CHTMLImageObject(kOpaqueImage, decoded.GetWidth(), decoded.GetHeight(), std::move(pixels));
}

// Works in place and leaves the alpha byte as it was, so a second call on the same pixels would
// blend them again. With alpha 128, a byte of 200 over a backdrop byte of 100 gives 150.196,
// stored as 150.
void BlendPixelsOnBackdrop(BYTE* pixels, std::int64_t count, COLORREF backdrop) {
    const BYTE back[3] = {BYTE(backdrop >> 16), BYTE(backdrop >> 8), BYTE(backdrop)};  // blue, green, red
    for (std::int64_t i = 0; i < count; ++i) {
        BYTE* pixel = pixels + i * 4;
        if (pixel[3] == 255) continue;
        const double alpha = pixel[3] / 255.0;
        for (int c = 0; c < 3; ++c)
            pixel[c] = BYTE(std::clamp(int(pixel[c] * alpha + (1 - alpha) * back[c]), 0, 255));
    }
}

bool CHTMLImageObject::MakeDeviceBitmap(IDrawSurface& surface, COLORREF backdrop) {
    const std::int64_t bytes = m_pixels.GetSize();
    std::unique_ptr<CDeviceBitmap> bitmap;
    if (m_kind == kPixelImage) {
        // The blend runs on a copy because m_pixels must stay unblended for a later draw on
        // another backdrop.
        CMMem blended;
        blended.Append(m_pixels.GetData(), bytes);
        BlendPixelsOnBackdrop(blended.GetData(), bytes / 4, backdrop);
        bitmap = surface.CreateBitmap(blended.GetData(), m_width, m_height);
    } else {
        bitmap = surface.CreateBitmap(m_pixels.GetData(), m_width, m_height);
    }
    // On failure the earlier bitmap and its backdrop both stay, still matching each other.
    if (!bitmap) return false;
    m_bitmap = std::move(bitmap);
    m_backdrop = backdrop;
    return true;
}

bool CHTMLImageObject::Draw(IDrawSurface& surface, const UiRect& rect, COLORREF backdrop) {
    // An opaque image keeps its first bitmap for every backdrop; a PNG's has the backdrop mixed in
    // and is rebuilt when the colour changes.
    const bool stale = !m_bitmap || (m_kind == kPixelImage && m_backdrop != backdrop);
    if (stale && !MakeDeviceBitmap(surface, backdrop)) return false;
    return surface.DrawBitmap(*m_bitmap, rect);
}
