// ISolutionHost: what a solution asks of the IDE that holds it: the installation root and per-user root
// (for intermediate build folders), which solution is the open one (only it has a debug session), and
// the updates that the end of a debug session asks for.
#pragma once

#include "base/wstring.h"

class CQSolution;

class ISolutionHost {
public:
    // The folder that holds bin\, plugins\ and samples\, and the per-user data root; both end with "\".
    virtual const WCHAR* GetInstallRoot() const = 0;
    virtual const WCHAR* GetUserRootPath() const = 0;
    virtual CQSolution* GetOpenSolution() = 0;
    // The request that the mark margins of open documents be redrawn.
    virtual void MarkBookmarksModified() = 0;
    // Shows the plug-in tool bars of the active or debugged project's type and hides the others.
    virtual void UpdatePluginToolbars() = 0;

protected:
    ~ISolutionHost() = default;
};
