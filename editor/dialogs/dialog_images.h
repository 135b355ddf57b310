// The pictures of the editor's dialogs, read like the editor's other resources (res/<id>.png of the
// library's data folder): the entry images (1018), the check-box cells (1034) and the dialog icons.
#pragma once

#include <memory>

#include "port/win_types.h"

class wxIcon;
class wxImage;
class wxImageList;

enum EditorDialogImage : int {
    kImageEntryStrip = 1018,   // 17 images of 32 x 32, magenta transparent
    kImageCheckCells = 1034,   // empty, unchecked and checked cells of 16 x 16
    kIconValueDialogs = 1020,  // variables, properties and values
    kIconLineNumber = 1021,
    kIconInsertion = 1022,     // special content, events and overrides
};

// The folder the pictures are read from; empty: the library's own data folder. Tests point it at the
// source tree.
void SetDialogImageFolder(const WCHAR* folder);
// False, out unchanged, when the picture cannot be read.
bool LoadDialogImage(int id, wxImage& out);
// The strip cut into size x size images with magenta transparent; null when it cannot be read.
std::unique_ptr<wxImageList> LoadDialogImageList(int id, int size);
// The small icon of a dialog; an invalid icon when it cannot be read.
wxIcon LoadDialogIcon(int id);
