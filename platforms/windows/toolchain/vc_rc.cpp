// The stand-in rc: windres reads no UTF-16, so a UTF-16 script becomes UTF-8 with its code page
// pragma set to 65001 (every character kept), then windres makes the COFF resource object.
#include <cstdio>
#include <fstream>
#include <regex>

#include "platforms/windows/toolchain/tool_process.h"
#include "platforms/windows/toolchain/vc_switches.h"
#include "platforms/windows/toolchain/vc_tools.h"
#include "port/temp_folder.h"

namespace {

struct RcRequest {
    std::vector<std::string> options;
    std::string output;
    std::string source;
};

bool ReadArguments(const std::vector<std::string>& arguments, RcRequest& request) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (!IsSwitch(argument)) {
            // A second file is an error. The value of a switch is not counted, as TakeSwitchValue
            // has already stepped over it: in "/fo out.res app.rc" only "app.rc" gets here.
            if (!request.source.empty()) {
                std::printf("RC : fatal error RC1106: more than one resource script: %s\n", argument.c_str());
                return false;
            }
            request.source = ToSystemPath(argument);
        } else if (TakeSwitchValue(arguments, i, "fo", true, value)) {
            request.output = ToSystemPath(value);
        } else if (TakeSwitchValue(arguments, i, "I", true, value)) {
            request.options.push_back("--include-dir=" + ToSystemPath(value));
        } else if (TakeSwitchValue(arguments, i, "D", true, value)) {
            request.options.push_back("-D" + value);
        } else if (TakeSwitchValue(arguments, i, "l", true, value)) {
            request.options.push_back("--language=" + value);
        } else if (!IsOneOf(argument.substr(1), {"nologo", "r", "n"})) {
            std::printf("RC : warning RC4000: ignoring unknown option '%s'\n", argument.c_str());
        }
    }
    if (request.source.empty()) {
        std::printf("RC : fatal error RC1107: invalid usage; no resource script\n");
        return false;
    }
    // Without /fo the output lies beside the script: "res/app.rc" gives "res/app.res".
    if (request.output.empty()) request.output = FolderOf(request.source) + "/" + FileStem(request.source) + ".res";
    return true;
}

}  // namespace

int RunRc(const std::vector<std::string>& arguments) {
    RcRequest request;
    if (!ReadArguments(arguments, request)) return 1;
    std::string bytes;
    if (!ReadWholeFile(request.source, bytes)) {
        std::printf("RC : fatal error RC1110: could not open %s\n", request.source.c_str());
        return 1;
    }
    static const std::regex kCodePage(R"(#[ \t]*pragma[ \t]+code_page[ \t]*\([ \t]*[0-9]+[ \t]*\))");
    const std::string text = std::regex_replace(DecodeText(bytes), kCodePage, "#pragma code_page(65001)");
    CTempFolder temp("quarr-vc-");
    const std::string script = temp.Path() + "/" + FileStem(request.source) + ".rc";
    std::ofstream out(script, std::ios::binary);
    if (!(out << text).flush()) {
        std::printf("RC : fatal error RC1110: could not write the UTF-8 copy %s\n", script.c_str());
        return 1;
    }
    // The stream would otherwise stay open until the function returns, while windres is reading
    // the file.
    out.close();
    // The copy is read with the script's own folder first, as the script itself would be.
    std::vector<std::string> argv = {CrossPrefix() + "-windres", "--codepage=65001",
                                     "--include-dir=" + FolderOf(request.source)};
    argv.insert(argv.end(), request.options.begin(), request.options.end());
    for (const std::string& folder : EnvironmentFolders("INCLUDE")) argv.push_back("--include-dir=" + folder);
    argv.insert(argv.end(), {"-O", "coff", "-i", script, "-o", request.output});
    const LineFilter filter = [&](const std::string& line) {
        std::string shown = ToCompilerMessageForm(line);
        // Replaces every mention of the copy in the line, so a message about the temporary
        // "app.rc" names the file the user passed.
        for (std::size_t at; (at = shown.find(script)) != std::string::npos;) shown.replace(at, script.size(), request.source);
        return shown;
    };
    return RunTool(argv, filter) == 0 ? 0 : 1;
}
