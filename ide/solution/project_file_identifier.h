// Reading the project type identifier and the project name of a project file without loading the project.
#pragma once

#include "base/wstring.h"

// out becomes the "project_identifier" of a project file whose "doc_format_version" is 1, when that is
// a dotted project type identifier; otherwise out is emptied. Returns out's text.
const WCHAR* ReadProjectFileIdentifier(const WCHAR* path, CWString& out);
// out becomes the "root_filter.name" of a project file of version 1 when it is a valid name; otherwise out
// is emptied. Returns out's text.
const WCHAR* ReadProjectFileName(const WCHAR* path, CWString& out);
