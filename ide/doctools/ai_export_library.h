// The AI knowledge-base export of a platform's class library (method two): after the analysis-only
// builds of every project of the open solution, the class library's interface manual (one Markdown file
// or one per package) and the solution's programs as samples, cross-linked by anchor names.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"

class CSourceFileInfoList;
struct CDocToolsContext;

// Every program document (".q", ".tsq") that a module definition file below the folder lists, made
// absolute against the module file's folder, each once (the first module met wins), with the module's
// name beside it. Returns the count.
std::int64_t CollectModuleFilesRecursive(const WCHAR* folder, CMTextArray& paths, CMTextArray& moduleNames);

// Writes the text as UTF-8 into a new file folder\name and reports it in the output pane.
bool WriteAIDocFile(CDocToolsContext& context, const WCHAR* folder, const WCHAR* name, const CWString& text);

// The export after the last build of the series; takes every record out of the list.
void ExportClassLibraryForAI(CDocToolsContext& context, const WCHAR* source, const WCHAR* destination,
                             bool split, CSourceFileInfoList& list);
