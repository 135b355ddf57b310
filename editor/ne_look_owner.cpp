// The look owner the plug-in put in place.
#include "editor/ne_look_owner.h"

namespace {
INELookOwner* g_lookOwner = nullptr;
}  // namespace

void SetNELookOwner(INELookOwner* owner) { g_lookOwner = owner; }
INELookOwner* GetNELookOwner() { return g_lookOwner; }
