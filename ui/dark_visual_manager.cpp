// The dark look's art objects and menu colours.
#include "ui/dark_visual_manager.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/tabart.h>
#include <wx/dc.h>

#include <cstdio>

#include "port/toolkit_style.h"
#include "ui/plain_tab_labels.h"

namespace {

// Supplies the dark look in two ways: art objects that the docking, tab and tool bar windows draw
// with, and a style sheet for the menus, which the toolkit draws itself. The art classes derive
// from the wxAUI ones and replace the backgrounds, labels or tab shapes, leaving the rest to their
// bases. Both ways share the face and text colours, so a change to one of those reaches panes,
// tabs, bars and menus together.
const wxColour kOutlineActive(150, 150, 150);
const wxColour kOutlineInactive(55, 60, 67);
const wxColour kActiveTab(128, 128, 128);
const wxColour kMenuHighlight(192, 192, 192);

// The transparent pen keeps an outline of another colour off the edge. The pen and brush stay
// selected in dc, so later drawing must set its own.
void FillRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// A tab art whose area behind the tabs is dark grey; the tabs are the base's, with plain labels.
template <class Base>
class CDrakTabArea : public CPlainTabLabels<Base> {
public:
    // wxAuiNotebook gives each of its tab controls a clone of the art, so without this override
    // the clones would lose the dark background.
    wxAuiTabArt* Clone() override { return new CDrakTabArea(*this); }
    void DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) override { FillRect(dc, rect, kDrakFace); }
};

// Tabs drawn as shapes with cut top corners: the active one lighter with the light outline, the others
// dark grey with the dark outline; white labels.
class CDrakTabArt : public CDrakTabArea<wxAuiGenericTabArt> {
public:
    // Overridden again because the inherited Clone would make a CDrakTabArea, without the shapes
    // drawn below.
    wxAuiTabArt* Clone() override { return new CDrakTabArt(*this); }
    // Draws one tab from back to front: shape, bitmap, caption, close button. The out parameters
    // tell the tab control where the tab and its button landed.
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override {
        // Also fills xExtent, the distance to the next tab.
        const wxSize size =
            GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
        const wxRect tab(inRect.x, inRect.y, size.x, inRect.height);
        // Runs from the bottom left over the top to the bottom right, and DrawPolygon closes it
        // along the bottom. A tab at 0,0 of 80 by 24 gives (0,23), (0,2), (2,0), (77,0), (79,2),
        // (79,23).
        const wxPoint shape[] = {{tab.GetLeft(), tab.GetBottom()},    {tab.GetLeft(), tab.GetTop() + 2},
                                 {tab.GetLeft() + 2, tab.GetTop()},   {tab.GetRight() - 2, tab.GetTop()},
                                 {tab.GetRight(), tab.GetTop() + 2},  {tab.GetRight(), tab.GetBottom()}};
        dc.SetPen(wxPen(page.active ? kOutlineActive : kOutlineInactive));
        dc.SetBrush(wxBrush(page.active ? kActiveTab : kDrakFace));
        dc.DrawPolygon(WXSIZEOF(shape), shape);

        // x is the running left edge of the contents: the bitmap, if there is one, pushes the
        // caption right by its width and a gap.
        int x = tab.x + wnd->FromDIP(6);
        const wxBitmap bitmap = page.bitmap.IsOk() ? page.bitmap.GetBitmapFor(wnd) : wxBitmap();
        if (bitmap.IsOk()) {
            // Half of the spare height goes above: a 16-pixel bitmap in a 24-pixel tab starts 4
            // down.
            dc.DrawBitmap(bitmap, x, tab.y + (tab.height - bitmap.GetLogicalHeight()) / 2, true);
            x += bitmap.GetLogicalWidth() + wnd->FromDIP(3);
        }
        dc.SetFont(page.active ? m_selectedFont : m_normalFont);
        dc.SetTextForeground(kDrakMenuText);
        const wxSize text = dc.GetTextExtent(page.caption);
        dc.DrawText(page.caption, x, tab.y + (tab.height - text.y) / 2);

        // A hidden button leaves outButtonRect as the caller set it. Otherwise, in a tab 80 wide
        // at x 0 and scale 1, the button starts at 79 - 16 - 3 = 60.
        if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN) {
            const int side = wnd->FromDIP(16);
            const wxRect button(tab.GetRight() - side - wnd->FromDIP(3), tab.y + (tab.height - side) / 2, side, side);
            DrawButton(dc, wnd, button, wxAUI_BUTTON_CLOSE, closeButtonState, wxRIGHT, outButtonRect);
        }
        *outTabRect = tab;
    }
};

class CDrakToolBarArt : public wxAuiDefaultToolBarArt {
public:
    // Keeps copies of the art dark, as the base's Clone would return the default art.
    wxAuiToolBarArt* Clone() override { return new CDrakToolBarArt(*this); }
    void DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) override { FillRect(dc, rect, kDrakFace); }
    void DrawPlainBackground(wxDC& dc, wxWindow*, const wxRect& rect) override { FillRect(dc, rect, kDrakFace); }
    // Replaces the base's label so that the text is white on the dark bar; it starts at the left
    // of rect and is centred by height.
    void DrawLabel(wxDC& dc, wxWindow*, const wxAuiToolBarItem& item, const wxRect& rect) override {
        dc.SetFont(m_font);
        dc.SetTextForeground(kDrakMenuText);
        int width = 0, height = 0;
        dc.GetTextExtent(item.GetLabel(), &width, &height);
        dc.DrawText(item.GetLabel(), rect.x, rect.y + (rect.height - height) / 2);
    }
};

std::string CssColour(const wxColour& colour) {
    // The longest text, rgb(255,255,255), needs 17 bytes with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", colour.Red(), colour.Green(), colour.Blue());
    return text;
}

}  // namespace

wxColour CMyDrakVisualManager::GetMenuItemTextColor(bool highlighted, bool disabled) {
    if (highlighted) return kDrakMenuHighlightText;
    return disabled ? kDrakMenuDisabledText : kDrakMenuText;
}

// Backgrounds come first, then one text colour rule for each combination of highlighted and
// disabled, with the colours taken from GetMenuItemTextColor.
std::string CMyDrakVisualManager::GetMenuStyleSheet() {
    // The bar and the menus are dark grey under the white text; a highlighted item is light under its
    // black text.
    std::string css = "menubar, menu { background-color: " + CssColour(kDrakFace) + "; }\n";
    css += "menubar > menuitem:hover, menu menuitem:hover { background-color: " + CssColour(kMenuHighlight) +
           "; }\n";
    // Later rules win: the disabled rule comes after the plain one, the highlighted ones last.
    const struct {
        const char* state;
        bool highlighted;
        bool disabled;
    } rules[] = {{"", false, false}, {":disabled", false, true}, {":hover", true, false}, {":disabled:hover", true, true}};
    for (const auto& rule : rules) {
        // The state must follow both selectors, since a comma starts an independent one. The
        // second rule reads "menubar > menuitem:disabled, menu menuitem:disabled" with the colour
        // rgb(164,164,164).
        css += std::string("menubar > menuitem") + rule.state + ", menu menuitem" + rule.state;
        css += " { color: " + CssColour(GetMenuItemTextColor(rule.highlighted, rule.disabled)) + "; }\n";
    }
    return css;
}

void CMyDrakVisualManager::ApplyMenuStyle(bool dark) {
    if (dark)
        SetToolkitMenuStyle(GetMenuStyleSheet());
    else
        RemoveToolkitMenuStyle();
}

// Starts from the default art, so sizes and any colour not set here keep wxAUI's defaults.
wxAuiDockArt* CMyDrakVisualManager::CreateDockArt() {
    auto* art = new wxAuiDefaultDockArt;
    for (int id : {wxAUI_DOCKART_BACKGROUND_COLOUR, wxAUI_DOCKART_SASH_COLOUR, wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR,
                   wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxAUI_DOCKART_GRIPPER_COLOUR,
                   wxAUI_DOCKART_BORDER_COLOUR})
        art->SetColour(id, kDrakFace);
    // Both ends of the caption gradient get one colour, which makes the active caption flat; the
    // loop above does the same for inactive ones.
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, kActiveTab);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, kActiveTab);
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, kDrakMenuText);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, kDrakMenuText);
    return art;
}

wxAuiTabArt* CMyDrakVisualManager::CreateTabArt(int style) {
    // The two art classes have no common pointer type that the conditional operator could find by
    // itself, hence the casts. Every style but 1 and 2 gets the cut-corner tabs.
    wxAuiTabArt* art = style == 1 || style == 2 ? static_cast<wxAuiTabArt*>(new CDrakTabArea<wxAuiSimpleTabArt>)
                                                : static_cast<wxAuiTabArt*>(new CDrakTabArt);
    return art;
}

wxAuiToolBarArt* CMyDrakVisualManager::CreateToolBarArt() { return new CDrakToolBarArt; }
