// What the back ends do with the files they generate: the line map of a generated file recorded in the
// build's debug information, the comparison that keeps an unchanged file (and its time) as it is, and
// the removal of files an earlier build left in the sources' folder.
#pragma once

#include <string>

#include "base/wstring.h"

// The product's address in the banner line of every generated file.
inline constexpr WCHAR kQuarrProductAddress[] = u"https://quarrdev.example.org";

class CGenCodeWriter;
class CIUniqueStringArray;
class CPrgGroupDebugInfoObject;

// Records the writer's lines, one per line with its element and the entry's back-end value, as the
// generated file of the package; a document whose path lies under dataFolder (compared without case)
// is marked as a library document. Nothing for a writer without lines.
void RecordGeneratedFileLines(CPrgGroupDebugInfoObject& debugInfo, const CGenCodeWriter& writer,
                              const WCHAR* packageName, const WCHAR* filePath, const WCHAR* documentPath,
                              const WCHAR* dataFolder);

// The file under the stored path holds exactly these bytes.
bool FileHoldsBytes(const WCHAR* path, const std::string& bytes);

// Removes every file below the folder whose full stored path is not in kept. Only a real folder (no
// link, no root) is cleaned; links inside it are removed as links, never followed.
void DeleteFilesNotListed(const WCHAR* folder, const CIUniqueStringArray& kept);
