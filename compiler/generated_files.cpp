// Line maps, unchanged-file checks and stale-file removal of generated sources.
#include "compiler/generated_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "compiler/debug_info_object.h"
#include "model/gen_code_writer.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

// The record for the file is added only once the writer is known to have lines, so a writer
// without lines leaves no record behind.
void RecordGeneratedFileLines(CPrgGroupDebugInfoObject& debugInfo, const CGenCodeWriter& writer,
                              const WCHAR* packageName, const WCHAR* filePath, const WCHAR* documentPath,
                              const WCHAR* dataFolder) {
    if (writer.GetLineCount() == 0) return;
    // An empty dataFolder has to be ruled out first: a comparison over zero characters succeeds
    // and would mark every document as a library document.
    const bool isLibrary = *dataFolder && _wcsnicmp(documentPath, dataFolder, wcslen(dataFolder)) == 0;
    CResultSourceFileDebugInfo* record =
        debugInfo.AddResultSourceFile(packageName, filePath, documentPath, isLibrary);
    for (std::int64_t line = 0; line < writer.GetLineCount(); ++line) {
        const GenCodeLineEntry entry = writer.GetEntry(line);
        std::int64_t backEndValue;
        // The back-end value is the raw bytes of the entry from its kind onward, as many as fill
        // 64 bits, so reordering or resizing the fields of GenCodeLineEntry changes what is
        // recorded.
        std::memcpy(&backEndValue, &entry.kind, sizeof backEndValue);
        record->AddLine(static_cast<std::uint64_t>(entry.sourceMark), backEndValue);
    }
}

bool FileHoldsBytes(const WCHAR* path, const std::string& bytes) {
    FILE_SIZE_AND_TIME info;
    // A different size settles the answer without reading the file.
    if (!GetFileSizeAndTime(path, info) || info.size != static_cast<std::int64_t>(bytes.size())) return false;
    std::ifstream file(ToOsPath(path), std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return existing == bytes;
}

void DeleteFilesNotListed(const WCHAR* folder, const CIUniqueStringArray& kept) {
    FileStatus status;
    const std::string osFolder = ToOsPath(folder);
    // The test for slashes only comes before the trailing slashes are cut, so the cut always
    // leaves a name. "/out/gen//" is checked as "/out/gen", because a trailing slash would make
    // the system look through a link.
    if (!IsAbsolutePath(folder) || osFolder.find_first_not_of('/') == std::string::npos ||
        !GetLinkStatus(osFolder.substr(0, osFolder.find_last_not_of('/') + 1), status) ||
        status.kind != FileKind::Folder)
        return;
    CMTextArray files;
    ListFolderFiles(folder, true, files, nullptr, nullptr);
    // The lookup uses the stored path; only the removal needs the system form. With an empty kept
    // list every listed file goes.
    for (std::int64_t i = 0; i < files.GetCount(); ++i)
        if (kept.Find(files.GetAt(i)) < 0) RemoveFileEntry(ToOsPath(files.GetAt(i)));
}
