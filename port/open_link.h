// Handing a link or a folder to the desktop: xdg-open with the link as its one argument, no shell.
#pragma once

#include <string>

// Runs xdg-open (looked up on PATH) with the text as its only argument and waits a short while for
// its answer: true when it reported success or is still busy opening, false when it could not be
// started or reported failure. A text starting with '-' is refused.
bool OpenWithDesktop(const std::string& linkOrPath);
