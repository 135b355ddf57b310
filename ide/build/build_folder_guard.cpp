// Marked intermediate folders.
#include "ide/build/build_folder_guard.h"

#include "base/folder_files.h"
#include "base/safe_file_save.h"
#include "port/os_path.h"
#include "port/special_folders.h"
#include "port/wide_crt.h"

namespace {

CWString WithBackslash(const WCHAR* folder) {
    CWString out(folder);
    if (!out.IsEmpty() && !out.EndsWithChar(u'\\')) out.AppendBackslash();
    return out;
}

CWString MarkerPath(const WCHAR* folder) {
    CWString path = WithBackslash(folder);
    path.Append(kIntermediateMarkerName);
    return path;
}

bool WriteMarker(const WCHAR* folder) {
    static constexpr char kText[] = "quarrdev intermediate build folder\n";
    // The size less one leaves the string's terminating zero out of the file.
    return SaveBytesToFileSafely(MarkerPath(folder).GetText(), kText, sizeof(kText) - 1);
}

}  // namespace

bool IsInsideFolder(const WCHAR* path, const WCHAR* folder) {
    const CWString base = WithBackslash(folder);
    const CWString full = WithBackslash(path);
    // A folder counts as inside itself, and an empty folder contains nothing.
    return !base.IsEmpty() && full.GetLength() >= base.GetLength() &&
           _wcsnicmp(full.GetText(), base.GetText(), static_cast<std::size_t>(base.GetLength())) == 0;
}

CProtectedFolders MakeProtectedFolders(const WCHAR* userRoot, const WCHAR* installRoot) {
    CProtectedFolders out;
    out.userRoot = WithBackslash(userRoot);
    out.installRoot = WithBackslash(installRoot);
    out.home = WithBackslash(FromOsPath(GetHomeFolder()).c_str());
    return out;
}

bool IsProtectedFolder(const WCHAR* folder, const CProtectedFolders& protectedFolders) {
    const CWString self = WithBackslash(folder);
    if (self.GetLength() <= 1) return true;  // empty or the root
    for (const CWString* other :
         {&protectedFolders.userRoot, &protectedFolders.installRoot, &protectedFolders.home})
        if (!other->IsEmpty() && IsInsideFolder(other->GetText(), self.GetText())) return true;
    return false;
}

bool CreateMarkedFolder(const WCHAR* folder) {
    // A folder that was there before is accepted but gets no marker, so DeleteMarkedFolder will
    // refuse to empty it.
    if (PathExists(folder)) return true;
    return CreateFolderTree(folder) && WriteMarker(folder);
}

bool IsMarkedFolder(const WCHAR* folder) { return PathExists(MarkerPath(folder).GetText()); }

bool DeleteMarkedFolder(const WCHAR* folder, bool keepFolder, const CProtectedFolders& protectedFolders) {
    if (IsProtectedFolder(folder, protectedFolders)) return false;
    if (!PathExists(folder)) return true;
    if (!IsMarkedFolder(folder)) return false;
    if (!keepFolder) return DeleteFolderTree(folder, kDeleteFolderAndContents);
    // Emptying takes the marker away with the other contents; without a new one the next call
    // would refuse the folder.
    return DeleteFolderTree(folder, kDeleteContentsOnly) && WriteMarker(folder);
}
