// The text ParseModFile hands back: "1", the module path, the go version, the require count and
// entries ("path,version"), the replace count and entries ("old[,version]|new[,version]"), one per
// line; or "0" and a one-line message for a file that could not be read.
#pragma once

#include <string>
#include <string_view>

#include "tools/modscan32/mod_parser.h"

namespace modscan {

void WriteModResult(const ModFileInfo& info, std::string& out);
// Line breaks and other control characters of the message become blanks, so it stays one line.
void WriteModError(std::string_view message, std::string& out);

}  // namespace modscan
