// The colour popup window: layout, painting, mouse and keys, and the end of a pick.
#include "ui/colour_popup.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "ui/display_scale.h"
#include "ui/wx_convert.h"

wxDEFINE_EVENT(EVT_COLOURPOPUP_CHANGED, CColourPopupEvent);
wxDEFINE_EVENT(EVT_COLOURPOPUP_ACCEPTED, CColourPopupEvent);
wxDEFINE_EVENT(EVT_COLOURPOPUP_CANCELLED, CColourPopupEvent);
wxDEFINE_EVENT(EVT_COLOURPOPUP_CLOSED, CColourPopupEvent);

namespace {

constexpr int kEdge = 2;

wxColour SystemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which); }

wxRect ToWxRect(const UiRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

// A one-pixel bevel: light on the top and left, dark on the bottom and right (swapped for sunken).
void DrawBevel(wxDC& dc, const wxRect& rect, bool raised) {
    const wxColour light = SystemColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = SystemColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetPen(wxPen(raised ? light : dark));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.SetPen(wxPen(raised ? dark : light));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    // DrawLine leaves out its end point, so the line runs one pixel past the left edge to cover
    // the bottom-left corner.
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetLeft() - 1, rect.GetBottom());
}

void FillRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

}  // namespace

CColourPopup::CColourPopup() : m_cells(GetSystemDpiScale(), kEdge) {}

// Undoes the two bindings made on objects other than the popup, which would otherwise go on
// calling a destroyed handler.
CColourPopup::~CColourPopup() {
    if (m_keyWindow) m_keyWindow->Unbind(wxEVT_CHAR_HOOK, &CColourPopup::OnOwnerKey, this);
    if (wxTheApp) wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CColourPopup::OnActivateApp, this);
}

bool CColourPopup::Create(int rightX, int topY, COLORREF colour, wxWindow* parent, const WCHAR* defaultText,
                          COLORREF defaultColour, const WCHAR* otherText, std::uint64_t userValue,
                          void* owner) {
    m_initialColour = m_currentColour = colour;
    m_parent = parent;
    m_defaultText.Assign(defaultText);
    m_otherText.Assign(otherText);
    m_defaultColour = defaultColour;
    m_userValue = userValue;
    m_owner = owner;
    if (!wxPopupWindow::Create(parent, wxBORDER_NONE)) return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetBackgroundColour(SystemColour(wxSYS_COLOUR_BTNFACE));
    m_cells.SetBoxes(HasBox(m_defaultText), defaultColour, HasBox(m_otherText));
    // One size serves both boxes, with the widest and the tallest taken separately: texts of 40 x
    // 12 and 30 x 14 give 40 x 14.
    UiSize text;
    for (const CWString* box : {&m_defaultText, &m_otherText}) {
        if (!HasBox(*box)) continue;
        const wxSize size = GetTextExtent(ToWxString(box->GetText()));
        text.cx = std::max(text.cx, size.x);
        text.cy = std::max(text.cy, size.y);
    }
    const wxSize screen = wxGetDisplaySize();
    const UiRect window = m_cells.Layout(rightX, topY, text, {screen.x, screen.y});
    m_windowRect = ToWxRect(window);
    SetSize(m_windowRect);
    // The chosen cell marks the starting colour and stays fixed from here on, while m_currentCell
    // follows the mouse and the keys.
    m_chosenCell = m_cells.FindCellForColour(colour);
    Bind(wxEVT_PAINT, &CColourPopup::OnPaint, this);
    Bind(wxEVT_MOTION, &CColourPopup::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CColourPopup::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CColourPopup::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColourPopup::OnCaptureLost, this);
    // A popup takes no keyboard focus: the keys reach it through its owner's top-level window.
    m_keyWindow = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (m_keyWindow) m_keyWindow->Bind(wxEVT_CHAR_HOOK, &CColourPopup::OnOwnerKey, this);
    if (wxTheApp) wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CColourPopup::OnActivateApp, this);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Show();
    Refresh();
    // With the mouse captured, a button release outside the popup also reaches OnLeftUp, which is
    // how a click elsewhere cancels the pick.
    CaptureMouse();
    return true;
}

// The parent handles the event before this returns, so the order of calls here is the order in
// which it hears of things. Without a parent nothing is sent.
void CColourPopup::Notify(wxEventType type, COLORREF colour) {
    if (!m_parent) return;
    CColourPopupEvent event(type, {colour, m_userValue, m_owner});
    event.SetEventObject(this);
    m_parent->GetEventHandler()->ProcessEvent(event);
}

// Moves the highlight, repaints the old and the new cell and reports a colour to the parent. A
// table or default cell also sets m_currentColour; for the other box the initial colour is
// reported and m_currentColour keeps its earlier value, because FinishPick takes the colour from
// the dialog.
void CColourPopup::MoveSelection(int index) {
    if (m_currentCell != kColourCellNone) {
        const int old = m_currentCell;
        m_currentCell = kColourCellNone;
        RefreshRect(ToWxRect(m_cells.CellRect(old)));
    }
    if (index > kColourPopupCount) index = kColourCellOther;
    m_currentCell = index;
    RefreshRect(ToWxRect(m_cells.CellRect(index)));
    const ColourPopupEntry* table = GetColourPopupTable();
    if (index >= 0 && index < kColourPopupCount) SetToolTip(ToWxString(table[index].name));
    COLORREF shown = m_initialColour;
    if (index == kColourCellDefault)
        shown = m_currentColour = m_defaultColour;
    else if (index >= 0 && index < kColourPopupCount)
        shown = m_currentColour = table[index].colour;
    Notify(EVT_COLOURPOPUP_CHANGED, shown);
}

bool CColourPopup::RunColourDialog(COLORREF initial, COLORREF& chosen) {
    wxColourData data;
    data.SetChooseFull(true);
    // The mask drops the top byte, so a starting value of -1 opens the dialog on 0xFFFFFF, white.
    data.SetColour(ToWxColour(initial & 0xFFFFFF));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = FromWxColour(dialog.GetColourData().GetColour());
    return true;
}

// Mouse, keys and loss of activation all end a pick here. The colour is settled first, then the
// parent gets accepted or cancelled, then closed, and last the popup is destroyed.
void CColourPopup::FinishPick(bool accepted) {
    if (m_finished) return;
    // Set before the dialog and the events, since both can run handlers that lead back here; a
    // second call then returns at once and the result is sent a single time.
    m_finished = true;
    if (HasCapture()) ReleaseMouse();
    if (!accepted) m_currentColour = m_initialColour;
    if (accepted && m_currentCell == kColourCellOther) {
        m_inColourDialog = true;
        COLORREF chosen = m_initialColour;
        accepted = RunColourDialog(m_initialColour, chosen);
        m_inColourDialog = false;
        m_currentColour = accepted ? chosen : m_initialColour;
    }
    // Picking the colour the popup started with counts as a cancel, so an accepted event means
    // that the colour differs.
    if (accepted && m_currentColour == m_initialColour) accepted = false;
    Notify(accepted ? EVT_COLOURPOPUP_ACCEPTED : EVT_COLOURPOPUP_CANCELLED, m_currentColour);
    if (m_parent) {
        CColourPopupEvent closed(EVT_COLOURPOPUP_CLOSED);
        closed.SetEventObject(this);
        m_parent->GetEventHandler()->ProcessEvent(closed);
    }
    // The object may be gone after this call, so neither this method nor its callers touch a
    // member afterwards; keep it that way when adding code behind a FinishPick call.
    Destroy();
}

bool CColourPopup::HandleKey(int keyCode) {
    ColourPopupKey key;
    switch (keyCode) {
        case WXK_DOWN:
            key = ColourPopupKey::kDown;
            break;
        case WXK_UP:
            key = ColourPopupKey::kUp;
            break;
        case WXK_RIGHT:
            key = ColourPopupKey::kRight;
            break;
        case WXK_LEFT:
            key = ColourPopupKey::kLeft;
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_SPACE:
            FinishPick(true);
            return true;
        case WXK_ESCAPE:
            FinishPick(false);
            return true;
        default:
            return false;
    }
    MoveSelection(m_cells.MoveByKey(m_currentCell, key));
    return true;
}

void CColourPopup::OnOwnerKey(wxKeyEvent& event) {
    // Keys the popup does not use are skipped so that the owner's window still gets them; once the
    // pick has ended, that holds for every key.
    if (m_finished || !HandleKey(event.GetKeyCode())) event.Skip();
}

void CColourPopup::OnMotion(wxMouseEvent& event) {
    const int cell = m_cells.HitTest(event.GetX(), event.GetY());
    // Between cells or outside the popup the last highlight stays. Ignoring the cell that is
    // already current avoids a repaint and a changed event for each small mouse movement.
    if (cell != kColourCellNone && cell != m_currentCell) MoveSelection(cell);
}

void CColourPopup::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    m_buttonDown = true;
}

// The popup holds the mouse, so a click anywhere ends the pick: inside it accepts.
void CColourPopup::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // A release without a press seen by the popup is ignored, for instance that of a click whose
    // press opened it.
    if (!m_buttonDown) return;
    m_buttonDown = false;
    // The event's position is relative to the popup and m_windowRect to the screen, hence the
    // conversion. A click inside before any cell became current accepts the initial colour, which
    // FinishPick turns into a cancel.
    FinishPick(m_windowRect.Contains(ClientToScreen(event.GetPosition())));
}

// wxWidgets expects a window that captures the mouse to handle this event and asserts otherwise;
// the empty handler meets that and leaves the popup open.
void CColourPopup::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void CColourPopup::OnActivateApp(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() && !m_inColourDialog && !m_finished) FinishPick(false);
}

void CColourPopup::PaintCell(wxDC& dc, int index) {
    const wxRect rect = ToWxRect(m_cells.CellRect(index));
    if (rect.IsEmpty()) return;
    const bool current = index == m_currentCell;
    // Being current wins over being chosen: a cell that is both is drawn raised, not sunken.
    const bool chosen = index == m_chosenCell && !current;
    const int m = m_cells.GetMargin();
    const wxColour face = SystemColour(wxSYS_COLOUR_BTNFACE);
    wxRect inner = rect;
    if (index >= 0) {
        FillRect(dc, rect, chosen ? SystemColour(wxSYS_COLOUR_BTNHIGHLIGHT) : face);
    } else if (index == kColourCellDefault) {
        FillRect(dc, rect, face);
        inner.Deflate(1);
        FillRect(dc, inner, chosen ? SystemColour(wxSYS_COLOUR_3DLIGHT) : face);
        dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Deflate changes the rectangle it is called on, so the frame is drawn from a copy and
        // inner keeps its size for the bevel and the label.
        dc.DrawRectangle(wxRect(inner).Deflate(2 * m));
    } else {
        wxRect filled = rect;
        // The top 2 * m pixels stay free for the separator, a dark line with a light one below it.
        // With m = 2 the box itself starts 4 pixels down.
        filled.y += 2 * m;
        filled.height -= 2 * m;
        FillRect(dc, filled, face);
        const int lineLeft = rect.x + 2 * m;
        const int lineRight = lineLeft + rect.width - 4 * m;
        dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(lineLeft, rect.y, lineRight, rect.y);
        dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(lineLeft, rect.y + 1, lineRight, rect.y + 1);
        inner = filled.Deflate(1);
        FillRect(dc, inner, chosen ? SystemColour(wxSYS_COLOUR_3DLIGHT) : face);
    }
    const wxRect& framed = index >= 0 ? rect : inner;
    if (current)
        DrawBevel(dc, framed, true);
    else if (chosen)
        DrawBevel(dc, framed, false);
    if (index >= 0) {
        wxRect swatch = rect;
        // The extra pixel beyond the margin keeps the swatch clear of the bevel drawn on the
        // cell's edge.
        swatch.Deflate(m + 1);
        dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(wxBrush(ToWxColour(GetColourPopupTable()[index].colour)));
        dc.DrawRectangle(swatch);
        return;
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(SystemColour(wxSYS_COLOUR_BTNTEXT));
    const CWString& text = index == kColourCellDefault ? m_defaultText : m_otherText;
    dc.DrawLabel(ToWxString(text.GetText()), inner, wxALIGN_CENTER);
}

void CColourPopup::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_cells.HasDefaultBox()) PaintCell(dc, kColourCellDefault);
    for (int i = 0; i < kColourPopupCount; ++i) PaintCell(dc, i);
    if (m_cells.HasOtherBox()) PaintCell(dc, kColourCellOther);
    const wxSize size = GetClientSize();
    // Drawn after the cells, so that the raised two-pixel window edge lies on top of whatever they
    // painted there.
    DrawBevel(dc, wxRect(0, 0, size.x, size.y), true);
    DrawBevel(dc, wxRect(1, 1, size.x - 2, size.y - 2), true);
}
