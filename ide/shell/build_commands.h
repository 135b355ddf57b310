// CBuildCommands: the Build menu's commands, Run and the project dependencies command as the main
// frame routes them: each answers its enable state and, when chosen, hands the work to the build state.
#pragma once

class CProjectBuilder;
class CQSolution;
struct CCommandState;
class wxWindow;

inline constexpr int kCmdBuildActiveProject = 32902;
inline constexpr int kCmdBuildActiveProjectCode = 33029;
inline constexpr int kCmdRebuildActiveProject = 32904;
inline constexpr int kCmdBuildAllProjects = 32898;
inline constexpr int kCmdRebuildAllProjects = 32905;
inline constexpr int kCmdRunProject = 32900;
inline constexpr int kCmdCleanSolution = 32901;
inline constexpr int kCmdStopBuild = 32942;
inline constexpr int kCmdProjectDependencies = 32883;

class CBuildCommands {
public:
    CBuildCommands(CQSolution& solution, CProjectBuilder& builder)
        : m_solution(solution), m_builder(builder) {}

    // False for an id that is not one of these commands. With state, only fills in whether the
    // command is enabled; otherwise runs it (the dependencies dialog over parent).
    bool Dispatch(int id, CCommandState* state, wxWindow* parent);

private:
    bool IsEnabled(int id) const;
    bool HasSolutionFile() const;
    void Run(int id, wxWindow* parent);

    CQSolution& m_solution;
    CProjectBuilder& m_builder;
};
