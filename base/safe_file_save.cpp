// Safe whole-file saves through the target's one temporary file and a rename.
#include "base/safe_file_save.h"

#include <cstdio>
#include <string>

#include "base/base_file.h"
#include "port/file_sync.h"
#include "port/os_path.h"

// Writes new content beside the target and renames it into place. BeginSafeSave opens the
// temporary file, the caller writes, flushes and closes it, and EndSafeSave renames or removes it;
// both must get the same target, since each derives the temporary name from it.
// SaveBytesToFileSafely runs that sequence, while SaveRemadeFileBytes has its own on C stdio.
CWString SafeSaveTemporaryPath(const WCHAR* target) {
    CWString temporary(target);
    temporary.Append(u".tmp.~qbak");
    return temporary;
}

bool BeginSafeSave(CDiskFile& file, const WCHAR* target) {
    return !IsEmptyText(target) && file.OpenFresh(SafeSaveTemporaryPath(target).GetText(), target);
}

bool EndSafeSave(const WCHAR* target, bool written) {
    const std::string temporary = ToOsPath(SafeSaveTemporaryPath(target).GetText());
    if (written && RenameAndSyncFolder(temporary, ToOsPath(target))) return true;
    std::remove(temporary.c_str());
    return false;
}

bool SaveBytesToFileSafely(const WCHAR* path, const void* data, std::int64_t n) {
    if (n < 0) return false;
    CDiskFile file;
    if (!BeginSafeSave(file, path)) return false;
    // With n == 0 the write is skipped but the flush is not, so an empty file replaces the target.
    const bool written = (n == 0 || file.Write(data, n)) && file.FlushToDisk();
    file.Close();
    return EndSafeSave(path, written);
}

bool SaveRemadeFileBytes(const WCHAR* path, const void* data, std::int64_t n) {
    if (n < 0 || IsEmptyText(path)) return false;
    const std::string target = ToOsPath(path);
    const std::string temporary = ToOsPath(SafeSaveTemporaryPath(path).GetText());
    std::FILE* file = OpenFreshFile(temporary, target);
    if (!file) return false;
    const auto size = static_cast<std::size_t>(n);
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the file only in fclose, so its result counts as part of the write.
    const bool closed = std::fclose(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}
