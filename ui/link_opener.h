// How the ui layer's controls open a link: through one function that the program points at the
// system helpers' link opening when it starts. Until then every link is refused.
#pragma once

#include "port/win_types.h"

using LinkOpener = bool (*)(const WCHAR* link);

// Null restores the default, which refuses every link.
void SetLinkOpener(LinkOpener opener);
// True when the link was opened.
bool OpenLink(const WCHAR* link);
