// The stored form of document and module paths in project and solution files: relative to the project
// file, "*" for the IDE's installation, absolute where no other form exists; and back.
#pragma once

#include "base/wstring.h"

class CQProject;

// The stored form of an absolute path for a node of the project (null: a node outside every project).
const WCHAR* MakeStoredDocPath(const WCHAR* path, const CQProject* project, CWString& out);
// The path a stored text stands for; false (out emptied) when it stands for none: an empty text, or a
// relative one without a project file to resolve it against.
bool ResolveStoredDocPath(const WCHAR* stored, const CQProject* project, CWString& out);
