// How the ui layer's controls open a link: the system helpers' OpenUrl (http, https and the internal
// browse form only), or another opener that tests put in its place.
#pragma once

#include "port/win_types.h"

using LinkOpener = bool (*)(const WCHAR* link);

// Null restores the default, OpenUrl.
void SetLinkOpener(LinkOpener opener);
// True when the link was opened.
bool OpenLink(const WCHAR* link);
