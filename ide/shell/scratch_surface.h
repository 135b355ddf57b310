// The shared off-screen drawing surface of the IDE: a growing memory drawing context that lives as long
// as the application.
#pragma once

#include "ui/growing_mem_dc.h"

class CScratchSurface {
public:
    // The surface with a bitmap of at least width x height (CGrowingMemDC's rule). Null when a size is
    // below 1.
    wxMemoryDC* GetScratchDC(int width, int height) { return m_surface.GetDC(width, height); }

    int GetWidth() const { return m_surface.GetWidth(); }
    int GetHeight() const { return m_surface.GetHeight(); }

private:
    CGrowingMemDC m_surface;
};
