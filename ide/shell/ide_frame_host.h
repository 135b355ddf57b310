// CIdeFrameHost: what the application gives its main window: the plug-ins' commands collected from the
// loaded libraries, their images by resource id, the build commands, the closing rules and the
// documents; and what the documents need of the main window (IDocumentHost). Without the documents
// given, the frame shows none.
#pragma once

#include <vector>

#include "ide/doctools/doc_tools.h"
#include "ide/documents/document_host.h"
#include "ide/shell/app_command_ui.h"
#include "ide/shell/app_commands.h"
#include "ide/shell/doc_command_host.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/new_item_commands.h"
#include "ide/shell/pane_host.h"
#include "ide/welcome/welcome_page_actions.h"

// Connects the main window, the open documents and the plug-ins' commands by passing calls on to
// helpers it owns and services it is given. The constructor takes the services needed from the
// start; SetDocumentServices and SetMainFrame supply the rest later, and until then the calls that
// depend on them fall back to a neutral answer such as null or an empty list. Commands go through
// DispatchCommand, which both runs them and, given a state, queries them.
class CAppDocuments;
class CMainFrame;
class CQuarrDevHost;
class CAppMessages;
class CProjectBuilder;
class CScratchSurface;
class CSolutionSession;
class CWelcomePage;

// Holds its helpers by value but only refers to the host, the messages and the builder, which must
// outlive it.
class CIdeFrameHost : public IMainFrameHost,
                      public IFrameDocumentSource,
                      public IToolbarBitmapSource,
                      public IDocumentHost {
public:
    CIdeFrameHost(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder);

    // The open documents, the solution they belong to and the shared off-screen surface.
    void SetDocumentServices(CAppDocuments* documents, CSolutionSession* session, CScratchSurface* scratch);
    // Also makes the frame the parent for the document tools. With a null frame the document
    // window calls below do nothing.
    void SetMainFrame(CMainFrame* frame);
    // The welcome page the View menu shows; none until the application gives it.
    void SetWelcomePage(CWelcomePage* welcome) { m_welcome = welcome; }
    CMainFrame* GetMainFrame() const { return m_frame; }
    CAppDocuments* GetAppDocuments() const { return m_documents; }
    IDocumentCommandHost& GetDocumentCommandHost() { return m_documentCommands; }
    CSolutionPaneHost& GetPaneHost() { return m_paneHost; }
    CNewItemCommands& NewItems() { return m_newItems; }
    CAppCommands& GetAppCommands() { return m_appCommands; }
    CDocTools& DocTools() { return m_docTools; }

    // Collects the providers of the loaded libraries.
    void CollectPluginCommands();
    // While this is set, CloseSolution answers true without asking the session.
    void SetClosingAfterCommandLineBuild(bool closing) { m_closingAfterBuild = closing; }

    // IPluginCommandContext
    bool IsBuilding() override;
    CCommandProjectTypes GetProjectTypes() override { return {}; }
    bool IsDialogActive() override;
    // IMainFrameHost
    const CPluginCommands& GetPluginCommands() override { return m_commands; }
    // Returns this object itself while no documents are set, so the caller still gets a usable
    // reference, with the empty answers below.
    IFrameDocumentSource& GetDocuments() override;
    std::vector<CComObject*> GetLibraryComponents() override;
    // A null component selects the installation's data folder; the bitmap is empty when a
    // library's path or folder cannot be determined.
    wxBitmap LoadResourceBitmap(CComObject* component, std::int64_t id) override;
    IUIWindowColorProvider* GetWindowColours() override;
    bool IsRunningProjectOfLibrary(IComLibInfo*) override { return false; }
    // A null state runs the command, otherwise its state is queried; a query for find next or
    // previous does not create the find bar's window.
    bool DispatchCommand(int id, CCommandState* state) override;
    std::u16string GetUnloadBlockReason() override;
    bool IsClosingAfterCommandLineBuild() override { return m_closingAfterBuild; }
    bool CloseSolution() override;
    CFrameTitleState GetSolutionTitleState() override { return {}; }
    CQSolution& GetSolution() override;
    IIdleClock& GetIdleClock() override { return m_clock; }
    // The shared strip 0 when it loaded, else the IDE's own image 320.
    wxBitmap GetSolutionIconStrip() override;
    void ShowErrorBox(const WCHAR* text) override;
    int GetInstanceNumber() override;
    bool OpenHandedOverDocument(const WCHAR* path) override;
    bool GotoSampleElement(const WCHAR* reference) override;
    const WCHAR* GetInputMethodName() override;
    std::vector<std::u16string> GetRecentPaths(bool solutions) override;
    bool CanShowWelcomePage() override;
    void ShowWelcomePage() override;
    IWelcomePageActions* GetWelcomePageActions() override { return &m_welcomeActions; }
    // IFrameDocumentSource without documents: none.
    std::vector<IFrameDocument*> ListDocuments() override { return {}; }
    bool CloseDocument(IFrameDocument*, bool) override { return true; }
    IFrameDocument* OpenDocumentPath(const WCHAR*) override { return nullptr; }
    IFrameDocument* FindDocumentOfPluginDoc(CComObject*) override { return nullptr; }
    bool ShowPlace(IFrameDocument*, std::int64_t, std::int64_t) override { return false; }
    wxWindow* CreateView(IFrameDocument*, wxWindow*, int) override { return nullptr; }
    // IToolbarBitmapSource
    bool GetToolbarBitmapSize(CComObject* component, std::int64_t bitmapId, int& width, int& height) override;
    // IDocumentHost
    bool CreateDocumentFrame(CMBaseDoc& document) override;
    void ActivateDocumentFrame(CMBaseDoc& document) override;
    void DestroyDocumentFrame(CMBaseDoc& document) override;
    // Null also when the active document is not a CMBaseDoc.
    CMBaseDoc* GetActiveDocument() override;
    void PostFrameUpdate() override;
    void ShowStatusTip(const void* owner, const WCHAR* text) override;
    wxMemoryDC* GetScratchDC(int width, int height) override;
    void ShowDocumentCommandMenu(CQuarrDevDoc& document, int x, int y, const CDocCommandEntry* entries) override;
    // processor may be null; otherwise it is set, to null when no provider has the id.
    const CComCommandRecord* FindPluginCommand(int id, IComFunctionProcessor** processor) override;

private:
    // Members are initialised in declaration order and the helpers below take these three
    // references, so they must stay ahead of them.
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
    CPluginCommands m_commands;
    bool m_closingAfterBuild = false;
    CSteadyIdleClock m_clock;
    CAppDocuments* m_documents = nullptr;
    CSolutionSession* m_session = nullptr;
    CScratchSurface* m_scratch = nullptr;
    CMainFrame* m_frame = nullptr;
    // Compared by address and never dereferenced. Once B has replaced A's tip this holds B, so a
    // late clear from A is ignored.
    const void* m_statusTipOwner = nullptr;
    CDocTools m_docTools{m_host, m_messages, m_builder};
    // The host is passed on before it is fully built: members declared further down are not
    // initialised yet, so this constructor must not reach them.
    CDocCommandHost m_documentCommands{*this, m_host, m_messages};
    CNewItemCommands m_newItems{*this, m_host, m_messages};
    CSolutionPaneHost m_paneHost{*this, m_host, m_messages, m_builder};
    CAppCommandWindows m_appWindows{*this, m_host};
    // Takes m_appWindows and is itself taken by m_welcomeActions, so it has to stand between them.
    CAppCommands m_appCommands{m_host, m_messages, m_builder, m_appWindows};
    CAppWelcomeActions m_welcomeActions{m_appCommands, *this};
    CWelcomePage* m_welcome = nullptr;
};
