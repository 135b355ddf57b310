// CModuleCommands: the module selection of a project opened by the solution pane, and the IDE's
// answers to what the module changes ask (IModuleChangesHost): its boxes, the removal of module
// folders with their open documents, the refresh of the solution view and the status text.
#pragma once

#include <memory>

#include "ide/modules/module_changes.h"

class CIdeFrameHost;
class CQuarrDevHost;
class CTreeOperations;
class CWxPackagePrompter;

class CModuleCommands : public IModuleChangesHost {
public:
    CModuleCommands(CIdeFrameHost& frameHost, CQuarrDevHost& host, CTreeOperations& tree);
    ~CModuleCommands();

    // The selection dialog for the project; true when the project's modules changed.
    bool ShowModuleSelection(CQFilter& project);

    IPackagePrompter& Prompter() override;
    bool RemoveSolutionNode(CQFilter& folder) override;
    void OnSolutionChanged() override;
    void SetStatusText(const WCHAR* text) override;

private:
    CIdeFrameHost& m_frameHost;
    CQuarrDevHost& m_host;
    CTreeOperations& m_tree;
    std::unique_ptr<CWxPackagePrompter> m_prompter;
    bool m_changed = false;
};
