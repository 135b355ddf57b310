// Console text over the port's console service.
#include "base/build_console.h"

#include <mutex>

#include "port/console.h"

bool AttachBuildConsole(int* allocated) {
    if (allocated) *allocated = 0;
    PrepareBuildConsole();
    return true;
}

namespace {

std::mutex g_bannerLock;
CWString g_errorBanner;  // emptied once written

}  // namespace

void SetConsoleErrorBanner(const WCHAR* banner) {
    std::lock_guard<std::mutex> hold(g_bannerLock);
    g_errorBanner.Assign(banner);
}

std::int64_t WriteConsoleText(bool error, const WCHAR* text) {
    CMMem utf8;
    if (error && !IsEmptyText(text)) {
        std::lock_guard<std::mutex> hold(g_bannerLock);
        utf8.AppendUtf8(g_errorBanner.GetText());
        g_errorBanner.Free();
    }
    utf8.AppendUtf8(text);
    if (utf8.GetSize() <= 1) return 0;
    std::size_t n = static_cast<std::size_t>(utf8.GetSize() - 1);  // without the terminator
    return static_cast<std::int64_t>(
        WriteConsoleBytes(error, reinterpret_cast<const char*>(utf8.GetData()), n));
}
