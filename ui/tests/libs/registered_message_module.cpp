// A module linked with its own copy of the registered-message table, as a plug-in is: it answers the
// type it gives a name.
#include "ui/registered_messages.h"

extern "C" __attribute__((visibility("default"))) int RegisteredMessageTypeOf(const WCHAR* name) {
    return RegisterWindowMessageName(name);
}
