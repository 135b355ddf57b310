// INewItemHost: what the new-project and new-document forms need of the running IDE: its boxes, the
// open solution and its closing, the documents in windows, the recent-solution list and the main
// window. The IDE answers in ide/shell/; the tests give a recording one.
#pragma once

#include "base/wstring.h"

class CAppMessages;
class CQProject;
class CQSolution;
class wxWindow;

class INewItemHost {
public:
    virtual CAppMessages& Messages() = 0;
    virtual CQSolution& Solution() = 0;
    // The IDE's program folder (bin\, ending with "\"); nothing is created inside it.
    virtual const WCHAR* GetProgramFolder() = 0;
    // The folder of the plug-in libraries (ending with "\"): documents inside it are not opened first.
    virtual const WCHAR* GetPluginsFolder() = 0;
    // Closes the open solution as the user's close does (refused while building, asking to save);
    // false when it stays open.
    virtual bool CloseSolution() = 0;
    // The solution pane rebuilds at the next idle pass, at least at that level.
    virtual void RequestSolutionRefresh(int level) = 0;
    // Opens the document in a window for the project; false when it did not open.
    virtual bool OpenDocument(CQProject* project, const WCHAR* path) = 0;
    virtual bool IsDocumentOpen(const WCHAR* path) = 0;
    // The plug-in document of the active window belongs to this project (null: none).
    virtual CQProject* GetActiveDocumentProject() = 0;
    virtual void AddRecentSolution(const WCHAR* path) = 0;
    // The window a plug-in's wizard is shown over.
    virtual wxWindow* GetDialogOwner() = 0;
    // Tells the main window that a wizard's files were opened (its message 32769).
    virtual void NotifyWizardFilesOpened() = 0;

protected:
    ~INewItemHost() = default;
};
