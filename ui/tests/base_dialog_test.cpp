// The base dialog: which window owns a dialog whose caller names none, and resolution changes.
#include "ui/base_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "ui/tests/gui_test.h"

// Checks how a dialog finds its owner and takes a resolution change, first through the functions
// that decide and then on real dialogs. An owner given by the caller comes first, then the active
// window, then the main one; an active or main window without a native window is passed over.
// Tests with frames destroy them and pump events at the end, since a remaining top window would
// become the next dialog's owner.
TEST(BaseDialogDpi, MaximisedDialogsStayRestoredOnesTakeTheSuggestion) {
    const UiRect now{100, 50, 500, 350};
    // The corner stays and the size is scaled: 400 by 300 times 144 / 96 is 600 by 450, so right
    // is 700 and bottom 500.
    EXPECT_EQ(SuggestedDpiChangeRect(now, 96, 144, false), (UiRect{100, 50, 700, 500}));
    // 400 times 96 / 144 is 266.67, rounded to 267, so right is 367.
    EXPECT_EQ(SuggestedDpiChangeRect(now, 144, 96, false), (UiRect{100, 50, 367, 250}));
    EXPECT_EQ(SuggestedDpiChangeRect(now, 96, 192, true), now);  // logical pixels keep their size
    // An old resolution of 0 gives no ratio, so the rectangle stays.
    EXPECT_EQ(SuggestedDpiChangeRect(now, 0, 96, false), now);
    EXPECT_FALSE(DpiChangeTarget(true, now).has_value());
    ASSERT_TRUE(DpiChangeTarget(false, now).has_value());
    EXPECT_EQ(*DpiChangeTarget(false, now), now);
}

class BaseDialog : public GuiTest {};

TEST_F(BaseDialog, OwnerChoice) {
    wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
    wxFrame* active = new wxFrame(nullptr, wxID_ANY, "active");
    wxFrame* unborn = new wxFrame;  // a window object without a native window
    wxWindow* given = active;
    struct Case {
        wxWindow *owner, *active, *main, *chosen;
    };
    const Case cases[] = {
        {given, nullptr, main, given},       {nullptr, active, main, active},
        {nullptr, nullptr, main, main},      {nullptr, unborn, main, main},
        {nullptr, nullptr, unborn, nullptr}, {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(PickDialogOwner(c.owner, c.active, c.main), c.chosen);
    delete unborn;
    active->Destroy();
    main->Destroy();
    PumpEvents();
}

TEST_F(BaseDialog, WithoutOwnerOrWindowsTheDialogHasNoParent) {
    // A top window left over here would be taken as the owner.
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    CMBaseDialog lonely(nullptr, wxID_ANY, "lonely");
    EXPECT_EQ(lonely.GetParent(), nullptr);
    EXPECT_TRUE(lonely.HasFlag(wxDIALOG_NO_PARENT));

    wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
    main->Show();
    wxTheApp->SetTopWindow(main);
    PumpEvents();
    auto* owned = new CMBaseDialog(nullptr, wxID_ANY, "owned");  // the frame destroys it
    EXPECT_EQ(owned->GetParent(), main);
    EXPECT_FALSE(owned->HasFlag(wxDIALOG_NO_PARENT));

    // Coordinates here are logical pixels: a resolution change leaves a restored dialog's rectangle.
    owned->SetSize(10, 20, 300, 200);
    const wxRect before = owned->GetRect();
    wxDPIChangedEvent change(wxSize(96, 96), wxSize(192, 192));
    owned->ProcessWindowEvent(change);
    EXPECT_EQ(owned->GetRect(), before);
    main->Destroy();
    PumpEvents();
}
