// What the main window asks of the application: the plug-ins' commands and libraries, the IDE's own
// command table, the documents, the solution and its state for the title, closing, and the libraries'
// images. The application answers; tests fake it.
#pragma once

#include <wx/bitmap.h>

#include <string>
#include <vector>

#include "ide/shell/frame_title.h"
#include "ide/shell/plugin_commands.h"

class CComObject;
class IComLibInfo;
class IUIWindowColorProvider;
class IFrameDocumentSource;
class IIdleClock;
class IWelcomePageActions;
class CQSolution;
struct CCommandState;

class IMainFrameHost : public IPluginCommandContext {
public:
    virtual const CPluginCommands& GetPluginCommands() = 0;
    virtual IFrameDocumentSource& GetDocuments() = 0;
    // The loaded libraries' component objects in load order.
    virtual std::vector<CComObject*> GetLibraryComponents() = 0;
    // Image resource id of a library's module (or of the IDE's own for a null component); an invalid
    // bitmap when it cannot be had.
    virtual wxBitmap LoadResourceBitmap(CComObject* component, std::int64_t id) = 0;
    // The IDE's colours lent to the plug-ins' windows; null when there are none.
    virtual IUIWindowColorProvider* GetWindowColours() = 0;
    // Whether the project being run or debugged belongs to the library.
    virtual bool IsRunningProjectOfLibrary(IComLibInfo* library) = 0;
    // The application's own command table: runs the command (state null) or fills its state; false
    // when the table has no such command.
    virtual bool DispatchCommand(int id, CCommandState* state) = 0;
    // The first non-empty refusal of a library to close now; empty when none refuses.
    virtual std::u16string GetUnloadBlockReason() = 0;
    // The application closes itself at the end of a command-line build: no library is asked.
    virtual bool IsClosingAfterCommandLineBuild() = 0;
    // Closes the solution with its questions; false when the user cancels.
    virtual bool CloseSolution() = 0;
    // The IDE's solution (open or not) that the solution pane shows, the clock of its timed refresh and
    // the pane's image strip (invalid when there is none).
    virtual CQSolution& GetSolution() = 0;
    virtual IIdleClock& GetIdleClock() = 0;
    virtual wxBitmap GetSolutionIconStrip() = 0;
    // The solution's part of the title (name, modified, building, running).
    virtual CFrameTitleState GetSolutionTitleState() = 0;
    virtual void ShowErrorBox(const WCHAR* text) = 0;
    // The name of the input method the IDE's lists use, else a placeholder.
    virtual const WCHAR* GetInputMethodName() = 0;
    // The number other instances know this one by.
    virtual int GetInstanceNumber() = 0;
    // Opens a document another instance handed over as the command line opens it; false when this build
    // cannot open such a document.
    virtual bool OpenHandedOverDocument(const WCHAR* path) = 0;
    // Shows the element of a sample reference in the open sample solution; false when it is not shown.
    virtual bool GotoSampleElement(const WCHAR* reference) = 0;
    // The welcome page: whether it can be shown, and showing it. None can be until the application has
    // one.
    virtual bool CanShowWelcomePage() { return false; }
    virtual void ShowWelcomePage() {}
    // What the welcome page's commands do; null when they do nothing.
    virtual IWelcomePageActions* GetWelcomePageActions() { return nullptr; }
    // The recently opened files or solutions, newest first; none without documents.
    virtual std::vector<std::u16string> GetRecentPaths(bool solutions) { return {}; }

protected:
    ~IMainFrameHost() = default;
};
