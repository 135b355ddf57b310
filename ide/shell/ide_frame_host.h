// CIdeFrameHost: what the application gives its main window: the plug-ins' commands collected from the
// loaded libraries, their images by resource id, the build commands, the closing rules and the
// documents (none are opened in the frame yet: documents come with the document windows).
#pragma once

#include <vector>

#include "ide/shell/build_commands.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/main_frame_host.h"

class CQuarrDevHost;
class CAppMessages;
class CProjectBuilder;

class CIdeFrameHost : public IMainFrameHost, public IFrameDocumentSource, public IToolbarBitmapSource {
public:
    CIdeFrameHost(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder);

    // Collects the providers of the loaded libraries.
    void CollectPluginCommands();
    void SetClosingAfterCommandLineBuild(bool closing) { m_closingAfterBuild = closing; }

    // IPluginCommandContext
    bool IsBuilding() override;
    CCommandProjectTypes GetProjectTypes() override { return {}; }
    bool IsDialogActive() override;
    // IMainFrameHost
    const CPluginCommands& GetPluginCommands() override { return m_commands; }
    IFrameDocumentSource& GetDocuments() override { return *this; }
    std::vector<CComObject*> GetLibraryComponents() override;
    wxBitmap LoadResourceBitmap(CComObject* component, std::int64_t id) override;
    IUIWindowColorProvider* GetWindowColours() override;
    bool IsRunningProjectOfLibrary(IComLibInfo*) override { return false; }
    bool DispatchCommand(int id, CCommandState* state) override;
    std::u16string GetUnloadBlockReason() override;
    bool IsClosingAfterCommandLineBuild() override { return m_closingAfterBuild; }
    bool CloseSolution() override { return true; }
    CFrameTitleState GetSolutionTitleState() override { return {}; }
    CQSolution& GetSolution() override;
    IIdleClock& GetIdleClock() override { return m_clock; }
    // The shared strip 0 when it loaded, else the IDE's own image 320.
    wxBitmap GetSolutionIconStrip() override;
    void ShowErrorBox(const WCHAR* text) override;
    int GetInstanceNumber() override;
    bool OpenHandedOverDocument(const WCHAR* path) override;
    const WCHAR* GetInputMethodName() override;
    // IFrameDocumentSource: no document windows yet.
    std::vector<IFrameDocument*> ListDocuments() override { return {}; }
    bool CloseDocument(IFrameDocument*, bool) override { return true; }
    IFrameDocument* OpenDocumentPath(const WCHAR*) override { return nullptr; }
    IFrameDocument* FindDocumentOfPluginDoc(CComObject*) override { return nullptr; }
    bool ShowPlace(IFrameDocument*, std::int64_t, std::int64_t) override { return false; }
    wxWindow* CreateView(IFrameDocument*, wxWindow*, int) override { return nullptr; }
    // IToolbarBitmapSource
    bool GetToolbarBitmapSize(CComObject* component, std::int64_t bitmapId, int& width, int& height) override;

private:
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
    CBuildCommands m_buildCommands;
    CPluginCommands m_commands;
    bool m_closingAfterBuild = false;
    CSteadyIdleClock m_clock;
};
