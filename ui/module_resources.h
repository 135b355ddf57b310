// A module's resources by id on Linux: resource N of a library is the PNG file "res/N.png" in the
// library's data folder, the folder beside the library file named like it without its suffix
// ("plugins/qdoc_ne/" for "plugins/qdoc_ne.tcm_f_64"). Images load without a display; image lists and
// bitmaps are made from them once the toolkit runs.
#pragma once

#include <memory>

#include "base/wstring.h"
#include "port/win_types.h"

class wxImage;
class wxImageList;

// The data folder of the library holding the address, in stored form ending with '\'; empty when the
// library's file is not known.
void GetModuleDataFolder(const void* addressInModule, CWString& out);
// Reads resource id from the data folder; false, out unchanged, when the file is missing or no image.
bool LoadResourceImage(const WCHAR* dataFolder, int id, wxImage& out);
// An image list of size x size images cut from the strip left to right, pixels of the mask colour
// transparent; null when the strip is not a whole number of images.
std::unique_ptr<wxImageList> MakeStripImageList(const wxImage& strip, int size, COLORREF maskColour);
// Replaces the list's images by those cut from the strip; false, the list unchanged, when the strip is
// not a whole number of images.
bool RefillStripImageList(wxImageList& list, const wxImage& strip, COLORREF maskColour);
