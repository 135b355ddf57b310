// The choose-from-list popup on a real display: keys forwarded from the caller's window, the cut list
// of 200 entries, closing keys, placement near the monitor's bottom, a release outside, and the
// highlighted part of an entry on the screen, and hover selection across a refill.
#include "ui/list_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

#include <string>
#include <vector>

#include "ui/tests/gui_test.h"
#include "ui/ui_colours.h"
#include "ui/window_monitor.h"

namespace {

// Target of the popup's choice callback. Its vectors stay empty when a list closes without a
// choice, which is how the tests tell cancelling from choosing.
struct Chooser {
    std::vector<std::u16string> texts;
    std::vector<std::uint64_t> data;

    void OnChosen(const WCHAR* text, std::uint64_t userData, std::uint64_t context, std::uint64_t user) {
        texts.emplace_back(text);
        // Packs three numbers into one so that a single comparison checks them all; the digits
        // stay apart while user is below 10 and context below 100.
        data.push_back(userData * 1000 + context * 10 + user);
    }
};

wxKeyEvent KeyDown(int code, bool ctrl = false, bool shift = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_controlDown = ctrl;
    event.m_shiftDown = shift;
    return event;
}

}  // namespace

class ListDialogWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to stop by itself. Nothing is created then, which is why TearDown tests m_frame.
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(20, 20), wxSize(300, 200));
        m_edit = new wxTextCtrl(m_frame, wxID_ANY);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        PumpEvents();
        // Focus changes of earlier tests may have left the application inactive.
        wxTheApp->SetActive(true, nullptr);
        // The letter repeats every 26 entries but the second character does not, so all names
        // differ: entry 27 ends in B and U+4E1B.
        for (int i = 0; i < 200; ++i)
            m_names.push_back(u"entry" + std::u16string(1, char16_t(u'A' + i % 26)) +
                              std::u16string(1, char16_t(0x4E00 + i)));
        // A separate loop, because the items keep raw pointers into m_names. Growing that vector
        // moves its strings, and short strings may hold their characters inside the object, so
        // pointers taken earlier could dangle.
        for (int i = 0; i < 200; ++i) m_items.push_back({m_names[i].c_str(), 0, -1, 0, std::uint64_t(i)});
    }
    void TearDown() override {
        // Closed first, while the edit control the list was shown with still exists; destroying
        // the frame takes its children along.
        m_list.CloseList();
        if (m_frame) {
            wxTheApp->SetTopWindow(nullptr);
            m_frame->Destroy();
        }
        // A destroyed frame is deleted later, from the event loop, so events are pumped to finish
        // it before the next test.
        if (wxTheApp) PumpEvents();
    }
    // The user number comes back as the last argument of Chooser::OnChosen.
    CChooseListener* Listener(std::uint64_t user = 0) {
        return CMethodEventListener3<Chooser, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
            &m_chooser, &Chooser::OnChosen, user);
    }
    bool Show(const UiRect& anchor, std::int64_t count, std::uint32_t flags = 0) {
        // Listener number 3 and context 7 are fixed here, so choosing item i records i * 1000 +
        // 73.
        const bool shown =
            m_list.ShowList(anchor, nullptr, m_items.data(), count, flags, Listener(3), 7, nullptr, m_edit);
        PumpEvents();
        return shown;
    }
    // Hands the key straight to the list, as the caller's window would, and returns whether the
    // list used it up; false means the key is still the caller's.
    bool Key(int code, bool ctrl = false, bool shift = false) {
        const bool handled = m_list.HandleKeyMessage(KeyDown(code, ctrl, shift));
        PumpEvents();
        return handled;
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_edit = nullptr;
    CListDialog m_list{false};
    Chooser m_chooser;
    // Owns the characters m_items points into, so it must not change while the items are in use.
    std::vector<std::u16string> m_names;
    std::vector<CChooseItem> m_items;
};

TEST_F(ListDialogWindow, DownThreeTimesAndEnterChoosesTheFourthEntry) {
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    ASSERT_TRUE(Show({100, 100, 110, 118}, 200));
    ASSERT_NE(m_list.GetWindow(), nullptr);
    EXPECT_TRUE(m_list.GetWindow()->IsShown());
    EXPECT_EQ(m_list.GetRowCount(), 128);  // 127 entries and "..."
    EXPECT_EQ(m_list.GetSelection(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Key(WXK_DOWN));
    EXPECT_EQ(m_list.GetSelection(), 3);
    EXPECT_TRUE(Key(WXK_RETURN));
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    ASSERT_EQ(m_chooser.texts.size(), 1u);
    EXPECT_EQ(m_chooser.texts[0], m_names[3]);
    EXPECT_EQ(m_chooser.data[0], 3u * 1000 + 7 * 10 + 3);
}

TEST_F(ListDialogWindow, UpWrapsAndTheMoreRowOnlyCloses) {
    ASSERT_TRUE(Show({100, 100, 110, 118}, 200));
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(m_list.GetSelection(), 127);  // the "..." row
    EXPECT_TRUE(Key(WXK_DOWN));
    EXPECT_EQ(m_list.GetSelection(), 0);
    EXPECT_TRUE(Key(WXK_UP));
    // Space is used up and closes the list on the "..." row, yet no choice is reported.
    EXPECT_TRUE(Key(WXK_SPACE));
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    EXPECT_TRUE(m_chooser.texts.empty());
}

TEST_F(ListDialogWindow, TypingStaysUnhandledAndOtherKeysClose) {
    ASSERT_TRUE(Show({100, 100, 110, 118}, 20));
    // Keys that edit the caller's text have to reach it, so they come back unhandled and the list
    // stays open.
    for (int code : {int('A'), int('5'), int(WXK_BACK), int('-'), int(WXK_SHIFT), int(WXK_NUMPAD5)}) {
        EXPECT_FALSE(Key(code)) << code;
        EXPECT_NE(m_list.GetWindow(), nullptr) << code;
    }
    EXPECT_FALSE(Key('A', false, true));
    EXPECT_NE(m_list.GetWindow(), nullptr);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_ESCAPE;
    EXPECT_FALSE(m_list.HandleKeyMessage(up));  // only key-downs count
    EXPECT_NE(m_list.GetWindow(), nullptr);

    // Closing and handling are separate answers: this key closes the list but is still left to the
    // caller, while a plain Escape further down is used up.
    EXPECT_FALSE(Key(WXK_SPACE, true));  // Ctrl+Space
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    EXPECT_FALSE(Key(WXK_DOWN));  // closed: nothing handled

    ASSERT_TRUE(Show({100, 100, 110, 118}, 20));
    EXPECT_FALSE(Key(WXK_TAB, false, true));  // Shift+Tab
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    ASSERT_TRUE(Show({100, 100, 110, 118}, 20));
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    EXPECT_TRUE(m_chooser.texts.empty());
}

TEST_F(ListDialogWindow, OpensAboveTheAnchorNearTheBottom) {
    UiRect monitor;
    GetWindowMonitorRect(m_frame, monitor);
    ASSERT_TRUE(Show({100, 100, 110, 118}, 5));
    wxRect below = m_list.GetWindow()->GetScreenRect();
    // One pixel less than the anchor's bottom of 118, so the popup overlaps the anchor's edge by a
    // pixel.
    EXPECT_EQ(below.y, 117);
    // Only 12 pixels remain below this anchor, too few for five rows, so the list has to open
    // upwards.
    const UiRect low{100, monitor.bottom - 30, 110, monitor.bottom - 12};
    ASSERT_TRUE(Show(low, 5));
    const wxRect above = m_list.GetWindow()->GetScreenRect();
    // GetBottom is the last row of pixels inside the rectangle, so adding 1 gives the edge below
    // it. That edge lies one pixel into the anchor, mirroring the overlap of the list that opens
    // downwards.
    EXPECT_EQ(above.GetBottom() + 1, low.top + 1);
    EXPECT_EQ(above.height, below.height);
}

TEST_F(ListDialogWindow, ReleasingTheButtonOutsideCancels) {
    ASSERT_TRUE(Show({100, 100, 110, 118}, 5));
    wxWindow* box = m_list.GetListBox();
    wxMouseEvent release(wxEVT_LEFT_UP);
    // Left of the box and 30 pixels below its client area, so the point hits no row.
    release.SetPosition(wxPoint(-20, box->GetClientSize().y + 30));
    release.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(release);
    PumpEvents();
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    EXPECT_TRUE(m_chooser.texts.empty());

    ASSERT_TRUE(Show({100, 100, 110, 118}, 5));
    // Fetched again because the first list was closed; its box must not be used any more.
    box = m_list.GetListBox();
    wxMouseEvent inside(wxEVT_LEFT_UP);
    // A point in the first row, so the release chooses entry 0.
    inside.SetPosition(wxPoint(5, 5));
    inside.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(inside);
    PumpEvents();
    EXPECT_EQ(m_list.GetWindow(), nullptr);
    ASSERT_EQ(m_chooser.texts.size(), 1u);
    EXPECT_EQ(m_chooser.texts[0], m_names[0]);
}

TEST_F(ListDialogWindow, RefusalsAndPreselection) {
    EXPECT_FALSE(Show({100, 100, 110, 118}, 0, kListRefuseEmpty));
    ASSERT_TRUE(Show({100, 100, 110, 118}, 5));
    // With the refuse-empty flag, a single entry without text counts as an empty list, just like a
    // count of 0.
    const CChooseItem empty[] = {{u"", 0, 0, 0, 0}};
    EXPECT_FALSE(m_list.ShowList({100, 100, 110, 118}, nullptr, empty, 1, kListRefuseEmpty, Listener(), 0,
                                 nullptr, m_edit));
    EXPECT_EQ(m_list.GetWindow(), nullptr);  // the open list closed

    // Item i carries the number i, so a wanted 3 must land on row 3 instead of the usual row 0.
    const std::uint64_t wanted = 3;
    ASSERT_TRUE(m_list.ShowList({100, 100, 110, 118}, nullptr, m_items.data(), 10, 0, Listener(), 0, &wanted,
                                m_edit));
    EXPECT_EQ(m_list.GetSelection(), 3);
}

TEST_F(ListDialogWindow, HighlightedPartShowsInTheHighlightColour) {
    // The shift binds tighter than the or, so this is 0x40003: 3 in the low 16 bits and 4 in the
    // high ones.
    const CChooseItem items[] = {{u"WWWWWWWWWW", 3 | 4 << 16, -1, 0, 1}, {u"MMMMMMMM", 0, -1, 0, 2}};
    ASSERT_TRUE(m_list.ShowList({100, 100, 110, 118}, nullptr, items, 2, 0, Listener(), 0, nullptr, m_edit));
    PumpEvents();
    // Move the selection off the highlighted row so that it is drawn on the plain background.
    EXPECT_TRUE(Key(WXK_DOWN));
    const wxImage shot = CaptureScreenArea(m_list.GetWindow());
    // The default scheme's highlight is a strong red, its text black.
    ASSERT_EQ(GetUiSchemeColour(kUiColourHighlight), 0x0050E0u);
    int inHighlight = 0, dark = 0;
    // Two rows share the picture, so the upper half is the first one; the selected second row,
    // with its own background, stays out of the count.
    const int rowHeight = shot.GetHeight() / 2;
    for (int y = 0; y < rowHeight; ++y) {
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            // Red is the low byte of 0x0050E0, giving red 224, green 80, blue 0. The loose limits
            // also accept blended glyph edges, while a white background fails the blue limit and
            // black text the red one.
            inHighlight += r > 150 && b < 80;
            dark += r < 60 && g < 60 && b < 60;
        }
    }
    EXPECT_GT(inHighlight, 10);  // the highlighted part
    EXPECT_GT(dark, 10);         // the rest in the text colour
}

// Hover selects once the pointer has moved; after a refill it waits until the pointer leaves the place it
// was last seen at.
TEST_F(ListDialogWindow, HoverWaitsForThePointerToMoveAgainAfterARefill) {
    ASSERT_TRUE(Show({100, 100, 110, 118}, 20));
    auto* box = static_cast<wxVListBox*>(m_list.GetListBox());
    const auto pointAt = [&](int row) { return box->GetItemRect(std::size_t(row)).GetPosition() + wxPoint(5, 2); };
    // The real pointer must not already stand on the first target, or the list could take the
    // made-up motion for a pointer that has not moved.
    ASSERT_NE(box->ClientToScreen(pointAt(2)), wxGetMousePosition());
    const auto moveTo = [&](int row) {
        // Only an event is sent; the real pointer stays put, so the position in the event is what
        // tells one place from another.
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(pointAt(row));
        motion.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(motion);
        PumpEvents();
        return m_list.GetSelection();
    };
    EXPECT_EQ(moveTo(2), 2);
    EXPECT_EQ(moveTo(3), 3);
    // Shown again without closing. The box pointer from above stays in use, so the test relies on
    // a refill keeping the same list box.
    ASSERT_TRUE(Show({100, 100, 110, 118}, 20));
    EXPECT_EQ(m_list.GetSelection(), 0);
    EXPECT_EQ(moveTo(3), 0);  // the pointer stands where it was
    // Row 4's point differs from the last one seen, so hovering selects again.
    EXPECT_EQ(moveTo(4), 4);
}
