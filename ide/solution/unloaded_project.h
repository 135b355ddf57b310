// CQUnloadedProject: a project reference whose project file could not be read (a project type no
// plug-in offers, a damaged or missing file, a project that includes itself). It keeps the reference
// exactly as it was read, so that saving the solution or the project that holds it writes the
// reference back unchanged, and it never writes a project file of its own.
#pragma once

#include "base/table_store.h"
#include "base/wstring.h"
#include "ide/solution/q_project.h"

class CQUnloadedProject : public CQProject {
public:
    // Keeps the entries of table under prefix + "." (the reference as read against baseFolder) and the
    // messages that say why the project file could not be read.
    CQUnloadedProject(CQSolution* solution, CQFilter* parent, const WCHAR* prefix,
                      const CTextPropertyTable& table, const WCHAR* baseFolder, const WCHAR* reason);

    bool IsUnloaded() const override { return true; }
    const WCHAR* GetUnloadedReason() const override { return m_reason.GetText(); }
    // The kept entries under the new prefix; against another base folder the project file's path is
    // made relative to it again. Writes no project file.
    bool SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                     CWString* error) const override;
    // An unloaded project has no content to copy.
    CQFilter* CloneInto(CQFilter*) const override { return nullptr; }

private:
    CNotSortedTableStore m_reference;  // keys without the prefix and its dot
    CWString m_baseFolder;
    CWString m_reason;
};
