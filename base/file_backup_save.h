// Saving a file and keeping numbered backups of what it held before: the bytes go to the target's
// temporary file, reach the disk and are read back; unchanged content leaves the target alone; else
// the previous file stays as a numbered backup and the new file is renamed over the target.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

struct CBackupSaveOptions {
    std::int32_t backupCount = 0;       // backups kept per file; below 1 none
    const WCHAR* backupRoot = nullptr;  // an absolute folder mirroring the targets' folders; empty: beside
};

enum class BackupSaveResult {
    kSaved,
    kUnchanged,    // the target already held these bytes: nothing was touched
    kEmptyPath,    // refused before anything was written
    kReadOnly,     // refused before anything was written
    kNoExtension,  // refused before anything was written
    kWriteFailed,  // the temporary file could not be written, synced or read back: it is gone
    kMoveFailed,   // the temporary file could not replace the target: it stays beside it
};

// What a save gave up on the way and went on without.
struct CBackupSaveNotice {
    enum Kind {
        kBackupNotMade,          // first: the target, second: the backup's path
        kBackupFolderNotMade,    // first: the mirrored folder; the backup goes beside the target
        kBackupRootNotAbsolute,  // first: the configured root; the backup goes beside the target
    };
    Kind kind;
    CWString first;
    CWString second;
};

// Saves n bytes to path (a stored path). A path that is a symbolic link saves into the file it names.
// The new file keeps the old one's permission bits. With keepBackup and a backup count of at least 1,
// the old file becomes backup number (largest found + 1) and the oldest are deleted so that no more
// than the count remain; the target itself is never deleted: the rename replaces it at once.
BackupSaveResult SaveFileWithBackups(const WCHAR* path, const void* data, std::int64_t n, bool keepBackup,
                                     const CBackupSaveOptions& options,
                                     std::vector<CBackupSaveNotice>& notices);

// The two parts a backup name is made of: the file name up to its extension ("order.main" of
// "order.main.q") and the extension with its dot (".9.png" counts as one). False without extension.
bool GetBackupNameParts(const WCHAR* path, CWString& title, CWString& extension);
// The number of a backup of title and extension: name is title, "_", decimal digits, ".~qbak" and the
// extension (title, ".~qbak" and extension compared without regard to ASCII case); -1 otherwise.
std::int64_t GetBackupNumber(const WCHAR* name, const WCHAR* title, const WCHAR* extension);
// The folder the backups of files in folder (a stored folder path ending with '\') go to: folder
// itself without a root, or the root followed by folder without its drive colon and leading
// backslash, unless folder already lies under the root. The folder is created; a folder that cannot
// be made or a root that is not absolute gives folder, with a notice.
const WCHAR* GetBackupFolder(const WCHAR* folder, const WCHAR* root, CWString& out,
                             std::vector<CBackupSaveNotice>& notices);
