// The Windows plug-in library's one export: the protocol answer and the component object.
#include "platforms/windows/plugin/pw_com_lib_plugin.h"

QUARR_PLUGIN_EXPORT {
    if (protocol) *protocol = 1;
    return &WinPlugin();
}
