// The application object of programs built on the ui layer (the IDE derives its own from it; tests and
// tools use it as it is) and the services the ui layer asks of it.
#pragma once

#include <wx/app.h>

#include "ui/display_scale.h"

class CUiApp : public wxApp, public IDpiScaleHost {
public:
    // Registers the image decoders; no command-line parsing.
    bool OnInit() override;

    // The user-interface scale factor: the main window's monitor resolution / 96, at least 1, taken
    // the first time it is asked once the main window exists and kept from then on; before that, the
    // primary monitor's.
    double GetDpiScale() override;

private:
    double m_dpiScale = 0;
};

// The running application object when it is a CUiApp, else null.
CUiApp* GetUiApp();
// The UI scale factor of the running application, or the primary monitor's when none runs.
double GetUiScale();
