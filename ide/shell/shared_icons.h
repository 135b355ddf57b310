// The two shared icon strips the IDE lends the plug-ins: 0 the solution tree's, 1 the program items'
// (either may stay empty). They are read at start-up as images, which needs no display, and become
// bitmaps when first asked for.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <memory>

#include "base/wstring.h"

class CSharedIconBitmaps {
public:
    static constexpr int kCount = 2;

    // Reads the bitmap file (BMP) at the stored path into strip index; false, the strip unchanged, when
    // the path is empty or the file does not load.
    bool Load(int index, const WCHAR* path);
    // The strip as a bitmap; null for an empty strip or an index out of range.
    const wxBitmap* Get(int index);

private:
    wxImage m_images[kCount];
    std::unique_ptr<wxBitmap> m_bitmaps[kCount];
};
