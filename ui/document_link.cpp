/*
 * Sorts a document link by its prefix and reports the outcome as a code that tells which kind of
 * link failed. A file path is resolved against the document's folder and looked up on disk:
 * folders go to the link opener, while other files need the user's consent and must not look
 * executable before they reach the replaceable opener or xdg-open. The replacement is one
 * process-wide function, so setting it affects every later call.
 */
#include "ui/document_link.h"

#include <filesystem>
#include <fstream>

#include "base/system_shell.h"
#include "base/wstring.h"
#include "port/os_path.h"
#include "ui/link_opener.h"
#include "ui/message_box.h"

namespace {

std::function<bool(const WCHAR*)>& FileOpener() {
    static std::function<bool(const WCHAR*)> opener;
    return opener;
}

bool OpenWithDesktop(const WCHAR* path) {
    CWString quoted, line;
    quoted.Assign(u"\"");
    quoted.Append(path);
    quoted.Append(u"\"");
    return RunCommandLine(BuildCommandLine(u"xdg-open", quoted.GetText(), line));
}

bool StartsWith(const WCHAR* text, const char16_t* prefix, std::size_t n) {
    // substr stops at the text's end, so a link shorter than the prefix compares unequal.
    return std::u16string_view(text).substr(0, n) == std::u16string_view(prefix, n);
}

DocumentLinkResult OpenFileLink(const WCHAR* path, const WCHAR* folder, wxWindow* owner) {
    if (!*path) return kDocumentLinkFileFailed;
    std::filesystem::path target(ToOsPath(path));
    if (target.is_relative() && folder && *folder) target = std::filesystem::path(ToOsPath(folder)) / target;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (error || !std::filesystem::exists(status)) return kDocumentLinkFileFailed;
    // Normalising folds away dot segments, so the question names the same path that is then
    // checked and opened: /a/../b shows as /b.
    const std::u16string shown = FromOsPath(target.lexically_normal().string());
    if (std::filesystem::is_directory(status)) {
        const std::u16string browse = u"browse://" + shown;
        return ::OpenLink(browse.c_str()) ? kDocumentLinkOpened : kDocumentLinkFileFailed;
    }
    if (!AskYesNoDefaultNo(owner, u"是否打开外部文件\"%s\"?", shown.c_str())) return kDocumentLinkFileFailed;
    if (IsExecutableFile(shown.c_str())) return kDocumentLinkFileFailed;
    const bool opened = FileOpener() ? FileOpener()(shown.c_str()) : OpenWithDesktop(shown.c_str());
    return opened ? kDocumentLinkOpened : kDocumentLinkFileFailed;
}

}  // namespace

bool IsExecutableFile(const WCHAR* path) {
    const std::string os = ToOsPath(path);
    using std::filesystem::perms;
    std::error_code error;
    const perms mode = std::filesystem::status(os, error).permissions();
    // A failed status carries perms::unknown, which has all these bits set, so the error is tested
    // first.
    if (!error && (mode & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) return true;
    if (std::filesystem::path(os).extension() == ".desktop") return true;
    std::ifstream file(os, std::ios::binary);
    char head[4] = {};
    file.read(head, 4);
    const std::streamsize read = file.gcount();
    // Two bytes are enough for a script mark, so a file shorter than four still counts here.
    if (read >= 2 && head[0] == '#' && head[1] == '!') return true;
    return read == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

void SetDocumentFileOpener(std::function<bool(const WCHAR* path)> opener) { FileOpener() = std::move(opener); }

DocumentLinkResult OpenDocumentLink(const WCHAR* link, const WCHAR* documentFolder,
                                    const std::function<bool(const WCHAR* name)>& gotoBookmark, wxWindow* owner) {
    if (!link || !*link) return kDocumentLinkFailed;
    // The skip leaves what follows the two slashes: a third slash makes the path absolute, without
    // it the path is relative to the document's folder.
    if (StartsWith(link, u"file://", 7)) return OpenFileLink(link + 7, documentFolder, owner);
    if (StartsWith(link, u"mark://", 7))
        return gotoBookmark && gotoBookmark(link + 7) ? kDocumentLinkOpened : kDocumentLinkBookmarkFailed;
    // Web addresses and the browse form; the opener refuses every other scheme.
    return ::OpenLink(link) ? kDocumentLinkOpened : kDocumentLinkFailed;
}
