// CProjectBuilder: the IDE's build state and its commands. A build command turns into a build state
// (one project, the solution in build order, a chosen set, one project then its debugger); each
// project is started through StartProjectBuild and then runs on its platform compiler's worker thread,
// which reports through the host's compile queue. DrainCompileQueue, on every idle pass, writes the
// queued messages out and, once the compiler has set its result, starts the next project, starts the
// debugger or ends the build with a summary and the command-line build's result.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/wstring.h"
#include "compiler/source_file_info.h"
#include "ide/build/compile_info_object.h"

class CAppMessages;
class CQProject;
class CQuarrDevHost;
class IComProjectCompilerBase;
class IComProjectDebuggerBase;
struct CCompileStateInfo;

// What a build asks of the user; the IDE on a display shows dialogs, without one there is nobody.
class IBuildPrompter {
public:
    // Shows the warning about the project's custom command lines; true when the user chose to build
    // on, with dontAskAgain set when the box against asking again was checked.
    virtual bool ConfirmCustomCommands(const WCHAR* text, bool& dontAskAgain) = 0;
    virtual bool AskYesNoDefaultNo(const WCHAR* text) = 0;

protected:
    ~IBuildPrompter() = default;
};

enum BuildStateKind : int {
    kBuildIdle = 0,
    kBuildOneProject = 1,
    kBuildWholeSolution = 2,
    kBuildAnalysisSeries = 3,
    kBuildChosenSet = 4,
    kBuildThenDebug = 5,
};

class CProjectBuilder {
public:
    // prompter may be null: then no question can be asked.
    CProjectBuilder(CQuarrDevHost& host, CAppMessages& messages, IBuildPrompter* prompter);
    ~CProjectBuilder();
    CProjectBuilder(const CProjectBuilder&) = delete;
    CProjectBuilder& operator=(const CProjectBuilder&) = delete;

    int GetState() const { return m_state; }
    bool IsBuilding() const { return m_state != kBuildIdle; }
    // Where the command-line build's result (CommandLineBuildState) lives; null for none.
    void SetCommandLineResult(int* result) { m_commandLineResult = result; }
    // For the command handlers: while a build runs, puts the busy notice into the status bar and
    // answers true.
    bool RefuseWhileBuilding();

    // The build commands; false when nothing was started.
    bool BuildProject(CQProject& project, int configuration, bool rebuild, bool debugRun, bool fullBuild);
    bool BuildSolution(bool rebuild);
    bool BuildProjects(const std::vector<CQProject*>& projects, int configuration);
    bool BuildAndDebug(CQProject& project);
    // The AI knowledge-base export's series: every project of the solution in build order, each in an
    // analysis-only build that fills the source-information list; a failed build ends the series. After
    // the last one the export handler runs with the stored folders, the split flag and the list.
    using AnalysisExport = std::function<void(const WCHAR* source, const WCHAR* destination, bool split,
                                              CSourceFileInfoList& list)>;
    void SetAnalysisExport(AnalysisExport handler) { m_analysisExport = std::move(handler); }
    bool StartAIAnalysisBuild(const WCHAR* source, const WCHAR* destination, bool split);
    CSourceFileInfoList& SourceInfoList() { return m_sourceInfo; }
    // Builds the project for a syntax check; when that succeeds and the project is still in the
    // solution, then runs with it on the idle pass that drains the result.
    bool BuildProjectThen(CQProject& project, std::function<void(CQProject&)> then);
    // The running one-project build becomes one whose success starts the project type's debugger.
    void ContinueWithDebugger(CQProject& project);
    // Asks the running compiler to stop; it then reports the stopped result.
    void StopBuild();
    // Deletes the solution's intermediate folder and the class-library intermediate root after asking.
    bool CleanSolution();

    // Called on every idle pass.
    void DrainCompileQueue();
    void ResetBuildState();

    // Starts the build of one project; on success the request (one reference for the caller), the
    // compiler and the platform kind are stored into the outs.
    struct Started {
        IComProjectCompilerBase* compiler = nullptr;
        int platformKind = 0;
        CIdeCompileInfoObject* request = nullptr;
    };
    bool StartProjectBuild(CQProject& project, const CBuildFlags& flags, std::int64_t index,
                           std::int64_t count, Started& out);
    // True when the project's custom command lines may run: none are new, or the user confirmed them.
    bool ConfirmCustomCommands(IComProjectCompilerBase* compiler, CQProject& project, bool fullBuild,
                               bool isDebug);

private:
    template <typename... A>
    bool BeginCommand(int startMessage, const A&... args);
    void Keep(const Started& started);
    bool StartSeries(int state, const std::vector<CQProject*>& projects, const CBuildFlags& flags);
    void OutputSeriesSummary(std::int64_t count, std::int64_t succeeded);
    void FinishSingle(int result, const CCompileStateInfo& info);
    void StartDebugger(const CCompileStateInfo& info);
    void ContinueSeries(int result);
    bool IsStillInSolution(const CQProject* project) const;

    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    IBuildPrompter* m_prompter;
    int* m_commandLineResult = nullptr;

    // The build state.
    int m_state = kBuildIdle;
    CBuildFlags m_flags;
    int m_platformKind = 0;
    IComProjectCompilerBase* m_compiler = nullptr;
    std::vector<CQProject*> m_projects;
    std::int64_t m_current = 0;
    std::int64_t m_succeeded = 0;
    IComProjectDebuggerBase* m_debugger = nullptr;
    // What a successful one-project build runs afterwards, and its project.
    std::function<void(CQProject&)> m_then;
    CQProject* m_thenProject = nullptr;
    // The AI export's pending folders and split flag, its handler and the list its builds fill.
    CWString m_exportSource, m_exportDestination;
    bool m_exportSplit = false;
    AnalysisExport m_analysisExport;
    CSourceFileInfoList m_sourceInfo;
};
