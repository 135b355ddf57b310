// Writing a parsed go.mod, or the reason it failed, in the line format the server plug-in reads.
#include "tools/modscan32/mod_result_writer.h"

namespace modscan {

namespace {

// Builds the result in one string, with a line break between lines and none after the last.
// Nothing is escaped, so the format depends on the parser refusing control characters, and commas
// in paths.
void AppendWithVersion(std::string& out, const std::string& path, const std::string& version) {
    out += path;
    if (!version.empty()) out += ',' + version;
}

}  // namespace

void WriteModResult(const ModFileInfo& info, std::string& out) {
    // Assigning drops the old text. Without a go directive the third line stays, but empty, so the
    // counts keep their place.
    out = "1\n" + info.modulePath + '\n' + info.goVersion + '\n';
    out += std::to_string(info.requirements.size());
    for (const ModRequirement& requirement : info.requirements) {
        out += '\n';
        AppendWithVersion(out, requirement.path, requirement.version);
    }
    out += '\n' + std::to_string(info.replacements.size());
    for (const ModReplacement& replacement : info.replacements) {
        out += '\n';
        AppendWithVersion(out, replacement.oldPath, replacement.oldVersion);
        out += '|';
        AppendWithVersion(out, replacement.newPath, replacement.newVersion);
    }
}

void WriteModError(std::string_view message, std::string& out) {
    out = "0\n";
    // The cast keeps UTF-8 bytes from counting as negative and turning into blanks.
    for (char c : message) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
}

}  // namespace modscan
