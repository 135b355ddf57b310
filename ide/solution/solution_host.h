// ISolutionHost: what solutions, projects and their files need of the running IDE (project types, its
// folders, the save with backups, the open solution, the document cache, feedback to the user, the
// updates a debug session's end and changes of the tree ask for), reached through one process-wide
// pointer that tests replace.
#pragma once

#include "base/wstring.h"

class CComDocList;
class CQSolution;
class CTextPropertyTable;
struct CProjectTypeEntry;

class ISolutionHost {
public:
    enum BoxKind : int { kBoxWarning = 2, kBoxError = 3 };

    // The project type of exactly this identifier, or null.
    virtual const CProjectTypeEntry* FindProjectType(const WCHAR* id) const = 0;
    // The folder "*" stands for in stored document paths: the installation root, which holds bin\,
    // plugins\ and samples\; ends with "\", empty when unknown.
    virtual const WCHAR* GetInstallRoot() const = 0;
    // The per-user data root (ends with "\"); solutions inside the installation root keep their
    // intermediate build data below it.
    virtual const WCHAR* GetUserRootPath() const = 0;
    // The folder of the plug-in libraries; ends with "\", empty when unknown.
    virtual const WCHAR* GetPluginsFolder() const = 0;
    // The own data folder of the plug-in that offers the type (ends with "\"); false when unknown.
    virtual bool GetTypePluginFolder(const CProjectTypeEntry& type, CWString& out) const = 0;
    // Writes a project or solution file through the IDE's save with backups, without boxes.
    virtual bool SaveTableFile(const CTextPropertyTable& table, const WCHAR* path) = 0;
    // The solution the IDE has open (not a detached one of a plug-in).
    virtual CQSolution* GetOpenSolution() = 0;
    // The request that the mark margins of open documents be redrawn.
    virtual void MarkBookmarksModified() = 0;
    // Shows the plug-in tool bars of the active or debugged project's type and hides the others.
    virtual void UpdatePluginToolbars() = 0;
    // The IDE's cache of plug-in documents; null when there is none.
    virtual CComDocList* GetDocList() = 0;
    // A status text and the wait cursor while a solution loads; EndWait restores both.
    virtual void BeginWait(const WCHAR* statusText) = 0;
    virtual void EndWait() = 0;
    virtual void ShowMessageBox(int kind, const WCHAR* text) = 0;
    // Asks the solution pane to rebuild its tree at the next idle pass: 1 rebuild, 2 and select the
    // active project, 3 from scratch with the stored expansion state.
    virtual void RequestSolutionTreeRebuild(int level) = 0;

protected:
    ~ISolutionHost() = default;
};

// Null until the application (or a test) sets one; the solution code then finds no project type,
// knows no folder and saves nothing.
ISolutionHost* GetSolutionHost();
void SetSolutionHost(ISolutionHost* host);

// The host's answers, or what they are without a host.
const CProjectTypeEntry* FindSolutionProjectType(const WCHAR* id);
const WCHAR* GetSolutionInstallRoot();
const WCHAR* GetSolutionPluginsFolder();
// The type's plug-in folder followed by "classlib\"; false (out emptied) when the folder is unknown.
bool GetTypeClassLibFolder(const CProjectTypeEntry* type, CWString& out);
// The host's rebuild request; nothing without a host.
void RequestSolutionTreeRebuild(int level);
