// Which file extensions a project type compiles, and which program documents a build takes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CQFilter;
class CQuarrComDoc;
struct CProjectTypeRecord;
struct CUnloadedProgramDoc;

// False for an empty extension or empty kinds; true for the kinds "*"; otherwise whether the extension
// is one of the "/"-separated kinds, without case.
bool IsDocumentKindOfType(const CProjectTypeRecord* type, const WCHAR* extension);

// The program documents of a build of the project (its subprojects left out), as
// CQFilter::CollectProgramDocEntries gives them, except that a document the IDE does not hold (neither
// bound nor cached) is not loaded: it goes to unloaded, and the platform compiler reads its file.
std::int64_t CollectBuildDocEntries(CQFilter& project, std::vector<CQuarrComDoc*>& entries,
                                    std::vector<CQFilter*>& moduleFolders,
                                    std::vector<CUnloadedProgramDoc>& unloaded);
