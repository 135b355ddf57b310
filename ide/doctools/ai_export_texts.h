// The AI knowledge-base export over any folder tree: for every program document a "_p.txt" file with its
// program text and, on request, a "_j.txt" file with its public interface in JSON, both in UTF-8, and
// optionally one merged file of each kind. Reports go to a log.
#pragma once

#include <cstdint>
#include <functional>

#include "base/text_array.h"
#include "base/wstring.h"

class CEditLogBuffer;
struct CDocToolsContext;

struct CAIExportTextsRequest {
    CWString sourceFolder;
    CWString destinationFolder;
    CWString mergeName;  // empty: no merged files
    CWString separator;  // written between merged files
    bool withInterface = false;
    CWString programPrefix;    // opens each "_p.txt" header
    CWString interfacePrefix;  // opens each "_j.txt" header
};

// The program documents (".q", ".tsq") below the folder, sub-folders included, with the name of the
// module that lists each one (a module definition file beside it that is not a basic module and names
// the file without a folder part), else the empty text. The arrays are parallel.
void CollectModuleSourceFiles(const WCHAR* folder, CMTextArray& paths, CMTextArray& moduleNames);

// The base name of a document's output files: its last three path components up to the first '.', with
// '_' for each backslash; "quarrprg" when nothing remains.
const WCHAR* MakeAIExportBaseName(const WCHAR* path, CWString& out);

// The whole run into the log. Each document's "_p.txt" file (and, with the interface asked for and the
// document having one, its "_j.txt" file) is created exclusively, on a writer thread while the next
// document is read and loaded; its log line follows once they are written, in document order. stop
// (may be null) is polled between files; yield (may be empty) runs between files so that a dialog stays
// responsive. A stop ends the run after the file whose line was last written, without merge files.
void ExportProgramTextsForAI(CDocToolsContext& context, const CAIExportTextsRequest& request,
                             const bool* stop, const std::function<void()>& yield, CEditLogBuffer* log);
