// ISolutionPaneHost: what the solution pane's commands need of the application around the pane: its
// message boxes and status texts, the build state, the documents, the settings dialogs, the tree
// operations and the dialogs that make or choose projects and documents. The IDE implements it in
// ide/shell/; the tests give a recording one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CAppMessages;
class CQDocFile;
class CQFilter;
class CQProject;

class ISolutionPaneHost {
public:
    virtual CAppMessages& Messages() = 0;
    // The plug-in owner's answer alone (properties ask only this).
    virtual bool IsEditingForbidden() = 0;
    // 0 while no build runs.
    virtual int GetBuildState() = 0;

    // Closes the open document of the entry (by its bound document, else by its path), asking to save
    // changes; true when none is open or it closed, false when the user kept it.
    virtual bool CloseDocumentOf(CQDocFile& entry) = 0;
    virtual bool ShowFileInFileManager(const WCHAR* path) = 0;
    // The main window's title shows the solution anew.
    virtual void UpdateTitle() = 0;

    // The property dialogs; true when something was changed.
    virtual bool ShowSolutionSettings() = 0;
    virtual bool ShowDocFileSettings(CQDocFile& entry) = 0;
    virtual bool ShowProjectSettings(CQProject& project) = 0;

    // Building and running. BuildProject answers whether the build started.
    virtual bool BuildProject(CQProject& project, bool release) = 0;
    virtual bool BuildProjects(const std::vector<CQProject*>& projects, bool release) = 0;
    // Marks the running single-project build as one whose success starts the debugger.
    virtual void SetBuildThenDebug(CQProject& project) = 0;
    virtual void RunProject(CQProject& project) = 0;

    // The tree operations of the application.
    virtual bool RemoveTreeItem(CQFilter& filter) = 0;
    virtual bool ReloadModuleNode(CQFilter& node, CWString& error) = 0;
    virtual bool ShowProgramStructure(CQDocFile* entry, CQProject* project, bool testOnly) = 0;
    // The entries' bound documents, with their paths.
    virtual void ShowProjectStatistics(const std::vector<CQDocFile*>& documents) = 0;

    // Services of dialogs and tools that may not be there: each answers false (the command shows
    // disabled) while nothing serves it.
    enum class Service { kNewDocument, kExistingDocuments, kNewProject, kModuleSelection, kModuleReload,
                         kComponentPrograms, kFormatConversion };
    virtual bool HasService(Service service) = 0;
    // Runs the service over the filter or project, or over the documents; true when the solution
    // changed.
    virtual bool RunFilterService(Service service, CQFilter& filter) = 0;
    virtual void RunDocumentService(Service service, const std::vector<CQDocFile*>& documents,
                                    CQProject* project) = 0;

    // The project rename dialog; true when the project took the new name.
    virtual bool RenameProject(CQProject& project) = 0;
    // The open-file dialog of an existing project file, starting in folder; false when cancelled.
    virtual bool ChooseProjectFile(const WCHAR* folder, CWString& path) = 0;
    // The open dialog of existing documents and module definitions for the filter's project, starting
    // in folder; false when cancelled.
    virtual bool ChooseExistingFiles(CQFilter& filter, const WCHAR* folder, std::vector<std::u16string>& paths) = 0;

protected:
    ~ISolutionPaneHost() = default;
};
