// The quarrdev program: the IDE on a display; without one (and for "@compile") the run without windows.
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ide/shell/console_run.h"
#include "ide/shell/quarr_dev_app.h"
#include "ide/welcome/web_host/web_page_host.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay || (argc > 1 && std::strcmp(argv[1], "@compile") == 0))
        return RunWithoutWindows(std::vector<std::string>(argv + 1, argv + argc), hasDisplay, start);
    RegisterWebPageHost();
    wxApp::SetInstance(new CQuarrDevApp(start));
    return wxEntry(argc, argv);
}
