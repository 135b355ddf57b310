// The ui layer's application object.
#include "ui/ui_app.h"

#include <wx/image.h>
#include <wx/window.h>

#include "ui/display_scale.h"
#include "ui/toolkit_translations.h"

bool CUiApp::OnInit() {
    wxInitAllImageHandlers();
    // The result is ignored: without a catalogue the program still starts, with the toolkit's
    // texts untranslated.
    UseToolkitTranslations();
    return true;
}

double CUiApp::GetDpiScale() {
    if (m_dpiScale > 0) return m_dpiScale;
    wxWindow* main = GetTopWindow();
    // This fallback is not stored, so a later call can still measure the main window; m_dpiScale
    // stays 0 until then.
    if (!main || !main->GetHandle()) return GetSystemDpiScale();
    m_dpiScale = GetWindowDpiScale(main);
    return m_dpiScale;
}

CUiApp* GetUiApp() { return dynamic_cast<CUiApp*>(wxTheApp); }

double GetUiScale() {
    CUiApp* app = GetUiApp();
    return app ? app->GetDpiScale() : GetSystemDpiScale();
}
