// Console text over the port's console service.
#include "base/build_console.h"

#include "port/console.h"

bool AttachBuildConsole(int* allocated) {
    if (allocated) *allocated = 0;
    PrepareBuildConsole();
    return true;
}

std::int64_t WriteConsoleText(bool error, const WCHAR* text) {
    CMMem utf8;
    utf8.AppendUtf8(text);
    if (utf8.GetSize() <= 1) return 0;
    std::size_t n = static_cast<std::size_t>(utf8.GetSize() - 1);  // without the terminator
    return static_cast<std::int64_t>(
        WriteConsoleBytes(error, reinterpret_cast<const char*>(utf8.GetData()), n));
}
