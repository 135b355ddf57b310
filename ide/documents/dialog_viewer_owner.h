// CComDialogViewerOwner: the owner lent to a plug-in that shows a document in a dialog of its own. It
// lives only while the plug-in shows the dialog and answers only what concerns the document's project.
#pragma once

#include "plugin_api/doc_viewer.h"

class CComQDocument;
class CQProject;
class IDocumentHost;

class CComDialogViewerOwner : public IComViewerOwner {
public:
    CComDialogViewerOwner(CQProject* project, CComQDocument& document, IDocumentHost* host)
        : m_project(project), m_document(document), m_host(host) {}

    void EditBookmark() override {}
    const WCHAR* GetDocFilePathById(const WCHAR*, CWString& out) override {
        out.Assign(u"");
        return out.GetText();
    }
    void ShowStatusTip(const WCHAR*) override {}
    BOOL IsActiveViewer() override { return 0; }
    const WCHAR* const* GetProjectMacros(std::int64_t* count) override {
        if (count) *count = 0;
        return nullptr;
    }
    void GetScrollRange(int, int*, int*) override {}
    const CProjectTypeRecord* GetProjectTypeInfo() override;
    void SetScrollPos(int, int, BOOL) override {}
    void SetScrollRange(int, int, int, BOOL) override {}
    int GetScrollPos(int) override { return 0; }
    void UpdateScrollBar(int, int, int) override {}
    void EnableScrollBar(int, int) override {}
    CProjectInstanceInfoSimpleImpl* GetProjectDocList() override { return nullptr; }
    void ShowDocumentCommandMenu(int, int, const CDocCommandEntry*) override {}
    wxMemoryDC* GetScratchBitmap(int minimumWidth, int height) override;
    void RecordNavigationPosition(std::int64_t, std::int64_t, int) override {}

    CComQDocument& GetDocument() const { return m_document; }

private:
    CQProject* m_project;
    CComQDocument& m_document;
    IDocumentHost* m_host;
};
