// The Android plug-in library's one export: the protocol answer and the component object.
#include "platforms/android/pa_com_lib_plugin.h"

QUARR_PLUGIN_EXPORT {
    if (protocol) *protocol = 1;
    return &AndroidPlugin();
}
