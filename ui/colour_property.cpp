// The colour item: its text, its swatch and its popup.
#include "ui/colour_property.h"

#include <wx/dc.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

#include "ui/colour_popup.h"
#include "ui/wx_convert.h"

// Keeps the colour as a long in the property's value, and converts it to and from text with the
// settings that TextForm gathers. A button event from the editor opens the popup at the current
// colour, while the swatch is painted straight from the value. An unspecified value has neither
// text nor swatch.
CMyPropertyGridColorProperty::CMyPropertyGridColorProperty(const wxString& label, COLORREF colour)
    : wxPGProperty(label, wxPG_LABEL) {
    SetColour(colour);
}

CMyPropertyGridColorProperty::CMyPropertyGridColorProperty(const wxString& label, const WCHAR* automaticLabel,
                                                           COLORREF automaticColour, const WCHAR* otherLabel,
                                                           const wxString& description,
                                                           std::uintptr_t attributeValue)
    : CMyPropertyGridColorProperty(label, kLayoutInitialColour) {
    SetHelpString(description);
    // The number itself travels in the pointer; it addresses nothing and must be read back with
    // the same cast.
    SetClientData(reinterpret_cast<void*>(attributeValue));
    m_hex = true;
    EnableAutomaticButton(automaticLabel, automaticColour);
    EnableOtherButton(otherLabel);
}

void CMyPropertyGridColorProperty::EnableAutomaticButton(const WCHAR* label, COLORREF colour) {
    m_automaticLabel.Assign(label);
    m_automaticColour = colour;
}

ColourItemText CMyPropertyGridColorProperty::TextForm() const {
    return {m_hex, m_automaticColour, m_automaticLabel.GetText()};
}

wxString CMyPropertyGridColorProperty::ValueToString(wxVariant& value, int) const {
    if (value.IsNull()) return wxEmptyString;
    // Declared outside the call so that it outlives the conversion to wxString.
    CWString text;
    return ToWxString(FormatColourItemText(static_cast<COLORREF>(value.GetLong()), TextForm(), text));
}

// Returns true only for a changed value, as the grid expects. Unparsable text, or text for the
// colour already held, leaves the variant alone; a null variant accepts any parsed colour.
bool CMyPropertyGridColorProperty::StringToValue(wxVariant& variant, const wxString& text, int) const {
    COLORREF colour = variant.IsNull() ? kNoColour : static_cast<COLORREF>(variant.GetLong());
    const COLORREF before = colour;
    if (!ParseColourItemText(FromWxString(text).c_str(), TextForm(), colour)) return false;
    if (!variant.IsNull() && colour == before) return false;
    variant = static_cast<long>(colour);
    return true;
}

const wxPGEditor* CMyPropertyGridColorProperty::DoGetEditorClass() const { return wxPGEditor_TextCtrlAndButton; }

bool CMyPropertyGridColorProperty::OnEvent(wxPropertyGrid* grid, wxWindow*, wxEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON) OpenPopup(grid);
    // False tells the grid that the value has not changed: opening the popup picks nothing yet.
    return false;
}

// Below the button, its right edges aligned with the button's.
void CMyPropertyGridColorProperty::OpenPopup(wxPropertyGrid* grid) {
    wxWindow* button = grid->GetEditorControlSecondary();
    const wxRect rect = button ? button->GetScreenRect() : grid->GetScreenRect();
    auto* popup = new CColourPopup;
    // wxRect's right and bottom are inclusive, hence the + 1: a button at x 100, 20 wide, has
    // right 119 and its edge at 120. A popup that fails to open never reaches the pick that would
    // delete it, so it is destroyed here.
    if (!popup->Create(rect.GetRight() + 1, rect.GetBottom() + 1, GetColour(), grid,
                       m_automaticLabel.GetText(), m_automaticColour, m_otherLabel.GetText(), 0, this))
        popup->Destroy();
}

// An empty cell shows no swatch.
wxSize CMyPropertyGridColorProperty::OnMeasureImage(int) const {
    return IsValueUnspecified() ? wxSize(0, 0) : wxPG_DEFAULT_IMAGE_SIZE;
}

void CMyPropertyGridColorProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData&) {
    if (IsValueUnspecified() || GetColour() == kNoColour) return;
    dc.SetBrush(wxBrush(ToWxColour(GetColour())));
    dc.DrawRectangle(rect);
}
