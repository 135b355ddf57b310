// Files a build copies into its folders and the generated files it writes, with their messages.
#include <filesystem>
#include <system_error>

#include "base/folder_files.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "system/plugin_file_helpers.h"

namespace {

// Copies the tree below source into target file by file (unchanged files skipped), without entering
// linked folders: a link is copied as a link. Source and target of each failed copy go to failures.
bool CopyTreeWithoutLinks(const std::filesystem::path& source, const std::filesystem::path& target,
                          CMTextArray& failures) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status looks at the entry itself, so a source that is a link, a plain file or
    // missing ends here with false and leaves failures empty.
    if (!fs::is_directory(fs::symlink_status(source, error))) return false;
    bool ok = true;
    // The error_code forms report through error instead of throwing; a failed step ends the loop.
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::path to = target / it->path().filename();
        // A linked folder is no directory by this test and falls through to the file copy, so a
        // link pointing back up the tree cannot cause endless recursion.
        if (fs::is_directory(it->symlink_status(error))) {
            fs::create_directories(to, error);
            // The recursive call stands left of && so that it still runs after an earlier failure;
            // swapped, one bad file would leave the later subfolders uncopied.
            ok = CopyTreeWithoutLinks(it->path(), to, failures) && ok;
            continue;
        }
        const std::u16string from = FromOsPath(it->path().string()), into = FromOsPath(to.string());
        fs::create_directories(target, error);
        if (CopyFileByMode(from.c_str(), into.c_str(), kCopyWhenChanged)) continue;
        failures.Add(from.c_str());
        failures.Add(into.c_str());
        ok = false;
    }
    // At this point error holds the result of the last iterator step, so a listing that broke off
    // gives false even if each file reached was copied.
    return ok && !error;
}

}  // namespace

bool CPACompiler::CopyFolderContent(CPrgElement* element, const WCHAR* sourceFolder,
                                    const WCHAR* targetFolder) {
    CMTextArray failures;  // source and target of each failed file
    if (CopyTreeWithoutLinks(ToOsPath(sourceFolder), ToOsPath(targetFolder), failures)) return true;
    const std::u16string source = ToOsPathText(sourceFolder), target = ToOsPathText(targetFolder);
    // With no pair recorded, the source was not a real folder or could not be listed to its end,
    // so there are no files to name.
    if (failures.GetCount() < 2) {
        OutputCatalogueMessage(this, element, kPaMsgCopyFolderFailed, source.c_str(), target.c_str());
        return false;
    }
    OutputCatalogueMessage(this, element, kPaMsgCopyFolderFailedDetails, source.c_str(), target.c_str());
    // Texts come in pairs: four entries give item 1 from indexes 0 and 1, and item 2 from 2 and 3.
    for (std::int64_t i = 0; i + 1 < failures.GetCount(); i += 2)
        OutputCatalogueMessage(this, element, kPaMsgCopyFolderFailedItem, static_cast<int>(i / 2 + 1),
                               ToOsPathText(failures.GetAt(i)).c_str(),
                               ToOsPathText(failures.GetAt(i + 1)).c_str());
    return false;
}

bool CPACompiler::CopyFileToFolder(CPrgElement* element, const WCHAR* caption, const WCHAR* source,
                                   const WCHAR* targetFolder, const WCHAR* fileName) {
    // Units up to 0xFF pass, so é (0xE9) is accepted and 安 (0x5B89) is refused before the disk is
    // touched. A null name skips the loop.
    for (const WCHAR* p = fileName; p && *p; ++p) {
        if (*p <= 0xFF) continue;
        OutputCatalogueMessage(this, element, kPaMsgFileNameNotAscii, fileName);
        return false;
    }
    CWString target(targetFolder);
    if (!target.EndsWithChar(u'\\')) target.AppendBackslash();
    target.Append(fileName);
    // Equal size and write time count as already copied, which spares the copy on repeated builds.
    if (HasSameSizeAndWriteTime(source, target.GetText())) return true;
    if (!PathExists(targetFolder) && !CreateFolderTree(targetFolder)) {
        OutputCatalogueMessage(this, element, kPaMsgCreateFolderFailed, ToOsPathText(targetFolder).c_str());
        return false;
    }
    if (CopyFileByMode(source, target.GetText(), kCopyOverwrite)) return true;
    const std::u16string shownSource = ToOsPathText(source), shownTarget = ToOsPathText(target.GetText());
    // The cause is worked out after the failure by looking at the disk: a missing source comes
    // first, then a target that is present, then the general message.
    if (!PathExists(source))
        OutputCatalogueMessage(this, element, kPaMsgSetFileMissing, caption, shownSource.c_str());
    else if (PathExists(target.GetText()))
        OutputCatalogueMessage(this, element, kPaMsgCopyTargetExists, shownSource.c_str(),
                               shownTarget.c_str());
    else
        OutputCatalogueMessage(this, element, kPaMsgCopyFileFailed, shownSource.c_str(), shownTarget.c_str());
    return false;
}

bool CPACompiler::WriteGeneratedFile(const WCHAR* text, const WCHAR* path, CPrgElement* element) {
    if (WriteTextFileUtf8(text, path)) return true;
    OutputCatalogueMessage(this, element, kPaMsgWriteFileFailed, ToOsPathText(path).c_str());
    return false;
}
