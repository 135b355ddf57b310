// The application's command table and its handlers.
#include "ide/shell/app_commands.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "base/folder_files.h"
#include "ide/build/project_builder.h"
#include "ide/doctools/doc_tools.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/documents/nav_history.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/command_state.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/program_structure.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_session.h"
#include "ide/shell/tree_operations.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/service_interfaces.h"
#include "port/wide_crt.h"

namespace {

// Runs the application's commands and answers questions about their menu state through the same
// handlers. Dispatch turns away the plug-ins' ids, clears the state flags, maps the two recent
// ranges to list indexes and looks the remaining ids up in Table. A handler given a state record
// at most fills it in and stops; with a null state it acts. The services set after construction
// can still be null, so the handlers that use them test them first. Opening or closing a solution
// passes through RefuseWhileBuilding, which serves both modes.
constexpr int kFirstPluginId = 0x4000;
constexpr int kLastPluginId = 0x7FFF;
constexpr int kCmdNextBookmark = 33011;
constexpr int kCmdTerminate = 32922;
constexpr int kCmdNavigateBack = 32997;
constexpr int kCmdNavigateForward = 32998;
constexpr int kCmdExit = 57665;
constexpr std::size_t kRecentMenuWidth = 30;

// Points just past the last backslash, so at the file name, or at the start of the path when it
// has no backslash. A forward slash does not count as a separator.
const WCHAR* FolderEnd(const WCHAR* path) {
    const WCHAR* slash = wcsrchr(path, u'\\');
    return slash ? slash + 1 : path;
}

// Keeps the trailing backslash: "C:\work\main.q" gives "C:\work\", and a bare file name gives an
// empty folder.
CWString FolderOf(const WCHAR* path) {
    CWString folder;
    folder.AssignN(path, FolderEnd(path) - path);
    return folder;
}

}  // namespace

// Builds two strings in one pass: the entries for the single types and the joined pattern list for
// the entry of all supported files. That entry comes first in the filter but can be made only once
// the list is complete.
std::u16string BuildOpenFilter(const std::vector<IComQDocManager*>& managers, bool withModules) {
    std::u16string types, all;
    for (IComQDocManager* manager : managers) {
        for (const CQDocTypeRow* row = manager->GetDocTypes(); row && !IsEmptyText(row->category); ++row) {
            const WCHAR* slash = wcsrchr(row->category, u'/');
            const std::u16string extension = row->extension ? row->extension : u"";
            // A category is a path with '/' between its levels, and the last level is shown.
            // Category "Code/Program" with extension "abc" gives "Program (*.abc)|*.abc|". A null
            // extension counts as empty.
            types += std::u16string(slash ? slash + 1 : row->category) + u" (*." + extension + u")|*." + extension +
                     u"|";
            if (!all.empty()) all += u";";
            all += u"*." + extension;
        }
    }
    if (withModules) {
        if (!all.empty()) all += u";";
        all += u"*.qgrp";
        // Appended as it stands, so the message text must carry its own "text|pattern|" pair.
        types += GetIdeMessageText(kMsgFilterModuleFiles);
    }
    std::u16string filter;
    // Without a single type or module pattern this entry is left out, as its pattern would be
    // empty.
    if (!all.empty()) filter = std::u16string(GetIdeMessageText(kMsgFilterAllSupported)) + u" (" + all + u")|" + all + u"|";
    return filter + types + GetIdeMessageText(kMsgFilterAllFiles);
}

std::u16string ShortenPathForMenu(const WCHAR* path, std::size_t width) {
    const std::u16string full(path);
    if (full.size() <= width) return full;
    const std::u16string name(FolderEnd(path));
    // The name plus the ellipsis and backslash already fills the width, so no folder can be shown.
    // The name stays whole here even if the result is then longer than width.
    if (name.size() + 2 >= width) return u"…\\" + name;
    // The last folders that fit, from a separator on.
    std::size_t start = full.size() - (width - 1);
    // The search finds a separator: the tail of width - 1 characters is longer than the name, so
    // it holds at least the backslash before it. With width 15, "C:\work\alpha\main.q" (20
    // characters) starts at 6, finds the backslash at 7 and gives "…\alpha\main.q", 14 characters.
    // Starting at a separator avoids showing half a folder name.
    start = full.find(u'\\', start);
    return u"…" + full.substr(start);
}

// The build rows get the host's solution and the builder here. The session, documents, tree and
// document tools stay null until SetServices and SetDocTools are called.
CAppCommands::CAppCommands(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder,
                           IAppCommandUi& ui)
    : m_host(host), m_messages(messages), m_builder(builder), m_ui(ui), m_buildCommands(host.Solution(), builder) {}

// Built once, on the first call. Several ids may share a handler, which then tells them apart by
// the id it is passed. The recent solutions and files have no rows because Dispatch handles their
// ranges before the search.
const std::vector<CAppCommands::Row>& CAppCommands::Table() {
    static const std::vector<Row> table = {
        {32828, &CAppCommands::OnNewItem},
        {57600, &CAppCommands::OnNewItem},
        {32829, &CAppCommands::OnOpenSolution},
        {32952, &CAppCommands::OnOpenSample},
        {57601, &CAppCommands::OnOpenFiles},
        {32832, &CAppCommands::OnCloseSolution},
        {32830, &CAppCommands::OnSaveAll},
        {kCmdProjectDependencies, &CAppCommands::OnBuildCommand},
        {57664, &CAppCommands::OnAbout},
        {32774, &CAppCommands::OnOptions},
        {32885, &CAppCommands::OnAlwaysDisabled},
        {kCmdStopBuild, &CAppCommands::OnBuildCommand},
        {57603, &CAppCommands::OnAlwaysDisabled},
        {57604, &CAppCommands::OnAlwaysDisabled},
        {33035, &CAppCommands::OnDocTool},
        {33054, &CAppCommands::OnDocTool},
        {33053, &CAppCommands::OnProjectStatistics},
        {kCmdBuildActiveProject, &CAppCommands::OnBuildCommand},
        {kCmdBuildActiveProjectCode, &CAppCommands::OnBuildCommand},
        {kCmdBuildAllProjects, &CAppCommands::OnBuildCommand},
        {kCmdRebuildActiveProject, &CAppCommands::OnBuildCommand},
        {kCmdRebuildAllProjects, &CAppCommands::OnBuildCommand},
        {kCmdCleanSolution, &CAppCommands::OnBuildCommand},
        {32911, &CAppCommands::OnHelp},
        {33064, &CAppCommands::OnMakeHelpSite},
        {32917, &CAppCommands::OnProgramStructure},
        {kCmdRunProject, &CAppCommands::OnRun},
        {kCmdTerminate, &CAppCommands::OnTerminate},
        {kCmdInstallModule, &CAppCommands::OnPackageCommand},
        {32963, &CAppCommands::OnUninstallModules},
        {kCmdMakeInstallPackage, &CAppCommands::OnPackageCommand},
        {kCmdMakeModuleDefinition, &CAppCommands::OnPackageCommand},
        {kCmdNavigateBack, &CAppCommands::OnNavigation},
        {kCmdNavigateForward, &CAppCommands::OnNavigation},
        {33000, &CAppCommands::OnNavigation},
        {33055, &CAppCommands::OnDocTool},
        {33060, &CAppCommands::OnDocTool},
        {33057, &CAppCommands::OnDocTool},
        {kCmdExit, &CAppCommands::OnExit},
    };
    return table;
}

bool CAppCommands::LeavesCommandToTree(int id) {
    return id == kCmdNextBookmark && m_ui.IsTreeSelectedAndFocused();
}

// False means the command was not taken here, so the caller can offer it elsewhere. True means a
// handler was called, even if that handler refused or did nothing.
bool CAppCommands::Dispatch(int id, CCommandState* state) {
    if (id >= kFirstPluginId && id <= kLastPluginId) return false;
    if (LeavesCommandToTree(id)) return false;
    // The handlers set what applies now, so a flag left from an earlier query has to go first.
    // Handlers that leave the record alone thereby report an enabled command. The two refusals
    // above leave the record untouched, while an id without a row returns false with its flags
    // already cleared.
    if (state) state->flags = 0;
    // Both ends belong to the range: 32839 to 32854 gives 16 solutions, and 57616 to 57621 below
    // gives 6 files.
    if (id >= kCmdRecentSolutionFirst && id <= kCmdRecentSolutionLast) {
        OnRecentSolution(id, state);
        return true;
    }
    if (id >= kCmdRecentFileFirst && id <= kCmdRecentFileLast) {
        OnRecentFile(id, state);
        return true;
    }
    const auto& table = Table();
    const auto row = std::find_if(table.begin(), table.end(), [id](const Row& r) { return r.id == id; });
    if (row == table.end()) return false;
    (this->*row->handler)(id, state);
    return true;
}

// The host hands out a solution object whether or not one is open, so an open one is recognised by
// having both a path and a name.
bool CAppCommands::HasOpenSolution() const {
    const CQSolution& solution = m_host.Solution();
    return !IsEmptyText(solution.GetPath()) && !IsEmptyText(solution.GetName());
}

// True tells the caller to stop. A query gets the command disabled; a run is passed to the
// builder's own refusal. Callers written as "RefuseWhileBuilding(state) || state" thus finish a
// query on either side and go on only for a run with no build active.
bool CAppCommands::RefuseWhileBuilding(CCommandState* state) {
    if (!m_builder.IsBuilding()) return false;
    if (state)
        SetCommandDisabled(state, true);
    else
        m_builder.RefuseWhileBuilding();
    return true;
}

// ---- opening ----

void CAppCommands::OnNewItem(int id, CCommandState* state) {
    if (RefuseWhileBuilding(state) || state) return;
    // Two ids lead here: 32828 asks for a new project, 57600 for a new document.
    m_ui.ShowNewItemDialog(id == 32828);
}

void CAppCommands::OnUninstallModules(int, CCommandState* state) {
    if (!state) m_ui.ShowModuleUninstall();
}

void CAppCommands::OnOpenSolution(int, CCommandState* state) {
    if (RefuseWhileBuilding(state) || state) return;
    OpenSolutionDialog();
}

void CAppCommands::OpenSolutionDialog() {
    // Checked again because this method is also called directly, without the handler above.
    if (RefuseWhileBuilding(nullptr)) return;
    std::vector<std::u16string> paths;
    if (!m_ui.ChooseFiles(GetIdeMessageText(kMsgFilterSolutionFiles), m_solutionFolder.GetText(), false, paths) ||
        paths.empty())
        return;
    OpenProjectOrSolutionPath(paths.front().c_str());
}

bool CAppCommands::OpenProjectOrSolutionPath(const WCHAR* path) {
    if (RefuseWhileBuilding(nullptr) || IsEmptyText(path) || !m_session) return false;
    wxBusyCursor wait;
    // Remembered before the attempt, so the next dialog starts in this folder even when opening
    // fails. OpenFiles differs: it remembers a folder only after a file has opened.
    m_solutionFolder = FolderOf(path);
    return m_session->OpenProjectOrSolutionFile(path);
}

void CAppCommands::OnOpenSample(int, CCommandState* state) {
    if (RefuseWhileBuilding(state) || state) return;
    CWString typeId;
    if (m_ui.ChooseSampleType(typeId)) OpenSampleSolution(typeId.GetText());
}

bool CAppCommands::OpenSampleSolution(const WCHAR* typeId) {
    if (RefuseWhileBuilding(nullptr) || !m_session) return false;
    CWString path;
    // The type id goes into the error box, so the user sees which samples were not found.
    if (!m_session->GetSampleSolutionPath(typeId, path)) {
        m_messages.ShowErrorBox(kMsgNoSamplesFolder, typeId);
        return false;
    }
    return m_session->OpenProjectOrSolutionFile(path.GetText());
}

void CAppCommands::OnOpenFiles(int, CCommandState* state) {
    if (!state) OpenFiles();
}

// Each chosen file opens on its own: one that fails says so and the others still open.
void CAppCommands::OpenFiles() {
    if (!m_documents) return;
    CWString folder(m_fileFolder.GetText());
    // The dialog starts beside the active document if that has a folder, otherwise in the folder
    // of the last file opened. Another kind of document, or a path without a backslash, keeps the
    // remembered folder.
    if (CMBaseDoc* active = m_documents->GetHost() ? m_documents->GetHost()->GetActiveDocument() : nullptr) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(active);
        const std::u16string path = document ? document->GetPath() : std::u16string();
        if (path.find(u'\\') != std::u16string::npos) folder = FolderOf(path.c_str());
    }
    std::vector<std::u16string> paths;
    if (!m_ui.ChooseFiles(BuildOpenFilter(m_host.GetDocManagers(), false).c_str(), folder.GetText(), true, paths))
        return;
    for (const std::u16string& path : paths) {
        if (!m_documents->OpenDocumentPath(nullptr, path.c_str(), false, nullptr, true)) continue;
        // With several files chosen, the folder of the last one that opened remains.
        m_fileFolder = FolderOf(path.c_str());
    }
}

void CAppCommands::OnRecentSolution(int id, CCommandState* state) {
    const std::size_t index = static_cast<std::size_t>(id - kCmdRecentSolutionFirst);
    // The menu range can be longer than the list. With 3 recent solutions, 32841 is index 2 and
    // valid, while 32842 is index 3 and is disabled.
    if (!m_documents || index >= m_documents->Recent().Solutions().size()) {
        SetCommandDisabled(state, true);
        return;
    }
    if (RefuseWhileBuilding(state) || state || !m_session) return;
    // A copy, because opening a solution or removing an entry can change the list while the path
    // is still needed.
    const std::u16string path = m_documents->Recent().Solutions()[index];
    // An entry that fails to open is dropped from the list, so it is not offered again.
    if (!m_session->OpenSolution(path.c_str())) m_documents->Recent().RemoveSolution(path.c_str());
}

void CAppCommands::OnRecentFile(int id, CCommandState* state) {
    const std::size_t index = static_cast<std::size_t>(id - kCmdRecentFileFirst);
    if (!m_documents || index >= m_documents->Recent().Files().size()) {
        SetCommandDisabled(state, true);
        return;
    }
    // Unlike a recent solution, a recent file can be opened while a build runs.
    if (state) return;
    const std::u16string path = m_documents->Recent().Files()[index];
    if (!m_documents->OpenDocumentPath(nullptr, path.c_str(), false, nullptr, true))
        m_documents->Recent().RemoveFile(path.c_str());
}

// ---- solution ----

void CAppCommands::OnCloseSolution(int, CCommandState* state) {
    // During a build this ends both modes, so the state below is worked out only when no build is
    // active.
    if (RefuseWhileBuilding(state)) return;
    SetCommandDisabled(state, !HasOpenSolution());
    if (!state && HasOpenSolution() && m_session) m_session->CloseSolution(false);
}

void CAppCommands::OnSaveAll(int, CCommandState* state) {
    // The solution's own flag counts only while a solution is open; a modified document is enough
    // by itself.
    const bool modified = (HasOpenSolution() && m_host.Solution().IsModified()) ||
                          (m_documents && m_documents->IsAnyDocumentModified());
    SetCommandDisabled(state, !modified);
    if (state || !modified) return;
    // An open solution is saved even if only a document was modified. Documents are saved after
    // it, and also when no solution is open.
    if (HasOpenSolution() && m_session) m_session->SaveSolutionAndSession(m_host.Solution().GetPath(), false);
    if (m_documents) m_documents->SaveModifiedDocuments(false);
}

void CAppCommands::OnAbout(int, CCommandState* state) {
    if (!state) m_ui.ShowAbout();
}

void CAppCommands::OnOptions(int, CCommandState* state) {
    if (!state) m_ui.ShowOptions();
}

// Rows whose dialog or service is not in this program (the project type's settings, the program
// structure, uninstalling), and the document rows only documents answer.
void CAppCommands::OnAlwaysDisabled(int, CCommandState* state) { SetCommandDisabled(state, true); }

// Disabled only while no main window hosts the library manual.
void CAppCommands::OnMakeHelpSite(int, CCommandState* state) {
    SetCommandDisabled(state, !m_makeHelpSite);
    if (!state && m_makeHelpSite) m_makeHelpSite();
}

// The project rows need a project; none of the rows runs while a build runs.
void CAppCommands::OnDocTool(int id, CCommandState* state) {
    const bool needsProject = id == 33035 || id == 33054;
    SetCommandDisabled(state, !m_docTools || (needsProject && !m_docTools->HasProject()));
    // A query has already returned here, so null is passed and the refusal goes to the builder.
    // The rows therefore stay enabled during a build, and running one is what gets refused.
    if (state || !m_docTools || RefuseWhileBuilding(nullptr)) return;
    switch (id) {
    case 33035: return m_docTools->MakeProjectComponentPrograms();
    case 33054: return m_docTools->ConvertProjectProgramFormat();
    case 33055: return m_docTools->RunProgramFormatConversion(nullptr);
    case 33060: return m_docTools->BatchConvertDocumentFormat();
    case 33057: return m_docTools->ExportForAI();
    default: return;
    }
}

// The program documents of the active project outside the plug-ins folder.
void CAppCommands::OnProjectStatistics(int, CCommandState* state) {
    CQProject* project = m_host.Solution().GetActiveProject();
    SetCommandDisabled(state, !project || !m_tree);
    if (state || !project || !m_tree) return;
    std::vector<CQDocFile*> entries;
    project->CollectDocFileEntries(entries);
    const WCHAR* plugins = m_host.Folders().pluginsFolder.GetText();
    std::vector<CQDocFile*> documents;
    for (CQDocFile* entry : entries) {
        if (!entry->IsProgramDocument() || IsEmptyText(entry->GetPath())) continue;
        // The test for an empty folder is needed because every path starts with an empty prefix,
        // which would leave out all documents.
        if (!IsEmptyText(plugins) && StartsWithNoCase(entry->GetPath(), plugins)) continue;
        // Entries not yet bound to a document are bound on demand, so running the statistics can
        // bind documents that were not in use. The second test drops those for which binding gave
        // nothing.
        if (!entry->GetBoundDoc()) entry->BindComDocument();
        if (entry->GetBoundDoc()) documents.push_back(entry);
    }
    m_tree->ShowProjectStatistics(documents);
}

// ---- building and running ----

void CAppCommands::OnBuildCommand(int id, CCommandState* state) {
    // Null when there is no application object or main window, as when the commands are driven
    // without windows.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    m_buildCommands.Dispatch(id, state, top);
}

void CAppCommands::OnRun(int id, CCommandState* state) {
    CQSolution& solution = m_host.Solution();
    if (state) {
        // The build commands decide the row's state first; the text is then chosen here. Without a
        // project being debugged it offers to run, at a breakpoint to continue, and otherwise to
        // run again.
        m_buildCommands.Dispatch(id, state, nullptr);
        const int text = solution.DebugProjectName().IsEmpty() ? kMsgRunText
                         : solution.IsDebuggeeStoppedAtBreak() ? kMsgContinueText
                                                               : kMsgRunAgainText;
        SetCommandText(*state, GetIdeMessageText(text));
        return;
    }
    OnBuildCommand(id, nullptr);
}

void CAppCommands::OnTerminate(int, CCommandState* state) {
    CQSolution& solution = m_host.Solution();
    // The name of the debugged project doubles as the sign of a debug session: empty means none.
    const bool debugging = !solution.DebugProjectName().IsEmpty();
    SetCommandDisabled(state, !debugging);
    if (state) {
        if (debugging) {
            CWString text;
            SetCommandText(*state, FormatIdeMessage(text, kMsgTerminateText, solution.DebugProjectName().GetText()));
        }
        return;
    }
    // If the session does not end, neither the debug pane nor the stopped message appears.
    if (!debugging || !solution.EndDebugSession()) return;
    m_ui.ShowDebugOutput();
    m_messages.OutputMessageTo(kChannelDebug, kMsgDebugStopped);
}

// ---- help, tools, history ----

void CAppCommands::OnProgramStructure(int, CCommandState* state) {
    IProgramStructure* viewer = GetProgramStructure();
    // The same call serves as test and action: true as the last argument asks whether it can be
    // shown, false shows it. The viewer may also be null, which disables the row.
    const bool available = viewer && viewer->ShowProgramStructure(nullptr, nullptr, true);
    SetCommandDisabled(state, !available);
    if (!state && available) viewer->ShowProgramStructure(nullptr, nullptr, false);
}

void CAppCommands::OnHelp(int, CCommandState* state) {
    if (!state) OnHelpManual();
}

// The installed manual when there is one, else the online documentation.
void CAppCommands::OnHelpManual() {
    CWString manual(m_host.Folders().docFolder.GetText());
    // No separator is added, so the documentation folder must end with a backslash.
    manual.Append(u"content\\index.htm");
    // With an empty folder the path would be the relative "content\index.htm" and be looked up in
    // the current directory, hence the extra test.
    if (!m_host.Folders().docFolder.IsEmpty() && PathExists(manual.GetText())) {
        m_ui.OpenFileWithDesktop(manual.GetText());
        return;
    }
    m_ui.OpenAddress(kOnlineDocumentation);
}

void CAppCommands::OnPackageCommand(int id, CCommandState* state) {
    if (!state) RunPackageCommand(m_host, id, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

void CAppCommands::OnNavigation(int id, CCommandState* state) {
    if (!m_documents) {
        SetCommandDisabled(state, true);
        return;
    }
    CNavigationHistory& history = m_documents->History();
    const bool test = state != nullptr;
    // With test set, the history reports whether the step is possible; without it the step is
    // taken. 33000, the remaining id routed here, goes to the last modification.
    const bool enabled = id == kCmdNavigateBack      ? history.Back(test)
                         : id == kCmdNavigateForward ? history.Forward(test)
                                                     : history.GotoLastModification(test);
    if (test) SetCommandDisabled(state, !enabled);
}

void CAppCommands::OnExit(int, CCommandState* state) {
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Close sends the window a close event, which its handlers can veto, so the application may
    // stay open.
    if (!state && top) top->Close();
}
