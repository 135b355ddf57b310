// Handing a link or a folder to the desktop: xdg-open with the link as its one argument, no shell; and
// asking the file manager to show a file selected, through gdbus.
#pragma once

#include <string>

// Runs xdg-open (looked up on PATH) with the text as its only argument and waits a short while for
// its answer: true when it reported success or is still busy opening, false when it could not be
// started or reported failure. A text starting with '-' is refused.
bool OpenWithDesktop(const std::string& linkOrPath);

// Asks the session's file manager (org.freedesktop.FileManager1.ShowItems, through gdbus) to show the
// item of a file:// URI selected; the URI must be percent-escaped (it is put inside a quoted list).
// True when gdbus reported success; false when it is missing, failed or did not answer in time.
bool ShowItemInFileManager(const std::string& fileUri);
