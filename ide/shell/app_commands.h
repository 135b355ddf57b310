// CAppCommands: the commands of the application that belong to no window: opening solutions, samples
// and files, the recent lists, closing and saving, the build and run rows, help, the tools and the
// navigation history. One table of {command, handler} rows is searched from the first row; a handler
// given a state record only reports the state, without one it runs the command. The dialogs and the
// desktop come through IAppCommandUi, so that the rows can be driven without windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/shell/build_commands.h"

class CAppDocuments;
class CDocTools;
class CAppMessages;
class CProjectBuilder;
class CQuarrDevHost;
class CSolutionSession;
class CTreeOperations;
class IComQDocManager;
struct CCommandState;

inline constexpr int kCmdRecentFileFirst = 57616;
inline constexpr int kCmdRecentFileLast = 57621;
inline constexpr int kCmdRecentSolutionFirst = 32839;
inline constexpr int kCmdRecentSolutionLast = 32854;

// The windows the application's commands show.
class IAppCommandUi {
public:
    // An open-file dialog (the file must exist) over a filter of "text|pattern|" pairs; false when
    // cancelled. Several files may be chosen when several is set.
    virtual bool ChooseFiles(const WCHAR* filter, const WCHAR* folder, bool several,
                             std::vector<std::u16string>& paths) = 0;
    // The sample chooser; false when cancelled.
    virtual bool ChooseSampleType(CWString& typeId) = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowOptions() = 0;
    // A local file opened by the desktop, or an address opened by the browser.
    virtual bool OpenFileWithDesktop(const WCHAR* path) = 0;
    virtual bool OpenAddress(const WCHAR* address) = 0;
    // The solution tree has a selected item and the keyboard focus.
    virtual bool IsTreeSelectedAndFocused() = 0;
    // Shows the output pane's debug channel.
    virtual void ShowDebugOutput() = 0;
    // The new-project (project set) or new-document dialog; true when something was made.
    virtual bool ShowNewItemDialog(bool project) = 0;
    virtual void ShowModuleUninstall() = 0;

protected:
    ~IAppCommandUi() = default;
};

// The filter of the open dialogs: one entry of all supported files, one per document type of the
// managers (in their order; a type row with an empty category ends a manager's list), module files
// when asked, then all files.
std::u16string BuildOpenFilter(const std::vector<IComQDocManager*>& managers, bool withModules);

// A path shown within width characters: the file name stays, leading folders give way to "…".
std::u16string ShortenPathForMenu(const WCHAR* path, std::size_t width);

inline constexpr WCHAR kOnlineDocumentation[] = u"https://example.com/quarrdev/doc/";

class CAppCommands {
public:
    CAppCommands(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder, IAppCommandUi& ui);
    void SetServices(CSolutionSession* session, CAppDocuments* documents, CTreeOperations* tree) {
        m_session = session;
        m_documents = documents;
        m_tree = tree;
    }
    void SetDocTools(CDocTools* tools) { m_docTools = tools; }
    // Opens the help site generator for the first library of the manual, every module.
    void SetHelpSiteMaker(std::function<void()> maker) { m_makeHelpSite = std::move(maker); }

    // False for the plug-ins' ids (0x4000 to 0x7FFF), for ids outside the table, and for the next
    // bookmark (F2) while the solution tree has a selection and the focus.
    bool Dispatch(int id, CCommandState* state);
    // True for the next bookmark (F2) while the solution tree has a selection and the focus: the tree's
    // rename takes the key then.
    bool LeavesCommandToTree(int id);

    // Also used by the welcome page's commands.
    void OpenSolutionDialog();
    bool OpenProjectOrSolutionPath(const WCHAR* path);
    bool OpenSampleSolution(const WCHAR* typeId);
    void OpenFiles();
    void OnHelpManual();

private:
    using Handler = void (CAppCommands::*)(int id, CCommandState* state);
    struct Row {
        int id;
        Handler handler;
    };
    static const std::vector<Row>& Table();

    bool HasOpenSolution() const;
    // Refused while a build runs (the status text says so).
    bool RefuseWhileBuilding(CCommandState* state);

    void OnNewItem(int id, CCommandState* state);
    void OnUninstallModules(int id, CCommandState* state);
    void OnOpenSolution(int id, CCommandState* state);
    void OnOpenSample(int id, CCommandState* state);
    void OnOpenFiles(int id, CCommandState* state);
    void OnCloseSolution(int id, CCommandState* state);
    void OnSaveAll(int id, CCommandState* state);
    void OnAbout(int id, CCommandState* state);
    void OnOptions(int id, CCommandState* state);
    void OnAlwaysDisabled(int id, CCommandState* state);
    void OnProjectStatistics(int id, CCommandState* state);
    void OnMakeHelpSite(int id, CCommandState* state);
    // Component programs, format conversions and the AI knowledge-base export.
    void OnDocTool(int id, CCommandState* state);
    void OnBuildCommand(int id, CCommandState* state);
    void OnRun(int id, CCommandState* state);
    void OnTerminate(int id, CCommandState* state);
    void OnProgramStructure(int id, CCommandState* state);
    void OnHelp(int id, CCommandState* state);
    void OnPackageCommand(int id, CCommandState* state);
    void OnNavigation(int id, CCommandState* state);
    void OnExit(int id, CCommandState* state);
    void OnRecentSolution(int id, CCommandState* state);
    void OnRecentFile(int id, CCommandState* state);

    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
    IAppCommandUi& m_ui;
    CBuildCommands m_buildCommands;
    CSolutionSession* m_session = nullptr;
    CAppDocuments* m_documents = nullptr;
    CTreeOperations* m_tree = nullptr;
    CDocTools* m_docTools = nullptr;
    std::function<void()> m_makeHelpSite;
    // The folders of the last solution and the last files opened, for the next dialogs.
    CWString m_solutionFolder;
    CWString m_fileFolder;
};
