// The choose-from-list popup: a popup window holding an own-drawn list box, filled from the kept
// entries, placed next to its anchor, driven by the mouse and by keys its caller forwards.
#include "ui/list_dialog.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "ui/hot_key.h"
#include "ui/ui_app.h"
#include "ui/ui_colours.h"
#include "ui/window_monitor.h"
#include "ui/wx_convert.h"
#include "ui/wx_draw_surface.h"

namespace {
// Shows a popup list of choices and reports the chosen one to a listener. ShowList keeps the
// entries and the listener, creates the popup and its list box if none is open, then fills, sizes
// and places them. Mouse releases and choosing keys in the list box post a command that runs
// later, while keys forwarded by the caller act at once; both ways end in Choose or CloseList. The
// dialog takes over the listener and ends it with Destroy, and closing cuts the list box's link to
// the dialog because the windows may be deleted later.
constexpr std::int32_t kItemMargin = 2;
constexpr std::int32_t kExtraItemHeight = 3;
constexpr WCHAR kMoreText[] = u"...";
}  // namespace

class CListDialog::CListPopup : public wxPopupWindow {
public:
    explicit CListPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {}
};

// The list box: rows are the kept entries (and the "..." row of a cut list), hover selects once the
// pointer has moved, a release inside chooses and outside cancels.
class CListDialog::CAutoListBox : public wxVListBox {
public:
    CAutoListBox(CListDialog* owner, wxWindow* parent) : wxVListBox(parent, 1000), m_owner(owner) {
        Bind(wxEVT_MOTION, &CAutoListBox::OnMotion, this);
        Bind(wxEVT_LEFT_DOWN, &CAutoListBox::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &CAutoListBox::OnLeftUp, this);
        // wxWidgets requires a window that captures the mouse to handle the loss of that capture.
        // An empty handler is enough, since losing it neither chooses nor cancels.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
        Bind(wxEVT_KEY_DOWN, &CAutoListBox::OnKeyDown, this);
    }

    // The window can outlive its link to the dialog until its scheduled deletion, so the painting,
    // mouse release and key handlers test m_owner for null.
    void Detach() { m_owner = nullptr; }
    // Where the pointer is, asked of the display once per opening; motion over the list keeps it after.
    void AskPointer() {
        const wxPoint at = wxGetMousePosition();
        m_pointer = {at.x, at.y};
    }
    // Hover selection starts again only after the pointer leaves where it was last known to be.
    void ForgetMouse() { m_pointerMoved = false; }
    void SetLook(wxImageList* images, bool keepColours) {
        m_images = images;
        // A zero size means no icon column: TextLeft and RowHeight then count the text only. With
        // images, the size of the first one stands for all of them.
        m_iconSize = {0, 0};
        if (images && images->GetImageCount() > 0) images->GetSize(0, m_iconSize.cx, m_iconSize.cy);
        const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // m_measured forces the first pass even when the box already has the default font, as the
        // character height would otherwise stay 0.
        if (!m_measured || font != GetFont()) {
            // Measuring text is slow: the character height and the texts' widths are kept per font.
            SetFont(font);
            m_charHeight = GetCharHeight();
            m_textWidths.clear();
            m_measured = true;
        }
        // With keepColours the background and selection background are left as they are and only
        // the text colours are read from the system; otherwise all of them come from the UI
        // scheme.
        if (keepColours) {
            m_colours = {FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT)),
                         FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT))};
            m_selectedText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        } else {
            m_colours = {GetUiSchemeColour(kUiColourText), GetUiSchemeColour(kUiColourHighlight)};
            m_selectedText = GetUiSchemeColour(kUiColourSelectedText);
            SetBackgroundColour(ToWxColour(GetUiSchemeColour(kUiColourBackground)));
            SetSelectionBackground(ToWxColour(GetUiSchemeColour(kUiColourSelectionBack)));
        }
        Refresh();
    }
    // With characters 15 high and icons 16 high a row is 16 + 3 = 19 high.
    std::int32_t RowHeight() const { return std::max<std::int32_t>(m_charHeight, m_iconSize.cy) + kExtraItemHeight; }
    // The width the rows need; only texts not measured before are measured.
    std::int32_t RowsWidth() {
        // The device context is created at the first text that is not in the cache, so reopening a
        // list with known texts creates none.
        std::optional<wxClientDC> dc;
        std::int32_t widest = 0;
        for (std::size_t row = 0; row < GetItemCount(); ++row) {
            const CChooseItem item = Row(row);
            // One lookup both finds a known width and reserves a slot for a new text; added tells
            // which it was, and the measured width is written into that slot.
            const auto [known, added] = m_textWidths.try_emplace(item.text, 0);
            if (added) {
                if (!dc) dc.emplace(this).SetFont(GetFont());
                known->second = dc->GetTextExtent(ToWxString(item.text)).x;
            }
            widest = std::max(widest, known->second);
        }
        // With icons 16 wide the text starts at 2 + 16 + 2 = 20, so a widest text of 100 needs 100
        // + 20 + 4 = 124.
        return widest + TextLeft() + 2 * kItemMargin;
    }

    // An index past the kept entries stands for the "..." row, which has no entry behind it.
    // m_owner must not be null here, so painting tests it before calling.
    CChooseItem Row(std::size_t row) const {
        const auto& items = m_owner->m_entries.GetItems();
        return row < items.size() ? items[row] : CChooseItem{kMoreText, 0, -1, 0, 0};
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override {
        if (!m_owner) return;
        const CChooseItem item = Row(row);
        // An image index outside the list draws no icon, but the text keeps its indent, so that
        // the rows stay aligned.
        if (m_images && item.image >= 0 && item.image < m_images->GetImageCount()) {
            m_images->Draw(static_cast<int>(item.image), dc, rect.x + kItemMargin,
                           rect.y + (rect.height - m_iconSize.cy) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        }
        CWxDrawSurface surface(dc);
        LOGFONTW font;
        WxFontToLogFont(GetFont(), surface.GetLogPixelsY(), font);
        surface.SelectFont(font);
        ChooseItemColours colours = m_colours;
        // Only the text colour changes for a selected row; the other colour of the pair stays the
        // same.
        if (IsSelected(row)) colours.text = m_selectedText;
        // wxRect's right and bottom are the last pixels inside, hence the + 1: a rectangle at x 0
        // and 100 wide has GetRight() 99 and its edge at 100.
        DrawChooseItemText(surface, {rect.x + TextLeft(), rect.y, rect.GetRight() + 1, rect.GetBottom() + 1},
                           item, colours);
    }
    // All rows share one height, which lets Place get the total by multiplying.
    wxCoord OnMeasureItem(size_t) const override { return RowHeight(); }

private:
    // The second margin separates icon and text and is dropped when there are no icons: 20 with
    // icons 16 wide, 2 without.
    std::int32_t TextLeft() const { return kItemMargin + m_iconSize.cx + (m_iconSize.cx ? kItemMargin : 0); }

    void OnMotion(wxMouseEvent& event) {
        const wxPoint screen = ClientToScreen(event.GetPosition());
        // A motion event at the last known position is not a real move. Ignoring it keeps the
        // preselected row when the list appears under a resting pointer. Screen coordinates are
        // compared because the popup itself may move.
        if (!m_pointerMoved && screen.x == m_pointer.x && screen.y == m_pointer.y) return;
        m_pointer = {screen.x, screen.y};
        m_pointerMoved = true;
        const int row = VirtualHitTest(event.GetY());
        if (row != wxNOT_FOUND && row != GetSelection()) SetSelection(row);
    }
    void OnLeftDown(wxMouseEvent& event) {
        event.Skip();
        // The capture brings the release to this box even when the pointer has left it, which is
        // how a release outside can cancel.
        if (!HasCapture()) CaptureMouse();
    }
    void OnLeftUp(wxMouseEvent& event) {
        event.Skip();
        if (HasCapture()) ReleaseMouse();
        // The flag passed on is true for a release inside the client area, which chooses, and
        // false for one outside, which cancels.
        if (m_owner) m_owner->PostCommand(GetClientRect().Contains(event.GetPosition()));
    }
    void OnKeyDown(wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // These keys are consumed here; the rest are skipped below so that the base class can
        // still move the selection.
        if (m_owner && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE)) {
            m_owner->PostCommand(true);
            return;
        }
        event.Skip();
    }

    // Null once Detach has run.
    CListDialog* m_owner;
    wxImageList* m_images = nullptr;
    UiSize m_iconSize;
    ChooseItemColours m_colours{0, 0};
    COLORREF m_selectedText = 0;
    // The last known pointer position, in screen coordinates.
    UiPoint m_pointer;
    bool m_pointerMoved = false;
    bool m_measured = false;
    std::int32_t m_charHeight = 0;
    // Text widths in pixels for the current font only; SetLook empties the map when the font
    // changes.
    std::unordered_map<std::u16string, std::int32_t> m_textWidths;
};

CListDialog::CListDialog(bool keepColours) : m_keepColours(keepColours) {}

CListDialog::~CListDialog() { CloseList(); }

wxWindow* CListDialog::GetWindow() const { return m_popup; }
wxWindow* CListDialog::GetListBox() const { return m_listBox; }

std::int64_t CListDialog::GetSelection() const { return m_listBox ? m_listBox->GetSelection() : -1; }

std::int64_t CListDialog::GetRowCount() const {
    return m_listBox ? static_cast<std::int64_t>(m_listBox->GetItemCount()) : 0;
}

bool CListDialog::ShowList(const UiRect& anchor, wxImageList* images, const CChooseItem* items,
                           std::int64_t count, std::uint32_t flags, CChooseListener* listener,
                           std::uint64_t context, const std::uint64_t* preselected, wxWindow* focusWindow) {
    // A refused call still uses up its listener. A new one is destroyed here and the present one
    // by CloseList, so the comparison keeps a listener passed in again from being destroyed twice.
    const auto refuse = [&] {
        if (listener && listener != m_listener) listener->Destroy();
        CloseList();
        return false;
    };
    if (!wxTheApp || !wxTheApp->IsActive() || ((flags & kListRefuseEmpty) && count <= 0)) return refuse();
    m_entries.Fill(items, count, flags);
    // A positive count does not prove that an entry was kept, so the kept entries are tested as
    // well.
    if ((flags & kListRefuseEmpty) && m_entries.GetItems().empty()) return refuse();

    m_anchor = anchor;
    m_alignRight = flags & kListAlignRight;
    m_images = images;
    m_context = context;
    // A separate flag is needed because 0 is also a possible user value to preselect.
    m_hasPreselection = preselected != nullptr;
    m_preselected = preselected ? *preselected : 0;
    // The listener of a list that is still open ends here when another replaces it; the same
    // listener passed again stays alive.
    if (m_listener && m_listener != listener) m_listener->Destroy();
    m_listener = listener;

    // A list that is still open is reused: it gets new contents and a new place but keeps its
    // parent window and the scale taken when it was created.
    if (!m_popup) {
        // A popup belongs to a top-level window.
        wxWindow* parent = focusWindow ? wxGetTopLevelParent(focusWindow) : wxTheApp->GetTopWindow();
        m_popup = new CListPopup(parent);
        m_listBox = new CAutoListBox(this, m_popup);
        m_listBox->AskPointer();
        m_scale = GetUiScale();
    }
    // Filling comes before showing, so that the popup appears with its final rows, size and place.
    Fill();
    m_popup->Show();
    // Without this flag the keyboard focus goes to the caller's window, which then forwards its
    // keys to HandleKeyMessage.
    if (flags & kListTakeFocus) {
        m_listBox->SetFocus();
    } else if (focusWindow && wxWindow::FindFocus() != focusWindow) {
        focusWindow->SetFocus();
    }
    // Focusing may bring the caller's top-level window to the front, over the popup.
    m_popup->Raise();
    return true;
}

void CListDialog::Fill() {
    m_listBox->ForgetMouse();
    m_listBox->SetLook(m_images, m_keepColours);
    const auto& items = m_entries.GetItems();
    // A cut list gets one more row for the "..." text: 50 kept entries make 51 rows.
    const std::size_t rows = items.size() + (m_entries.IsCapped() ? 1 : 0);
    m_listBox->SetItemCount(rows);
    // The first row is the default and also stays selected when no entry matches the preselected
    // value. The loop below runs to its end, so the last of several matches wins.
    int selected = rows ? 0 : wxNOT_FOUND;
    if (m_hasPreselection) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].userData == m_preselected) selected = static_cast<int>(i);
        }
    }
    // Place needs the item count and look set above, and scrolling to the selected row needs the
    // box height set here.
    Place();
    m_listBox->SetSelection(selected);
    if (selected != wxNOT_FOUND) m_listBox->ScrollToRow(selected);
}

void CListDialog::Place() {
    const double scale = m_scale;
    const std::int32_t rows = static_cast<std::int32_t>(m_listBox->GetItemCount());
    const std::int32_t itemsBottom = rows ? rows * m_listBox->RowHeight() : -1;
    // 300 units times the scale, rounded to the nearest pixel: a scale of 1.25 gives 375.
    const std::int32_t maxHeight = static_cast<std::int32_t>(300 * scale + 0.5);
    const std::int32_t scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_listBox);
    std::int32_t itemsWidth = m_listBox->RowsWidth() + 2;
    // Rows higher than the limit need a scroll bar, and its width is added so that it does not
    // cover the texts. At scale 1, 20 rows of 19 make 380, which is over 300.
    if (itemsBottom > maxHeight) itemsWidth += scrollBar;
    const ListPopupMetrics metrics{itemsWidth, itemsBottom, m_popup->GetSize().y, scrollBar};

    m_popup->Move(m_anchor.left, m_anchor.bottom);
    // The monitor of where the popup was just moved (asking the window would wait on the server).
    const wxSize size = m_popup->GetSize();
    UiRect monitor;
    GetScreenRectMonitorRect({m_anchor.left, m_anchor.bottom, m_anchor.left + size.x, m_anchor.bottom + size.y},
                             monitor);
    const UiRect placed = PlaceListPopup(m_anchor, metrics, m_alignRight, scale, monitor);
    m_popup->SetSize(placed.left, placed.top, placed.Width(), placed.Height());
    // Done after the popup has its final size, since the list box takes the whole client area.
    m_listBox->SetSize(m_popup->GetClientSize());
}

void CListDialog::CloseList() {
    if (m_listener) m_listener->Destroy();
    m_listener = nullptr;
    m_entries.Clear();
    // The listener and entries are dropped even when no popup is open. A further call finds both
    // pointers null and has nothing left to end.
    if (!m_popup) return;
    // The popup may be inside one of its own handlers: it goes when the events settle.
    m_listBox->Detach();
    m_popup->Hide();
    // Scheduled deletion needs the application object; without one the popup is destroyed
    // directly.
    if (wxTheApp) {
        wxTheApp->ScheduleForDestruction(m_popup);
    } else {
        m_popup->Destroy();
    }
    // Null pointers make the next ShowList build a new popup and list box.
    m_popup = nullptr;
    m_listBox = nullptr;
}

void CListDialog::Choose() {
    const std::int64_t row = GetSelection();
    const auto& items = m_entries.GetItems();
    // The "..." row lies past the kept entries, so choosing it calls no listener and only closes
    // the list. The same holds when nothing is selected.
    if (row >= 0 && row < static_cast<std::int64_t>(items.size()) && m_listener) {
        // The listener may replace the list: it is taken out first and ended after the call.
        CChooseListener* listener = m_listener;
        m_listener = nullptr;
        // The text is copied because the listener may replace the entries while it still uses the
        // string.
        const std::u16string text(items[row].text);
        listener->Invoke(text.c_str(), items[row].userData, m_context);
        listener->Destroy();
    }
    CloseList();
}

void CListDialog::PostCommand(bool ok) {
    if (!m_popup) return;
    // Run later, so that the popup is not closed from within the mouse or key handler that asked
    // for it.
    m_popup->CallAfter([this, ok] {
        if (ok) {
            Choose();
        } else {
            CloseList();
        }
    });
}

// True tells the caller that the key was used up; false leaves it to the caller's own handling, as
// it does with no popup open or for an event other than a key press.
bool CListDialog::HandleKeyMessage(const wxKeyEvent& event) {
    if (!m_popup || event.GetEventType() != wxEVT_KEY_DOWN) return false;
    const std::uint32_t vk = WxKeyToVirtualKey(event.GetKeyCode());
    // The modifiers are part of the code, so a key pressed with Ctrl, Shift or Alt can be classed
    // differently from the plain key.
    const int code = MakeHotKeyCodeWith(vk, event.ControlDown(), event.ShiftDown(), event.AltDown());
    switch (ClassifyListKey(code)) {
        case ListKeyAction::Unhandled:
            return false;
        case ListKeyAction::Close:
            CloseList();
            // Closes the list yet returns false, so the key still has its normal effect in the
            // caller's window; Cancel below also closes but uses the key up.
            return false;
        case ListKeyAction::FocusList:
            m_listBox->SetFocus();
            return true;
        case ListKeyAction::Choose:
            Choose();
            return true;
        case ListKeyAction::Cancel:
            CloseList();
            return true;
        case ListKeyAction::Up:
        case ListKeyAction::Down: {
            const int step = ClassifyListKey(code) == ListKeyAction::Up ? -1 : 1;
            const std::int64_t next = StepListSelection(GetSelection(), GetRowCount(), step);
            // A negative result leaves the selection alone, but the key still counts as handled.
            if (next >= 0) {
                m_listBox->SetSelection(static_cast<int>(next));
                m_listBox->ScrollToRow(static_cast<size_t>(next));
            }
            return true;
        }
    }
    return false;
}
