// The link opener of the ui layer.
#include "ui/link_opener.h"

namespace {

bool RefuseLink(const WCHAR*) { return false; }

LinkOpener g_linkOpener = &RefuseLink;

}  // namespace

void SetLinkOpener(LinkOpener opener) { g_linkOpener = opener ? opener : &RefuseLink; }

bool OpenLink(const WCHAR* link) { return g_linkOpener(link ? link : u""); }
