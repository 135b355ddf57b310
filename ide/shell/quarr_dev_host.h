// CQuarrDevHost: the application's plug-in host and the services it lends the libraries. It owns the
// working folders, the loaded libraries and what is bound from them (document managers, project
// types with their compilers and debuggers, wizards, input methods), loads and saves the option files,
// and answers the libraries as their plug-in owner. It opens no windows: the application object gives
// it its main window and output sink once they exist.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ide/build/compile_state.h"
#include "ide/shell/com_lib_manager.h"
#include "ide/shell/debug_output_queue.h"
#include "ide/shell/default_comparator.h"
#include "ide/shell/desktop_registration.h"
#include "ide/shell/ide_folders.h"
#include "ide/shell/output_lines.h"
#include "ide/shell/sample_search_cache.h"
#include "ide/shell/shared_icons.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/project_cmd_info.h"
#include "ide/solution/q_solution.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/service_interfaces.h"

class CAppDocuments;
class IOutputSink;
class CMStateBar;
class CMOuputEdit;

// One folder template of a library's wizard\template\ folder.
struct CProjectWizardTemplate {
    int textForm = 0;  // 0 "project", 1 "project_tsq" (text-form documents)
    CWString name;     // a "/"-separated path
    CWString description;
    CWString bitmap;  // <template>\wizard.bmp when it exists
    CWString projectFolder;
    CWString fileToOpen;
};

struct CProjectWizardEntry {
    IComProjectWizardManager* manager;
    const CProjectWizardRecord* record;
};

// One project type offered by a library.
struct CProjectTypeEntry {
    CComObject* component = nullptr;
    const CComLibInfoRecord* libraryRecord = nullptr;
    const CProjectTypeRecord* typeRecord = nullptr;
    CWString samplesFolder;  // <root>samples\<library base name>\ when it holds "samples.qsln"
    int platformKind = kPlatformNone;
    IComProjectManagerBase* manager = nullptr;
    // The platform's compiler and debugger interfaces, or null; their platform is platformKind.
    IComProjectCompilerBase* compiler = nullptr;
    IComProjectDebuggerBase* debugger = nullptr;
    std::vector<CProjectWizardEntry> wizards;
    std::vector<std::unique_ptr<CProjectWizardTemplate>> templates;
};

inline constexpr WCHAR kIdeOptionFileName[] = u"quarrdev.cfg_w";
inline constexpr WCHAR kHostTitle[] = u"Corvane#26 - [视窗+安卓+服务器 / 简体中文 / 测试版 / 64位]";

// Loads or saves the groups of a descriptor: the main option file serves the groups without
// kSettingGroupInCache, its ".cache" companion those with it. Saving with notEdited (and no group whose
// own flags ask otherwise) writes only the companion; a file that would hold no option is deleted.
void LoadSaveSettingGroups(bool load, const WCHAR* path, const CSettingGroupEntry* groups, bool notEdited);

// The base name of a library file: its name up to the first dot (empty when the name starts with one).
CWString GetLibraryBaseName(const WCHAR* path);
// A library's own data folder (classlib\, tools\, sdk\, wizard\) beside it, named by its base name:
// "plugins\qprj_win\" for "plugins\qprj_win.tcm_f_64". False for a path without a folder.
bool MakePluginFolder(const WCHAR* libraryPath, CWString& out);

class CQuarrDevHost : public IComPluginOwner,
                      public IComSettingGroup,
                      public IDebugCallBack,
                      public IUIWindowColorProvider,
                      public IComIDEMisc,
                      public ICompileCallerHelp,
                      public IComDocProvider {
public:
    CQuarrDevHost();
    ~CQuarrDevHost();
    CQuarrDevHost(const CQuarrDevHost&) = delete;
    CQuarrDevHost& operator=(const CQuarrDevHost&) = delete;

    CIdeFolders& Folders() { return m_folders; }
    const CIdeFolders& Folders() const { return m_folders; }
    IInterfaceQuerier* GetQuerier() { return this; }

    // State the start-up sets.
    void SetUserConfigSkipped(bool skipped) { m_userConfigSkipped = skipped; }
    bool IsUserConfigSkipped() const { return m_userConfigSkipped; }
    void SetConsoleBuildMode(bool on) { m_consoleBuildMode = on; }
    void SetInstanceNumber(int number) { m_instanceNumber = number; }
    void SetSettingsEdited(bool edited) { m_settingsEdited = edited; }
    void SetMainWindow(wxWindow* window) { m_mainWindow = window; }
    void SetOutputSink(IOutputSink* sink) { m_outputSink = sink; }
    // The moment the program started, from which the time to bound plug-ins is measured.
    void SetStartTime(std::chrono::steady_clock::time_point start) { m_startTime = start; }

    // The whole loading at start-up: scan and accept, dependencies, binding, option files, the
    // libraries told that all are loaded. report receives the start-up report lines. False when a
    // plug-in file of the folder was refused or unloaded for a missing library.
    bool LoadPlugins(CWString& report);
    // The accept callback of one freshly loaded library (its owner is attached here): sets reject to 1
    // unless the library passes every check. The user value is the start-up report, which these
    // rejections leave alone.
    void AcceptPlugin(CComFileLoader* loader, int* reject, std::uint64_t report);
    // Unloads, pass after pass, every library a required library of which is not loaded.
    void CheckPluginDependencies(CWString& report);
    void BindPlugins(CWString& report);
    void NotifyPluginsLoaded(CWString& report);
    // The libraries' option files under the per-user plugins folder, and the IDE's own.
    void LoadSavePluginSettings(bool load, bool notEdited);
    void LoadSaveSettings(bool load, bool notEdited);
    // Saves every library's options and the IDE's own with the settings-edited flag as hint, then
    // clears the flag.
    void SaveAllSettings();
    // Forgets what was bound, then unloads every library.
    void UnloadPlugins();
    // Registers the IDE's own file types and every bound document type with an icon id above 1 with
    // the desktop, the IDE opening them: the types are gathered here, written on a worker thread
    // (CDesktopRegistration); failures are ignored.
    void RegisterFileTypes();
    // Returns once the file types of RegisterFileTypes are registered.
    void WaitForFileTypes() { m_desktopRegistration.Wait(); }
    // Reads the shared icon strips that the base configuration names (Folders()); a file that does not
    // load leaves its strip empty.
    void LoadSharedIconBitmaps();

    CComLibManager& Libraries() { return m_libraries; }
    // Calls f(IComLibInfo&) for every loaded library that offers the interface, in load order.
    template <typename F>
    void ForEachLibraryInfo(F&& f) {
        for (std::int64_t i = 0; i < m_libraries.GetCount(); ++i)
            if (IComLibInfo* info = QueryComInterface<IComLibInfo>(m_libraries.GetAt(i)->GetComponent()))
                f(*info);
    }
    // Tells every library that the library manual is about to rebuild its content.
    void NotifyLibraryManualRebuild() {
        ForEachLibraryInfo([](IComLibInfo& info) { info.OnLibraryManualRebuild(); });
    }
    bool ArePluginsLoaded() const { return m_pluginsLoaded; }
    std::int64_t GetPluginsBoundMs() const { return m_pluginsBoundMs; }
    const std::vector<IComQDocManager*>& GetDocManagers() const { return m_docManagers; }
    const std::vector<std::unique_ptr<CProjectTypeEntry>>& GetProjectTypes() const { return m_projectTypes; }
    const std::vector<IComInputMethod*>& GetInputMethods() const { return m_inputMethods; }
    // The document manager whose type table has a row of the extension (without regard to case), and
    // that row: managers in binding order, rows in table order, the first match. Null (and a null row)
    // when none has it or the extension is empty.
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override;
    const WCHAR* GetPluginsFolderPath() const override { return m_folders.pluginsFolder.GetText(); }
    // The output counters of warnings and errors written to the build channel, by OutputKind.
    std::int64_t GetMessageCount(int kind) const { return kind >= 0 && kind < 4 ? m_messageCounts[kind] : 0; }
    void ResetMessageCounts() { std::fill(std::begin(m_messageCounts), std::end(m_messageCounts), 0); }
    // What the compilers' worker threads hand over while a build runs, and the running request.
    CCompileQueue& CompileQueue() { return m_compileQueue; }
    // The remembered confirmations of projects' custom command lines.
    CProjectCmdInfo& ProjectCmdInfo() { return m_projectCmdInfo; }
    // Writes the debug output queued so far to the debug channel, in the order it was queued.
    void FlushDebugOutput();
    // The input method that the option "input_method" resolved to (CQDGlobalSetting::ApplyLook), else
    // the first bound one; null when none is bound.
    IComInputMethod* GetCurrentInputMethod() const;
    // The library name of the current input method, or the message-table text that there is none.
    const WCHAR* GetInputMethodName() const;
    // The cache of plug-in document objects, and what the help page's sample search keeps loaded.
    CComDocList& DocCache() { return m_docCache; }
    // The solution the IDE has open; empty (no path) when none is.
    CQSolution& Solution() { return m_solution; }
    // The documents open in windows, which the document services of the libraries reach; none without
    // windows.
    void SetDocuments(CAppDocuments* documents) { m_documents = documents; }
    CAppDocuments* GetDocuments() const { return m_documents; }
    CSampleSearchCache& SampleCache() { return m_sampleCache; }
    // The mark-margin redraw request that MarkBookmarksModified sets and the idle pass clears.
    bool IsBookmarksModified() const { return m_bookmarksModified; }
    void ClearBookmarksModified() { m_bookmarksModified = false; }

    // The project type entry of exactly that identifier; the first from start compatible with it.
    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const;
    const CProjectTypeEntry* FindProjectTypeFrom(const WCHAR* id, std::size_t start) const;
    // The library file of a component object, and its folder (with a final backslash); false when the
    // object belongs to no loaded library.
    bool GetPluginPath(const CComObject* component, CWString& out) const;
    bool GetPluginFolder(const CComObject* component, CWString& out) const;

    // IInterfaceQuerier: the owner and the IDE marker.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override;

    // IComPluginOwner: the operations this build answers.
    BOOL IsInPluginsFolder(const WCHAR* path) override;
    void GetHostVersion(int* ideVersion, int* language, int* edition, const WCHAR** title) override;
    CComObject* FindPluginById(const WCHAR* libraryId) override;
    std::int64_t GetPluginCount() override { return m_libraries.GetCount(); }
    CComObject* GetPluginAt(std::int64_t index) override;
    double GetDpiScale() override;
    void ActivateOutputTab(int channel, BOOL clear) override;
    BOOL IsConsoleBuildMode() override { return m_consoleBuildMode; }
    void AddOutputMessage(CComObject* document, const WCHAR* source, int channel, int kind, const WCHAR* text,
                          std::int64_t line, std::int64_t reserved, std::int64_t value,
                          const WCHAR* tag) override;
    std::int32_t GetTipWindowMessage() override;
    int GetInstanceNumber() override { return m_instanceNumber; }
    wxWindow* GetMainWindowHandle() override { return m_mainWindow; }
    const WCHAR* GetIdePath(int kind, WCHAR* buffer, CComObject* component) override;

    BOOL StartCommandLineBuild(const WCHAR* solutionPath) override;
    CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator** comparator) override;
    void MarkBookmarksModified() override { m_bookmarksModified = true; }

    // IComPluginOwner: services over parts of the IDE that are not in this build (documents,
    // solutions, output panes, status bar, help, library manual, marks). They answer as they do when
    // their subject is absent: no document, no solution, no window.
    BOOL OpenDocument(const WCHAR* path, int mode, BOOL reopen) override;
    int GetToolbarComboSelection(CComObject* component, std::int64_t command) override;
    BOOL SaveModifiedDocuments(BOOL quiet) override;
    CQSolution* CreateSolutionObject(const WCHAR* name, const WCHAR* path) override;
    BOOL ReleaseSolutionObject(CQSolution* solution, BOOL save) override;
    BOOL ListProjectDocFiles(const WCHAR* projectFile, const WCHAR* projectTypeId,
                             ProjectSettingsCallback callback, INT_PTR callbackValue, CQSolution* solution,
                             const CMTextArray* moduleFiles, CMTextArray* docFiles,
                             CWString* errorText) override;
    const wxBitmap* GetSharedIconBitmap(int index) override;
    void RefreshOutputPane(int channel) override;
    int GetManualEntryFlag(const WCHAR* name) override;
    BOOL CreateTipLabelWindow(wxWindow* parent, CComTipLabelWindow** window) override;
    BOOL CreateTipListWindow(wxWindow* parent, std::int64_t style, CComTipListWindow** window) override;
    BOOL GetProjectDocList(const WCHAR* projectName, CProjectInstanceInfoSimpleImpl** list) override;
    CComQDocViewer* GetActiveDocViewer() override;
    void ActivateComDocument(std::int64_t documentId) override;
    const CProjectTypeRecord* GetProjectTypeInfoOf(const WCHAR* projectName) override;
    BOOL ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                           std::int64_t elementId, BOOL testOnly) override;
    CComQDocument* OpenDocumentAndGoto(const WCHAR* path, std::int64_t elementId,
                                       BOOL inRunningProject) override;
    BOOL SearchSolutionAndGoto(const WCHAR* bookmarkName) override;
    void RefreshAllViews(BOOL theme) override;
    void RefreshDocumentViewers() override;
    BOOL SearchLibraryManual(const WCHAR* text, const WCHAR* libraryId) override;
    void SetStateText(const WCHAR* text) override;
    std::int64_t GetStateText(CWString& text) override;
    BOOL BeginProgress(const WCHAR* text, std::uint32_t delayMs, BOOL flag) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    // The main window's status bar, and the output tab of a channel; null without a main window.
    CMStateBar* FrameStateBar() const;
    CMOuputEdit* FrameOutputEdit(int channel) const;
    // The output pane's edit of tab 0-4; null without a main window.
    CMOuputEdit* FrameOutputTab(int tab) const;
    std::int64_t AddSolutionMark(const CSolutionMarkRecord* record) override;
    BOOL RemoveSolutionMark(const WCHAR* name, std::int32_t key) override;
    std::int64_t FindSolutionMark(const WCHAR* name, std::int32_t key) override;
    std::int64_t GetSolutionMarkCount() override;
    void GetSolutionMarkAt(std::int64_t index, CSolutionMarkRecord* record) override;

    // IComSettingGroup: the IDE's own option groups.
    const CSettingGroupEntry* GetSettingGroups() override;

    // IDebugCallBack: any thread may queue; the user-interface thread writes the queue out.
    void QueueDebugOutput(const WCHAR* source, std::int64_t line, std::int64_t reserved, std::int64_t value,
                          int kind, const WCHAR* text) override;
    // The project being debugged, or the empty text.
    const WCHAR* GetActiveProjectName() override;

    // ICompileCallerHelp: any thread; the compile queue keeps what it is given for the idle pass.
    void QueueCompileMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                             std::int64_t reserved, std::int64_t element) override;
    void FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback) override;
    void SetCompileState(int state, const CCompileStateInfo* record) override;
    BOOL MakePackageFromParamFile(const WCHAR* path, CWString* errorText) override;
    // IUIWindowColorProvider: the IDE's colours by row (GetUiRowColour) and its background brush (null
    // before there is one).
    COLORREF GetUiColour(int index) override;
    const wxBrush* GetBackgroundBrush() override;

private:
    // The accept checks, in order; the first that fails rejects the library.
    bool IsAcceptablePlugin(CComFileLoader& loader);
    void BindDocManager(CComObject* component);
    void BindProjectTypes(CComFileLoader& library, const CComLibInfoRecord& record, CWString& report);
    void BindWizards(CComObject* component, const CComLibInfoRecord& record, std::size_t firstEntry,
                     CWString& report);
    void BindWizardTemplates(const CComFileLoader& library, std::size_t firstEntry);
    void BindInputMethod(CComObject* component);
    CProjectTypeEntry* EntryCompatibleWith(const WCHAR* id, std::size_t start);
    void WriteOutputMessage(CComObject* document, const WCHAR* source, int channel, int kind,
                            const WCHAR* text, std::int64_t line, std::int64_t value, const WCHAR* tag);
    void WriteOutputLine(int channel, int kind, const COutputLine& line);

    CIdeFolders m_folders;
    CComLibManager m_libraries;
    std::vector<IComQDocManager*> m_docManagers;
    CDesktopRegistration m_desktopRegistration;
    std::vector<std::unique_ptr<CProjectTypeEntry>> m_projectTypes;
    std::vector<IComInputMethod*> m_inputMethods;
    CSharedIconBitmaps m_sharedIcons;
    std::int64_t m_messageCounts[4] = {};
    CDebugOutputQueue m_debugOutput;
    CCompileQueue m_compileQueue;
    CProjectCmdInfo m_projectCmdInfo;
    CComDocList m_docCache;
    CQSolution m_solution;  // after the cache: its entries hold cached documents
    CSampleSearchCache m_sampleCache;
    CDefaultInputMethodComparator m_defaultComparator;
    bool m_bookmarksModified = false;
    // The global options hold m_inputMethods (from binding to unloading).
    bool m_inputMethodsLent = false;
    bool m_pluginsLoaded = false;
    bool m_userConfigSkipped = false;
    bool m_consoleBuildMode = false;
    bool m_settingsEdited = false;
    int m_instanceNumber = 0;
    wxWindow* m_mainWindow = nullptr;
    IOutputSink* m_outputSink = nullptr;
    CAppDocuments* m_documents = nullptr;
    std::chrono::steady_clock::time_point m_startTime = std::chrono::steady_clock::now();
    std::int64_t m_pluginsBoundMs = 0;
};
