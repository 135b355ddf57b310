// The shared-mime-info package and desktop entry of a registered file type.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "port/file_system.h"
#include "port/file_types.h"
#include "port/process.h"
#include "port/special_folders.h"

namespace {

constexpr std::uint32_t kCacheUpdateWaitMs = 30000;

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A string value of a desktop entry: a backslash is written as two.
std::string DesktopValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The program as one quoted argument of an Exec line: '"', '`', '$' and '\' get a backslash inside the
// quotes, '%' is doubled; then the value escaping doubles every backslash.
std::string ExecArgument(const std::string& program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopValue(quoted);
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != suffix[i]) return false;
    }
    return true;
}

bool IsIconFile(const std::string& path) {
    return !path.empty() && path[0] == '/' &&
           (EndsWithNoCase(path, ".png") || EndsWithNoCase(path, ".svg") || EndsWithNoCase(path, ".xpm"));
}

std::string Refusal(const FileTypeRegistration& r) {
    if (r.program.empty() || r.program[0] != '/') return "the program path is not absolute";
    if (r.identifier.empty()) return "no program identifier";
    if (r.extension.size() < 2 || r.extension[0] != '.' ||
        r.extension.find_first_of("/*?[]\\") != std::string::npos)
        return "not a usable extension: " + r.extension;
    for (const std::string* text : {&r.program, &r.extension, &r.identifier, &r.iconPath, &r.description})
        if (HasControlCharacter(*text)) return "a control character in the registration";
    return {};
}

bool CreateFolderPath(const std::string& path) {
    std::size_t slash = 0;
    while ((slash = path.find('/', slash + 1)) != std::string::npos)
        if (CreateOneFolder(path.substr(0, slash)) == CreateFolderResult::Failed) return false;
    CreateFolderResult last = CreateOneFolder(path);
    return last == CreateFolderResult::Created || last == CreateFolderResult::AlreadyExists;
}

// Writes the file beside its place and renames it there, so a reader never sees half a file.
bool WriteWholeFile(const std::string& path, const std::string& content, std::string* error) {
    std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            if (error) *error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        RemoveFileEntry(temp);
        return false;
    }
    return true;
}

std::string MimePackage(const FileTypeRegistration& r, const std::string& mimeType) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + XmlEscaped(mimeType) + "\">\n";
    xml +=
        "    <comment>" + XmlEscaped(r.description.empty() ? r.identifier : r.description) + "</comment>\n";
    xml += "    <glob pattern=\"*" + XmlEscaped(r.extension) + "\"/>\n";
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

std::string DesktopEntry(const FileTypeRegistration& r, const std::string& mimeType) {
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + DesktopValue(r.description.empty() ? r.identifier : r.description) + "\n";
    entry += "Exec=" + ExecArgument(r.program) + " %f\n";
    if (IsIconFile(r.iconPath)) entry += "Icon=" + DesktopValue(r.iconPath) + "\n";
    entry += "MimeType=" + mimeType + ";\nNoDisplay=true\nTerminal=false\n";
    return entry;
}

void RunCacheTool(const char* tool, const std::string& folder) {
    CChildProcess child;
    ProcessStartInfo info;
    info.argv = {tool, folder};
    if (FindProgram(tool).empty() || !child.Start(info)) return;
    if (!child.WaitForEnd(kCacheUpdateWaitMs)) child.Stop();
}

}  // namespace

std::string MimeTypeForIdentifier(const std::string& identifier) {
    std::string name;
    for (char c : identifier) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        name += kept ? c : '-';
    }
    return "application/x-" + name;
}

bool RegisterDesktopFileType(const FileTypeRegistration& registration, std::string* error) {
    std::string refusal = Refusal(registration);
    if (!refusal.empty()) {
        if (error) *error = refusal;
        return false;
    }
    std::string mimeType = MimeTypeForIdentifier(registration.identifier);
    std::string name = mimeType.substr(std::strlen("application/x-"));
    std::string dataHome = GetDataHomeFolder();
    std::string packages = dataHome + "/mime/packages";
    std::string applications = dataHome + "/applications";
    if (!CreateFolderPath(packages) || !CreateFolderPath(applications)) {
        if (error) *error = "cannot create the folders below " + dataHome;
        return false;
    }
    if (!WriteWholeFile(packages + "/" + name + ".xml", MimePackage(registration, mimeType), error) ||
        !WriteWholeFile(applications + "/" + name + ".desktop", DesktopEntry(registration, mimeType), error))
        return false;
    RunCacheTool("update-mime-database", dataHome + "/mime");
    RunCacheTool("update-desktop-database", applications);
    return true;
}
