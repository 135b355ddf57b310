// The stand-in tools' entry: the program's own name picks the tool.
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platforms/windows/toolchain/tool_process.h"
#include "platforms/windows/toolchain/vc_tools.h"

// Reduces the program's own path to a lower-case name without ".exe", so "/opt/bin/CL.exe" becomes
// "cl", expands the response files, and hands the arguments to the tool of that name, whose result
// is the exit code. A failed expansion or an unknown name gives 2.
int main(int argc, char** argv) {
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    if (name.size() > 4 && !strcasecmp(name.c_str() + name.size() - 4, ".exe")) name.resize(name.size() - 4);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<std::string> arguments;
    std::string error;
    if (!ExpandResponseFiles(std::vector<std::string>(argv + 1, argv + argc), arguments, error)) {
        std::printf("%s : fatal error: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    if (name == "cl") return RunCl(arguments);
    if (name == "link") return RunLink(arguments);
    if (name == "rc") return RunRc(arguments);
    if (name == "ml64" || name == "ml") return RunMl(name, arguments);
    std::printf("%s: this program runs as cl, link, rc, ml64 or ml\n", name.c_str());
    return 2;
}
