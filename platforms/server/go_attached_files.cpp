// Copying a build's attached files and folders next to its program.
#include "platforms/server/go_attached_files.h"

#include <cerrno>
#include <string>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "platforms/server/server_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "system/plugin_system_helpers.h"

namespace {

std::u16string Shown(const std::u16string& path) {
    const std::string os = ToOsPath(path.c_str());
    return Utf8ToUtf16(os.data(), os.size());
}

// Whether the real path inner is the real folder outer or lies below it.
bool IsSameOrBelow(const std::string& inner, const std::string& outer) {
    return inner == outer || inner.starts_with(outer.back() == '/' ? outer : outer + "/");
}

// Whether the folder target is the folder source or lies below it (by real paths): a copy would then
// walk into what it has just made.
bool IsInsideFolder(const std::u16string& target, const std::u16string& source) {
    const std::string real = GetRealPath(ToOsPath(source.c_str()));
    const std::string realTarget = GetRealPath(ToOsPath(target.c_str()));
    if (real.empty() || realTarget.empty()) return false;
    return IsSameOrBelow(realTarget, real);
}

// Whether the subfolder text of an entry names a folder inside the output folder, resolved as the
// system will resolve it: ".." steps to the parent of what is resolved so far and every existing
// component is followed through its links. An absolute subfolder never is.
bool IsSubfolderInside(const std::u16string& subfolder, const WCHAR* outputFolder) {
    const std::string sub = ToOsPath(subfolder.c_str());
    const std::string base = GetRealPath(ToOsPath(outputFolder));
    if (base.empty() || IsAbsolutePath(subfolder.c_str()) || sub.starts_with('/')) return false;
    std::string current = base;
    for (std::size_t start = 0; start <= sub.size();) {
        std::size_t end = sub.find('/', start);
        if (end == std::string::npos) end = sub.size();
        const std::string part = sub.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.substr(0, current.rfind('/'));
            if (current.empty()) current = "/";
            continue;
        }
        current += (current.back() == '/' ? "" : "/") + part;
        if (std::string real = GetRealPath(current); !real.empty()) current = std::move(real);
    }
    return IsSameOrBelow(current, base);
}

// CreateFolderTree also answers true when a file holds the name.
bool MakeTargetFolder(const std::u16string& folder) {
    FileStatus status;
    return CreateFolderTree(folder.c_str()) && GetTargetStatus(ToOsPath(folder.c_str()), status) &&
           status.kind == FileKind::Folder;
}

bool CopyAttachedFolder(const AttachedFileEntry& entry, const std::u16string& source,
                        const std::u16string& target, IMessageOuter* sink) {
    CMTextArray failures;
    if (!IsInsideFolder(target, source) &&
        CopyFolderTree(source.c_str(), target.c_str(), kCopyWhenChanged, &failures))
        return true;
    if (failures.GetCount() == 0) {
        ReportServerMessage(sink, entry.element, kPsMsgFolderCopyFailed, Shown(source).c_str(),
                            Shown(target).c_str());
        return false;
    }
    ReportServerMessage(sink, entry.element, kPsMsgFolderCopyFailedFiles, Shown(source).c_str(),
                        Shown(target).c_str());
    for (std::int64_t i = 0; i + 1 < failures.GetCount(); i += 2)
        ReportServerMessage(sink, entry.element, kPsMsgFolderCopyFailedFile, static_cast<int>(i / 2 + 1),
                            Shown(failures.GetAt(i)).c_str(), Shown(failures.GetAt(i + 1)).c_str());
    return false;
}

bool CopyAttachedFile(const AttachedFileEntry& entry, const std::u16string& source,
                      const std::u16string& targetFolder, IMessageOuter* sink) {
    const std::u16string target = targetFolder + GetFileNamePart(source.c_str());
    if (_wcsicmp(source.c_str(), target.c_str()) == 0) return true;
    errno = 0;
    if (CopyFileByMode(source.c_str(), target.c_str(), kCopyWhenChanged)) return true;
    ReportServerMessage(sink, entry.element,
                        errno == EEXIST ? kPsMsgFileCopyTargetExists : kPsMsgFileCopyFailed,
                        Shown(source).c_str(), Shown(target).c_str());
    return false;
}

bool CopyAttachedEntry(const AttachedFileEntry& entry, const WCHAR* outputFolder, IMessageOuter* sink) {
    const std::size_t mark = entry.text.find(u'>');
    const std::u16string source = entry.text.substr(0, mark);
    FileStatus status;
    if (!GetLinkStatus(ToOsPath(source.c_str()), status)) {
        ReportServerMessage(sink, entry.element, kPsMsgPathNotFound, Shown(source).c_str());
        return false;
    }
    const bool folder = status.kind == FileKind::Folder;
    std::u16string targetFolder = outputFolder;
    if (mark != std::u16string::npos) {
        const std::u16string subfolder = entry.text.substr(mark + 1);
        targetFolder += subfolder;
        if (targetFolder.back() != u'\\') targetFolder += u'\\';
        // A destination outside the output folder is refused before anything is written.
        if (!IsSubfolderInside(subfolder, outputFolder)) {
            ReportServerMessage(sink, entry.element, folder ? kPsMsgFolderCopyFailed : kPsMsgFileCopyFailed,
                                Shown(source).c_str(), Shown(targetFolder).c_str());
            return false;
        }
        if (!MakeTargetFolder(targetFolder)) {
            ReportServerMessage(sink, entry.element, kPsMsgFolderNotCreated, Shown(targetFolder).c_str());
            return false;
        }
    }
    if (folder) return CopyAttachedFolder(entry, source, targetFolder, sink);
    return CopyAttachedFile(entry, source, targetFolder, sink);
}

}  // namespace

bool CopyAttachedFileEntries(const std::vector<AttachedFileEntry>& entries, const WCHAR* outputFolder,
                             IMessageOuter* sink) {
    bool copied = true;
    for (const AttachedFileEntry& entry : entries)
        if (!CopyAttachedEntry(entry, outputFolder, sink)) copied = false;
    return copied;
}
