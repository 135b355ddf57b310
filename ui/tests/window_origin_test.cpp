// The kept client origin: every change of place the toolkit knows of gives the display's answer again.
#include "ui/window_origin.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <functional>
#include <utility>

#include "ui/tests/gui_test.h"

namespace {

// Compares the kept origin of a window's client area with the one the toolkit works out afresh,
// after each change that can shift it. The steps run in order on one living tree of a frame and
// three panels, so each starts from where the step before left the windows. Reordering them
// changes what is tested.
class WindowOriginGui : public GuiTest {};

std::pair<int, int> AskedOrigin(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    return {origin.x, origin.y};
}

std::pair<int, int> KeptOrigin(wxWindow* window) {
    const UiPoint origin = GetKeptClientOriginOnScreen(window);
    return {origin.x, origin.y};
}

TEST_F(WindowOriginGui, FollowsEveryMoveOfTheWindowAndItsParents) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "origin", wxPoint(40, 30), wxSize(400, 300));
    wxPanel* outer = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(380, 260));
    wxPanel* inner = new wxPanel(outer, wxID_ANY, wxPoint(10, 20), wxSize(200, 150));
    wxPanel* other = new wxPanel(outer, wxID_ANY, wxPoint(220, 5), wxSize(100, 100));
    frame->Show();
    PumpEvents();
    const struct {
        const char* what;
        // The window that is asked, which need not be the one that changes: moving the outer panel
        // or the frame must also renew the origin kept for the inner panel. Switching to the other
        // panel and back shows that an origin kept for one window is not given for another.
        wxWindow* window;
        std::function<void()> change;
    } steps[] = {
        {"as shown", inner, [] {}},
        {"asked again", inner, [] {}},
        {"another window", other, [] {}},
        {"the first again", inner, [] {}},
        {"window moved", inner, [&] { inner->Move(30, 45); }},
        {"parent moved", inner, [&] { outer->Move(7, 9); }},
        {"frame moved", inner, [&] { frame->Move(120, 90); }},
        {"frame resized", inner, [&] { frame->SetSize(500, 350); }},
        {"menu bar added", inner, [&] {
             // A menu bar takes room above the client area, so the panels shift on screen although
             // nobody moved them or the frame.
             auto* bar = new wxMenuBar;
             bar->Append(new wxMenu, "&File");
             frame->SetMenuBar(bar);
         }},
        {"moved to another parent", inner, [&] { inner->Reparent(other); }},
    };
    for (const auto& step : steps) {
        step.change();
        // Lets the toolkit finish the move and send its events before the two answers are
        // compared.
        PumpEvents();
        EXPECT_EQ(KeptOrigin(step.window), AskedOrigin(step.window)) << step.what;
    }
    frame->Destroy();
    PumpEvents();
}

}  // namespace
