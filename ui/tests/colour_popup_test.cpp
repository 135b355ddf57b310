// The colour popup and the colour item: which cell shows a colour, the arrow keys from every kind of
// cell, the end of a pick, the place on the screen, the hexadecimal text and Enter on the grid.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <vector>

#include "ui/advance_property_grid.h"
#include "ui/colour_popup.h"
#include "ui/colour_property.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0x800000 a
// dark blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kNavy = 0x800000;  // "藏青", table index 1
constexpr int D = kColourCellDefault;
constexpr int O = kColourCellOther;
constexpr int N = kColourCellNone;

// Builds the cells without any window, so the lookup and key rules can be tested without a
// display. The default colour is passed even when hasDefault is false; FindCellForColour must then
// ignore it.
CColourPopupCells MakeCells(bool hasDefault, bool hasOther, COLORREF defaultColour = kRed) {
    CColourPopupCells cells(1.0, 2);
    cells.SetBoxes(hasDefault, defaultColour, hasOther);
    cells.Layout(400, 100, {60, 14}, {1280, 1024});
    return cells;
}

// The default box is matched before the table: red gives D when that box exists and cell 12 when
// it doesn't. A colour found in neither falls to the other box, or to N without one. The absent
// colour gives N even though the other box is there.
TEST(ColourPopup, FindCellForColour) {
    const struct {
        bool hasDefault, hasOther;
        COLORREF colour;
        int cell;
    } cases[] = {
        {true, true, kNoColour, N}, {true, true, kRed, D},       {false, true, kRed, 12},
        {true, true, kNavy, 1},     {true, true, 0x123456, O},  {true, false, 0x123456, N},
        {false, false, 0x606060, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeCells(c.hasDefault, c.hasOther).FindCellForColour(c.colour), c.cell)
            << c.hasDefault << c.hasOther << " " << std::hex << c.colour;
}

// The cells are rows of seven, 0 to 31, with only four in the last row. Going forward off the grid
// leads to the other box, then the default box, then cell 0, skipping boxes that are absent; going
// backward reverses this. Down from 27 would be 34, past 31, so it leaves the grid as well. From
// no cell, forward keys act as if leaving the last cell and backward keys as if leaving the first.
TEST(ColourPopup, ArrowKeysFromEveryKindOfCell) {
    using K = ColourPopupKey;
    const struct {
        bool hasDefault, hasOther;
        int from;
        K key;
        int to;
    } cases[] = {
        // From the default box.
        {true, true, D, K::kDown, 0}, {true, true, D, K::kUp, O}, {true, false, D, K::kUp, 31},
        {true, true, D, K::kRight, 0}, {true, true, D, K::kLeft, O}, {true, false, D, K::kLeft, 31},
        // From the other box.
        {true, true, O, K::kDown, D}, {false, true, O, K::kDown, 0}, {true, true, O, K::kUp, 31},
        {true, true, O, K::kRight, D}, {false, true, O, K::kRight, 0}, {true, true, O, K::kLeft, 31},
        // From colour cells: inside the grid, and over its edges.
        {true, true, 3, K::kDown, 10}, {true, true, 10, K::kUp, 3}, {true, true, 10, K::kRight, 11},
        {true, true, 10, K::kLeft, 9}, {true, true, 6, K::kRight, 7}, {true, true, 7, K::kLeft, 6},
        {true, true, 28, K::kDown, O}, {true, false, 28, K::kDown, D}, {false, false, 28, K::kDown, 0},
        {true, true, 27, K::kDown, O}, {true, true, 31, K::kRight, O}, {false, false, 31, K::kRight, 0},
        {true, true, 2, K::kUp, D}, {false, true, 2, K::kUp, O}, {false, false, 2, K::kUp, 31},
        {true, true, 0, K::kLeft, D}, {false, true, 0, K::kLeft, O}, {false, false, 0, K::kLeft, 31},
        // From no cell.
        {true, true, N, K::kDown, O}, {false, false, N, K::kDown, 0}, {true, true, N, K::kUp, D},
        {true, true, N, K::kRight, O}, {true, true, N, K::kLeft, D},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeCells(c.hasDefault, c.hasOther).MoveByKey(c.from, c.key), c.to)
            << c.hasDefault << c.hasOther << " from " << c.from << " key " << static_cast<int>(c.key);
}

TEST(ColourPopup, LayoutKeepsThePopupOnTheScreen) {
    const UiSize screen{800, 600};
    // The places lie beyond the right edge, close to the bottom, close to the left edge, and at
    // the lower right corner with x outside the screen.
    const struct {
        int x, y;
    } places[] = {{900, 100}, {100, 590}, {20, 100}, {810, 595}};
    for (const auto& p : places) {
        CColourPopupCells cells(1.0, 2);
        cells.SetBoxes(true, kRed, true);
        const UiRect window = cells.Layout(p.x, p.y, {60, 14}, screen);
        EXPECT_GE(window.left, 0) << p.x << "," << p.y;
        EXPECT_LE(window.right, screen.cx);
        EXPECT_LE(window.bottom, screen.cy);
        // The width must still be seven cells and two margins, so the popup is moved to fit and
        // not squeezed.
        EXPECT_EQ(window.Width(), 7 * cells.GetCellSize() + 2 * cells.GetMargin());
    }
}

// Records the four notifications as a parent window receives them.
class CPopupParent : public wxFrame {
public:
    CPopupParent() : wxFrame(nullptr, wxID_ANY, "popup parent", wxPoint(50, 50), wxSize(300, 200)) {
        // One handler serves all four notifications and fills both vectors together, so the same
        // index in types and colours means the same event. The tests read the order of events from
        // this.
        const auto record = [this](CColourPopupEvent& event) {
            types.push_back(event.GetEventType());
            colours.push_back(event.GetResult().colour);
        };
        Bind(EVT_COLOURPOPUP_CHANGED, record);
        Bind(EVT_COLOURPOPUP_ACCEPTED, record);
        Bind(EVT_COLOURPOPUP_CANCELLED, record);
        Bind(EVT_COLOURPOPUP_CLOSED, record);
    }
    std::vector<wxEventType> types;
    std::vector<COLORREF> colours;
};

// The colour dialog of the tests: cancelled, or a colour.
class CScriptedPopup : public CColourPopup {
public:
    explicit CScriptedPopup(bool confirm) : m_confirm(confirm) {}

protected:
    // The colour is written even when the dialog counts as cancelled, so a popup that ignored the
    // return value would report 0x112233 and fail the test.
    bool RunColourDialog(COLORREF, COLORREF& chosen) override {
        chosen = 0x112233;
        return m_confirm;
    }

private:
    bool m_confirm;
};

class ColourPopupWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skipped set-up leaves parent null. TearDown still runs then, which is why it checks
        // the pointer.
        if (IsSkipped()) return;
        parent = new CPopupParent;
        parent->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (parent) parent->Destroy();
        // Destroying a top-level window is deferred, so events are pumped to let the deletion
        // happen before the next test.
        PumpEvents();
    }
    CColourPopup* Open(CColourPopup* popup, COLORREF colour, int x = 300, int y = 100) {
        // EXPECT is used because ASSERT returns without a value and can't stand in a function that
        // returns a pointer.
        EXPECT_TRUE(popup->Create(x, y, colour, parent, u"自动", kRed, u"其它...", 7, this));
        PumpEvents();
        return popup;
    }
    CPopupParent* parent = nullptr;
};

TEST_F(ColourPopupWindow, AcceptingTheInitialColourCancels) {
    CColourPopup* popup = Open(new CColourPopup, kNavy);
    EXPECT_EQ(popup->GetChosenCell(), 1);
    // Cell 1 holds the initial colour, so confirming it is no change. The parent gets the
    // cancelled notification with the old colour instead of an accepted one, and closed still
    // comes last.
    popup->MoveSelection(1);
    popup->HandleKey(WXK_RETURN);
    PumpEvents();
    EXPECT_EQ(parent->types, (std::vector<wxEventType>{EVT_COLOURPOPUP_CHANGED, EVT_COLOURPOPUP_CANCELLED,
                                                       EVT_COLOURPOPUP_CLOSED}));
    EXPECT_EQ(parent->colours.at(1), kNavy);
}

TEST_F(ColourPopupWindow, KeysMoveAndAcceptANewColour) {
    CColourPopup* popup = Open(new CColourPopup, kNavy);
    // The current cell starts at none although the initial colour has a cell: from cell 1 this key
    // would lead to 2.
    popup->HandleKey(WXK_RIGHT);  // from none: the other box
    EXPECT_EQ(popup->GetCurrentCell(), O);
    popup->HandleKey(WXK_RIGHT);
    EXPECT_EQ(popup->GetCurrentCell(), D);
    popup->HandleKey(WXK_DOWN);  // the first cell
    popup->HandleKey(WXK_DOWN);  // one row down: "浅灰"
    EXPECT_EQ(popup->GetCurrentCell(), 7);
    EXPECT_EQ(popup->GetCurrentColour(), 0xC0C0C0u);
    popup->HandleKey(WXK_SPACE);
    PumpEvents();
    // Four moves send four changes, at index 0 to 3; the acceptance follows at 4 and the closing
    // at 5.
    ASSERT_EQ(parent->types.size(), 6u);
    EXPECT_EQ(parent->types[4], EVT_COLOURPOPUP_ACCEPTED);
    EXPECT_EQ(parent->colours[4], 0xC0C0C0u);
}

TEST_F(ColourPopupWindow, CancelledColourDialogCancelsThePick) {
    for (bool confirm : {false, true}) {
        // Both passes share one parent, so the records of the first must go. Each pass then yields
        // the change at 0, the outcome at 1 and the closing at 2.
        parent->types.clear();
        parent->colours.clear();
        CColourPopup* popup = Open(new CScriptedPopup(confirm), kNavy);
        popup->MoveSelection(O);
        popup->FinishPick(true);
        PumpEvents();
        ASSERT_EQ(parent->types.size(), 3u);
        EXPECT_EQ(parent->types[1], confirm ? EVT_COLOURPOPUP_ACCEPTED : EVT_COLOURPOPUP_CANCELLED);
        EXPECT_EQ(parent->colours[1], confirm ? 0x112233u : kNavy);
    }
}

TEST_F(ColourPopupWindow, NearTheScreenEdgesThePopupMovesInward) {
    const wxSize screen = wxGetDisplaySize();
    CColourPopup* popup = Open(new CColourPopup, kNavy, screen.x + 40, screen.y - 10);
    const wxRect rect = popup->GetScreenRect();
    // wxRect's right and bottom are the last pixels inside, hence the screen size less one. The
    // UiRect in the layout test is compared with the full size.
    EXPECT_LE(rect.GetRight(), screen.x - 1);
    EXPECT_LE(rect.GetBottom(), screen.y - 1);
    EXPECT_GE(rect.GetLeft(), 0);
    // The picture has to be taken before Escape closes the popup below.
    const wxImage shot = CaptureScreenArea(popup);
    ASSERT_TRUE(shot.IsOk());
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "colour_popup.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    popup->HandleKey(WXK_ESCAPE);
    PumpEvents();
    EXPECT_EQ(parent->types.back(), EVT_COLOURPOPUP_CLOSED);
}

class ColourPopupItemGrid : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        dialog = new wxDialog(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(400, 300));
        grid = new CAdvancePropertyGridCtrl(dialog, wxID_ANY);
        ok = new wxButton(dialog, wxID_OK, "OK");
        // With a default button, an Enter that the grid let through would press OK and end the
        // dialog with wxID_OK. The Enter test depends on this.
        ok->SetDefault();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        sizer->Add(ok);
        dialog->SetSizer(sizer);
        item = new CMyPropertyGridColorProperty("颜色", kRed);
        item->EnableHexText(true);
        item->EnableAutomaticButton(u"自动", 0x808080);
        grid->Append(item);
        // The grid's events come from its manager.
        grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
            ++changes;
            // The event is only counted here; skipping it lets other handlers still see it.
            event.Skip();
        });
    }
    void TearDown() override {
        if (dialog) dialog->Destroy();
        PumpEvents();
    }
    wxDialog* dialog = nullptr;
    CAdvancePropertyGridCtrl* grid = nullptr;
    wxButton* ok = nullptr;
    CMyPropertyGridColorProperty* item = nullptr;
    int changes = 0;
};

TEST_F(ColourPopupItemGrid, HexTextShowsAndReadsTheStoredValue) {
    EXPECT_EQ(FromWxString(item->GetValueAsString()), u"0000FF");
    wxVariant value = item->GetValue();
    // The digits are read as the stored number, not as red-green-blue, so "ff0000" sets the blue
    // byte. The automatic button's text is accepted too and gives its colour, while an empty text
    // is refused and leaves the value alone.
    ASSERT_TRUE(item->StringToValue(value, "ff0000"));
    EXPECT_EQ(value.GetLong(), 0xFF0000);  // blue
    ASSERT_TRUE(item->StringToValue(value, wxString::FromUTF8("自动")));
    EXPECT_EQ(value.GetLong(), 0x808080);
    wxVariant unchanged = item->GetValue();
    EXPECT_FALSE(item->StringToValue(unchanged, ""));
    EXPECT_EQ(unchanged.GetLong(), static_cast<long>(kRed));
}

TEST_F(ColourPopupItemGrid, AcceptedColourIsTakenAsAChange) {
    CColourPopupEvent same(EVT_COLOURPOPUP_ACCEPTED, {kRed, 0, item});
    // ProcessEvent runs the handlers before it returns, so the counter can be checked at once.
    // Accepting the colour the item already has must not count as a change.
    grid->GetGrid()->GetEventHandler()->ProcessEvent(same);
    EXPECT_EQ(changes, 0);
    CColourPopupEvent other(EVT_COLOURPOPUP_ACCEPTED, {0x00FF00, 0, item});
    grid->GetGrid()->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(item->GetColour(), 0x00FF00u);
    EXPECT_EQ(changes, 1);
}

TEST_F(ColourPopupItemGrid, EnterOnTheGridDoesNotCloseTheDialog) {
    int keysSeen = 0;
    // Counts the keys that reach the grid. If the simulated Enter got lost, the dialog would stay
    // open too and the test would pass without proving anything.
    grid->GetGrid()->Bind(wxEVT_CHAR_HOOK, [&keysSeen](wxKeyEvent& event) {
        ++keysSeen;
        event.Skip();
    });
    // ShowModal blocks until the dialog ends, so the key press is queued beforehand and runs
    // inside the modal loop.
    wxTheApp->CallAfter([this] {
        grid->GetGrid()->SelectProperty(item, false);
        grid->GetGrid()->SetFocus();
        PumpEvents();
        wxUIActionSimulator keys;
        keys.MouseMove(grid->GetGrid()->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
        PumpEvents();
        keys.Char(WXK_RETURN);
        PumpEvents();
        // If Enter has already closed the dialog, there is no modal loop left to end; ShowModal
        // then returns wxID_OK and the check below fails.
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_GT(keysSeen, 0);
}

}  // namespace
