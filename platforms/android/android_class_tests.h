// The class questions the Android build asks everywhere, answered from the runtime classes of the
// Android class library, which it recognises by their output names (the part after the last ".",
// compared by hash, then text): is a class a window, a component, a resource of which kind.
#pragma once

#include "platforms/android/android_name_tables.h"

class CPrgElement;

// The class is base or derives from it.
bool DerivesFrom(const CPrgElement* cls, const CPrgElement* base);
// A variable whose type is one object of AndroidView or a class deriving from it.
bool IsWindowComponentMember(const CPrgElement* variable);
// The front end marked the class "@禁止创建对象".
bool IsCreationForbidden(const CPrgElement* cls);
// The class's own output name is the runtime name of the index.
bool HasRuntimeClassName(const CPrgElement* cls, int index);
// The class or one of its bases has the runtime name; with honourForbidden a creation-forbidden class
// never counts.
bool IsRuntimeClass(const CPrgElement* cls, int index, bool honourForbidden);
// The table index of the first runtime class met from the class up its bases; -1 when none.
int RuntimeClassIndexOf(const CPrgElement* cls);
// Derives from AndComActivity or AndroidLayout and may be created.
bool IsWindowOrLayoutClass(const CPrgElement* cls);
// Derives from one of AndComApplication, AndComActivity, AndComService, AndComBroadcastReceiver.
bool IsComponentClass(const CPrgElement* cls);
