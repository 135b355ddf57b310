// Temporary: replaced when the module list and the Go source operations land.
// Minimal stand-ins so that the compile driver builds and its own steps can be tested: no modules are
// found, go.mod names the module alone and the program is an empty main package.
#include <fstream>

#include "base/folder_files.h"
#include "platforms/server/local_module_list.h"
#include "platforms/server/ps_compiler.h"
#include "port/os_path.h"
#include "port/text_codec.h"

void LocalModuleList::Clear() {
    m_visited.Texts().RemoveAll();
    m_modules.clear();
}

void LocalModuleList::CopyFrom(const LocalModuleList&) {}

void LocalModuleList::ScanFolder(const WCHAR*, ParseModFileFunction, const WCHAR*, IMessageOuter*,
                                 CPrgElement*) {}

void LocalModuleList::Resolve(const GoVersion&, IMessageOuter*) {}

void CPSCompiler::WriteGoModAndTidy(EnvTable&) {
    const std::string path = ToOsPath(GetFolder(kBuildFolderProjectOutput)) + "go.mod";
    const std::u16string module = m_modulePath.GetText();
    std::ofstream(path) << "module " << Utf16ToUtf8(module.data(), module.size()) << "\n\ngo 1.19\n";
}

void CPSCompiler::CheckServerAttributes(CPrgElement*) {}

void CPSCompiler::WriteGoSources() {
    CWString folder(GetFolder(kBuildFolderProjectOutput));
    folder.Append(u"main\\");
    CreateFolderTree(folder.GetText());
    std::ofstream(ToOsPath(folder.GetText()) + "main.go") << "package main\n\nfunc main() {}\n";
}

void CPSCompiler::DeleteStaleFiles() {}
