// CAppDocuments: the application's open documents and its file work on them: opening a path as a
// plug-in document (or handing it to the plug-in's own dialog), finding open ones, saving the modified
// ones, closing them, and the solution's session of open documents. It is the main window's document
// source; the windows themselves come through IDocumentHost.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "ide/documents/doc_template.h"
#include "ide/shell/frame_documents.h"

class CAppMessages;
class CComDocList;
class CComQDocument;
class CQProject;
class CQSolution;
class CQuarrComDoc;
class CQuarrDevDoc;
class CTextPropertyTable;
class IComDocProvider;
class IDocumentHost;
class wxWindow;

class CAppDocuments : public IFrameDocumentSource {
public:
    CAppDocuments(CAppMessages& messages, CComDocList& cache, const IComDocProvider& types, CQSolution& solution)
        : m_messages(messages), m_cache(cache), m_types(types), m_solution(solution) {}
    CAppDocuments(const CAppDocuments&) = delete;
    CAppDocuments& operator=(const CAppDocuments&) = delete;

    // Null without a main window: documents then open without pages.
    void SetHost(IDocumentHost* host) { m_host = host; }
    IDocumentHost* GetHost() const { return m_host; }
    // The parent of a dialog a plug-in shows a document in.
    void SetDialogParent(wxWindow* parent) { m_dialogParent = parent; }
    CAppMessages& Messages() const { return m_messages; }
    CComDocList& Cache() const { return m_cache; }
    CQSolution& Solution() const { return m_solution; }
    const CMyMultiDocTemplate& Template() const { return m_template; }

    // Opens the path as a plug-in document, or activates the open one (alreadyOpen, when given, tells
    // which). A project is kept only when the path is one of its documents; without one the solution's
    // active project is searched first, then the whole tree. Unless quiet, failures show error boxes. A
    // path that no document type takes is refused: nothing is ever run. Null when no window shows the
    // document (also when the plug-in showed it in a dialog of its own).
    CQuarrDevDoc* OpenDocumentPath(CQProject* project, const WCHAR* path, bool quiet, bool* alreadyOpen,
                                   bool postFrameMessage);
    // Opens the document in the project and, for an element other than 0, shows the element; an error
    // box names the path when either fails.
    void OpenAndShowElement(CQProject* project, const WCHAR* path, std::int64_t elementId);
    // By path without case; null for an empty path.
    CQuarrDevDoc* FindOpenDocument(const WCHAR* path) const;
    CQuarrDevDoc* FindDocumentOfComDoc(const CQuarrComDoc* entry) const;
    CQuarrDevDoc* FindDocumentOfPluginDocument(const CComQDocument* document) const;
    bool IsAnyDocumentModified() const;
    // Saves every document that is modified or flagged by its plug-in; false when one save failed.
    bool SaveModifiedDocuments(bool quiet);
    // Writes the document to the path in the path's format through the save with backups.
    bool SaveDocumentFile(CComQDocument& document, const WCHAR* path, bool quiet, bool noBackup);
    // Closes every document without questions; modified ones lose their unsaved state.
    void CloseAllDocuments();

    // The session of open documents: written as the solution's history table, read back after the
    // solution loaded (quietly; entries that do not open are skipped). Whether one document reopened.
    void WriteSession(CTextPropertyTable& table) const;
    bool RestoreSession(const CTextPropertyTable& table);

    // IFrameDocumentSource
    std::vector<IFrameDocument*> ListDocuments() override { return m_template.List(); }
    bool CloseDocument(IFrameDocument* document, bool force) override;
    IFrameDocument* OpenDocumentPath(const WCHAR* path) override;
    IFrameDocument* FindDocumentOfPluginDoc(CComObject* pluginDocument) override;
    bool ShowPlace(IFrameDocument* document, std::int64_t elementId, std::int64_t line) override;
    wxWindow* CreateView(IFrameDocument* document, wxWindow* parent, int pane) override;

private:
    CQuarrDevDoc* ActivateOpenDocument(CQuarrDevDoc& document, CQProject* project);
    CQProject* ChooseProject(const WCHAR* path) const;
    void ShowInOwnDialog(CQProject* project, CComQDocument& document);
    CMBaseDoc* FindHeld(IFrameDocument* document) const;

    CAppMessages& m_messages;
    CComDocList& m_cache;
    const IComDocProvider& m_types;
    CQSolution& m_solution;
    IDocumentHost* m_host = nullptr;
    wxWindow* m_dialogParent = nullptr;
    CMyMultiDocTemplate m_template;
};
