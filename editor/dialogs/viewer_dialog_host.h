// CNEViewerDialogHost: the editor window as the dialogs' host, made for one dialog run. It collects the
// project's documents on first use and releases them when the run is over.
#pragma once

#include <memory>

#include "editor/dialogs/editor_dialog_host.h"

class CNEPrgViewerWnd;
class CProjectInstanceInfoSimpleImpl;

class CNEViewerDialogHost : public INEDialogHost {
public:
    explicit CNEViewerDialogHost(CNEPrgViewerWnd& view);
    ~CNEViewerDialogHost() override;
    CNEViewerDialogHost(const CNEViewerDialogHost&) = delete;
    CNEViewerDialogHost& operator=(const CNEViewerDialogHost&) = delete;

    wxWindow* GetDialogOwner() override;
    IComViewerOwner* GetViewerOwner() override;
    const WCHAR* GetDocumentFolder() override;
    CPrgDocDataGroup* GetProjectDocSet() override;
    const CProjectTypeRecord* GetProjectTypeInfo() override;
    bool AskFileNameValue(int detailType, const WCHAR* filter, bool multiple, const WCHAR* initial,
                          const WCHAR* baseFolder, CWString& out) override;
    bool CallCustomValueEditor(const WCHAR* editorList, const WCHAR* initial, CWString& out) override;
    bool FindAttributeDefinition(CPrgElement& element, const WCHAR* name, NEAttributeDefinition& out) override;
    bool GetAttributeVariableType(CPrgElement& element, const WCHAR* name, CWString& typeText) override;
    bool InsertUndeclaredVariables(UndeclaredVarList& list) override;
    bool InsertPropertyMethods(NewPropertyInfo& info) override;

private:
    CNEPrgViewerWnd& m_view;
    CProjectInstanceInfoSimpleImpl* m_list = nullptr;
    std::unique_ptr<CPrgDocDataGroup> m_docs;
};
