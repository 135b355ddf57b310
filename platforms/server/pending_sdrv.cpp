// Temporary: replaced when the module list, Go sources and Go build operations land.
// Minimal stand-ins so that the compile driver builds and its own steps can be tested: no modules are
// found, no Go source is written and no program is built.
#include "base/prg_element_kind.h"
#include "platforms/server/local_module_list.h"
#include "platforms/server/ps_compiler.h"

void LocalModuleList::Clear() {
    m_visited.Texts().RemoveAll();
    m_modules.clear();
}

void LocalModuleList::CopyFrom(const LocalModuleList&) {}

void LocalModuleList::ScanFolder(const WCHAR*, ParseModFileFunction, const WCHAR*, IMessageOuter*,
                                 CPrgElement*) {}

void LocalModuleList::Resolve(const GoVersion&, IMessageOuter*) {}

void CPSCompiler::WriteGoModAndTidy(EnvTable&) {}

void CPSCompiler::CheckServerAttributes(CPrgElement*) {}

void CPSCompiler::WriteGoSources() {}

void CPSCompiler::DeleteStaleFiles() {}

bool CPSCompiler::BuildOutputTypes(EnvTable&) { return true; }

const WCHAR* CPSCompiler::GetDebugInfoPath(CWString& out) const {
    out.InitConcatText(m_request.pathTexts[kBuildFolderDebugger], m_request.texts[1].GetText());
    out.Append(u".dbg");
    return out.GetText();
}
