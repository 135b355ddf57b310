// The link opener of the ui layer.
#include "ui/link_opener.h"

#include "base/system_shell.h"

namespace {

LinkOpener g_linkOpener = &OpenUrl;

}  // namespace

void SetLinkOpener(LinkOpener opener) { g_linkOpener = opener ? opener : &OpenUrl; }

bool OpenLink(const WCHAR* link) { return g_linkOpener(link ? link : u""); }
