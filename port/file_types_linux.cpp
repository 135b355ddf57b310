// The shared-mime-info package and desktop entry of a registered file type.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "port/file_sync.h"
#include "port/file_system.h"
#include "port/file_types.h"
#include "port/process.h"
#include "port/special_folders.h"

namespace {

// Registers file types in stages that share one batch function; a single registration is a batch
// of one. Each registration is checked, its mime package and icon are written, and its mime type
// is collected under the path of its program's desktop entry. After that loop each desktop entry
// is written once, with the types it already listed merged in. WriteFileIfChanged reports whether
// a package or entry really changed, and those flags decide which cache tools run at the end. A
// failure is recorded and the remaining work goes on.
constexpr std::uint32_t kCacheUpdateWaitMs = 30000;

bool HasControlCharacter(const std::string& text) {
    // Unsigned, because as negative values the bytes of UTF-8 text from 0x80 up would fall below
    // 0x20 and be refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// Escaping both kinds of quote as well lets the result stand in an attribute value as well as in
// element text.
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
    // A reader undoes the value escaping first and the quoting second, so they are applied here in
    // the opposite order. A dollar sign becomes a backslash and the sign, then two backslashes and
    // the sign; a backslash in the path ends up as four.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopValue(quoted);
}

// The suffix must be given in lower case, since only the text's ASCII letters are folded.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != suffix[i]) return false;
    }
    return true;
}

// An empty result means the registration is accepted.
std::string Refusal(const FileTypeRegistration& r) {
    // The leading slash also guarantees that ProgramFileName finds a slash to cut at.
    if (r.program.empty() || r.program[0] != '/') return "the program path is not absolute";
    if (r.identifier.empty()) return "no type name";
    // The extension is placed after "*" in a glob, where wildcard characters would change what it
    // matches. A lone "." is too short.
    if (r.extension.size() < 2 || r.extension[0] != '.' ||
        r.extension.find_first_of("/*?[]\\") != std::string::npos)
        return "not a usable extension: " + r.extension;
    for (const std::string* text : {&r.program, &r.extension, &r.identifier, &r.iconPath, &r.description})
        if (HasControlCharacter(*text)) return "a control character in the registration";
    return {};
}

bool CreateFolderPath(const std::string& path) {
    std::size_t slash = 0;
    // The search starts after the leading slash, so the root is never requested. For "/a/b/c" the
    // loop makes "/a" and "/a/b", and the call after it makes the full path. Parents that exist
    // already do not stop it.
    while ((slash = path.find('/', slash + 1)) != std::string::npos)
        if (CreateOneFolder(path.substr(0, slash)) == CreateFolderResult::Failed) return false;
    CreateFolderResult last = CreateOneFolder(path);
    return last == CreateFolderResult::Created || last == CreateFolderResult::AlreadyExists;
}

// A file that cannot be opened reads as empty, so a desktop entry not yet written contributes no
// earlier types.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the file beside its place and renames it there, so a reader never sees half a file; a file
// that already holds the content is left alone. changed tells which happened.
bool WriteFileIfChanged(const std::string& path, const std::string& content, bool& changed,
                        std::string* error) {
    changed = false;
    FileStatus status;
    // A link at the path is not of kind File, so it is never taken as up to date; the rename below
    // replaces the link itself.
    if (GetLinkStatus(path, status) && status.kind == FileKind::File && ReadWholeFile(path) == content)
        return true;
    std::string folder = path.substr(0, path.rfind('/'));
    if (!CreateFolderPath(folder)) {
        if (error) *error = "cannot create " + folder;
        return false;
    }
    // Created afresh, never through a link someone left at the name.
    const std::string temp = path + ".new";
    std::FILE* out = OpenFreshFile(temp, std::string());
    const bool written = out && std::fwrite(content.data(), 1, content.size(), out) == content.size();
    // fclose comes before the test of written so that the stream is closed after a short write
    // too. Buffered bytes may reach the file only at the close, so its failure counts as a failed
    // write.
    if (!out || std::fclose(out) != 0 || !written) {
        if (error) *error = "cannot write " + temp;
        RemoveFileEntry(temp);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        RemoveFileEntry(temp);
        return false;
    }
    changed = true;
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

std::string ProgramFileName(const std::string& program) { return program.substr(program.rfind('/') + 1); }

// The mime types of the entry's MimeType line, in order and once each.
std::set<std::string> MimeTypesOfEntry(const std::string& entry) {
    std::set<std::string> types;
    // The newline in the search text makes the key match only at the start of a line; the last
    // such line is used.
    std::size_t at = entry.rfind("\nMimeType=");
    if (at == std::string::npos) return types;
    at += std::strlen("\nMimeType=");
    std::size_t end = entry.find('\n', at);
    std::string line = entry.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (std::size_t start = 0; start < line.size();) {
        std::size_t semicolon = line.find(';', start);
        if (semicolon == std::string::npos) semicolon = line.size();
        // Skips empty pieces, so "a;b;;" yields just a and b.
        if (semicolon > start) types.insert(line.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    return types;
}

std::string DesktopEntry(const std::string& program, const std::set<std::string>& mimeTypes) {
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + DesktopValue(ProgramFileName(program)) + "\n";
    entry += "Exec=" + ExecArgument(program) + " %f\n";
    entry += "MimeType=";
    // The set iterates in sorted order, so the same types give the same text whatever order they
    // were registered in. WriteFileIfChanged depends on that to recognise an unchanged entry.
    for (const std::string& type : mimeTypes) entry += type + ";";
    entry += "\nNoDisplay=true\nTerminal=false\n";
    return entry;
}

// The type's image as the theme icon of its mime type ("application-x-..."): an .svg is scalable, a
// .png is taken as 48 pixels.
bool InstallIcon(const FileTypeRegistration& r, const std::string& dataHome, const std::string& mimeType,
                 std::string* error) {
    const bool svg = EndsWithNoCase(r.iconPath, ".svg");
    // The icon is optional: a path that is empty, relative or of another format counts as success
    // and installs nothing.
    if (r.iconPath.empty() || r.iconPath[0] != '/' || (!svg && !EndsWithNoCase(r.iconPath, ".png")))
        return true;
    FileStatus status;
    // Follows links, so an image reached through a link is accepted and its content is copied.
    if (!GetTargetStatus(r.iconPath, status) || status.kind != FileKind::File) return true;
    std::string name = mimeType;
    // Turns "application/x-qslnfile" into "application-x-qslnfile"; the slash is there because
    // MimeTypeForIdentifier puts it in its prefix.
    name[name.find('/')] = '-';
    const std::string path = dataHome + "/icons/hicolor/" + (svg ? "scalable" : "48x48") + "/mimetypes/" +
                             name + (svg ? ".svg" : ".png");
    bool changed = false;
    return WriteFileIfChanged(path, ReadWholeFile(r.iconPath), changed, error);
}

void RunCacheTool(const char* tool, const std::string& folder) {
    CChildProcess child;
    ProcessStartInfo info;
    info.argv = {tool, folder};
    // A tool that is absent or does not start is passed over without an error, as the registration
    // files are already written.
    if (FindProgram(tool).empty() || !child.Start(info)) return;
    // Limits the wait to 30 seconds, after which the tool is stopped so that registration can
    // return.
    if (!child.WaitForEnd(kCacheUpdateWaitMs)) child.Stop();
}

}  // namespace

// "My File" gives "application/x-my-20file". A '-' in the name is itself written as "-2d", so it
// cannot be confused with the start of an escape. Names that differ only in ASCII case give the
// same type.
std::string MimeTypeForIdentifier(const std::string& identifier) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (char c : identifier) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '_') {
            name += c;
        } else {
            // The unsigned value keeps both table indexes within 0 to 15 for bytes above 0x7F:
            // 0xC3 is written as "-c3".
            const unsigned char byte = static_cast<unsigned char>(c);
            name += '-';
            name += kHex[byte >> 4];
            name += kHex[byte & 15];
        }
    }
    return "application/x-" + name;
}

bool RegisterDesktopFileTypes(const std::vector<FileTypeRegistration>& registrations, std::string* error) {
    const std::string dataHome = GetDataHomeFolder();
    bool ok = true, mimeChanged = false, desktopChanged = false;
    auto fail = [&](const std::string& reason) {
        // Only the first failure sets the text; later ones find ok already false.
        if (ok && error) *error = reason;
        ok = false;
    };
    // Desktop entry path -> its program and the mime types registered now.
    std::map<std::string, std::pair<std::string, std::set<std::string>>> entries;
    for (const FileTypeRegistration& r : registrations) {
        std::string reason = Refusal(r);
        if (!reason.empty()) {
            fail(reason);
            continue;
        }
        const std::string mimeType = MimeTypeForIdentifier(r.identifier);
        const std::string package =
            dataHome + "/mime/packages/" + mimeType.substr(std::strlen("application/x-")) + ".xml";
        bool changed = false;
        if (!WriteFileIfChanged(package, MimePackage(r, mimeType), changed, &reason) ||
            !InstallIcon(r, dataHome, mimeType, &reason)) {
            fail(reason);
            continue;
        }
        mimeChanged |= changed;
        // The key uses only the program's file name, so programs of the same name in different
        // folders share an entry, and the path registered last goes into its Exec line.
        auto& entry = entries[dataHome + "/applications/" + ProgramFileName(r.program) + ".desktop"];
        entry.first = r.program;
        entry.second.insert(mimeType);
    }
    for (auto& [path, entry] : entries) {
        auto& [program, mimeTypes] = entry;
        // Adds the types from the existing file, so registrations made by earlier calls survive
        // the rewrite.
        mimeTypes.merge(MimeTypesOfEntry(ReadWholeFile(path)));
        bool changed = false;
        std::string reason;
        if (!WriteFileIfChanged(path, DesktopEntry(program, mimeTypes), changed, &reason)) fail(reason);
        desktopChanged |= changed;
    }
    // The tools scan whole folders, so they run only after the last file is in place.
    if (mimeChanged) RunCacheTool("update-mime-database", dataHome + "/mime");
    if (desktopChanged) RunCacheTool("update-desktop-database", dataHome + "/applications");
    return ok;
}

bool RegisterDesktopFileType(const FileTypeRegistration& registration, std::string* error) {
    return RegisterDesktopFileTypes({registration}, error);
}
