// Temporary: replaced when CheckServerAttributes, WriteGoSources and DeleteStaleFiles land.
// Minimal stand-ins so that the compile driver builds and its own steps can be tested: the program is an
// empty main package, no attribute is checked and no file is deleted.
#include <fstream>

#include "base/folder_files.h"
#include "platforms/server/ps_compiler.h"
#include "port/os_path.h"

void CPSCompiler::CheckServerAttributes(CPrgElement*) {}

void CPSCompiler::WriteGoSources() {
    CWString folder(GetFolder(kBuildFolderProjectOutput));
    folder.Append(u"main\\");
    CreateFolderTree(folder.GetText());
    std::ofstream(ToOsPath(folder.GetText()) + "main.go") << "package main\n\nfunc main() {}\n";
}

void CPSCompiler::DeleteStaleFiles() {}
