// The server plug-in library's one export: the protocol answer and the component object.
#include "platforms/server/ps_com_lib_plugin.h"

QUARR_PLUGIN_EXPORT {
    if (protocol) *protocol = 1;
    return &ServerPlugin();
}
