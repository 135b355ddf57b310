// The growing off-screen drawing surface.
#include "ui/growing_mem_dc.h"

CGrowingMemDC::~CGrowingMemDC() {
    if (m_dc) m_dc->SelectObject(wxNullBitmap);
}

wxMemoryDC* CGrowingMemDC::GetDC(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    if (m_dc && m_width >= width && m_height >= height) return m_dc.get();
    m_width = width;
    m_height = height;
    if (!m_dc) m_dc = std::make_unique<wxMemoryDC>();
    m_dc->SelectObject(wxNullBitmap);  // the old bitmap is let go before it is replaced
    m_bitmap = wxBitmap(width, height);
    m_dc->SelectObject(m_bitmap);
    return m_dc.get();
}
