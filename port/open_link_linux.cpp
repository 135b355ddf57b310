// xdg-open as a child process with a single argument; gdbus for the file manager's ShowItems.
#include "port/open_link.h"
#include "port/process.h"

namespace {

// xdg-open answers at once as a rule; a desktop that keeps it waiting is not waited for longer.
constexpr std::uint32_t kAnswerWaitMs = 5000;

}  // namespace

bool OpenWithDesktop(const std::string& linkOrPath) {
    // A leading '-' would be read as an option of xdg-open.
    if (linkOrPath.empty() || linkOrPath[0] == '-') return false;
    CChildProcess child;
    ProcessStartInfo info;
    info.argv = {"xdg-open", linkOrPath};
    if (!child.Start(info)) return false;
    if (!child.WaitForEnd(kAnswerWaitMs)) {
        child.Detach();
        return true;
    }
    return child.GetExitCode() == 0;
}

bool ShowItemInFileManager(const std::string& fileUri) {
    if (fileUri.rfind("file://", 0) != 0 || fileUri.find_first_of("'\\") != std::string::npos) return false;
    CChildProcess child;
    ProcessStartInfo info;
    info.argv = {"gdbus",    "call",      "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                 "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                 "['" + fileUri + "']", ""};
    if (!child.Start(info)) return false;
    if (!child.WaitForEnd(kAnswerWaitMs)) {
        child.Stop();
        return false;
    }
    return child.GetExitCode() == 0;
}
