// The build commands of the main frame: enable states and the calls into the build state.
#include "ide/shell/build_commands.h"

#include "base/wstring.h"
#include "ide/build/project_builder.h"
#include "ide/build/project_dependence_dialog.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/function_processor.h"

namespace {

// Dispatch recognises the ids, then either answers a state query or carries the command out. Both
// paths share IsEnabled, so the rule that greys an item out also stops one chosen too late. Run
// depends on that check, because it dereferences the active project without testing it. Stop never
// reaches Run.
constexpr int kReleaseConfiguration = 1;

bool IsProjectCommand(int id) {
    return id == kCmdBuildActiveProject || id == kCmdBuildActiveProjectCode ||
           id == kCmdRebuildActiveProject || id == kCmdRunProject;
}

bool IsSolutionCommand(int id) {
    return id == kCmdBuildAllProjects || id == kCmdRebuildAllProjects || id == kCmdCleanSolution;
}

bool HasText(const WCHAR* text) { return text && text[0]; }

}  // namespace

bool CBuildCommands::Dispatch(int id, CCommandState* state, wxWindow* parent) {
    if (!IsProjectCommand(id) && !IsSolutionCommand(id) && id != kCmdStopBuild &&
        id != kCmdProjectDependencies)
        return false;
    // A query must return before anything acts. It answers true even for a disabled command, since
    // the result only says that the id belongs here.
    if (state) {
        if (IsEnabled(id))
            state->flags &= ~kCommandStateDisabled;
        else
            state->flags |= kCommandStateDisabled;
        return true;
    }
    // A menu item stays enabled until the next update, so a command chosen meanwhile checks again.
    if (id == kCmdStopBuild) {
        m_builder.StopBuild();
        return true;
    }
    // The dependencies command is exempt, so its dialog can also open during a build.
    if (id != kCmdProjectDependencies && m_builder.RefuseWhileBuilding()) return true;
    if (IsEnabled(id)) Run(id, parent);
    return true;
}

bool CBuildCommands::HasSolutionFile() const {
    return HasText(m_solution.GetPath()) && HasText(m_solution.GetName());
}

// The order matters: Stop and the dependencies are decided before the building test, which turns
// down everything after it. During a build, Stop is therefore enabled while Run and Rebuild are
// not.
bool CBuildCommands::IsEnabled(int id) const {
    if (id == kCmdStopBuild) return m_builder.IsBuilding();
    if (id == kCmdProjectDependencies) return HasSolutionFile();
    if (m_builder.IsBuilding()) return false;
    if (IsProjectCommand(id)) return m_solution.GetActiveProject() != nullptr;
    return HasSolutionFile() && m_solution.GetActiveProject() != nullptr;
}

// Call only after IsEnabled has agreed. The project may be null for the dependencies command,
// whose case does not use it.
void CBuildCommands::Run(int id, wxWindow* parent) {
    CQProject* project = m_solution.GetActiveProject();
    switch (id) {
        case kCmdBuildActiveProject:
            m_builder.BuildProject(*project, kReleaseConfiguration, false, false, true);
            break;
        case kCmdBuildActiveProjectCode:
            m_builder.BuildProject(*project, kReleaseConfiguration, false, false, false);
            break;
        case kCmdRebuildActiveProject:
            m_builder.BuildProject(*project, kReleaseConfiguration, true, false, true);
            break;
        case kCmdRunProject:
            // With the debuggee halted at a break, Run resumes it instead of starting another
            // build.
            if (m_solution.IsDebuggeeStoppedAtBreak())
                m_solution.ContinueDebuggee();
            else
                m_builder.BuildAndDebug(*project);
            break;
        case kCmdBuildAllProjects:
        case kCmdRebuildAllProjects:
            m_builder.BuildSolution(id == kCmdRebuildAllProjects);
            break;
        case kCmdCleanSolution:
            m_builder.CleanSolution();
            break;
        case kCmdProjectDependencies: {
            CProjectDependenceDialog dialog(parent, m_solution);
            dialog.ShowModal();
            break;
        }
    }
}
