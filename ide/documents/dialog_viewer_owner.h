// CComDialogViewerOwner: the owner lent to a plug-in that shows a document in a dialog of its own. It
// lives only while the plug-in shows the dialog and answers only what concerns the document's project.
#pragma once

#include "plugin_api/viewer_owner.h"

class CComQDocument;
class CQProject;
class IDocumentHost;

class CComDialogViewerOwner : public IComViewerOwner {
public:
    CComDialogViewerOwner(CQProject* project, CComQDocument& document, IDocumentHost* host)
        : m_project(project), m_document(document), m_host(host) {}

    void EditBookmark() override {}
    void GetDocFilePathById(const WCHAR*, CWString& path) override { path.Assign(u""); }
    void ShowStatusTip(const WCHAR*) override {}
    bool IsActiveViewer() override { return false; }
    const WCHAR* const* GetProjectMacros(std::int64_t* count) override {
        if (count) *count = 0;
        return nullptr;
    }
    void GetScrollRange(int, std::int32_t*, std::int32_t*) override {}
    const CProjectTypeRecord* GetProjectTypeInfo() override;
    void SetScrollPos(int, std::int32_t, bool) override {}
    void SetScrollRange(int, std::int32_t, std::int32_t, bool) override {}
    std::int32_t GetScrollPos(int) override { return 0; }
    void UpdateScrollBar(int, int, std::int32_t) override {}
    void EnableScrollBar(int, int) override {}
    bool GetProjectDocList(CProjectInstanceInfoSimpleImpl** list) override {
        if (list) *list = nullptr;
        return false;
    }
    void ShowDocumentCommandMenu(std::int32_t, std::int32_t, const CDocCommandEntry*) override {}
    wxDC* GetScratchBitmap(std::int32_t width, std::int32_t height) override;
    void RecordNavigationPosition(std::int64_t, std::int64_t, std::int64_t, bool) override {}

    CComQDocument& GetDocument() const { return m_document; }

private:
    CQProject* m_project;
    CComQDocument& m_document;
    IDocumentHost* m_host;
};
