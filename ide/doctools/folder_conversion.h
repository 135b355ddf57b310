// Folder conversion: a whole folder tree mirrored into a new or empty folder, with program documents
// converted to another form, the document suffixes recorded in project and module definition files
// updated, and solution, project, module definition, configuration and text-form files in UTF-8.
// Nothing is written over an existing file and no source file changes.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "ide/doctools/format_conversion.h"

struct CDocToolsContext;

// The operation flags of a folder conversion.
enum FolderConversionFlag : int {
    kConvertProgramDocuments = 1,
    kUpdateRecordedSuffixes = 2,
    kSolutionFilesToUtf8 = 4,
    kProjectFilesToUtf8 = 8,
    kModuleFilesToUtf8 = 16,
    kConfigFilesToUtf8 = 32,
    kTextSourcesToUtf8 = 64,
};

struct CFolderConversionRequest {
    CWString sourceFolder;
    CWString outputFolder;
    int flags = 0;
    int method = 0;
};

// Converts every chosen file below the source folder into the same place below the output folder and
// reports each file and the counts in the output pane.
CConversionCounts BatchConvertDocumentFormat(CDocToolsContext& context,
                                             const CFolderConversionRequest& request);
