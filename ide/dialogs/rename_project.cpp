// Renaming a project and its project file.
#include "ide/dialogs/rename_project.h"

#include <wx/defs.h>

#include "base/file_path.h"
#include "base/string_sort_array.h"
#include "ide/dialogs/modify_project_name_dialog.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "ui/message_box.h"

namespace {

// Shows the message and returns 0, so each check in RenameProjectAndFile can refuse in one return
// statement. The finished text passes through "%s", so a percent sign in a name or path is not
// read as a format.
template <typename... A>
int RefuseWith(IProjectRenameHost& host, int message, const A&... args) {
    CWString text;
    ErrorBoxFormat(host.GetDialogOwner(), u"%s", FormatIdeMessage(text, message, args...));
    return 0;
}

// The project file's path for the new name: its folder, the name and ".qprj".
void NewProjectFilePath(const WCHAR* currentPath, const WCHAR* name, CWString& out) {
    // The name is appended with no separator, so the folder text has to end in one:
    // work/p/app.qprj and the name lib give work/p/lib.qprj.
    ExtractFolderPath(currentPath, out);
    out.Append(name);
    out.Append(u".qprj");
}

}  // namespace

int RenameProjectAndFile(CQFilter* node, IProjectRenameHost& host) {
    auto* project = dynamic_cast<CQProject*>(node);
    // A cast of a null node gives null too, so null nodes and plain folders end here, before a
    // dialog is shown.
    if (!project || project->IsInModuleFolder() || !project->GetSolution()) return 0;
    CModifyProjectNameDialog dialog(project->GetName(), host.GetDialogOwner());
    if (host.RunNameDialog(dialog) != wxID_OK) return 0;

    const CWString name(dialog.GetProjectName());
    CQSolution& solution = *project->GetSolution();
    // The project itself is passed along so that it does not count as a user of the name;
    // otherwise changing Lib to lib would be refused.
    if (project->GetParent() && project->GetParent()->HasChildNamed(name.GetText(), project))
        return RefuseWith(host, kMsgRenameNameUsed, name.GetText());
    if (solution.Root().FindChildByName(name.GetText(), CQFilter::kKindProject, project))
        return RefuseWith(host, kMsgRenameNameUsed, name.GetText());

    if (CModifyProjectNameDialog::GetRenameFileFlag()) {
        const CWString current(project->GetProjectFilePath());
        CWString path;
        NewProjectFilePath(current.GetText(), name.GetText(), path);
        // Paths that differ only in case skip the move, as the file found at the new path could be
        // the project's own.
        if (CompareTextNoCase(path.GetText(), current.GetText()) != 0) {
            if (solution.Root().FindProjectByFile(path.GetText(), false))
                return RefuseWith(host, kMsgRenameFileUsed, path.GetText());
            // The move can fail, so it comes before the first change to the project; a refusal
            // then has nothing to undo.
            if (!MoveWithoutReplacing(ToOsPath(current.GetText()), ToOsPath(path.GetText())))
                return RefuseWith(host, kMsgRenameMoveFailed, current.GetText(), path.GetText());
            project->SetProjectFilePath(path.GetText());
        }
    }

    // Called before SetName, while the project still carries its old name.
    solution.RenameProject(project, name.GetText());
    project->SetName(name.GetText());
    solution.SetModified(true);
    host.OnProjectRenamed();
    return 1;
}
