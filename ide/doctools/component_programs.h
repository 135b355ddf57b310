// Component programs (".tcq"): the protected binary form of one document or of several merged into
// one, made by the editor plug-in and written here; one per document beside the documents or into a
// folder (targets never alike within a run), and the reports in the output pane.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"
#include "ide/doctools/format_conversion.h"

class CComQDocument;
class CQFilter;
struct CDocToolsContext;

// Writes the component program of the documents (several: merged into one) to the target. A target
// open in the IDE is closed first when unchanged; a modified one is left and fails the call. On
// failure error says why.
bool GenerateComponentProgramFile(CDocToolsContext& context, CComQDocument* const* documents,
                                  std::int64_t count, const WCHAR* target, CWString& error);

// One component program per document with a path that is not itself a component program, beside it or
// (folder not empty) into the folder; a failing document does not stop the run.
CConversionCounts MakeComponentProgramsToFolder(CDocToolsContext& context,
                                                const std::vector<CComQDocument*>& documents,
                                                const WCHAR* folder);

// The documents of a project that can become component programs: with a path, not ".tcq" and not in
// the IDE's plug-ins folder (the solution's document entries hold them).
std::vector<CComQDocument*> CollectComponentSources(CDocToolsContext& context, CQFilter& project);
