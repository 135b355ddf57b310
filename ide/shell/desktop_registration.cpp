// The desktop registration's worker.
#include "ide/shell/desktop_registration.h"

#include <utility>

// Runs the registration on one worker thread, waiting for any earlier one because assigning over a
// joinable std::thread terminates the program.
void CDesktopRegistration::Start(std::vector<FileTypeRegistration> types) {
    Wait();
    m_worker = std::thread([types = std::move(types)] { RegisterDesktopFileTypes(types); });
}

void CDesktopRegistration::Wait() {
    if (m_worker.joinable()) m_worker.join();
}
