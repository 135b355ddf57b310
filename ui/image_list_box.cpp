// The image list box window: entries kept beside the list, rows painted through the drawing interface.
#include "ui/image_list_box.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/wx_convert.h"
#include "ui/wx_draw_surface.h"

namespace {
// Keeps the entries in m_entries while the base list box knows only their number, so each change
// of the entries has to be followed by SetItemCount. Deleting and replacing save the selection
// first, change the entries and then restore it by index. For painting, the base class asks for
// row heights and rows; both paths wrap a device in a drawing surface, select the list's font and
// hand over to the shared measuring and drawing functions. Images and text come back through the
// DrawItemImage and DrawItemText overrides.
COLORREF SystemColour(wxSystemColour which) { return FromWxColour(wxSystemSettings::GetColour(which)); }
}  // namespace

CImageListBox::CImageListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
    : wxVListBox(parent, id, pos, size, style) {
    // The system colours are read once, here; m_look keeps them for all later painting.
    m_look.colours =
        MakeImageListColours(SystemColour(wxSYS_COLOUR_WINDOWTEXT), SystemColour(wxSYS_COLOUR_GRAYTEXT),
                             SystemColour(wxSYS_COLOUR_HIGHLIGHT), SystemColour(wxSYS_COLOUR_WINDOW));
    SetBackgroundColour(ToWxColour(m_look.colours.back));
    Bind(wxEVT_LEFT_DCLICK, &CImageListBox::OnDoubleClick, this);
}

std::int64_t CImageListBox::AddItem(const WCHAR* text, std::int64_t image, std::uint64_t value) {
    const std::int64_t index = m_entries.AddItem(text, image, value);
    // A failed add leaves the entries alone, so the row count stays too.
    if (index >= 0) SetItemCount(static_cast<size_t>(m_entries.GetCount()));
    return index;
}

std::vector<std::int64_t> CImageListBox::GetSelectedIndices() const {
    std::vector<std::int64_t> selected;
    // The cookie-based walk below is meant for multiple-selection lists only; a single-selection
    // list has at most one index to give.
    if (!HasMultipleSelection()) {
        if (GetSelection() != wxNOT_FOUND) selected.push_back(GetSelection());
        return selected;
    }
    unsigned long cookie = 0;
    for (int i = GetFirstSelected(cookie); i != wxNOT_FOUND; i = GetNextSelected(cookie))
        selected.push_back(i);
    return selected;
}

void CImageListBox::RestoreSelection(const std::vector<std::int64_t>& selected, std::int64_t index,
                                     std::int64_t shift) {
    // The old selection is cleared first, as its indices may now stand for other entries.
    if (HasMultipleSelection())
        DeselectAll();
    else
        SetSelection(wxNOT_FOUND);
    for (std::int64_t i : selected) {
        if (i == index && shift < 0) continue;  // the deleted entry
        // With entries 2 and 5 selected, deleting entry 3 (shift -1) keeps 2 and turns 5 into 4.
        // With shift 0, as for a replacement, every index stays, including the replaced one.
        const std::int64_t now = i > index ? i + shift : i;
        if (HasMultipleSelection())
            Select(static_cast<size_t>(now));
        else
            SetSelection(static_cast<int>(now));
    }
}

std::int64_t CImageListBox::DeleteItem(std::int64_t index) {
    // Read before the deletion, while the indices still match the entries.
    const std::vector<std::int64_t> selected = GetSelectedIndices();
    const std::int64_t remaining = m_entries.DeleteItem(index);
    if (remaining < 0) return remaining;
    SetItemCount(static_cast<size_t>(remaining));
    RestoreSelection(selected, index, -1);
    Refresh();
    return remaining;
}

std::int64_t CImageListBox::ReplaceItem(std::int64_t index, const WCHAR* text, std::uint64_t value) {
    // Checked up front because the steps below delete before they insert; a bad index must change
    // nothing.
    if (index < 0 || index >= m_entries.GetCount()) return kListBoxError;
    const std::vector<std::int64_t> selected = GetSelectedIndices();
    m_entries.DeleteItem(index);
    const std::int64_t inserted = m_entries.InsertItem(index, text, 0, value);
    SetItemCount(static_cast<size_t>(m_entries.GetCount()));
    RestoreSelection(selected, index, 0);
    Refresh();
    return inserted;
}

bool CImageListBox::SetItemEnabled(std::int64_t index, bool enabled, bool redraw) {
    if (!m_entries.SetItemEnabled(index, enabled)) return false;
    if (redraw) Refresh();
    return true;
}

void CImageListBox::SetImageList(wxImageList* images) {
    m_images = images;
    m_look.images = images != nullptr;
    // Reset first, so that a null or empty image list leaves no size behind from the previous one.
    // The first image's size stands for all of them.
    m_look.imageSize = UiSize{};
    if (images && images->GetImageCount() > 0) images->GetSize(0, m_look.imageSize.cx, m_look.imageSize.cy);
}

std::int32_t CImageListBox::GetIdealWidth() {
    wxClientDC dc(this);
    CWxDrawSurface surface(dc);
    SelectListFont(surface);
    // GetMetric gives -1 for a metric the platform lacks; the lower bound keeps that from
    // narrowing the result.
    const std::int32_t edge = std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, this));
    const std::int32_t scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    return GetImageListIdealWidth(surface, m_entries, m_look, edge, scrollBar);
}

void CImageListBox::SelectListFont(IDrawSurface& surface) const {
    LOGFONTW font;
    WxFontToLogFont(GetFont(), surface.GetLogPixelsY(), font);
    surface.SelectFont(font);
}

void CImageListBox::DrawEntry(IDrawSurface& surface, std::int64_t index, const UiRect& row,
                              ImageListRowState state) {
    // Selected for each row, since OnDrawItem makes a new surface every time.
    SelectListFont(surface);
    DrawImageListEntry(surface, m_entries, index, row, state, m_look, *this);
}

void CImageListBox::DrawItemImage(std::int64_t, IDrawSurface& surface, const UiRect&, const UiRect& image,
                                  std::int64_t imageIndex, bool, bool) {
    auto* device = dynamic_cast<CWxDrawSurface*>(&surface);
    // Images need a real toolkit device, so on another kind of surface the entry is drawn without
    // one; an index past the end of the image list draws nothing either.
    if (!device || !m_images || imageIndex >= m_images->GetImageCount()) return;
    m_images->Draw(static_cast<int>(imageIndex), device->GetDC(), image.left, image.top,
                   wxIMAGELIST_DRAW_TRANSPARENT);
}

void CImageListBox::DrawItemText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect,
                                 COLORREF textColour, COLORREF, std::int64_t) {
    DrawImageListText(surface, text, rect, textColour);
}

void CImageListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const {
    CWxDrawSurface surface(dc);
    // The second flag is the disabled state of the whole control; the grey state of a single entry
    // is held in m_entries.
    const ImageListRowState state{IsSelected(row), !IsEnabled(),
                                  HasFocus() && static_cast<int>(row) == GetSelection()};
    // Painting is const in the toolkit; the drawing steps are not (a derived list may keep state).
    const_cast<CImageListBox*>(this)->DrawEntry(surface, static_cast<std::int64_t>(row),
                                                {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height},
                                                state);
}

wxCoord CImageListBox::OnMeasureItem(size_t row) const {
    wxClientDC dc(const_cast<CImageListBox*>(this));
    CWxDrawSurface surface(dc);
    // Measuring must use the same font as DrawEntry, or the row height would not fit the painted
    // text.
    SelectListFont(surface);
    return MeasureImageListEntry(surface, m_entries.GetText(static_cast<std::int64_t>(row)), m_look,
                                 m_extraHeight);
}

void CImageListBox::OnDoubleClick(wxMouseEvent& event) {
    const int row = VirtualHitTest(event.GetY());
    // A double-click below the last row hits no entry and is still reported, with wxNOT_FOUND as
    // its number, so the owner has to check for that.
    if (row != wxNOT_FOUND && m_entries.IsGrey(row)) return;
    wxCommandEvent notification(wxEVT_LISTBOX_DCLICK, GetId());
    notification.SetEventObject(this);
    notification.SetInt(row);
    GetEventHandler()->ProcessEvent(notification);
}
