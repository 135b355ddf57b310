// The 32 x 32 images of the new-item lists.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>
#include <functional>
#include <string>

class CComObject;
class wxImageList;

inline constexpr int kNewItemImageSize = 32;

// A bitmap by resource id of a library (the IDE's own for null); an invalid bitmap when there is none.
using ResourceBitmapLoader = std::function<wxBitmap(CComObject* component, std::int64_t id)>;

// A picture file read by the toolkit's image handlers; an invalid bitmap when it does not load.
wxBitmap LoadNewItemBitmapFile(const std::u16string& path);
// Adds the bitmap with magenta (FF00FF) as transparent colour when it is exactly 32 x 32; its index,
// else -1 (the entry has no image).
int AddNewItemImage(wxImageList& images, const wxBitmap& bitmap);
