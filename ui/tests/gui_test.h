// Tests that open real windows: the application object is started once per test process, on the
// display the tests run on (Xvfb under `make test`).
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

// Starts the toolkit and the application object once; false when that is impossible.
bool EnsureGuiApp();
// Handles pending events (paints, sizes) until none are left, a few rounds.
void PumpEvents();

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The client area of a shown window, as drawn on the screen.
wxImage CaptureClientArea(wxWindow* window);
// What the screen shows of a window (popups included), raised to the front, after pending paints.
wxImage CaptureScreenArea(wxWindow* window);
// What the screen shows in the rectangle (screen coordinates), whoever's windows those are.
wxImage CaptureScreenRect(const wxRect& rect);
