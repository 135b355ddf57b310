// CGrowingMemDC: an off-screen drawing surface, a memory drawing context with a bitmap that grows on
// demand: a request the bitmap does not cover in both directions gets a new bitmap of exactly the
// requested size (so the other side may shrink).
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>

class CGrowingMemDC {
public:
    CGrowingMemDC() = default;
    // Lets go of the bitmap before it is destroyed.
    ~CGrowingMemDC();
    CGrowingMemDC(const CGrowingMemDC&) = delete;
    CGrowingMemDC& operator=(const CGrowingMemDC&) = delete;

    // The context with a bitmap of at least width x height; the context is made on first use. Null when
    // a size is below 1.
    wxMemoryDC* GetDC(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }

private:
    std::unique_ptr<wxMemoryDC> m_dc;
    wxBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
};
