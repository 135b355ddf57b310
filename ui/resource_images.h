// Images by resource id: resource N of a module is res/N.png in the module's data folder (a library's
// path without its extension; the program's own is data/), so one loader serves the IDE and every
// plug-in. Tool-bar strips are 16 pixels high and cut into 16 × 16 images.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>
#include <string>

// The file of resource id in a data folder (with or without a final separator), as a system path.
std::string ResourceImagePath(const std::string& dataFolder, std::int64_t id);
// The image, or an invalid bitmap when the file is missing or unreadable.
wxBitmap LoadResourceImage(const std::string& dataFolder, std::int64_t id);
// Image index of a strip of square images of the strip's height; invalid when outside.
wxBitmap CutStripImage(const wxBitmap& strip, int index, int size = 16);
