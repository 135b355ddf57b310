// The look's device: the one put in place, or the screen.
#include "editor/ne_look_device.h"

#include <wx/app.h>
#include <wx/dcscreen.h>

#include "ui/display_scale.h"
#include "ui/fixed_text_metrics.h"
#include "ui/wx_draw_surface.h"

namespace {
ITextMetrics* g_lookDevice = nullptr;
}  // namespace

void UseNELookDevice(ITextMetrics* device) { g_lookDevice = device; }

void WithNELookDevice(const std::function<void(ITextMetrics&)>& task) {
    if (g_lookDevice) return task(*g_lookDevice);
    // Without the toolkit (the IDE's console builds) there is no screen: fixed metrics stand in.
    if (!wxTheApp) {
        CFixedTextMetrics fixed;
        return task(fixed);
    }
    wxScreenDC screen;
    CWxDrawSurface device(screen, GetScreenLogPixelsY());
    task(device);
}
