// Safe whole-file saves through a temporary file and a rename.
#include "base/safe_file_save.h"

#include <cstdio>
#include <string>

#include "base/base_file.h"
#include "base/random_source.h"
#include "port/os_path.h"

bool SaveBytesToFileSafely(const WCHAR* path, const void* data, std::int64_t n) {
    if (IsEmptyText(path) || n < 0) return false;
    CWString temporary;
    temporary.Format(u"%s.%08X.tmp", path, NextRandomWord());
    CDiskFile file;
    if (!file.Open(temporary.GetText(), CBaseFile::kOpenWrite)) return false;
    bool saved = (n == 0 || file.Write(data, n)) && file.FlushToDisk();
    file.Close();
    std::string temporaryOs = ToOsPath(temporary.GetText());
    if (saved) saved = std::rename(temporaryOs.c_str(), ToOsPath(path).c_str()) == 0;
    if (!saved) std::remove(temporaryOs.c_str());
    return saved;
}
