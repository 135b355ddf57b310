// The module list with its check boxes.
#include "ide/modules/module_check_list.h"

#include <wx/imaglist.h>

#include "ui/draw_surface.h"

namespace {

// Shows rows with check boxes but keeps no ticks itself: painting asks m_ticked for a row's state,
// and Toggle tells m_toggle of a change, then repaints the row so that the new answer appears.
// Clicks and the Space key both go through Toggle, which checks the row number.
constexpr int kBoxSize = 14;
constexpr std::int32_t kExtraHeight = 6;
constexpr COLORREF kInk = 0x404040;
constexpr COLORREF kPaper = 0xFFFFFF;

}  // namespace

CModuleCheckList::CModuleCheckList(wxWindow* parent, wxWindowID id, std::function<bool(std::int64_t)> ticked,
                                   std::function<void(std::int64_t)> toggle)
    : CImageListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN),
      m_ticked(std::move(ticked)),
      m_toggle(std::move(toggle)),
      m_box(std::make_unique<wxImageList>(kBoxSize + 2, kBoxSize, false)) {
    // One blank image gives every row its image column, in which the box is drawn.
    wxBitmap blank(kBoxSize + 2, kBoxSize);
    m_box->Add(blank);
    SetImageList(m_box.get());
    SetExtraHeight(kExtraHeight);
    Bind(wxEVT_LEFT_DOWN, &CModuleCheckList::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CModuleCheckList::OnKey, this);
}

// The base class outlives m_box during destruction, so it must let go of the list before the
// member is freed.
CModuleCheckList::~CModuleCheckList() { SetImageList(nullptr); }

void CModuleCheckList::DrawItemImage(std::int64_t index, IDrawSurface& surface, const UiRect&, const UiRect& image,
                                     std::int64_t, bool, bool) {
    const UiRect box{image.left + 1, image.top, image.left + 1 + kBoxSize, image.top + kBoxSize};
    surface.FillRect(box, kPaper);
    surface.FrameRect(box, kInk);
    if (!m_ticked(index)) return;
    const std::int32_t x = box.left, y = box.top;
    surface.DrawLine({x + 3, y + 7}, {x + 6, y + 10}, kInk, 2);
    surface.DrawLine({x + 6, y + 10}, {x + 11, y + 3}, kInk, 2);
}

void CModuleCheckList::Toggle(std::int64_t row) {
    // With no row selected, Space passes wxNOT_FOUND (-1), which is dropped here.
    if (row < 0 || row >= static_cast<std::int64_t>(GetItemCount())) return;
    m_toggle(row);
    RefreshRow(static_cast<size_t>(row));
}

void CModuleCheckList::OnLeftDown(wxMouseEvent& event) {
    const int row = VirtualHitTest(event.GetPosition().y);
    // The clickable strip is 14 + 8 = 22 pixels wide, a little more than the drawn box.
    if (row != wxNOT_FOUND && event.GetPosition().x < kBoxSize + 8) Toggle(row);
    // Skipping lets the list's own handling of the click, such as selecting the row, still run.
    event.Skip();
}

void CModuleCheckList::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        Toggle(GetSelection());
        return;
    }
    event.Skip();
}
