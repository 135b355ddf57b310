// Saves with numbered backups of the previous file.
#include "base/file_backup_save.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "base/base_file.h"
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/mem.h"
#include "base/safe_file_save.h"
#include "port/file_sync.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Replaces a file's content through a temporary file that is written, synced and read back before
// the target is touched. SaveFileWithBackups leads: it follows a link, refuses unsuitable targets,
// drops the temporary file when the content is unchanged, and otherwise lets MakeBackup keep the
// old file before the rename. Backup numbers are read from the names in the backup folder on each
// save, so no counter is stored anywhere. Trouble with a backup only adds a notice; the save
// itself goes on.
constexpr WCHAR kBackupMark[] = u".~qbak";
// More digits than this are no number of ours.
constexpr int kMaxBackupDigits = 15;

bool IsAbsoluteRoot(const WCHAR* root) {
    if (root[0] == u'\\') return true;
    // Each later unit is looked at only after the one before it matched, so a short root is not
    // read past its end. "D:bak" fails here because a drive without a backslash is relative.
    const bool drive = (root[0] >= u'A' && root[0] <= u'Z') || (root[0] >= u'a' && root[0] <= u'z');
    return drive && root[1] == u':' && root[2] == u'\\';
}

// The file path names, with a link followed to the file it names; false for a dangling link.
bool ResolveTarget(const WCHAR* path, CWString& out) {
    FileStatus status;
    // A path that does not exist yet also ends here and is used as given, which is how new files
    // get saved.
    if (!GetLinkStatus(ToOsPath(path), status) || status.kind != FileKind::Link) {
        out.Assign(path);
        return true;
    }
    const std::string real = GetRealPath(ToOsPath(path));
    if (real.empty()) return false;
    out.Assign(FromOsPath(real).c_str());
    return true;
}

// Writes the bytes to the temporary file, pushes them to the disk and reads them back; the
// temporary file is removed unless all of that worked.
bool WriteVerifiedTemporary(const WCHAR* target, const void* data, std::int64_t n) {
    CDiskFile file;
    if (!BeginSafeSave(file, target)) return false;
    // With n of 0 neither Write nor memcmp sees data, so data may be null for an empty file.
    bool written = (n == 0 || file.Write(data, n)) && file.FlushToDisk();
    // Closed before the check, because the file is read back by its name.
    file.Close();
    const CWString temporary = SafeSaveTemporaryPath(target);
    if (written) {
        CMMem back;
        // The length is compared first, so memcmp runs only over n bytes that were really loaded.
        written =
            back.LoadFile(temporary.GetText()) == n && (n == 0 || std::memcmp(back.GetData(), data, n) == 0);
    }
    if (!written) RemoveFileEntry(ToOsPath(temporary.GetText()));
    return written;
}

bool HoldsBytes(const WCHAR* path, const void* data, std::int64_t n) {
    FileStatus status;
    // The size test spares loading a file that cannot be equal.
    if (!GetTargetStatus(ToOsPath(path), status) || status.kind != FileKind::File || status.size != n)
        return false;
    CMMem old;
    return old.LoadFile(path) == n && (n == 0 || std::memcmp(old.GetData(), data, n) == 0);
}

// The backups of title and extension in folder by number; of two names with one number the first
// listed counts.
std::map<std::int64_t, CWString> ListBackups(const WCHAR* folder, const WCHAR* title,
                                             const WCHAR* extension) {
    // The map's ascending order is what MakeBackup relies on: the first entry is the oldest
    // backup, the last holds the largest number.
    std::map<std::int64_t, CWString> backups;
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToOsPath(folder), entries)) return backups;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::File && entry.kind != FileKind::Link) continue;
        const std::u16string name = Utf8ToUtf16(entry.name.data(), entry.name.size());
        const std::int64_t number = GetBackupNumber(name.c_str(), title, extension);
        // "order_1.~qbak.q" and "order_01.~qbak.q" both have number 1; the one dropped here is
        // neither counted nor deleted later.
        if (number >= 0) backups.emplace(number, CWString(name.c_str()));
    }
    return backups;
}

void MakeBackup(const WCHAR* target, const CBackupSaveOptions& options,
                std::vector<CBackupSaveNotice>& notices) {
    CWString folder, backupFolder, title, extension;
    ExtractFolderPath(target, folder);
    if (!GetBackupNameParts(target, title, extension)) return;
    GetBackupFolder(folder.GetText(), options.backupRoot, backupFolder, notices);
    const std::map<std::int64_t, CWString> backups =
        ListBackups(backupFolder.GetText(), title.GetText(), extension.GetText());
    // Taken before the deletions, so numbers go on rising even when every old backup goes: with a
    // count of 1 and only number 7 present, 7 is deleted and the new one is 8.
    const std::int64_t largest = backups.empty() ? 0 : backups.rbegin()->first;
    // The extra 1 makes room for the backup about to be made: 5 found with a count of 3 gives 3
    // deletions, leaving 2 and the new one.
    std::int64_t surplus = static_cast<std::int64_t>(backups.size()) - options.backupCount + 1;
    for (auto it = backups.begin(); surplus > 0 && it != backups.end(); ++it, --surplus) {
        CWString old(backupFolder.GetText());
        old.Append(it->second.GetText());
        RemoveFileEntry(ToOsPath(old.GetText()));
    }
    CWString backup(backupFolder.GetText());
    backup.AppendFormat(u"%s_%I64d%s%s", title.GetText(), largest + 1, kBackupMark, extension.GetText());
    // The target keeps its name meanwhile. Should the backup be a link to the same file, it still
    // holds the old content afterwards, because the save renames a new file over the target and
    // does not write into the old one.
    if (!LinkOrCopyFileSynced(ToOsPath(target), ToOsPath(backup.GetText())))
        notices.push_back({CBackupSaveNotice::kBackupNotMade, CWString(target), std::move(backup)});
}

}  // namespace

bool GetBackupNameParts(const WCHAR* path, CWString& title, CWString& extension) {
    const WCHAR* name = GetFileNamePart(path);
    const WCHAR* dot = FindFileExt(name);
    if (!dot) return false;
    title.AssignN(name, dot - name);
    extension.Assign(dot);
    return true;
}

std::int64_t GetBackupNumber(const WCHAR* name, const WCHAR* title, const WCHAR* extension) {
    const std::size_t titleLength = wcslen(title);
    // The length test comes first so that name[titleLength] is a unit of the name and not its end.
    if (wcslen(name) <= titleLength || _wcsnicmp(name, title, titleLength) != 0 || name[titleLength] != u'_')
        return -1;
    const WCHAR* p = name + titleLength + 1;
    std::int64_t number = 0;
    int digits = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p, ++digits) {
        // Fifteen digits stay far below the 64-bit limit, so neither this sum nor the largest
        // number plus 1 can overflow.
        if (digits == kMaxBackupDigits) return -1;
        number = number * 10 + (*p - u'0');
    }
    const std::size_t markLength = wcslen(kBackupMark);
    if (digits == 0 || _wcsnicmp(p, kBackupMark, markLength) != 0) return -1;
    // The whole rest must be the extension: for title "order.main" and ".q",
    // "order.main_3.~qbak.q" gives 3, while a further unit at the end gives -1.
    return _wcsicmp(p + markLength, extension) == 0 ? number : -1;
}

const WCHAR* GetBackupFolder(const WCHAR* folder, const WCHAR* root, CWString& out,
                             std::vector<CBackupSaveNotice>& notices) {
    // Set first, so that every early return below already delivers the fallback folder.
    out.Assign(folder);
    if (IsEmptyText(root)) return out.GetText();
    if (!IsAbsoluteRoot(root)) {
        notices.push_back({CBackupSaveNotice::kBackupRootNotAbsolute, CWString(root), CWString()});
        return out.GetText();
    }
    CWString mirror(root);
    if (!mirror.EndsWithChar(u'\\')) mirror.AppendBackslash();
    // The closing backslash on mirror keeps "D:\bak2\" from counting as a folder under "D:\bak".
    if (_wcsnicmp(folder, mirror.GetText(), static_cast<std::size_t>(mirror.GetLength())) == 0)
        return out.GetText();
    CWString rest;
    const WCHAR* colon = wcschr(folder, u':');
    if (colon) {
        // The drive letter stays as a folder name, which keeps equal paths on different drives
        // apart: "C:\work\" under the root "D:\bak" becomes "D:\bak\C\work\".
        rest.AssignN(folder, colon - folder);
        rest.Append(colon + 1);
    } else {
        rest.Assign(folder);
    }
    const WCHAR* tail = rest.GetText();
    mirror.Append(*tail == u'\\' ? tail + 1 : tail);
    if (!CreateFolderTree(mirror.GetText())) {
        notices.push_back({CBackupSaveNotice::kBackupFolderNotMade, std::move(mirror), CWString()});
        return out.GetText();
    }
    out.SwapBlock(mirror);
    return out.GetText();
}

BackupSaveResult SaveFileWithBackups(const WCHAR* path, const void* data, std::int64_t n, bool keepBackup,
                                     const CBackupSaveOptions& options,
                                     std::vector<CBackupSaveNotice>& notices) {
    if (IsEmptyText(path)) return BackupSaveResult::kEmptyPath;
    CWString target;
    if (!ResolveTarget(path, target) || n < 0) return BackupSaveResult::kWriteFailed;
    const std::string osTarget = ToOsPath(target.GetText());
    if (IsReadOnlyFile(osTarget)) return BackupSaveResult::kReadOnly;
    // Needed even without backups being kept; backup names are split at the extension.
    if (!FindFileExt(GetFileNamePart(target.GetText()))) return BackupSaveResult::kNoExtension;
    if (!WriteVerifiedTemporary(target.GetText(), data, n)) return BackupSaveResult::kWriteFailed;
    const CWString temporary = SafeSaveTemporaryPath(target.GetText());
    if (HoldsBytes(target.GetText(), data, n)) {
        RemoveFileEntry(ToOsPath(temporary.GetText()));
        return BackupSaveResult::kUnchanged;
    }
    FileStatus status;
    // A target that does not exist yet has nothing to back up. The backup must come before the
    // rename, after which the old content is no longer reachable under the target's name.
    if (keepBackup && options.backupCount >= 1 && GetTargetStatus(osTarget, status) &&
        status.kind == FileKind::File)
        MakeBackup(target.GetText(), options, notices);
    if (!RenameAndSyncFolder(ToOsPath(temporary.GetText()), osTarget)) return BackupSaveResult::kMoveFailed;
    return BackupSaveResult::kSaved;
}
