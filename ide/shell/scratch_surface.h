// The shared off-screen drawing surface of the IDE: a memory drawing context with a bitmap at least as
// large as the last request that needed a larger one. It lives as long as the application.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>

class CScratchSurface {
public:
    // The surface with a bitmap of at least width x height; a request that the bitmap does not cover
    // in both directions makes a new bitmap of exactly that size. Null when a size is below 1.
    wxMemoryDC* GetScratchDC(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    std::unique_ptr<wxMemoryDC> m_dc;
    wxBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
};
