// A window's client origin on the screen without a display round trip per question: the answer the
// display gave last is kept and given again while the window and every window above it keep the
// positions and sizes the toolkit already knows (a move, a resize or a new layout asks the display again).
#pragma once

#include "ui/ui_geometry.h"

class wxWindow;

UiPoint GetKeptClientOriginOnScreen(wxWindow* window);
