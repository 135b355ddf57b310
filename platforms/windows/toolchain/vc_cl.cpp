// The stand-in cl: compiles each source with mingw-w64's gcc (C) or g++ (C++), the messages in the
// "file(line): " form.
#include <cstdio>
#include <fstream>

#include "platforms/windows/toolchain/tool_process.h"
#include "platforms/windows/toolchain/vc_switches.h"
#include "platforms/windows/toolchain/vc_tools.h"

namespace {

// Switches of the build's makefile that have no meaning for g++.
const std::vector<const char*> kIgnoredSwitches = {
    "nologo", "GS", "W3", "Zc:wchar_t", "fp:precise", "errorReport:", "WX-", "Gd", "Zc:forScope", "MP", "Gm-",
    "Oy-", "MT", "MTd", "MD", "MDd", "RTC1", "GL", "Gy", "Oi"};

// Filled once by ReadArguments and then only read: CompileOne runs the compiler once per source
// with the same options, and RunCl uses the pch fields after the last source. An empty objectPath
// or pchPath means that the switch was not given and a name is derived instead.
struct ClRequest {
    bool compileOnly = false;
    std::vector<std::string> options;  // for g++ and gcc alike
    std::vector<std::string> sources;
    std::string objectPath;         // /Fo
    std::string pchCreateHeader;    // /Yc
    std::string pchPath;            // /Fp
    bool pchCreate = false;
};

// False after a message for an argument cl would refuse.
bool ReadArguments(const std::vector<std::string>& arguments, ClRequest& request) {
    // The first test that fits takes the argument. TakeSwitchValue moves i on when a value stands
    // in the next argument, so "/I" "inc" uses up both and "inc" is not taken for a source.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (!IsSwitch(argument)) {
            request.sources.push_back(argument);
        } else if (argument.substr(1) == "c") {
            request.compileOnly = true;
        } else if (TakeSwitchValue(arguments, i, "I", false, value)) {
            request.options.push_back("-I" + ToSystemPath(value));
        } else if (TakeSwitchValue(arguments, i, "D", false, value)) {
            request.options.push_back("-D" + value);
        } else if (TakeSwitchValue(arguments, i, "FI", false, value)) {
            request.options.push_back("-include");
            request.options.push_back(ToSystemPath(value));
        } else if (argument.compare(1, 2, "Fo") == 0) {
            // The value of /Fo, as of /Fp and /Yc, is read from the same argument only; the next
            // argument is not used.
            request.objectPath = ToSystemPath(argument.substr(3));
        } else if (argument.compare(1, 2, "Fp") == 0) {
            request.pchPath = ToSystemPath(argument.substr(3));
        } else if (argument.compare(1, 2, "Yc") == 0) {
            request.pchCreate = true;
            request.pchCreateHeader = argument.substr(3);
        } else if (argument.compare(1, 2, "Yu") == 0) {
            // Every source compiles on its own: the precompiled header is only a marker.
        } else if (argument.substr(1) == "Od") {
            request.options.push_back("-O0");
        } else if (argument.substr(1) == "O2") {
            request.options.push_back("-O2");
        } else if (argument.substr(1) == "Zi") {
            request.options.push_back("-g");
        } else if (argument.substr(1) == "EHa" || IsOneOf(argument.substr(1), kIgnoredSwitches) ||
                   argument.compare(1, 2, "Fd") == 0) {
        } else {
            // An unknown switch gives a warning and reading goes on; only the checks after the
            // loop refuse the command.
            std::printf("cl : Command line warning D9002 : ignoring unknown option '%s'\n", argument.c_str());
        }
    }
    if (!request.compileOnly) {
        std::printf("cl : Command line error D8003 : this cl only compiles (/c); link with link\n");
        return false;
    }
    if (request.sources.empty()) {
        std::printf("cl : Command line error D8003 : missing source filename\n");
        return false;
    }
    // One object file cannot hold several sources, so with two or more the path must be a folder,
    // known by its last '/': "obj/" passes, "obj/a.obj" is refused.
    if (request.sources.size() > 1 && !request.objectPath.empty() && request.objectPath.back() != '/') {
        std::printf("cl : Command line error D8036 : '/Fo%s' not allowed with multiple source files\n",
                    request.objectPath.c_str());
        return false;
    }
    return true;
}

// A path that does not end in '/' is the object file itself. Otherwise it is put before the
// source's stem: "obj/" and "src/main.cpp" give "obj/main.obj", and an empty path gives "main.obj"
// in the current folder.
std::string ObjectPathOf(const ClRequest& request, const std::string& source) {
    if (!request.objectPath.empty() && request.objectPath.back() != '/') return request.objectPath;
    return request.objectPath + FileStem(source) + ".obj";
}

// Runs the compiler for one source and returns RunTool's result, 0 for success. The extension is
// compared in lower case, so "MAIN.C" goes to gcc too; every other extension goes to g++.
int CompileOne(const ClRequest& request, const std::string& source) {
    const std::string extension = FileExtensionLower(source);
    const bool isC = extension == "c";
    std::vector<std::string> argv = {CrossPrefix() + (isC ? "-gcc" : "-g++")};
    if (!isC) {
        argv.push_back("-std=c++17");
        argv.push_back("-municode");
    }
    argv.insert(argv.end(), request.options.begin(), request.options.end());
    // With -idirafter these folders are searched after the -I folders and the compiler's own
    // system folders, so a header that exists in both comes from the compiler's own.
    for (const std::string& folder : EnvironmentFolders("INCLUDE")) argv.push_back("-idirafter" + folder);
    argv.insert(argv.end(), {"-c", ToSystemPath(source), "-o", ObjectPathOf(request, source)});
    // cl names each source before its messages.
    std::printf("%s\n", source.substr(source.find_last_of("\\/") + 1).c_str());
    return RunTool(argv, ToCompilerMessageForm);
}

}  // namespace

int RunCl(const std::vector<std::string>& arguments) {
    ClRequest request;
    if (!ReadArguments(arguments, request)) return 2;
    bool failed = false;
    // CompileOne stands to the left of ||, so it runs for each source even after one has failed,
    // and the messages of all sources appear. With the operands swapped, the first failure would
    // skip the rest.
    for (const std::string& source : request.sources) failed = CompileOne(request, source) != 0 || failed;
    if (failed) return 2;
    if (request.pchCreate) {
        // Reached only when every source compiled. Without /Fp the marker is named after the /Yc
        // header, so "stdafx.h" gives "stdafx.pch" in the current folder; opening it with trunc
        // leaves an empty file.
        const std::string marker = request.pchPath.empty() ? FileStem(request.pchCreateHeader) + ".pch" : request.pchPath;
        std::ofstream out(marker, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::printf("cl : fatal error C1083: Cannot open precompiled header file: '%s'\n", marker.c_str());
            return 2;
        }
    }
    return 0;
}
