// The base dialog: owner choice and resolution changes.
#include "ui/base_dialog.h"

#include <wx/app.h>

#include <cmath>

namespace {

// Creation settles the parent first, then makes the native window. The resolution handler is bound
// only once that has succeeded. Each event passes through two functions that touch no window: one
// works out the rectangle, the other drops it for a maximised dialog.
bool HasNativeWindow(wxWindow* window) { return window && window->GetHandle(); }

}  // namespace

wxWindow* PickDialogOwner(wxWindow* owner, wxWindow* active, wxWindow* main) {
    if (owner) return owner;
    if (HasNativeWindow(active)) return active;
    if (HasNativeWindow(main)) return main;
    return nullptr;
}

wxWindow* ChooseDialogOwner(wxWindow* owner) {
    return PickDialogOwner(owner, wxGetActiveWindow(), wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

bool CMBaseDialog::Create(wxWindow* owner, wxWindowID id, const wxString& title, const wxPoint& pos,
                          const wxSize& size, long style) {
    wxWindow* parent = ChooseDialogOwner(owner);
    // Given just a null parent, wxDialog may choose one itself; the style flag stops that.
    if (!parent) style |= wxDIALOG_NO_PARENT;
    if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
    Bind(wxEVT_DPI_CHANGED, &CMBaseDialog::OnDpiChanged, this);
    return true;
}

void CMBaseDialog::OnDpiChanged(wxDPIChangedEvent& event) {
    const wxRect now = GetRect();
#ifdef wxHAS_DPI_INDEPENDENT_PIXELS
    constexpr bool logicalPixels = true;
#else
    constexpr bool logicalPixels = false;
#endif
    // GetRight and GetBottom name the last pixel inside, so one is added: x 10 with width 100
    // gives 109, then 110.
    const UiRect suggested =
        SuggestedDpiChangeRect(UiRect{now.x, now.y, now.GetRight() + 1, now.GetBottom() + 1},
                               event.GetOldDPI().y, event.GetNewDPI().y, logicalPixels);
    // The flag lets a left or top of -1 count as a coordinate, not as wx's default marker.
    if (const std::optional<UiRect> target = DpiChangeTarget(IsMaximized(), suggested))
        SetSize(target->left, target->top, target->Width(), target->Height(), wxSIZE_ALLOW_MINUS_ONE);
}

UiRect SuggestedDpiChangeRect(const UiRect& current, int oldDpi, int newDpi, bool logicalPixels) {
    if (logicalPixels || oldDpi <= 0 || newDpi <= 0) return current;
    // From 96 to 144 the factor is 1.5, so 400 by 301 becomes 600 by 452.
    const double factor = double(newDpi) / oldDpi;
    return UiRect{current.left, current.top,
                  current.left + std::int32_t(std::lround(current.Width() * factor)),
                  current.top + std::int32_t(std::lround(current.Height() * factor))};
}

std::optional<UiRect> DpiChangeTarget(bool maximised, const UiRect& suggested) {
    if (maximised) return std::nullopt;
    return suggested;
}
