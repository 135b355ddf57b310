#include "ui/window_origin.h"

#include <wx/window.h>

#include <cstdint>
#include <vector>

namespace {

// What the toolkit knows of the window and its parents up to the top-level window: which windows they
// are, their positions and sizes, and the top-level window's client size (a menu or tool bar moves the
// client area within it).
std::vector<std::intptr_t> KnownGeometry(wxWindow* window) {
    std::vector<std::intptr_t> geometry;
    for (wxWindow* w = window; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        const wxPoint position = w->GetPosition();
        const wxSize size = w->GetSize();
        geometry.insert(geometry.end(), {reinterpret_cast<std::intptr_t>(w), position.x, position.y, size.x, size.y});
        if (!w->IsTopLevel()) continue;
        const wxSize client = w->GetClientSize();
        geometry.insert(geometry.end(), {client.x, client.y});
    }
    return geometry;
}

}  // namespace

UiPoint GetKeptClientOriginOnScreen(wxWindow* window) {
    static std::vector<std::intptr_t> keptGeometry;
    static UiPoint keptOrigin;
    const bool shown = window->IsShownOnScreen();
    std::vector<std::intptr_t> geometry = KnownGeometry(window);
    if (shown && geometry == keptGeometry) return keptOrigin;
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    // A window not on the screen yet may still be placed elsewhere without a change the toolkit knows.
    keptGeometry = shown ? std::move(geometry) : std::vector<std::intptr_t>();
    keptOrigin = UiPoint{origin.x, origin.y};
    return keptOrigin;
}
