// CQuarrDevDoc: a plug-in document in a window: its project (or none) and the cached document object it
// shares with the solution tree and the build. It answers the title with its marks, saves and closes
// (asking when modified) and reaches its views' viewers to show places.
#pragma once

#include <cstdint>
#include <vector>

#include "ide/documents/base_doc.h"
#include "ide/documents/doc_command_document.h"

class CAppDocuments;
class CComQDocument;
class CComQDocViewer;
class CQProject;
class CQuarrComDoc;
class CQuarrDevDocViewHelper;

class CQuarrDevDoc : public CMBaseDoc {
public:
    // Takes one more reference to the entry and counts one more window on it.
    CQuarrDevDoc(CAppDocuments& app, CQProject* project, CQuarrComDoc* entry);
    ~CQuarrDevDoc() override;
    CQuarrDevDoc(const CQuarrDevDoc&) = delete;
    CQuarrDevDoc& operator=(const CQuarrDevDoc&) = delete;

    CAppDocuments& App() const { return m_app; }
    CQuarrComDoc* GetComDoc() const { return m_entry; }
    // Null once the document has closed.
    CComQDocument* GetPluginDocument() const;
    CQProject* GetDocProject() const { return m_project; }
    const WCHAR* GetPathText() const;

    // IFrameDocument
    int GetKind() override { return kDocKindPlugin; }
    std::u16string GetPath() override { return GetPathText(); }
    int GetTypeRowKind() override;
    const void* GetProject() override { return m_project; }
    std::u16string GetProjectName() override;
    std::int64_t GetCaretLine() override;
    std::int64_t GetCaretColumn() override;
    // CMBaseDoc: the file name, "*" when modified, then the component-program or read-only mark.
    const WCHAR* GetTitleText(CWString& out) override;
    bool CloseDocument(bool force) override;

    // fileCurrent: the caller has just written the file; only the cached file stamp is refreshed.
    bool Save(bool quiet, bool fileCurrent);

    // The views register their helpers; the first one with a viewer is the editor view.
    void AddViewHelper(CQuarrDevDocViewHelper* helper) { m_helpers.push_back(helper); }
    void RemoveViewHelper(CQuarrDevDocViewHelper* helper);
    const std::vector<CQuarrDevDocViewHelper*>& GetViewHelpers() const { return m_helpers; }
    CQuarrDevDocViewHelper* FindEditorView() const;
    CComQDocViewer* GetEditorViewer() const;

    // The element at the editor view's caret; 0 for none.
    std::int64_t GetCurrentElement() const;
    // Each needs an editor view with a viewer; on success the view's page comes forward with the focus.
    bool SelectElement(std::int64_t elementId);
    bool GotoLine(std::int64_t line);
    // 0 only brings the view forward.
    bool GotoElement(std::int64_t elementId);
    void RecalcViewers();
    void RefreshViewers();
    // The views repaint in the current colours (the viewer's window, or the view while it has none).
    void PushTheme();
    // The document-window commands' view of this document.
    ICommandDocument& CommandDocument() { return m_commands; }

private:
    // Lowers the open count and drops the reference.
    void ReleaseEntry();
    bool ActivateEditorView();

    CAppDocuments& m_app;
    CQProject* m_project;
    CQuarrComDoc* m_entry;
    std::vector<CQuarrDevDocViewHelper*> m_helpers;
    CDocCommandDocument m_commands{*this};
};
