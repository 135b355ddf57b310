// File types, links, child programs and libraries over the port's desktop and process services.
#include "base/system_shell.h"

#include "base/url_escape.h"
#include "port/command_line.h"
#include "port/file_types.h"
#include "port/open_link.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Turns the program's 16-bit text into system paths or UTF-8 and passes it to the port's desktop,
// process and module services. Empty required input is refused before any service is called.
// OpenUrl routes by prefix, either to ShowFileInExplorer or to the desktop's opener, and
// RunCommandLine splits its text through CommandLineToSystemArgs before starting the process.
std::string Utf8(const WCHAR* text) { return text ? Utf16ToUtf8(text, wcslen(text)) : std::string(); }

}  // namespace

bool MakeFileTypeRegistration(const WCHAR* program, const WCHAR* extensionKey, const WCHAR* identifier,
                              const WCHAR* iconPath, int iconIndex, const WCHAR* description,
                              FileTypeRegistration& registration) {
    // Checked before any field is set, so a refusal leaves the registration as it was.
    if (IsEmptyText(identifier) || iconIndex == -1) return false;
    std::string self = GetModuleFilePath(nullptr);
    registration.program = IsEmptyText(program) ? self : ToOsPath(program);
    registration.iconPath = IsEmptyText(iconPath) ? self : ToOsPath(iconPath);
    registration.extension = Utf8(extensionKey);
    registration.identifier = Utf8(identifier);
    registration.description = Utf8(description);
    return true;
}

bool RegisterFileType(const WCHAR* program, const WCHAR* extensionKey, const WCHAR* identifier,
                      const WCHAR* iconPath, int iconIndex, const WCHAR* description) {
    FileTypeRegistration registration;
    return MakeFileTypeRegistration(program, extensionKey, identifier, iconPath, iconIndex, description,
                                    registration) &&
           RegisterDesktopFileType(registration);
}

bool ShowFileInExplorer(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    // Trailing slashes are dropped so that a folder is shown inside its parent: "/home/docs/"
    // becomes "/home/docs". A lone "/" stays.
    std::string file = ToOsPath(path);
    while (file.size() > 1 && file.back() == '/') file.pop_back();
    if (!file.empty() && file[0] == '/') {
        const std::u16string wide = Utf8ToUtf16(file.data(), file.size());
        CWString escaped;
        if (ShowItemInFileManager("file://" + Utf8(UrlEscape(wide.c_str(), escaped)))) return true;
    }
    std::size_t slash = file.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/home/a.txt" gives "/home".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    return OpenWithDesktop(folder);
}

bool OpenUrl(const WCHAR* link) {
    if (IsEmptyText(link)) return false;
    static constexpr WCHAR kBrowse[] = u"browse://";
    if (StartsWithNoCase(link, kBrowse)) return ShowFileInExplorer(link + wcslen(kBrowse));
    // Other schemes, such as "mailto:", are refused and never reach the desktop's opener.
    if (!StartsWithNoCase(link, u"http://") && !StartsWithNoCase(link, u"https://")) return false;
    return OpenWithDesktop(Utf8(link));
}

std::vector<std::string> CommandLineToSystemArgs(const WCHAR* commandLine) {
    std::vector<std::string> args;
    // Only the first item, the program, is converted as a path; the others may be options or plain
    // text, so they change encoding only.
    for (const std::u16string& arg : SplitCommandLine(commandLine))
        args.push_back(args.empty() ? ToOsPath(arg.c_str()) : Utf16ToUtf8(arg.data(), arg.size()));
    return args;
}

bool RunCommandLine(const WCHAR* commandLine) {
    std::vector<std::string> args = CommandLineToSystemArgs(commandLine);
    return !args.empty() && StartDetachedProcess(args);
}

const WCHAR* BuildCommandLine(const WCHAR* program, const WCHAR* arguments, CWString& out) {
    // Only a space in the program brings quotes; without them, splitting the line would cut the
    // path there. The arguments are appended as given, so the caller must quote those that need
    // it.
    bool quote = program && wcschr(program, u' ');
    out.Assign(quote ? u"\"" : u"");
    out.Append(program);
    if (quote) out.AddChar(u'"');
    if (!IsEmptyText(arguments)) {
        out.AddChar(u' ');
        out.Append(arguments);
    }
    return out.GetText();
}

HMODULE LoadLibraryInOwnFolder(const WCHAR* path) {
    if (IsEmptyText(path)) return nullptr;
    return LoadModule(ToOsPath(path));
}

COLORREF ScaleColor(COLORREF colour, double factor) {
    COLORREF result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Adding 0.5 makes the cast round to nearest: 101 * 0.5 + 0.5 is 51. Clamping comes before
        // the cast, because converting a negative or too large double to an unsigned type is
        // undefined; 200 * 1.5 gives 255. The top byte of the colour is not carried over and ends
        // as 0.
        double scaled = static_cast<double>((colour >> shift) & 0xFF) * factor + 0.5;
        COLORREF byte = scaled <= 0 ? 0 : scaled >= 255 ? 255 : static_cast<COLORREF>(scaled);
        result |= byte << shift;
    }
    return result;
}
