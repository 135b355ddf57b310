// The quarrdev program: the IDE on a display; without one (and for "@compile") the run without windows.
#include <wx/app.h>

#include <malloc.h>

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
    // The IDE's helper threads are few and short of work: one heap for all of them keeps the pages each
    // thread's own arena would touch (about 0.1 MiB a thread) out of the resident set.
    mallopt(M_ARENA_MAX, 1);
    RegisterWebPageHost();
    wxApp::SetInstance(new CQuarrDevApp(start));
    return wxEntry(argc, argv);
}
