// The IDE's side of a project wizard.
#include "ide/new_items/project_wizard_callback.h"

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"

// Lends a plug-in's wizard the new project's settings, type record and folder, and takes the files
// it makes. The folder is cut once from the project file's path, up to where the file name begins,
// and relative file paths are resolved against it. The entries' paths are kept for opening later.
CProjectWizardCallBack::CProjectWizardCallBack(CQProject& project) : m_project(project) {
    const WCHAR* file = project.GetProjectFilePath();
    const WCHAR* name = GetFileNamePart(file);
    m_projectFolder.AssignN(file, name - file);
}

CTextPropertyTable* CProjectWizardCallBack::GetProjectSettings() { return &m_project.Settings(); }

const CProjectTypeRecord* CProjectWizardCallBack::GetProjectTypeRecord() {
    const CProjectTypeEntry* type = m_project.GetTypeEntry();
    return type ? type->typeRecord : nullptr;
}

bool CProjectWizardCallBack::AddProjectFile(const WCHAR* folderPath, const WCHAR* filePath) {
    // An empty file path asks for the folder alone, so nothing is noted for opening; with both
    // paths empty the call fails.
    if (IsEmptyText(filePath)) return !IsEmptyText(folderPath) && m_project.FindOrCreatePath(folderPath, nullptr);
    CWString path;
    MakeAbsolutePath(m_projectFolder.GetText(), filePath, path);
    CQFilter* folder = m_project.FindOrCreatePath(folderPath, nullptr);
    CQDocFile* entry = folder ? folder->AddDocFile(path.GetText()) : nullptr;
    if (!entry) return false;
    m_filesToOpen.Add(entry->GetPath());
    return true;
}
