// CMyPropertyGridColorProperty: the colour item of the property grids. It holds a colour 0x00BBGGRR,
// shows it as text beside a swatch it paints itself, and opens CColourPopup from its "..." button; the
// grid (CAdvancePropertyGridCtrl) takes the accepted colour. Window code only.
#pragma once

#include <wx/propgrid/property.h>

#include <cstdint>

#include "base/wstring.h"
#include "ui/colour_item_text.h"

class CMyPropertyGridColorProperty : public wxPGProperty {
public:
    // The colour a layout attribute's item starts with until the designer gives it the attribute's own.
    static constexpr COLORREF kLayoutInitialColour = 0xFEFFFFFF;

    CMyPropertyGridColorProperty(const wxString& label, COLORREF colour);
    // The item of a colour attribute of the layout designer: kLayoutInitialColour shown in hexadecimal,
    // the automatic colour with its label, the popup's box for other colours, the description as its
    // help text and the attribute value as its client data.
    CMyPropertyGridColorProperty(const wxString& label, const WCHAR* automaticLabel, COLORREF automaticColour,
                                 const WCHAR* otherLabel, const wxString& description,
                                 std::uintptr_t attributeValue);

    COLORREF GetColour() const { return static_cast<COLORREF>(GetValue().GetLong()); }
    void SetColour(COLORREF colour) { SetValue(wxVariant(static_cast<long>(colour))); }
    // The automatic colour and its label (also the popup's default box); an empty label has none.
    void EnableAutomaticButton(const WCHAR* label, COLORREF colour);
    // The label of the popup's box that opens the colour dialog; empty for no box.
    void EnableOtherButton(const WCHAR* label) { m_otherLabel.Assign(label); }
    void EnableHexText(bool hex) { m_hex = hex; }


    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    const wxPGEditor* DoGetEditorClass() const override;
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override;
    wxSize OnMeasureImage(int item = -1) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;

private:
    ColourItemText TextForm() const;
    void OpenPopup(wxPropertyGrid* grid);

    bool m_hex = false;
    COLORREF m_automaticColour = kNoColour;
    CWString m_automaticLabel;
    CWString m_otherLabel;
};
