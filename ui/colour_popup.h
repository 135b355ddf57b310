// CColourPopup: the drop-down of colour items: 32 named colours, an optional default-colour box above
// them and an optional box below that opens the colour dialog for any other colour. It holds the mouse
// from Create to the end of the pick and reports to its parent window with the four events below.
// Window code only; the cell rules are CColourPopupCells.
#pragma once

#include <wx/event.h>
#include <wx/popupwin.h>
#include <wx/weakref.h>

#include <cstdint>

#include "base/wstring.h"
#include "ui/colour_popup_cells.h"

// What every notification but the closing one carries.
struct ColourPopupResult {
    COLORREF colour = 0;
    std::uint64_t userValue = 0;
    void* owner = nullptr;
};

class CColourPopupEvent : public wxCommandEvent {
public:
    CColourPopupEvent(wxEventType type = wxEVT_NULL, const ColourPopupResult& result = {})
        : wxCommandEvent(type), m_result(result) {}
    const ColourPopupResult& GetResult() const { return m_result; }
    wxEvent* Clone() const override { return new CColourPopupEvent(*this); }

private:
    ColourPopupResult m_result;
};

// The current cell changed (live preview); the pick ended with a new colour; the pick ended without a
// change; the popup is going away (no result). They travel up from the parent like command events.
wxDECLARE_EVENT(EVT_COLOURPOPUP_CHANGED, CColourPopupEvent);
wxDECLARE_EVENT(EVT_COLOURPOPUP_ACCEPTED, CColourPopupEvent);
wxDECLARE_EVENT(EVT_COLOURPOPUP_CANCELLED, CColourPopupEvent);
wxDECLARE_EVENT(EVT_COLOURPOPUP_CLOSED, CColourPopupEvent);

class CColourPopup : public wxPopupWindow {
public:
    CColourPopup();
    ~CColourPopup() override;

    // Opens the popup with its top right corner at (rightX, topY) in screen coordinates. Empty texts
    // leave their box out. The object deletes itself after the pick.
    bool Create(int rightX, int topY, COLORREF colour, wxWindow* parent, const WCHAR* defaultText,
                COLORREF defaultColour, const WCHAR* otherText, std::uint64_t userValue, void* owner);

    const CColourPopupCells& GetCells() const { return m_cells; }
    int GetCurrentCell() const { return m_currentCell; }
    int GetChosenCell() const { return m_chosenCell; }
    COLORREF GetCurrentColour() const { return m_currentColour; }

    void MoveSelection(int index);
    // Ends the pick: accepted or cancelled, the result to the parent, then the window goes.
    void FinishPick(bool accepted);
    // A key while the popup is open (the toolkit's key code): arrows move, Enter and Space accept, Esc
    // cancels; false for other keys.
    bool HandleKey(int keyCode);

protected:
    // The colour dialog, full, at the initial colour; false when cancelled.
    virtual bool RunColourDialog(COLORREF initial, COLORREF& chosen);

private:
    bool HasBox(const CWString& text) const { return !text.IsEmpty(); }
    void Notify(wxEventType type, COLORREF colour);
    void PaintCell(wxDC& dc, int index);
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnOwnerKey(wxKeyEvent& event);
    void OnActivateApp(wxActivateEvent& event);

    CColourPopupCells m_cells;
    int m_currentCell = kColourCellNone;
    int m_chosenCell = kColourCellNone;
    CWString m_defaultText;
    CWString m_otherText;
    COLORREF m_defaultColour = 0;
    COLORREF m_initialColour = 0;
    COLORREF m_currentColour = 0;
    wxRect m_windowRect;
    wxWeakRef<wxWindow> m_parent;
    wxWeakRef<wxWindow> m_keyWindow;
    std::uint64_t m_userValue = 0;
    void* m_owner = nullptr;
    bool m_buttonDown = false;
    bool m_inColourDialog = false;
    bool m_finished = false;
};
