// CAppDocuments: the application's open documents and its file work on them: opening a path as a
// plug-in document (or handing it to the plug-in's own dialog), finding open ones, saving the modified
// ones, closing them, and the solution's session of open documents. It is the main window's document
// source; the windows themselves come through IDocumentHost.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "ide/documents/doc_template.h"
#include "ide/documents/nav_history.h"
#include "ide/documents/recent_lists.h"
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
class IDocumentCommandHost;
class IDocumentHost;
class wxWindow;

class CAppDocuments : public IFrameDocumentSource, public INavigationJumper {
public:
    CAppDocuments(CAppMessages& messages, CComDocList& cache, const IComDocProvider& types, CQSolution& solution)
        : m_messages(messages), m_cache(cache), m_types(types), m_solution(solution) {}
    CAppDocuments(const CAppDocuments&) = delete;
    CAppDocuments& operator=(const CAppDocuments&) = delete;

    // Null without a main window: documents then open without pages.
    void SetHost(IDocumentHost* host) { m_host = host; }
    IDocumentHost* GetHost() const { return m_host; }
    // What the document-window commands need of the IDE; without it they are not routed.
    void SetCommandHost(IDocumentCommandHost* host) { m_commandHost = host; }
    // The parent of a dialog a plug-in shows a document in.
    void SetDialogParent(wxWindow* parent) { m_dialogParent = parent; }
    CAppMessages& Messages() const { return m_messages; }
    CComDocList& Cache() const { return m_cache; }
    // The document types of the loaded plug-ins.
    const IComDocProvider& Types() const { return m_types; }
    CQSolution& Solution() const { return m_solution; }
    const CMyMultiDocTemplate& Template() const { return m_template; }
    // Takes a document of the IDE's own (a help page) into the template; its page is the caller's.
    void AddDocument(std::unique_ptr<CMBaseDoc> document) { m_template.AddDocument(std::move(document)); }
    CNavigationHistory& History() { return m_history; }
    CRecentLists& Recent() { return m_recent; }

    // Opens the path as a plug-in document, or activates the open one (alreadyOpen, when given, tells
    // which). A project is kept only when the path is one of its documents; without one the solution's
    // active project is searched first, then the whole tree. Unless quiet, failures show error boxes. A
    // path that no document type takes is refused: nothing is ever run. Null when no window shows the
    // document (also when the plug-in showed it in a dialog of its own). A document the user opened
    // (not quiet) goes to the front of the recent-file list.
    // Positions are recorded during the open only with recordPosition.
    CQuarrDevDoc* OpenDocumentPath(CQProject* project, const WCHAR* path, bool quiet, bool* alreadyOpen,
                                   bool postFrameMessage, bool recordPosition = true);
    // Shows the element in the document: an open one moves its editor view there; a closed one is
    // opened quietly first unless onlyOpened. Null for an empty path, element 0 or a failure.
    CQuarrDevDoc* OpenDocumentInProject(CQProject* project, const WCHAR* path, std::int64_t elementId,
                                        bool onlyOpened);
    // Opens the document in the project and, for an element other than 0, shows the element; an error
    // box names the path when either fails.
    void OpenAndShowElement(CQProject* project, const WCHAR* path, std::int64_t elementId);
    // By path without case; null for an empty path.
    CQuarrDevDoc* FindOpenDocument(const WCHAR* path) const;
    // The plug-in document of the active page; null for none (also without a main window).
    CQuarrDevDoc* GetActivePluginDocument() const;
    // The open plug-in documents in opening order.
    std::vector<CQuarrDevDoc*> ListPluginDocuments() const;
    CQuarrDevDoc* FindDocumentOfComDoc(const CQuarrComDoc* entry) const;
    CQuarrDevDoc* FindDocumentOfPluginDocument(const CComQDocument* document) const;
    bool IsAnyDocumentModified() const;
    // Saves every document that is modified or flagged by its plug-in; false when one save failed.
    bool SaveModifiedDocuments(bool quiet);
    // Writes the document to the path in the path's format through the save with backups.
    bool SaveDocumentFile(CComQDocument& document, const WCHAR* path, bool quiet, bool noBackup);
    // On each activation of the application: the cache reloads the changed files no window shows (its
    // errors and notices go to the build output); the open documents whose files changed are offered
    // for reloading until the user says yes, and those that cannot be reloaded are listed.
    void CheckChangedDocuments();
    // Every open document's views repaint in the current colours and fonts.
    void PushThemeToViews() const;
    // Closes every document without questions; modified ones lose their unsaved state.
    void CloseAllDocuments();

    // The session of open documents: written as the solution's history table, read back after the
    // solution loaded (quietly; entries that do not open are skipped). Whether one document reopened.
    void WriteSession(CTextPropertyTable& table) const;
    bool RestoreSession(const CTextPropertyTable& table);

    // INavigationJumper
    bool JumpTo(const CNavEntry& entry, bool onlyOpened) override;
    bool IsProjectInSolution(const CQFilter* project) override;
    bool IsActiveDocument(const WCHAR* path) override;
    void ShowJumpFailed() override;

    // IFrameDocumentSource
    std::vector<IFrameDocument*> ListDocuments() override { return m_template.List(); }
    bool CloseDocument(IFrameDocument* document, bool force) override;
    IFrameDocument* OpenDocumentPath(const WCHAR* path) override;
    IFrameDocument* FindDocumentOfPluginDoc(CComObject* pluginDocument) override;
    bool ShowPlace(IFrameDocument* document, std::int64_t elementId, std::int64_t line) override;
    wxWindow* CreateView(IFrameDocument* document, wxWindow* parent, int pane) override;
    // The editor view of the active plug-in document answers its viewer's commands first, then the
    // document-window commands of the document.
    bool RouteDocumentCommand(IFrameDocument* active, int id, CCommandState* state) override;
    // Every viewer of a plug-in document is told.
    void SetDocumentActive(IFrameDocument* document, bool active) override;

private:
    CQuarrDevDoc* OpenPath(CQProject* project, const WCHAR* path, bool quiet, bool* alreadyOpen,
                           bool postFrameMessage);
    // Puts the file's program in place of the document's content through its viewer.
    bool ReloadThroughViewer(CQuarrDevDoc& document);
    CQuarrDevDoc* ActivateOpenDocument(CQuarrDevDoc& document, CQProject* project);
    CQProject* ChooseProject(const WCHAR* path) const;
    void ShowInOwnDialog(CQProject* project, CComQDocument& document);
    CMBaseDoc* FindHeld(IFrameDocument* document) const;

    CAppMessages& m_messages;
    CComDocList& m_cache;
    const IComDocProvider& m_types;
    CQSolution& m_solution;
    IDocumentHost* m_host = nullptr;
    IDocumentCommandHost* m_commandHost = nullptr;
    wxWindow* m_dialogParent = nullptr;
    CMyMultiDocTemplate m_template;
    CNavigationHistory m_history{*this};
    CRecentLists m_recent;
};
