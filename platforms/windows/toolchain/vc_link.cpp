// The stand-in link: links objects, ".res" files and libraries with mingw-w64's g++, the run-times
// always static (a program needs no mingw-w64 DLL beside it); the manifest becomes a resource.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platforms/windows/toolchain/tool_process.h"
#include "platforms/windows/toolchain/vc_switches.h"
#include "platforms/windows/toolchain/vc_tools.h"
#include "port/temp_folder.h"

namespace {

// Switches of the build's makefile that have no meaning for the GNU linker (no PDB is made).
const std::vector<const char*> kIgnoredSwitches = {
    "ERRORREPORT:", "NOLOGO", "TLBID:", "ignore:", "NXCOMPAT", "DYNAMICBASE", "MANIFEST:", "PDB:", "DEBUG",
    "INCREMENTAL:", "LTCG", "OPT:", "SAFESEH", "NODEFAULTLIB:", "MACHINE:"};

// ReadArguments fills this and RunLink turns it into one g++ command. The inputs are files passed
// by path in command order, while libraries holds finished -l options that go to the end of the
// command.
struct LinkRequest {
    std::string output, importLibrary, definitionFile, manifestUac, manifestInput;
    bool dll = false;
    bool console = false;
    std::vector<std::string> inputs;
    std::vector<std::string> libraryFolders;
    std::vector<std::string> libraries;
};

// Handles the switches that change the request and returns false for the others, with i unmoved,
// so that the caller can still look the same argument up among the ignored ones. On true, i may
// have moved on to the value's argument.
bool ReadSwitch(const std::vector<std::string>& arguments, std::size_t& i, LinkRequest& request) {
    std::string value;
    if (TakeSwitchValue(arguments, i, "OUT:", true, value)) request.output = ToSystemPath(value);
    else if (TakeSwitchValue(arguments, i, "IMPLIB:", true, value)) request.importLibrary = ToSystemPath(value);
    else if (TakeSwitchValue(arguments, i, "DEF:", true, value)) request.definitionFile = ToSystemPath(value);
    else if (TakeSwitchValue(arguments, i, "LIBPATH:", true, value)) request.libraryFolders.push_back(ToSystemPath(value));
    else if (TakeSwitchValue(arguments, i, "MANIFESTUAC:", true, value)) request.manifestUac = value;
    else if (TakeSwitchValue(arguments, i, "MANIFESTINPUT:", true, value)) {
        // The first file is kept here, while a repeated /OUT, /IMPLIB, /DEF or /MANIFESTUAC
        // replaces the earlier value.
        if (request.manifestInput.empty()) request.manifestInput = ToSystemPath(value);
    } else if (TakeSwitchValue(arguments, i, "SUBSYSTEM:", true, value)) {
        // The subsystem may carry a version after a comma: "CONSOLE,5.01" is cut to "CONSOLE".
        // Without a comma find gives npos and substr keeps the whole value.
        const std::string kind = value.substr(0, value.find(','));
        request.console = kind == "CONSOLE" || kind == "console";
    } else if (IsOneOf(arguments[i].substr(1), {"DLL"})) request.dll = true;
    else return false;
    return true;
}

// A library named without a folder is looked up by the linker ("name.lib" as -lname); one with a
// folder, or one that exists as named, is a file.
void AddLibrary(const std::string& name, LinkRequest& request) {
    const std::string path = ToSystemPath(name);
    std::error_code error;
    // The error_code overload of exists reports a failed lookup as false instead of throwing. So
    // "user32.lib" with no such file in the current folder becomes -luser32, and "lib/foo.lib" is
    // passed as a path.
    if (path.find('/') != std::string::npos || std::filesystem::exists(path, error)) request.inputs.push_back(path);
    else request.libraries.push_back("-l" + FileStem(path));
}

bool ReadArguments(const std::vector<std::string>& arguments, LinkRequest& request) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!IsSwitch(argument)) {
            if (FileExtensionLower(argument) == "lib") AddLibrary(argument, request);
            else request.inputs.push_back(ToSystemPath(argument));
        } else if (!ReadSwitch(arguments, i, request) && !IsOneOf(argument.substr(1), kIgnoredSwitches)) {
            std::printf("LINK : warning LNK4044: unrecognized option '%s'; ignored\n", argument.c_str());
        }
    }
    // Done after the loop so that /DLL counts wherever it stands. With no /OUT, a first input
    // "obj/main.obj" gives "obj/main.exe", or "obj/main.dll" with /DLL. Libraries passed as -l are
    // not inputs, so they alone give no name and end in the error below.
    if (request.output.empty() && !request.inputs.empty())
        request.output = FolderOf(request.inputs.front()) + "/" + FileStem(request.inputs.front()) + (request.dll ? ".dll" : ".exe");
    if (request.output.empty()) {
        std::printf("LINK : fatal error LNK1141: no input files specified\n");
        return false;
    }
    return true;
}

// The manifest resource: the first /MANIFESTINPUT file, else a manifest with the /MANIFESTUAC level.
// Its object is made in the folder; empty after a printed failure.
std::string MakeManifestObject(const LinkRequest& request, const std::string& folder) {
    std::string manifest = request.manifestInput;
    if (manifest.empty()) {
        manifest = folder + "/program.manifest";
        std::ofstream out(manifest, std::ios::binary);
        // The /MANIFESTUAC value is placed in the element as it came, so it must already be
        // attribute text of the form level='...' uiAccess='...'.
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
               "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
               "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
               "    <security><requestedPrivileges>\r\n"
               "      <requestedExecutionLevel "
            << (request.manifestUac.empty() ? std::string("level='asInvoker' uiAccess='false'") : request.manifestUac)
            << " />\r\n"
               "    </requestedPrivileges></security>\r\n"
               "  </trustInfo>\r\n"
               "</assembly>\r\n";
        // The text may still sit in the stream's buffer, so only after the flush does the stream's
        // state tell whether it was written.
        if (!out.flush()) {
            std::printf("LINK : fatal error LNK1327: cannot write the manifest %s\n", manifest.c_str());
            return std::string();
        }
    }
    const std::string script = folder + "/manifest.rc";
    std::string quoted;
    // The path goes into a quoted string of the script, where a backslash starts an escape; each
    // backslash and quote therefore gets a backslash before it.
    for (char ch : manifest) quoted += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
    // A program's manifest is resource 1, a DLL's resource 2, of type 24.
    std::ofstream(script, std::ios::binary) << (request.dll ? "2" : "1") << " 24 \"" << quoted << "\"\n";
    const std::string object = folder + "/manifest.o";
    if (RunTool({CrossPrefix() + "-windres", "-O", "coff", "-i", script, "-o", object}) != 0) {
        std::printf("LINK : fatal error LNK1327: the manifest %s cannot be made a resource\n", manifest.c_str());
        return std::string();
    }
    return object;
}

}  // namespace

// Returns 1 for each kind of failure: refused arguments, a manifest that could not be made, or a
// failed link.
int RunLink(const std::vector<std::string>& arguments) {
    LinkRequest request;
    if (!ReadArguments(arguments, request)) return 1;
    // The manifest object lies in this folder, so temp is declared at function level to outlast
    // the link command below.
    CTempFolder temp("quarr-vc-");
    const std::string manifestObject = MakeManifestObject(request, temp.Path());
    if (manifestObject.empty()) return 1;
    std::vector<std::string> argv = {CrossPrefix() + "-g++", "-static", "-o", request.output};
    if (request.dll) {
        argv.push_back("-shared");
        // The import library is asked for only with /DLL; for a program an /IMPLIB path is read
        // but not used.
        if (!request.importLibrary.empty()) argv.push_back("-Wl,--out-implib," + request.importLibrary);
    } else {
        // With -municode the start-up code calls the wide entry point, wmain or wWinMain. A DLL
        // has neither, so the option is for programs only.
        argv.push_back("-municode");
        argv.push_back(request.console ? "-mconsole" : "-mwindows");
    }
    argv.insert(argv.end(), request.inputs.begin(), request.inputs.end());
    argv.push_back(manifestObject);
    // The GNU linker takes a .def file as a plain input, with no option before it.
    if (!request.definitionFile.empty()) argv.push_back(request.definitionFile);
    // Folders are searched in the order given, so those of /LIBPATH come before those of the LIB
    // variable.
    for (const std::string& folder : request.libraryFolders) argv.push_back("-L" + folder);
    for (const std::string& folder : EnvironmentFolders("LIB")) argv.push_back("-L" + folder);
    // The GNU linker takes from an archive what is still undefined when it reaches it, so the -l
    // libraries must follow the objects that need them.
    argv.insert(argv.end(), request.libraries.begin(), request.libraries.end());
    return RunTool(argv, ToCompilerMessageForm) == 0 ? 0 : 1;
}
