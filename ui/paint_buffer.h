// An off-screen device that windows paint into before copying to the screen, grown to the largest
// size asked for; one can be shared by every window of the program. Window code only.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class CPaintBuffer {
public:
    // A device at least width x height; its content is whatever was painted last.
    wxDC* GetDC(int width, int height);

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};
