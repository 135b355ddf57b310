// What the host lends its plug-in libraries: the plug-in owner (documents, output, paths, libraries,
// solutions, tips, help, command-line builds) with its bases, and the callbacks that plug-in threads
// report builds and debug sessions through. Operations keep their declared order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/com_interface.h"
#include "base/common_base.h"
#include "plugin_api/edition.h"

class CComObject;
class CComQDocument;
class CComQDocViewer;
class CComTipLabelWindow;
class CComTipListWindow;
class CInputMethodComparator;
class CMTextArray;
class CProjectInstanceInfoSimpleImpl;
class CQSolution;
class CTextPropertyTable;
class CWString;
class IComViewerOwner;
class wxBitmap;
class wxWindow;
struct CProjectTypeRecord;

// Output channels and message kinds of IComPluginOwner::AddOutputMessage.
enum OutputChannel : int { kChannelMessages = 0, kChannelBuild = 1, kChannelDebug = 2, kChannelFind = 3 };
enum OutputKind : int { kOutputPlain = 0, kOutputInfo = 1, kOutputWarning = 2, kOutputError = 3 };

// Kinds of IComPluginOwner::GetIdePath.
enum IdePathKind : int {
    kPathInstallRoot = 0,
    kPathUserRoot = 1,
    kPathPlugins = 2,
    kPathUserPluginData = 3,
    kPathLibraryFolder = 4,
};
// Units of a GetIdePath buffer, terminator included.
inline constexpr int kIdePathUnits = 260;

class IComNotify {
public:
    virtual INT_PTR OnNotify(INT_PTR code, INT_PTR param1, INT_PTR param2) { return 0; }
    virtual INT_PTR OnQueryNotify(INT_PTR code, INT_PTR param1, INT_PTR param2) { return 0; }

protected:
    ~IComNotify() = default;
};

// The status bar of the main window.
class IStateBar {
public:
    // A first character U+0007 beeps and is dropped.
    virtual void SetStateText(const WCHAR* text) = 0;
    // Copies the first pane's text; its length.
    virtual std::int64_t GetStateText(CWString& text) = 0;
    // False while a progress display runs; a delay above 100 ms shows the bar only after it.
    virtual BOOL BeginProgress(const WCHAR* text, std::uint32_t delayMs, BOOL flag) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void EndProgress() = 0;

protected:
    ~IStateBar() = default;
};

// The exchange form of a solution-wide mark.
struct CSolutionMarkRecord {
    std::int32_t kind;
    const WCHAR* name;
    std::int32_t key;
    const WCHAR* text1;
    const WCHAR* text2;
    std::int64_t value1;
    std::int64_t value2;
};

class ISolutionMarkProcessor {
public:
    virtual std::int64_t AddSolutionMark(const CSolutionMarkRecord* record) = 0;
    virtual BOOL RemoveSolutionMark(const WCHAR* name, std::int32_t key) = 0;
    // -1 when there is none or the key is 0.
    virtual std::int64_t FindSolutionMark(const WCHAR* name, std::int32_t key) = 0;
    virtual std::int64_t GetSolutionMarkCount() = 0;
    virtual void GetSolutionMarkAt(std::int64_t index, CSolutionMarkRecord* record) = 0;

protected:
    ~ISolutionMarkProcessor() = default;
};

// Called by the project-file lister for the indexes 0, 1, 2 ... until it returns an empty text.
using ProjectSettingsCallback = const WCHAR* (*)(std::int64_t index, CTextPropertyTable* settings,
                                                 INT_PTR value);

class IComPluginOwner : public IComNotify,
                        public IStateBar,
                        public IInterfaceQuerier,
                        public ISolutionMarkProcessor,
                        public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComPluginOwner);

    // True when the path lies in the installation's plugins folder (letter case aside).
    virtual BOOL IsInPluginsFolder(const WCHAR* path) = 0;
    // Each non-null out receives the host version, the language, the edition number and the title.
    virtual void GetHostVersion(int* ideVersion, int* language, int* edition, const WCHAR** title) = 0;
    // The first loaded library whose identifier is compatible with the asked one; null before every
    // library is loaded and bound (so libraries look for each other in IComLibInfo::OnPluginsLoaded).
    virtual CComObject* FindPluginById(const WCHAR* libraryId) = 0;
    virtual std::int64_t GetPluginCount() = 0;
    virtual CComObject* GetPluginAt(std::int64_t index) = 0;
    virtual double GetDpiScale() = 0;
    virtual BOOL OpenDocument(const WCHAR* path, int mode, BOOL reopen) = 0;
    virtual int GetToolbarComboSelection(CComObject* component, std::int64_t command) = 0;
    virtual void ActivateOutputTab(int channel, BOOL clear) = 0;
    virtual BOOL SaveModifiedDocuments(BOOL quiet) = 0;
    virtual CQSolution* CreateSolutionObject(const WCHAR* name, const WCHAR* path) = 0;
    virtual BOOL ReleaseSolutionObject(CQSolution* solution, BOOL save) = 0;
    virtual BOOL StartCommandLineBuild(const WCHAR* solutionPath) = 0;
    virtual BOOL ListProjectDocFiles(const WCHAR* projectFile, const WCHAR* projectTypeId,
                                     ProjectSettingsCallback callback, INT_PTR callbackValue,
                                     CQSolution* solution, const CMTextArray* moduleFiles,
                                     CMTextArray* docFiles, CWString* errorText) = 0;
    virtual const wxBitmap* GetSharedIconBitmap(int index) = 0;
    virtual CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator** comparator) = 0;
    virtual void RefreshOutputPane(int channel) = 0;
    virtual int GetManualEntryFlag(const WCHAR* name) = 0;
    virtual BOOL IsEditingForbidden() { return 0; }
    virtual BOOL CreateTipLabelWindow(wxWindow* parent, CComTipLabelWindow** window) = 0;
    virtual BOOL IsConsoleBuildMode() = 0;
    // Writes a message to an output channel (OutputChannel, OutputKind); line 0 and empty texts leave
    // those parts out.
    virtual void AddOutputMessage(CComObject* document, const WCHAR* source, int channel, int kind,
                                  const WCHAR* text, std::int64_t line, std::int64_t reserved,
                                  std::int64_t value, const WCHAR* tag) = 0;
    virtual std::int32_t GetTipWindowMessage() = 0;
    virtual int GetInstanceNumber() = 0;
    virtual BOOL CreateTipListWindow(wxWindow* parent, std::int64_t style, CComTipListWindow** window) = 0;
    virtual wxWindow* GetMainWindowHandle() = 0;
    virtual BOOL GetProjectDocList(const WCHAR* projectName, CProjectInstanceInfoSimpleImpl** list) = 0;
    // A folder (IdePathKind) in the buffer of kIdePathUnits units; the buffer.
    virtual const WCHAR* GetIdePath(int kind, WCHAR* buffer, CComObject* component) = 0;
    virtual CComQDocViewer* GetActiveDocViewer() = 0;
    virtual void ActivateComDocument(std::int64_t documentId) = 0;
    virtual const CProjectTypeRecord* GetProjectTypeInfoOf(const WCHAR* projectName) = 0;
    virtual BOOL ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                                   std::int64_t elementId, BOOL testOnly) = 0;
    virtual void MarkBookmarksModified() = 0;
    virtual CComQDocument* OpenDocumentAndGoto(const WCHAR* path, std::int64_t elementId,
                                               BOOL inRunningProject) = 0;
    virtual BOOL SearchSolutionAndGoto(const WCHAR* bookmarkName) = 0;
    virtual void RefreshAllViews(BOOL theme) = 0;
    virtual void RefreshDocumentViewers() = 0;
    virtual BOOL SearchLibraryManual(const WCHAR* text, const WCHAR* libraryId) = 0;

protected:
    ~IComPluginOwner() = default;
};

// Debug output from the debugger threads of libraries; callable from any thread.
class IDebugCallBack {
public:
    virtual void QueueDebugOutput(const WCHAR* source, std::int64_t line, std::int64_t reserved,
                                  std::int64_t value, int kind, const WCHAR* text) = 0;
    // The project being run or debugged; the empty text when none.
    virtual const WCHAR* GetActiveProjectName() = 0;

protected:
    ~IDebugCallBack() = default;
};

// The final state of a build as a compiler reports it: the file the build produced and what the
// platform's own debugger needs. An empty result file marks the whole record as empty.
struct CCompileStateInfo {
    static constexpr int kResultFileUnits = 261;
    static constexpr int kTextUnits = 1044;

    CCompileStateInfo() = default;
    CCompileStateInfo(const CCompileStateInfo& other) { Assign(other); }
    CCompileStateInfo& operator=(const CCompileStateInfo& other) {
        if (this != &other) Assign(other);
        return *this;
    }
    ~CCompileStateInfo() { Reset(); }

    // Copies every field; the shared object gains one reference, the previous one loses one.
    void Assign(const CCompileStateInfo& other) {
        if (other.shared) other.shared->AddRef();
        CCommonRefBase* previous = shared;
        std::copy(std::begin(other.resultFile), std::end(other.resultFile), resultFile);
        std::copy(std::begin(other.text2), std::end(other.text2), text2);
        std::copy(std::begin(other.text3), std::end(other.text3), text3);
        value1 = other.value1;
        value2 = other.value2;
        value3 = other.value3;
        value4 = other.value4;
        shared = other.shared;
        if (previous) previous->Release();
    }
    void Reset() {
        resultFile[0] = text2[0] = text3[0] = 0;
        value1 = value3 = value4 = 0;
        value2 = 1;
        if (CCommonRefBase* previous = shared) {
            shared = nullptr;
            previous->Release();
        }
    }
    bool IsEmpty() const { return resultFile[0] == 0; }

    WCHAR resultFile[kResultFileUnits] = {};
    WCHAR text2[kTextUnits] = {};
    WCHAR text3[kTextUnits] = {};
    std::int64_t value1 = 0;
    std::int64_t value2 = 1;
    std::int64_t value3 = 0;
    std::int64_t value4 = 0;
    CCommonRefBase* shared = nullptr;
};

// Receives the names FindModulesOfFile reports.
class IModuleNameCallback {
public:
    virtual void OnModuleName(const WCHAR* name) = 0;

protected:
    ~IModuleNameCallback() = default;
};

// Final results of a build (SetCompileState).
enum CompileResult : int {
    kCompileRunning = 0,
    kCompileSucceeded = 1,
    kCompileFailed = 2,
    kCompileStopped = 3
};

// Build progress from the build threads of libraries; each operation returns at once.
class ICompileCallerHelp {
public:
    // A message about a document (empty for none), with its OutputKind, line and element id.
    virtual void QueueCompileMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                                     std::int64_t reserved, std::int64_t element) = 0;
    // Calls back with the name of every class-library module of the running build that holds the file
    // (without regard to case); nothing for an empty path or while no build runs.
    virtual void FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback) = 0;
    // The final result (CompileResult; other non-zero values count as failed) and, when not null, the
    // state record.
    virtual void SetCompileState(int state, const CCompileStateInfo* record) = 0;
    virtual BOOL MakePackageFromParamFile(const WCHAR* path, CWString* errorText) = 0;

protected:
    ~ICompileCallerHelp() = default;
};
