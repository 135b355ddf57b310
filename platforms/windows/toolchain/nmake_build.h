// Making the first target of a read makefile: file times decide what is out of date, commands run one
// at a time without a shell, batch rules collect their targets and run once.
#pragma once

#include <csignal>
#include <string>

#include "platforms/windows/toolchain/nmake_makefile.h"

struct NmakeOptions {
    bool silent = false;    // /S: commands are not echoed
    bool buildAll = false;  // /A: every target counts as out of date
};

// 0 when the first target was made; 2 after a fatal error (printed with "Stop."). A stop flag that turns
// non-zero stops the running command.
int BuildFirstTarget(const NmakeMakefile& makefile, const NmakeOptions& options,
                     const volatile std::sig_atomic_t* stop);
