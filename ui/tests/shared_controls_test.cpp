// The shared controls on a real display: double-clicks on the image list box (a grey entry swallows
// them), the output edit's line activation, the combo box and the wheel, setting a text only when it
// changes, the coloured edit, the scheme-drawn buttons and the edit with a browse button.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "ui/color_edit.h"
#include "ui/edit_browse_ctrl.h"
#include "ui/image_list_box.h"
#include "ui/my_button.h"
#include "ui/my_combo_box.h"
#include "ui/output_edit.h"
#include "ui/tests/gui_test.h"
#include "ui/window_text.h"
#include "ui/wx_convert.h"

namespace {

// Takes every line it is given; sets the out pointer (the line is to be selected) unless told not to.
class LineListener : public COutputLineListener {
public:
    // One recorded Invoke. The text is copied into a string of its own, so a test can still
    // compare it after the call's pointer is gone.
    struct Call {
        std::uint64_t tail;
        std::u16string text;
        bool testOnly;
    };
    // The call list and the counter are references to the test's own variables, so both can be
    // read after the listener has deleted itself.
    LineListener(std::vector<Call>& calls, int& destroyed, bool marks)
        : m_calls(calls), m_destroyed(destroyed), m_marks(marks) {}
    // The listener deletes itself, so it has to be created with new. The count goes up first
    // because the reference to it is a member and must not be used after the delete.
    void Destroy() override {
        ++m_destroyed;
        delete this;
    }
    // Answers 7 for a test-only call and a real one alike. ActivateLine gives 0 when no listener
    // is reached, so a 7 coming out of it proves that the answer was passed through.
    void Invoke(const CEditLogRecord* record, const WCHAR* text, void** out, bool testOnly,
                std::int64_t* result) override {
        m_calls.push_back({record->tail, text, testOnly});
        // The pointer serves only as a mark here: non-null asks for the line to be selected, and
        // this object is a handy non-null value.
        if (m_marks) *out = this;
        *result = 7;
    }

protected:
    bool IsBoundToRaw(const void*, const void*, std::size_t) const override { return false; }

private:
    std::vector<Call>& m_calls;
    int& m_destroyed;
    bool m_marks;
};

// The braces zero the other fields; the tail alone tells the records apart when one comes back
// through Invoke.
CEditLogRecord Record(std::uint64_t tail) {
    CEditLogRecord record{};
    record.tail = tail;
    return record;
}

}  // namespace

// Gives each test a shown frame with a panel to put its controls on. The controls are children of
// the panel, so they go with the frame unless a test destroys them earlier.
class SharedControlsWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The base set-up can skip or fail the test, and no window may be created then. The frame
        // pointer stays null, which is what TearDown checks.
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(30, 30), wxSize(400, 300));
        m_panel = new wxPanel(m_frame);
        m_frame->Show();
        PumpEvents();
    }
    // Runs after a skipped set-up too, hence both checks. Destroying a frame only schedules its
    // deletion, so events are pumped to carry it out before the next test.
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        if (wxTheApp) PumpEvents();
    }
    // Handles the event synchronously through the window's handler chain, then pumps whatever the
    // handlers queued, so a test can check the outcome right after the call.
    static void Send(wxWindow* window, wxEvent& event) {
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(SharedControlsWindow, GreyListEntrySwallowsDoubleClicks) {
    auto* list = new CImageListBox(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
    std::vector<int> reached;
    // The list's double-click is a command event and so travels up to its parent; listening on the
    // panel shows what an owner would receive.
    m_panel->Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent& event) { reached.push_back(event.GetInt()); });
    ASSERT_EQ(list->AddItem(u"first", -1, 10), 0);
    ASSERT_EQ(list->AddItem(u"grey", -1, 11), 1);
    ASSERT_EQ(list->AddItem(u"third", -1, 12), 2);
    EXPECT_TRUE(list->SetItemEnabled(1, false, true));
    PumpEvents();

    const auto doubleClick = [&](int y) {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetPosition(wxPoint(20, y));
        Send(list, event);
    };
    // Asks the list for the row's real rectangle, so the click hits the row whatever height the
    // display's font gives it.
    const auto rowMiddle = [&](int row) {
        const wxRect rect = list->GetItemRect(row);
        return rect.y + rect.height / 2;
    };
    // Each y is worked out once, before the first click. The last case is 3 pixels above the
    // bottom edge, below the three rows, and reports row -1.
    const struct {
        int y;
        std::vector<int> reached;
    } cases[] = {
        {rowMiddle(0), {0}},
        {rowMiddle(1), {}},  // grey: swallowed
        {rowMiddle(2), {2}},
        {list->GetClientSize().y - 3, {-1}},  // below the last entry: goes on to the owner
    };
    for (const auto& c : cases) {
        reached.clear();
        doubleClick(c.y);
        EXPECT_EQ(reached, c.reached) << c.y;
    }
    // Enabling the entry again must bring its double-click back, which shows that the grey state
    // and not the row itself blocked it.
    EXPECT_TRUE(list->SetItemEnabled(1, true, false));
    reached.clear();
    doubleClick(rowMiddle(1));
    EXPECT_EQ(reached, std::vector<int>{1});

    // A full list refuses with its error code and shows no further row.
    list->GetEntries().SetLimit(3);
    EXPECT_EQ(list->AddItem(u"fourth", -1, 13), kListBoxErrorSpace);
    EXPECT_EQ(list->GetItemCount(), 3u);
    EXPECT_EQ(list->GetItemValue(2), 12u);
    // Measured after the refused entry, so the later growth can come only from the long entry that
    // is accepted once the limit is raised.
    const std::int32_t narrow = list->GetIdealWidth();
    list->GetEntries().SetLimit(CImageListEntries::kDefaultLimit);
    list->AddItem(u"a much longer entry than the others", -1, 14);
    EXPECT_GT(list->GetIdealWidth(), narrow);
}

TEST_F(SharedControlsWindow, DoubleClickedOutputLineReachesItsListener) {
    auto* edit = new CMOuputEdit(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    std::vector<LineListener::Call> calls;
    int destroyed = 0;
    edit->SetLineListener(new LineListener(calls, destroyed, true));
    const CEditLogRecord records[] = {Record(100), Record(101), Record(102)};
    edit->GetLog().AddLine(&records[0], false, u"first line");
    edit->GetLog().AddLine(&records[1], false, u"<second");  // '<' opening a line shows as a blank
    edit->GetLog().AddLine(&records[2], false, u"third");
    edit->GetLog().Refresh(true);
    ASSERT_EQ(edit->GetValue(), wxString("first line\n second\nthird\n"));

    // A double-click at the caret in the second line.
    edit->SetInsertionPoint(13);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    Send(edit, click);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tail, 101u);
    // The listener gets the line as shown, with the blank in place of '<', not the text given to
    // AddLine.
    EXPECT_EQ(calls[0].text, u" second");
    EXPECT_FALSE(calls[0].testOnly);
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 11);
    EXPECT_EQ(to, 18);

    // Asking only selects nothing; the very end of the text is the last line that holds text.
    edit->SetSelection(0, 0);
    // The text is 11 + 8 + 6 = 25 characters long, so the last position is 25, one past the final
    // line break. It is brought back to 24, which belongs to "third".
    EXPECT_EQ(edit->ActivateLine(edit->GetLastPosition(), true), 7);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].tail, 102u);
    EXPECT_TRUE(calls[1].testOnly);
    edit->GetSelection(&from, &to);
    // The listener did mark the line, so the empty selection is due to the test-only flag.
    EXPECT_EQ(from, to);

    // A line without a record (text the log does not know) and a negative position: 0, no call.
    edit->AppendText("stray\n");
    // The added text makes the length 31, and two back from the end is 29, the "y" of "stray".
    EXPECT_EQ(edit->ActivateLine(edit->GetLastPosition() - 2, false), 0);
    EXPECT_EQ(edit->ActivateLine(-1, false), 0);
    EXPECT_EQ(calls.size(), 2u);
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, to);

    // A listener that does not mark the line: its result, nothing selected.
    edit->SetLineListener(new LineListener(calls, destroyed, false));
    EXPECT_EQ(destroyed, 1);  // the replaced one
    edit->SetSelection(0, 0);
    // This is a real activation of a line with a record, so only the missing mark keeps it from
    // being selected.
    EXPECT_EQ(edit->ActivateLine(0, false), 7);
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    // Destroyed inside the test, while the counter still exists, so that the listener's end can be
    // checked.
    edit->Destroy();
    PumpEvents();
    EXPECT_EQ(destroyed, 2);  // ends with the edit
}

TEST_F(SharedControlsWindow, OutputEditWithoutTextOrListenerActivatesNothing) {
    auto* edit = new CMOuputEdit(m_panel, wxID_ANY);
    EXPECT_EQ(edit->ActivateLine(0, false), 0);  // no listener
    std::vector<LineListener::Call> calls;
    int destroyed = 0;
    edit->SetLineListener(new LineListener(calls, destroyed, true));
    // An empty text: min(position, length - 1) would be -1.
    for (const std::int64_t position : {0, 1, 5})
        EXPECT_EQ(edit->ActivateLine(position, false), 0) << position;
    EXPECT_TRUE(calls.empty());
}

TEST_F(SharedControlsWindow, ComboBoxIgnoresTheWheel) {
    // The array copies the strings, so the temporary vector may go at the end of this statement.
    const wxArrayString choices(3, std::vector<wxString>{"one", "two", "three"}.data());
    auto* combo = new CMyComboBox(m_panel, wxID_ANY, wxPoint(0, 0), wxDefaultSize, choices, wxCB_READONLY);
    // The comparison control: it shows that a wheel event is not consumed by just any combo box on
    // this panel.
    auto* plain = new wxComboBox(m_panel, wxID_ANY, wxEmptyString, wxPoint(0, 40), wxDefaultSize, choices,
                                 wxCB_READONLY);
    PumpEvents();
    // One notch each way, starting from the middle entry, so a step in either direction would be
    // possible and would show.
    for (const int rotation : {-120, 120}) {
        combo->SetSelection(1);
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetPosition(wxPoint(5, 5));
        wheel.SetEventObject(combo);
        // Consumed: the toolkit's own wheel handling, which would step the selection, never runs.
        EXPECT_TRUE(combo->GetEventHandler()->ProcessEvent(wheel)) << rotation;
        PumpEvents();
        EXPECT_EQ(combo->GetSelection(), 1) << rotation;
        wheel.SetEventObject(plain);
        EXPECT_FALSE(plain->GetEventHandler()->ProcessEvent(wheel)) << rotation;  // a plain one passes it on
    }
}

TEST_F(SharedControlsWindow, TextIsSetOnlyWhenItChanges) {
    auto* edit = new wxTextCtrl(m_panel, wxID_ANY, "abc");
    int changes = 0;
    edit->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });
    // The rows run in order on the same control, each starting from the text the row before left.
    // Null counts as empty text, so after the empty string it changes nothing. The last two rows
    // hold a character outside the 16-bit range, written as a surrogate pair, to show that the
    // comparison survives the conversion.
    const struct {
        const WCHAR* text;
        int changes;
        const char* value;
    } cases[] = {
        {u"abc", 0, "abc"},
        {u"abd", 1, "abd"},
        {u"abd", 0, "abd"},
        {u"", 1, ""},
        {nullptr, 0, ""},
        {u"\x4E2D\xD83D\xDE00", 1, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {u"\x4E2D\xD83D\xDE00", 0, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        changes = 0;
        SetWindowTextIfChanged(edit, c.text);
        EXPECT_EQ(changes, c.changes) << c.value;
        EXPECT_EQ(edit->GetValue(), wxString::FromUTF8(c.value));
    }
    // The same function also serves a control whose text is a label and not an edit's value.
    auto* button = new CMyButton(m_panel, wxID_ANY, "old", ButtonKind::Push);
    SetWindowTextIfChanged(button, u"new");
    EXPECT_EQ(button->GetLabel(), "new");
}

TEST_F(SharedControlsWindow, ColouredEditTakesTheTextAndBackgroundRows) {
    auto* edit = new CMColorEdit(m_panel, wxID_ANY, "text");
    EXPECT_EQ(edit->GetForegroundColour(), ToWxColour(GetUiRowColour(kUiRowText)));
    EXPECT_EQ(edit->GetBackgroundColour(), ToWxColour(GetUiRowColour(kUiRowBackground)));
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0x00FF00 is green.
    edit->SetColourProvider(
        [](int row) { return row == kUiRowText ? COLORREF(0x0000FF) : COLORREF(0x00FF00); });
    EXPECT_EQ(edit->GetForegroundColour(), *wxRED);
    EXPECT_EQ(edit->GetBackgroundColour(), *wxGREEN);
    auto* plain = new wxTextCtrl(m_panel, wxID_ANY, "text");
    // An empty provider returns the edit to the toolkit's colours; a fresh plain edit supplies the
    // expected values, since they depend on the desktop theme.
    edit->SetColourProvider({});
    EXPECT_EQ(edit->GetBackgroundColour(), plain->GetBackgroundColour());
    EXPECT_EQ(edit->GetForegroundColour(), plain->GetForegroundColour());
}

TEST_F(SharedControlsWindow, ButtonsClickByKind) {
    auto* push = new CMyButton(m_panel, 1, "push", ButtonKind::Push, wxPoint(0, 0));
    auto* check = new CMyButton(m_panel, 2, "check", ButtonKind::Check, wxPoint(0, 40));
    auto* radioA = new CMyButton(m_panel, 3, "a", ButtonKind::Radio, wxPoint(0, 80));
    auto* radioB = new CMyButton(m_panel, 4, "b", ButtonKind::Radio, wxPoint(0, 120));
    std::vector<std::pair<int, int>> events;  // id, checked
    const auto record = [&](wxCommandEvent& event) { events.emplace_back(event.GetId(), event.GetInt()); };
    m_panel->Bind(wxEVT_BUTTON, record);
    m_panel->Bind(wxEVT_CHECKBOX, record);
    m_panel->Bind(wxEVT_RADIOBUTTON, record);
    PumpEvents();

    // The button always goes down inside, at (2, 2); the release point alone decides whether it
    // counts as a click.
    const auto press = [&](CMyButton* button, wxPoint release) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(2, 2));
        Send(button, down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(release);
        Send(button, up);
    };
    press(push, wxPoint(3, 3));
    press(check, wxPoint(3, 3));
    press(check, wxPoint(3, 3));
    press(check, wxPoint(-10, 3));  // released outside: no click
    // Setting the value from code sends no event, so the expected list has no entry for id 3. The
    // press on the second radio button must then clear this one.
    radioA->SetValue(true);
    press(radioB, wxPoint(3, 3));
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 1}, {2, 0}, {4, 1}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(check->GetValue());
    EXPECT_FALSE(radioA->GetValue());
    EXPECT_TRUE(radioB->GetValue());
    EXPECT_FALSE(push->GetState().pushed);
}

TEST_F(SharedControlsWindow, SchemeButtonIsDrawnInTheTextColour) {
    auto* check =
        new CMyButton(m_panel, wxID_ANY, "WWWW", ButtonKind::Check, wxPoint(10, 10), wxSize(120, 24));
    check->SetValue(true);
    // Takes a new picture at each call, so it can be used before and after the colours change. The
    // thresholds leave room for the blended edges of the letters.
    const auto redPixels = [&] {
        const wxImage image = CaptureClientArea(check);
        int red = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                red += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
        return red;
    };
    EXPECT_EQ(redPixels(), 0);  // the native look
    // The other rows are grey with 0x80 in each channel, below the red threshold of 200, so only
    // what is drawn in the text colour is counted.
    check->SetColourProvider(
        [](int row) { return row == kUiRowText ? COLORREF(0x0000FF) : COLORREF(0x808080); });
    EXPECT_GT(redPixels(), 20);
}

namespace {
// Counts the calls of the hook that follows an update, the only thing the test cannot read from
// the field itself.
class BrowseField : public CMyEditBrowseCtrl {
public:
    using CMyEditBrowseCtrl::CMyEditBrowseCtrl;
    int updates = 0;

protected:
    void OnAfterUpdate() override { ++updates; }
};
}  // namespace

TEST_F(SharedControlsWindow, ChosenFolderReplacesOnlyADifferentText) {
    auto* field = new BrowseField(m_panel, wxID_ANY, "\\home\\user");
    EXPECT_FALSE(field->GetBrowseButton()->IsShown());
    field->SetBrowseMode(CMyEditBrowseCtrl::BrowseMode::Folder);
    EXPECT_TRUE(field->GetBrowseButton()->IsShown());

    // Handing the folder over directly stands in for the user's choice, so no dialog has to open.
    // The same text must leave the edit unmodified and the hook uncalled.
    field->TakeChosenFolder(u"\\home\\user");
    EXPECT_EQ(field->updates, 0);
    EXPECT_FALSE(field->GetEdit()->IsModified());
    field->TakeChosenFolder(u"\\home\\User");  // compared exactly
    EXPECT_EQ(field->updates, 1);
    EXPECT_TRUE(field->GetEdit()->IsModified());
    EXPECT_EQ(field->GetEdit()->GetValue(), "\\home\\User");
}
