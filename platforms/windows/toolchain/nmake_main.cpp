// The stand-in nmake: makes the first target of "makefile" in the current folder with the options
// /S /C /NOLOGO /ERRORREPORT:... /A; exit 0 when it was made, 2 on a fatal error.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platforms/windows/toolchain/nmake_build.h"
#include "platforms/windows/toolchain/tool_process.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStop(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    NmakeOptions options;
    bool logo = true;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (!strcasecmp(option, "/S")) options.silent = true;
        else if (!strcasecmp(option, "/A")) options.buildAll = true;
        else if (!strcasecmp(option, "/NOLOGO")) logo = false;
        else if (!strcasecmp(option, "/C") || !strncasecmp(option, "/ERRORREPORT:", 13)) continue;
        else {
            std::printf("NMAKE : fatal error U1065: invalid option '%s'\nStop.\n", option);
            return 2;
        }
    }
    if (logo) std::printf("Quarr stand-in NMAKE over mingw-w64\n\n");
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    std::string text;
    if (!ReadWholeFile("makefile", text)) {
        std::printf("NMAKE : fatal error U1064: MAKEFILE not found and no target specified\nStop.\n");
        return 2;
    }
    NmakeMakefile makefile;
    std::string error;
    if (!ParseMakefile(DecodeText(text), "makefile", makefile, error)) {
        std::printf("%s\nStop.\n", error.c_str());
        return 2;
    }
    return BuildFirstTarget(makefile, options, &g_stop);
}
