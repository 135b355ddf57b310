// The shared off-screen paint buffer.
#include "ui/paint_buffer.h"

#include <algorithm>

// Hands out one memory device over a 24-bit bitmap that grows on each axis separately: asking for
// 800x200 after 300x600 gives 800x600.
wxDC* CPaintBuffer::GetDC(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() < width || m_bitmap.GetHeight() < height) {
        // The bitmap leaves the device first, since a selected bitmap must not be recreated.
        m_dc.SelectObject(wxNullBitmap);
        const int oldWidth = m_bitmap.IsOk() ? m_bitmap.GetWidth() : 0;
        const int oldHeight = m_bitmap.IsOk() ? m_bitmap.GetHeight() : 0;
        if (!m_bitmap.Create(std::max(width, oldWidth), std::max(height, oldHeight), 24)) return nullptr;
        m_dc.SelectObject(m_bitmap);
    }
    return &m_dc;
}
