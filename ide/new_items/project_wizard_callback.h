// CProjectWizardCallBack: the IDE's side of a plug-in's project wizard. It lends the new project's
// settings and type and puts the files the wizard adds into the project's folders, remembering them
// so that they open once the wizard is done.
#pragma once

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "plugin_api/service_interfaces.h"

class CQProject;

class CProjectWizardCallBack : public IProjectWizardCallBack {
public:
    explicit CProjectWizardCallBack(CQProject& project);

    CTextPropertyTable* GetProjectSettings() override;
    const CProjectTypeRecord* GetProjectTypeRecord() override;
    bool AddProjectFile(const WCHAR* folderPath, const WCHAR* filePath) override;
    const WCHAR* GetProjectFolder() override { return m_projectFolder.GetText(); }

    // The documents added, sorted and unique without case.
    const CIUniqueStringArray& FilesToOpen() const { return m_filesToOpen; }

private:
    CQProject& m_project;
    CWString m_projectFolder;
    CIUniqueStringArray m_filesToOpen;
};
