// CSolutionPaneHost: the IDE's answers to the solution pane's commands: the documents, the build
// state, the property dialogs, the tree operations (module re-reading included), the new-project and
// new-document dialogs, the file dialogs of existing projects and of existing documents and modules, and
// the module selection. The document tools are not in this program yet: their commands show disabled.
#pragma once

#include "ide/shell/module_commands.h"
#include "ide/shell/program_structure.h"
#include "ide/shell/tree_operations.h"
#include "ide/solution_view/solution_pane_host.h"

class CIdeFrameHost;
class CEditingPropTable;
class CProjectBuilder;
class CQuarrDevHost;

class CSolutionPaneHost : public ISolutionPaneHost {
public:
    CSolutionPaneHost(CIdeFrameHost& frameHost, CQuarrDevHost& host, CAppMessages& messages,
                      CProjectBuilder& builder);
    CTreeOperations& TreeOperations() { return m_tree; }
    IModuleChangesHost& ModuleChanges() { return m_modules; }

    CAppMessages& Messages() override { return m_messages; }
    bool IsEditingForbidden() override;
    int GetBuildState() override;
    bool CloseDocumentOf(CQDocFile& entry) override;
    bool ShowFileInFileManager(const WCHAR* path) override;
    void UpdateTitle() override;
    bool ShowSolutionSettings() override;
    bool ShowDocFileSettings(CQDocFile& entry) override;
    // The project type's settings table comes from its plug-in, which offers none here.
    bool ShowProjectSettings(CQProject&) override { return false; }
    bool BuildProject(CQProject& project, bool release) override;
    bool BuildProjects(const std::vector<CQProject*>& projects, bool release) override;
    void SetBuildThenDebug(CQProject& project) override;
    void RunProject(CQProject& project) override;
    bool RemoveTreeItem(CQFilter& filter) override { return m_tree.RemoveTreeItem(filter); }
    bool ReloadModuleNode(CQFilter& node, CWString& error) override { return m_tree.ReloadModuleNode(node, error); }
    bool ShowProgramStructure(CQDocFile* entry, CQProject* project, bool testOnly) override {
        IProgramStructure* viewer = GetProgramStructure();
        return viewer && viewer->ShowProgramStructure(entry, project, testOnly);
    }
    void ShowProjectStatistics(const std::vector<CQDocFile*>& documents) override {
        m_tree.ShowProjectStatistics(documents);
    }
    bool HasService(Service service) override;
    bool RunFilterService(Service service, CQFilter& filter) override;
    // Component programs and program-format conversion of the chosen documents.
    void RunDocumentService(Service service, const std::vector<CQDocFile*>& documents,
                            CQProject* project) override;
    bool RenameProject(CQProject& project) override;
    bool ChooseProjectFile(const WCHAR* folder, CWString& path) override;
    bool ChooseExistingFiles(CQFilter& filter, const WCHAR* folder,
                             std::vector<std::u16string>& paths) override;

private:
    bool ShowSettingDialog(CEditingPropTable& table, const WCHAR* title, const WCHAR* baseFolder);

    CIdeFrameHost& m_frameHost;
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
    CTreeOperations m_tree;
    CModuleCommands m_modules{m_frameHost, m_host, m_tree};
};
