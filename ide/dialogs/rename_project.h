// RenameProjectAndFile: renames a project of the open solution through CModifyProjectNameDialog and, when
// the user asks, its project file on disk. Every refusal leaves the project, its node and its file as
// they were.
#pragma once

class CQFilter;
class CModifyProjectNameDialog;
class wxWindow;

// What the rename needs of the program around it.
class IProjectRenameHost {
public:
    virtual wxWindow* GetDialogOwner() = 0;
    // Runs the dialog modally and returns its result.
    virtual int RunNameDialog(CModifyProjectNameDialog& dialog) = 0;
    // The project took its new name: the main window's title is shown anew.
    virtual void OnProjectRenamed() = 0;

protected:
    ~IProjectRenameHost() = default;
};

// 1 when the project node took the new name, else 0: for a null node, a node that is no project, a
// project inside a module folder (silently), a cancelled or unchanged name, a name another project uses
// (a sibling's name without case, another project's exactly), a project file of the new name that
// another project uses or that already exists.
int RenameProjectAndFile(CQFilter* node, IProjectRenameHost& host);
