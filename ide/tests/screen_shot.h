// What the whole screen of the test's display shows, read from the X server at the time of the call. The
// toolkit's screen device keeps the first picture it took for the rest of the process, so tests that
// watch another program's windows read the screen here.
#pragma once

#include <wx/image.h>

// The screen's pixels; an empty image without a display.
wxImage ScreenShot();
