// Copying a build's attached files and folders next to its program.
#include "platforms/server/go_attached_files.h"

#include <cerrno>
#include <string>

#include "base/file_name_parts.h"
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

// Whether the folder target is the folder source or lies below it (by real paths): a copy would then
// walk into what it has just made.
bool IsInsideFolder(const std::u16string& target, const std::u16string& source) {
    const std::string real = GetRealPath(ToOsPath(source.c_str()));
    const std::string realTarget = GetRealPath(ToOsPath(target.c_str()));
    if (real.empty() || realTarget.empty()) return false;
    return realTarget == real || realTarget.starts_with(real.back() == '/' ? real : real + "/");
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
    std::u16string source = entry.text;
    std::u16string targetFolder = outputFolder;
    if (const std::size_t mark = entry.text.find(u'>'); mark != std::u16string::npos) {
        source = entry.text.substr(0, mark);
        targetFolder += entry.text.substr(mark + 1);
        if (targetFolder.back() != u'\\') targetFolder += u'\\';
        if (!MakeTargetFolder(targetFolder)) {
            ReportServerMessage(sink, entry.element, kPsMsgFolderNotCreated, Shown(targetFolder).c_str());
            return false;
        }
    }
    FileStatus status;
    if (!GetLinkStatus(ToOsPath(source.c_str()), status)) {
        ReportServerMessage(sink, entry.element, kPsMsgPathNotFound, Shown(source).c_str());
        return false;
    }
    if (status.kind == FileKind::Folder) return CopyAttachedFolder(entry, source, targetFolder, sink);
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
