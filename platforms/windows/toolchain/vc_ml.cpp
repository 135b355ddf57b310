// The stand-in ml64 and ml: Debian has no assembler for these sources, so each source gets an error.
#include <cstdio>

#include "platforms/windows/toolchain/vc_switches.h"
#include "platforms/windows/toolchain/vc_tools.h"

int RunMl(const std::string& toolName, const std::vector<std::string>& arguments) {
    bool any = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string folder;
        if (TakeSwitchValue(arguments, i, "I", false, folder) || IsSwitch(argument)) continue;
        std::printf("%s : error A1000: cannot assemble %s: no assembler for these sources is installed (%s)\n",
                    argument.c_str(), argument.c_str(), toolName.c_str());
        any = true;
    }
    if (!any) std::printf("%s : error A1017: missing source filename\n", toolName.c_str());
    return 1;
}
