// The build commands, the start of one project's build and the drain of the compile queue.
#include "ide/build/project_builder.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/text_array.h"
#include "ide/build/build_folder_guard.h"
#include "ide/build/compile_state.h"
#include "ide/packages/md5_text.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// Indexes 0 to 2 are the release command lines and 3 to 5 the debug ones; the remembered digests
// keep the same order.
constexpr int kCustomCommandCount = 6;

// One compiler operation on each platform's interface.
template <class Operation>
auto OnPlatformCompiler(int platformKind, IComProjectCompilerBase* compiler, Operation operation) -> BOOL {
    switch (platformKind) {
        case kPlatformAndroid:
            return operation(static_cast<IComAndroidProjectCompiler*>(compiler));
        case kPlatformWindows:
            return operation(static_cast<IComWinProjectCompiler*>(compiler));
        case kPlatformServer:
            return operation(static_cast<IComServerProjectCompiler*>(compiler));
    }
    return 0;
}

BOOL StartPlatformDebugger(int platformKind, IComProjectDebuggerBase* debugger,
                           CProjectCompileInfoObject* request, const CCompileStateInfo& info) {
    // The state record travels as a plain address. It belongs to the drain that is running, so it
    // is valid only during the StartDebug call; a debugger that needs it later has to copy it.
    const auto value = reinterpret_cast<INT_PTR>(&info);
    switch (platformKind) {
        case kPlatformAndroid:
            return static_cast<IComAndroidProjectDebugger*>(debugger)->StartDebug(request, value, 0);
        case kPlatformWindows:
            return static_cast<IComWinProjectDebugger*>(debugger)->StartDebug(request, value, 0);
        case kPlatformServer:
            return static_cast<IComServerProjectDebugger*>(debugger)->StartDebug(request, value, 0);
    }
    return 0;
}

const WCHAR* TypeName(const CProjectTypeEntry* entry) {
    return entry && entry->typeRecord ? entry->typeRecord->caption : kEmptyText;
}

// The relevant custom command lines of a configuration: before compiling, after source generation
// and, for a full build, after linking.
bool IsRelevantCommand(int index, bool isDebug, bool fullBuild) {
    // For a debug build first is 3, so 3 and 4 count and 5 joins them only in a full build; for
    // release the same holds for 0, 1 and 2.
    const int first = isDebug ? 3 : 0;
    return index == first || index == first + 1 || (fullBuild && index == first + 2);
}

}  // namespace

CProjectBuilder::CProjectBuilder(CQuarrDevHost& host, CAppMessages& messages, IBuildPrompter* prompter)
    : m_host(host), m_messages(messages), m_prompter(prompter) {}

// The reset reaches the queue through m_host, so the host has to outlive the builder.
CProjectBuilder::~CProjectBuilder() { ResetBuildState(); }

// Returns true when the caller must give up, the reverse of BeginCommand. It only sets the state
// text and leaves the build channel and its counters alone.
bool CProjectBuilder::RefuseWhileBuilding() {
    if (!IsBuilding()) return false;
    m_host.SetStateText(GetIdeMessageText(kMsgBusyBuildingOrDebugging));
    return true;
}

// Returns the builder to idle and gives up the running request. Messages still queued are dropped,
// so whatever should be shown has to be drained first. The export paths, m_sourceInfo and the
// command-line result are not touched; ContinueSeries relies on that when it exports after the
// reset.
void CProjectBuilder::ResetBuildState() {
    m_host.CompileQueue().SwapRequest(nullptr);
    m_projects.clear();
    m_host.CompileQueue().Clear();
    m_state = kBuildIdle;
    m_flags = CBuildFlags{};
    m_platformKind = 0;
    m_compiler = nullptr;
    m_current = 0;
    m_succeeded = 0;
    m_debugger = nullptr;
    m_then = nullptr;
    m_thenProject = nullptr;
}

// The steps every build command begins with: a cleared build channel with zeroed counters, the
// command's start message, then the refusal while a build runs; false when refused.
template <typename... A>
bool CProjectBuilder::BeginCommand(int startMessage, const A&... args) {
    m_host.ActivateOutputTab(kChannelBuild, TRUE);
    m_host.ResetMessageCounts();
    if (startMessage) m_messages.OutputMessage(startMessage, args...);
    if (IsBuilding()) {
        m_messages.OutputMessage(kMsgBuildBusy);
        return false;
    }
    // Clears what the previous command left behind. Callers therefore set their flags, state,
    // debugger or follow-up only after this has run.
    ResetBuildState();
    return true;
}

// Has to follow every successful StartProjectBuild: it hands the request's creation reference to
// the queue, which also releases the request of the project built before.
void CProjectBuilder::Keep(const Started& started) {
    m_platformKind = started.platformKind;
    m_compiler = started.compiler;
    m_host.CompileQueue().SwapRequest(started.request);
}

bool CProjectBuilder::BuildProject(CQProject& project, int configuration, bool rebuild, bool debugRun,
                                   bool fullBuild) {
    // No start message is passed, because StartProjectBuild prints the one for a single project.
    if (!BeginCommand(0)) return false;
    m_flags = CBuildFlags{configuration, rebuild, false, debugRun, fullBuild};
    Started started;
    if (!StartProjectBuild(project, m_flags, 0, 0, started)) {
        ResetBuildState();
        return false;
    }
    m_state = kBuildOneProject;
    Keep(started);
    return true;
}

bool CProjectBuilder::BuildSolution(bool rebuild) {
    CQSolution& solution = m_host.Solution();
    if (!BeginCommand(kMsgSolutionBuildStart, solution.GetName())) return false;
    std::vector<CQProject*> projects;
    solution.GetProjectsInBuildOrder(projects);
    // A solution build uses configuration 1, release, and is always a full build.
    return StartSeries(kBuildWholeSolution, projects, CBuildFlags{1, rebuild, false, false, true});
}

bool CProjectBuilder::StartAIAnalysisBuild(const WCHAR* source, const WCHAR* destination, bool split) {
    CQSolution& solution = m_host.Solution();
    if (!BeginCommand(kMsgAiBuildStart, solution.GetPath())) return false;
    m_exportSource.Assign(source);
    m_exportDestination.Assign(destination);
    m_exportSplit = split;
    std::vector<CQProject*> projects;
    solution.GetProjectsInBuildOrder(projects);
    // The analysis build is not a full build and has the compilers fill m_sourceInfo, which the
    // export receives once the last project is done.
    return StartSeries(kBuildAnalysisSeries, projects,
                       CBuildFlags{1, false, false, false, false, &m_sourceInfo});
}

bool CProjectBuilder::BuildProjects(const std::vector<CQProject*>& projects, int configuration) {
    if (!BeginCommand(kMsgProjectsBuildStart)) return false;
    return StartSeries(kBuildChosenSet, projects, CBuildFlags{configuration, false, false, false, true});
}

bool CProjectBuilder::StartSeries(int state, const std::vector<CQProject*>& projects,
                                  const CBuildFlags& flags) {
    m_flags = flags;
    m_state = state;  // the summary and the series' own messages follow the state
    const auto count = static_cast<std::int64_t>(projects.size());
    for (std::int64_t i = 0; i < count; ++i) {
        Started started;
        // A project that cannot be started is skipped and the next one is tried. With three
        // projects where the first has no compiler, the second starts and m_current becomes 1, so
        // ContinueSeries goes on with index 2.
        if (!StartProjectBuild(*projects[static_cast<std::size_t>(i)], m_flags, i, count, started)) continue;
        Keep(started);
        m_projects = projects;
        m_current = i;
        return true;
    }
    // Nothing started, so no result will ever arrive to finish the series; the summary is printed
    // here, while m_state still names the kind of series.
    OutputSeriesSummary(count, 0);
    m_state = kBuildIdle;
    return false;
}

bool CProjectBuilder::BuildAndDebug(CQProject& project) {
    const CProjectTypeEntry* entry = project.GetTypeEntry();
    if (!entry || !entry->debugger) {
        m_messages.OutputMessageAndShow(kMsgNoDebugger, TypeName(entry), project.GetName());
        return false;
    }
    m_host.Solution().EndDebugSession();
    if (!BuildProject(project, 0, false, true, true)) return false;
    // Set only after BuildProject, whose BeginCommand resets both the debugger and the state. The
    // result cannot overtake these lines, since it takes effect only when DrainCompileQueue runs
    // on this same thread.
    m_debugger = entry->debugger;
    m_state = kBuildThenDebug;
    return true;
}

// Turns a running single build into one that ends in the debugger; a series or an idle builder is
// left as it is. Without a debugger in the type entry the build simply finishes, and so does a
// build that is not full, because FinishSingle checks both.
void CProjectBuilder::ContinueWithDebugger(CQProject& project) {
    if (m_state != kBuildOneProject) return;
    const CProjectTypeEntry* entry = project.GetTypeEntry();
    m_debugger = entry ? entry->debugger : nullptr;
    m_state = kBuildThenDebug;
}

// Only asks the compiler to stop. The builder stays busy until the compiler's result reaches the
// queue and DrainCompileQueue handles it.
void CProjectBuilder::StopBuild() {
    if (!IsBuilding() || !m_compiler) return;
    OnPlatformCompiler(m_platformKind, m_compiler, [](auto* compiler) { return compiler->StopCompile(); });
}

// Checks the project, has its command lines confirmed, prepares the request and starts the
// platform compiler. On success out carries the request with one reference that the caller must
// pass to Keep; on failure out stays empty and the request is already released. It does not change
// the builder's own state, so a series can simply try its next project.
bool CProjectBuilder::StartProjectBuild(CQProject& project, const CBuildFlags& flags, std::int64_t index,
                                        std::int64_t count, Started& out) {
    out = Started{};
    if (!flags.quiet) {
        if (count > 1)
            m_messages.OutputMessage(kMsgBuildProjectStartOf, project.GetName(), static_cast<int>(index + 1),
                                     static_cast<int>(count));
        else
            m_messages.OutputMessage(kMsgBuildProjectStart, project.GetName());
    }
    const CProjectTypeEntry* entry = project.GetTypeEntry();
    if (!entry || !entry->compiler) {
        if (!flags.quiet) m_messages.OutputMessage(kMsgBuildNoCompiler, TypeName(entry), project.GetName());
        return false;
    }
    // Comes before the request is made and the compiler started, so a refusal leaves nothing to
    // undo.
    if (!ConfirmCustomCommands(entry->compiler, project, flags.fullBuild, flags.configuration == 0)) {
        if (!flags.quiet) m_messages.OutputMessage(kMsgBuildAbandoned, project.GetName());
        return false;
    }
    auto* request = new CIdeCompileInfoObject;
    if (!request->Prepare(m_host, m_messages, entry->compiler, project, flags)) {
        request->Release();
        return false;
    }
    const BOOL started = OnPlatformCompiler(entry->platformKind, entry->compiler,
                                            [request](auto* compiler) { return compiler->Compile(request); });
    if (!started) {
        if (!flags.quiet) m_messages.OutputMessage(kMsgBuildNotStarted, project.GetName());
        request->Release();
        return false;
    }
    out.compiler = entry->compiler;
    out.platformKind = entry->platformKind;
    out.request = request;  // the creation reference passes to the caller
    return true;
}

// Decides whether the project's own command lines may run in this build. Each line is reduced to a
// digest and compared with the digest remembered for the project file at the same index. If all
// relevant lines match, or there are none, the build goes on without a question; one new or
// changed line makes the whole set go to the prompter.
bool CProjectBuilder::ConfirmCustomCommands(IComProjectCompilerBase* compiler, CQProject& project,
                                            bool fullBuild, bool isDebug) {
    CWString lines[kCustomCommandCount];
    CWString digests[kCustomCommandCount];
    for (int i = 0; i < kCustomCommandCount; ++i) {
        // Leading blanks and control characters are skipped, so a line holding nothing else counts
        // as empty, gets no digest and needs no confirmation.
        const WCHAR* line = compiler->GetCustomCommandLine(&project.Settings(), i);
        while (line && *line && *line <= u' ') ++line;
        lines[i].Assign(line ? line : kEmptyText);
        if (!lines[i].IsEmpty()) HashCommandLineText(lines[i].GetText(), digests[i]);
    }
    CProjectCmdInfo& remembered = m_host.ProjectCmdInfo();
    const WCHAR* projectFile = project.GetProjectFilePath();
    CMTextArray stored;
    SplitText(remembered.Get(projectFile), stored, u"#", false, false);
    // A project never confirmed, or a stored text with fewer than six parts, yields empty digests
    // here, which a line with a digest does not match.
    const auto storedAt = [&stored](int i) { return i < stored.GetCount() ? stored.GetAt(i) : kEmptyText; };

    bool needsConfirmation = false;
    bool confirmedBefore = false;
    for (int i = 0; i < kCustomCommandCount; ++i) {
        // The digest of an empty line stays empty and replaces the remembered one when the set is
        // stored. A command that is removed and later put back is then asked about again.
        if (lines[i].IsEmpty()) continue;
        // Only the remembered digest is carried over, not the new one. If the after-link line
        // changes before a build that is not full, the old digest stays stored and the next full
        // build still finds the difference and asks.
        if (!IsRelevantCommand(i, isDebug, fullBuild))
            digests[i].Assign(storedAt(i));  // confirming one configuration keeps the other's digests
        else if (wcscmp(digests[i].GetText(), storedAt(i)) == 0)
            confirmedBefore = true;
        else
            needsConfirmation = true;
    }
    CWString joined;
    // Always writes six parts with five separators, empty ones included, so each digest keeps its
    // index when the text is split again. With digests only at 0 and 3 the text is A###D##.
    for (int i = 0; i < kCustomCommandCount; ++i) {
        if (i > 0) joined.AddChar(u'#');
        joined.Append(digests[i].GetText());
    }
    if (!needsConfirmation) {
        if (confirmedBefore) m_messages.OutputMessage(kMsgCommandsConfirmedBefore);
        // Stored even when nothing was asked, which drops the digests of lines that have become
        // empty.
        remembered.Set(projectFile, joined.GetText());
        return true;
    }
    // Without anybody to ask, a line nobody confirmed never runs.
    if (!m_prompter) {
        m_messages.OutputMessage(kMsgCommandsUnconfirmed, project.GetName());
        return false;
    }
    // The question shows only the lines of the configuration being built: 3 and 4 for debug, 0 and
    // 1 for release.
    const int first = isDebug ? 3 : 0;
    CWString text;
    FormatIdeMessage(text, kMsgCommandsWarning, project.GetName(), projectFile,
                     GetIdeMessageText(isDebug ? kMsgCommandSetDebug : kMsgCommandSetRelease),
                     lines[first].GetText(), lines[first + 1].GetText());
    // A full build names its after-link step even when that step has no command line.
    if (fullBuild) {
        CWString afterLink;
        text.Append(FormatIdeMessage(afterLink, kMsgCommandsAfterLink, lines[first + 2].GetText()));
    }
    bool dontAskAgain = false;
    // A refusal stores nothing, so the next build asks again. Consent without the don't-ask-again
    // choice holds for this build only.
    if (!m_prompter->ConfirmCustomCommands(text.GetText(), dontAskAgain)) return false;
    if (dontAskAgain) remembered.Set(projectFile, joined.GetText());
    return true;
}

// Moves what the workers queued into the IDE and acts on a final result. It has to be called
// repeatedly while a build runs, because nothing else advances a series or returns the builder to
// idle after a build. Taking messages and result in one step means that messages queued before the
// result are printed before the build is finished.
void CProjectBuilder::DrainCompileQueue() {
    if (!IsBuilding()) return;
    CTakenCompileOutput taken;
    m_host.CompileQueue().TakeAll(taken);
    const bool gotoFirstError = GetGlobalSetting().autoGotoFirstError != 0;
    for (const CCompilingMessage* message : taken.messages) {
        m_host.AddOutputMessage(nullptr, message->document.GetText(), kChannelBuild, message->kind,
                                message->text.GetText(), message->line, message->reserved, message->element,
                                nullptr);
        // BeginCommand sets the counters to zero, so the count of 1 limits the jump to the first
        // error of the command, across all projects of a series. An error without a document does
        // not jump.
        if (gotoFirstError && message->kind == kOutputError && m_host.GetMessageCount(kOutputError) == 1 &&
            !message->document.IsEmpty())
            m_host.OpenDocumentAndGoto(message->document.GetText(), message->element, FALSE);
    }
    // No result yet: the messages are shown and the build goes on.
    if (taken.result == kCompileRunning) return;
    // Both callees may reset the builder and clear the queue; result and record stay usable
    // because they were moved into taken.
    if (m_state == kBuildOneProject || m_state == kBuildThenDebug)
        FinishSingle(taken.result, taken.stateInfo);
    else
        ContinueSeries(taken.result);
}

void CProjectBuilder::FinishSingle(int result, const CCompileStateInfo& info) {
    // Must come before the reset, which would release the request and clear the platform and
    // debugger that StartDebugger uses.
    if (result == kCompileSucceeded && m_flags.fullBuild && m_state == kBuildThenDebug && m_debugger)
        StartDebugger(info);
    // The follow-up is moved out and the builder set to idle before it is called, so it can start
    // a build of its own. Its project is looked up first, since it may have left the solution
    // during the build.
    const auto then = std::move(m_then);
    CQProject* project = m_thenProject;
    ResetBuildState();
    if (then && result == kCompileSucceeded && IsStillInSolution(project)) then(*project);
}

bool CProjectBuilder::BuildProjectThen(CQProject& project, std::function<void(CQProject&)> then) {
    // Builds release without the full-build step. The follow-up is stored afterwards because
    // BuildProject resets it, and it is dropped unless the build succeeds.
    if (!BuildProject(project, 1, false, false, false)) return false;
    m_then = std::move(then);
    m_thenProject = &project;
    return true;
}

void CProjectBuilder::StartDebugger(const CCompileStateInfo& info) {
    // Borrowed from the queue without a reference of its own; it and the name pointing into it
    // stay valid because FinishSingle resets only after this method returns.
    CIdeCompileInfoObject* request = m_host.CompileQueue().GetRequest();
    const WCHAR* name = request->GetProjectName();
    m_host.ActivateOutputTab(kChannelDebug, TRUE);
    if (info.IsEmpty()) {
        m_messages.OutputMessageTo(kChannelDebug, kMsgDebugNoResult, name);
        return;
    }
    m_messages.OutputMessageTo(kChannelDebug, kMsgDebugRunStart, name, info.resultFile);
    CQSolution& solution = m_host.Solution();
    // The session is entered in the solution before the debugger starts, so a failed start has to
    // take it back with EndDebugSession.
    solution.DebugProjectName().Assign(name);
    solution.DebugSessionWord() = reinterpret_cast<std::uint64_t>(request->GetTypeRecord());
    if (ISolutionHost* host = GetSolutionHost()) host->UpdatePluginToolbars();
    if (!StartPlatformDebugger(m_platformKind, m_debugger, request, info)) {
        m_messages.OutputMessageTo(kChannelDebug, kMsgDebugStartFailed, name);
        solution.EndDebugSession();
    }
}

// Handles the result of one project and starts the next that can be started. A stop ends any
// series at once. A failure ends only the analysis series, without a summary; the other series go
// on with the remaining projects.
void CProjectBuilder::ContinueSeries(int result) {
    const bool quiet = m_flags.quiet;
    if (result == kCompileStopped) {
        if (!quiet) {
            if (m_state == kBuildChosenSet)
                m_messages.OutputMessage(kMsgProjectsBuildStopped, result);
            else
                m_messages.OutputMessage(kMsgSolutionBuildStopped, m_host.Solution().GetName());
        }
        ResetBuildState();
        return;
    }
    if (result == kCompileSucceeded) {
        ++m_succeeded;
    } else if (m_state == kBuildAnalysisSeries) {
        ResetBuildState();
        // The export needs the records of all projects, so a failed one ends the series before
        // m_analysisExport is reached.
        return;
    } else if (m_commandLineResult && *m_commandLineResult == kCmdBuildRunning) {
        *m_commandLineResult = kCmdBuildFailed;
    }
    const auto count = static_cast<std::int64_t>(m_projects.size());
    for (std::int64_t i = m_current + 1; i < count; ++i) {
        CQProject* project = m_projects[static_cast<std::size_t>(i)];
        // m_projects holds plain pointers and the solution can change between two drains, so the
        // pointer is looked up before it is used.
        if (!IsStillInSolution(project)) continue;
        Started started;
        if (!StartProjectBuild(*project, m_flags, i, count, started)) continue;
        // Replaces the finished project's request in the queue; m_projects and m_succeeded carry
        // on through the series.
        Keep(started);
        m_current = i;
        return;
    }
    // Success needs every project of the list to have succeeded: four out of five do not count,
    // whether the fifth failed, was skipped or left the solution.
    if (m_commandLineResult && *m_commandLineResult == kCmdBuildRunning && m_succeeded == count)
        *m_commandLineResult = kCmdBuildSucceeded;
    if (m_state == kBuildAnalysisSeries) {
        m_messages.OutputMessage(kMsgAiBuildDone, m_host.Solution().GetName(), static_cast<int>(count));
        // Copied so that the callback's arguments stay valid even if it starts another analysis
        // build, which assigns both members anew. The reset comes first so that the builder is
        // idle by then.
        const CWString source(m_exportSource.GetText()), destination(m_exportDestination.GetText());
        const bool split = m_exportSplit;
        ResetBuildState();
        if (m_analysisExport) m_analysisExport(source.GetText(), destination.GetText(), split, m_sourceInfo);
        return;
    }
    // The summary chooses its text by m_state, so it has to be printed before the reset.
    if (!quiet) OutputSeriesSummary(count, m_succeeded);
    ResetBuildState();
}

// The last number is everything that did not succeed, including projects that never started: 5
// projects with 3 successes give 2.
void CProjectBuilder::OutputSeriesSummary(std::int64_t count, std::int64_t succeeded) {
    const int n = static_cast<int>(count);
    const int ok = static_cast<int>(succeeded);
    if (m_state == kBuildAnalysisSeries)  // only when no build of the series started
        m_messages.OutputMessage(kMsgAiBuildNothing, m_host.Solution().GetPath(), n);
    else if (m_state == kBuildChosenSet)
        m_messages.OutputMessage(kMsgProjectsBuildSummary, n, ok, n - ok);
    else
        m_messages.OutputMessage(kMsgSolutionBuildSummary, m_host.Solution().GetName(), n, ok, n - ok);
}

// Compares addresses only and never follows the pointer, so it may be asked about a project that
// no longer exists.
bool CProjectBuilder::IsStillInSolution(const CQProject* project) const {
    std::vector<CQFilter*> projects;
    m_host.Solution().Root().CollectChildren(projects, CQFilter::kKindProject, false);
    return std::find(projects.begin(), projects.end(), project) != projects.end();
}

// Deletes the solution's intermediate folder and the _int folder under the user root, after a
// question. It is refused during a build and returns true when there was nothing to clean or both
// folders are gone.
bool CProjectBuilder::CleanSolution() {
    if (IsBuilding()) {
        m_messages.OutputMessageAndShow(kMsgBuildBusy);
        return false;
    }
    CQSolution& solution = m_host.Solution();
    CWString folder;
    if (IsEmptyText(solution.GetIntermediatePath(folder))) {
        m_messages.OutputMessageAndShow(kMsgCleanNoIntermediate, solution.GetName());
        return false;
    }
    if (folder.EndsWithChar(u'\\')) {
        CWString cut;
        cut.AssignN(folder.GetText(), folder.GetLength() - 1);
        folder.SwapBlock(cut);
    }
    if (!PathExists(folder.GetText())) {
        m_messages.OutputMessageAndShow(kMsgCleanNothing, solution.GetName());
        // Without an intermediate folder the library folder is not looked at either.
        return true;
    }
    const CIdeFolders& folders = m_host.Folders();
    CWString libraryRoot(folders.userRoot.GetText());
    // No separator is added, so the result depends on how userRoot ends.
    libraryRoot.Append(u"_int");
    CWString question;
    FormatIdeMessage(question, kMsgCleanQuestion, solution.GetName(), folder.GetText(),
                     libraryRoot.GetText());
    // Without a prompter the answer is no, so nothing is deleted unasked.
    if (!m_prompter || !m_prompter->AskYesNoDefaultNo(question.GetText())) return false;
    const CProtectedFolders protectedFolders =
        MakeProtectedFolders(folders.userRoot.GetText(), folders.installRoot.GetText());
    CWString solutionFolder;
    ExtractFolderPath(solution.GetPath(), solutionFolder);
    // A folder outside the solution is only reported; the deletion still goes ahead, subject to
    // the protected folders passed along.
    if (!IsInsideFolder(folder.GetText(), solutionFolder.GetText()))
        m_messages.OutputMessage(kMsgFolderOutsideSolution, folder.GetText());
    // Both must be gone for the clean to count as done.
    const bool cleaned = DeleteMarkedFolder(folder.GetText(), false, protectedFolders) &&
                         DeleteMarkedFolder(libraryRoot.GetText(), false, protectedFolders) &&
                         !PathExists(folder.GetText()) && !PathExists(libraryRoot.GetText());
    m_messages.OutputMessageAndShow(cleaned ? kMsgCleanSucceeded : kMsgCleanFailed, solution.GetName());
    return cleaned;
}
