// The plug-in owner's services: the querier, libraries by identifier and index, host version, paths,
// output messages and the debug output queued for them, name comparators, command-line builds in a
// second process; and the answers of the services whose subject is not in this build.
#include <algorithm>
#include <memory>

#include "base/build_console.h"
#include "base/name_rules.h"
#include "base/text_search.h"
#include "ide/documents/project_doc_list.h"
#include "ide/packages/package_maker.h"
#include "ide/shell/element_help.h"
#include "ide/shell/ide_command_line.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/library_manual_service.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/state_bar.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "model/com_object.h"
#include "model/prg_element_mark.h"
#include "plugin_api/com_query.h"
#include "plugin_api/service_interfaces.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "ui/output_edit.h"
#include "ui/registered_messages.h"
#include "ui/ui_app.h"
#include "ui/ui_colours.h"

// Answers what plug-in libraries ask of the host, mostly by a short check and a call to the member
// that does the work: the library list, the output sink, the main window, the open solution or the
// compile queue. Output takes one path: AddOutputMessage first empties the debug queue,
// WriteOutputMessage composes the lines and counts build errors and warnings, and WriteOutputLine
// picks the sink or the console. Services that need the main window look it up at the time of the
// call and give a neutral answer without one. The library manual and the element help are set from
// outside and may be null.
IComInterfaceBase* CQuarrDevHost::QueryInterfaceById(const CComTypeId* id) {
    return AnswerComInterfaces<IComPluginOwner, IComIDEMisc>(this, id);
}

// The empty test comes first because empty text is a prefix of every path: without it an unset
// folder could claim any file.
BOOL CQuarrDevHost::IsInPluginsFolder(const WCHAR* path) {
    return !m_folders.pluginsFolder.IsEmpty() && StartsWithNoCase(path, m_folders.pluginsFolder.GetText());
}

// A caller passes null for the values it does not want. The title is handed out as a pointer to
// the host's constant, so it must not be freed.
void CQuarrDevHost::GetHostVersion(int* ideVersion, int* language, int* edition, const WCHAR** title) {
    if (ideVersion) *ideVersion = kHostIdeVersion;
    if (language) *language = kHostLanguage;
    if (edition) *edition = kEditionNumber;
    if (title) *title = kHostTitle;
}

CComObject* CQuarrDevHost::FindPluginById(const WCHAR* libraryId) {
    // Until m_pluginsLoaded is set the answer is null, even for a library that is already in the
    // list.
    if (!m_pluginsLoaded || IsEmptyText(libraryId)) return nullptr;
    for (std::int64_t i = 0; i < m_libraries.GetCount(); ++i) {
        CComObject* component = m_libraries.GetAt(i)->GetComponent();
        IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
        const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
        // The identifiers need not be equal: a library whose identifier names the same or a newer
        // version also answers. The first match in list order wins, and later entries are not
        // compared with it.
        if (record && IsNewerOrSameVersionName(record->libraryId, libraryId)) return component;
    }
    return nullptr;
}

// With three libraries, 0 to 2 are valid; -1 and 3 give null instead of reaching the list.
CComObject* CQuarrDevHost::GetPluginAt(std::int64_t index) {
    return index >= 0 && index < m_libraries.GetCount() ? m_libraries.GetAt(index)->GetComponent() : nullptr;
}

// Without a running application (the command-line build without a display) there is no screen to scale for.
double CQuarrDevHost::GetDpiScale() {
    CUiApp* app = GetUiApp();
    return app ? app->GetDpiScale() : 1.0;
}

// The channel's tab of the main window's output pane (the find results follow the find bar's choice of
// list); null without a main window.
CMOuputEdit* CQuarrDevHost::FrameOutputEdit(int channel) const {
    return FrameOutputTab(OutputTabOfChannel(channel, GetHistorySetting().findOutputResultWnd2 != 0));
}

CMOuputEdit* CQuarrDevHost::FrameOutputTab(int tab) const {
    // The cast gives null both for no main window and for a window that is not a CMainFrame, so
    // one test covers the two cases.
    const auto* frame = dynamic_cast<const CMainFrame*>(m_mainWindow);
    return frame && frame->GetOutputWnd() ? frame->GetOutputWnd()->GetEdit(tab) : nullptr;
}

void CQuarrDevHost::ActivateOutputTab(int channel, BOOL clear) {
    // The counts are reset before the tab is looked up, so a build without a main window also
    // starts from zero.
    if (clear && channel == kChannelBuild)
        for (std::int64_t& count : m_messageCounts) count = 0;
    CMOuputEdit* edit = FrameOutputEdit(channel);
    if (!edit) return;
    if (clear) edit->GetLog().Clear();
    // The static cast holds because a non-null edit was reached through FrameOutputTab, whose
    // dynamic cast of the same window succeeded.
    auto* frame = static_cast<CMainFrame*>(m_mainWindow);
    frame->ShowOutputTab(OutputTabOfChannel(channel, GetHistorySetting().findOutputResultWnd2 != 0));
}

namespace {

// Lines of debug output kept unwritten at most.
std::size_t DebugOutputLimit() {
    // The lower bound also keeps a negative setting from turning into a huge unsigned number: -1
    // and 20 both give 100, while 5000 stays 5000.
    return static_cast<std::size_t>(std::max<std::int32_t>(100, GetGlobalSetting().maxNumStatLines));
}

}  // namespace

// Debug output queued before this message is written first, so that lines keep their order.
void CQuarrDevHost::AddOutputMessage(CComObject* document, const WCHAR* source, int channel, int kind,
                                     const WCHAR* text, std::int64_t line, std::int64_t, std::int64_t value,
                                     const WCHAR* tag) {
    FlushDebugOutput();
    WriteOutputMessage(document, source, channel, kind, text, line, value, tag);
}

// Nothing is written here: the record waits until FlushDebugOutput runs, either by itself or ahead
// of the next AddOutputMessage. The limit is read anew at each call, so a changed setting counts
// from the next line on.
void CQuarrDevHost::QueueDebugOutput(const WCHAR* source, std::int64_t line, std::int64_t reserved,
                                     std::int64_t value, int kind, const WCHAR* text) {
    m_debugOutput.Queue(source, line, reserved, value, kind, text, DebugOutputLimit());
}

void CQuarrDevHost::FlushDebugOutput() {
    // Records go to WriteOutputMessage directly; AddOutputMessage would call this method again.
    // They have no document and no tag, and go to the debug channel.
    for (const CDebugOutputRecord& record : m_debugOutput.TakeAll())
        WriteOutputMessage(nullptr, record.source.GetText(), kChannelDebug, record.kind,
                           record.text.GetText(), record.line, record.value, nullptr);
}

void CQuarrDevHost::WriteOutputMessage(CComObject* document, const WCHAR* source, int channel, int kind,
                                       const WCHAR* text, std::int64_t line, std::int64_t value,
                                       const WCHAR* tag) {
    bool beep = false;
    const std::vector<COutputLine> lines =
        ComposeOutputLines(COutputMessage{document, source, kind, text, line, value, tag}, beep);
    // A message that composes to no lines ends here, so it is neither counted nor announced by a
    // beep.
    if (lines.empty()) return;
    // A channel outside the known range is treated as the build channel. This must stay ahead of
    // the count below, so that an error sent with an unknown channel is counted as a build error.
    if (channel < kChannelMessages || channel > kChannelFind) channel = kChannelBuild;
    // Counts messages, not lines: an error composed into three lines adds one. The test of kind
    // also guards the array, since kind is its index.
    if (channel == kChannelBuild && (kind == kOutputWarning || kind == kOutputError)) ++m_messageCounts[kind];
    // One beep per message at most, however many lines it has, and none in a console build.
    if (beep && m_outputSink && !m_consoleBuildMode) m_outputSink->Beep();
    for (const COutputLine& outputLine : lines) WriteOutputLine(channel, kind, outputLine);
}

void CQuarrDevHost::WriteOutputLine(int channel, int kind, const COutputLine& line) {
    // Console mode wins over the sink: even with a sink set, a console build writes to the
    // console.
    if (m_outputSink && !m_consoleBuildMode) {
        m_outputSink->AddOutputLine(channel, kind, line);
        return;
    }
    // Console lines end with a line feed alone; nothing there can be double-clicked. Errors and
    // warnings go to standard error, as its banner says.
    const bool hinted = (line.flags & kOutputLineJump) && line.text.EndsWith(kOutputJumpHint);
    CWString text;
    // Cuts the jump hint off the end by length: a text of 30 units that ends with a hint of 8
    // keeps its first 22. The flag alone is not enough; the text must really end with the hint.
    text.AssignN(line.text.GetText(), line.text.GetLength() - (hinted ? wcslen(kOutputJumpHint) : 0));
    text.AddChar(u'\n');
    WriteConsoleText(kind == kOutputError || kind == kOutputWarning, text.GetText());
}

std::int32_t CQuarrDevHost::GetTipWindowMessage() { return g_msgTipWnd; }

// The buffer must have room for kIdePathUnits units, as no size is passed. A kind that is not
// listed, or a folder that is not set, gives an empty string; only a null buffer gives null.
const WCHAR* CQuarrDevHost::GetIdePath(int kind, WCHAR* buffer, CComObject* component) {
    if (!buffer) return nullptr;
    CWString path;
    switch (kind) {
        case kPathInstallRoot:
            path.Assign(m_folders.installRoot.GetText());
            break;
        case kPathUserRoot:
            path.Assign(m_folders.userRoot.GetText());
            break;
        case kPathPlugins:
            path.Assign(m_folders.pluginsFolder.GetText());
            break;
        case kPathUserPluginData: {
            path.Assign(m_folders.userPluginsFolder.GetText());
            CWString library;
            // The library's own folder is the per-user plugins folder plus its base name and a
            // backslash. When the component's library path cannot be found, the plain plugins
            // folder is the answer.
            if (!path.IsEmpty() && GetPluginPath(component, library)) {
                path.Append(GetLibraryBaseName(library.GetText()).GetText());
                path.AppendBackslash();
            }
            break;
        }
        case kPathLibraryFolder:
            GetPluginFolder(component, path);
            break;
    }
    // Keeps one unit for the terminating zero: a path of kIdePathUnits units or more is cut to
    // kIdePathUnits - 1, and no error is reported.
    const std::int64_t n = path.GetLength() < kIdePathUnits ? path.GetLength() : kIdePathUnits - 1;
    for (std::int64_t i = 0; i < n; ++i) buffer[i] = path.GetText()[i];
    buffer[n] = 0;
    return buffer;
}

// The item picked in the library's combo box on the main window's plug-in tool bar; -1 without a main
// window (console builds) or for a command that is no combo box.
int CQuarrDevHost::GetToolbarComboSelection(CComObject* component, std::int64_t command) {
    const auto* frame = dynamic_cast<const CMainFrame*>(m_mainWindow);
    return frame ? frame->GetPluginComboSelection(component, command) : -1;
}

// The status bar of the main window: its message pane and its progress; without a main window (console
// builds) nothing is shown and the text is empty.
CMStateBar* CQuarrDevHost::FrameStateBar() const {
    const auto* frame = dynamic_cast<const CMainFrame*>(m_mainWindow);
    return frame ? frame->GetStateBar() : nullptr;
}

void CQuarrDevHost::SetStateText(const WCHAR* text) {
    if (CMStateBar* bar = FrameStateBar()) bar->SetStateText(text);
}

std::int64_t CQuarrDevHost::GetStateText(CWString& text) {
    CMStateBar* bar = FrameStateBar();
    if (bar)
        text = bar->GetStateText();
    else
        text.Free();
    return text.GetLength();
}

BOOL CQuarrDevHost::BeginProgress(const WCHAR* text, std::uint32_t delayMs, BOOL waitCursor) {
    CMStateBar* bar = FrameStateBar();
    return bar && bar->BeginProgress(text, delayMs, waitCursor != 0) ? 1 : 0;
}

void CQuarrDevHost::SetProgress(int percent) {
    if (CMStateBar* bar = FrameStateBar()) bar->SetProgress(percent);
}

void CQuarrDevHost::EndProgress() {
    if (CMStateBar* bar = FrameStateBar()) bar->EndProgress();
}

// Marks of the open solution's session (breakpoints and the like): the record's two values are the mark's
// two user words.
std::int64_t CQuarrDevHost::AddSolutionMark(const CSolutionMarkRecord* record) {
    if (!record) return -1;
    // The two integers are stored as pointer-sized words and are not followed as addresses here.
    // GetSolutionMarkAt turns them back with the reverse casts, so the two methods must change
    // together.
    return AddPrgElementMark(m_solution.SessionObjects(), record->kind, record->name, record->key, record->text1,
                             record->text2, reinterpret_cast<void*>(static_cast<std::intptr_t>(record->value1)),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(record->value2)));
}

BOOL CQuarrDevHost::RemoveSolutionMark(const WCHAR* name, std::int32_t key) {
    std::int64_t index = -1;
    // The index is used for the removal only after the search has reported a hit; without one
    // nothing changes and the answer is 0.
    if (!FindPrgElementMark(m_solution.SessionObjects(), name, key, &index)) return 0;
    m_solution.SessionObjects().RemoveMarkAt(index);
    return 1;
}

std::int64_t CQuarrDevHost::FindSolutionMark(const WCHAR* name, std::int32_t key) {
    // Starts at -1 because 0 is a valid position and could not stand for "not found".
    std::int64_t index = -1;
    FindPrgElementMark(m_solution.SessionObjects(), name, key, &index);
    return index;
}

std::int64_t CQuarrDevHost::GetSolutionMarkCount() { return m_solution.SessionObjects().GetCount(); }

void CQuarrDevHost::GetSolutionMarkAt(std::int64_t index, CSolutionMarkRecord* record) {
    // Expects an index from 0 to GetSolutionMarkCount() - 1 and a record to fill. Removing a mark
    // can shift positions, so an index should not be kept across RemoveSolutionMark.
    const CPrgElementMark* mark = m_solution.SessionObjects().GetMarkAt(index);
    *record = {mark->GetKindFlags(), mark->GetName(), mark->GetKey(), mark->GetFirstText(), mark->GetSecondText(),
               static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(mark->GetUserData(0))),
               static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(mark->GetUserData(1)))};
}

// ---- services of parts this build does not have yet ----

// The second process reads the solution's path from its command line, relative to the per-user
// plugins folder and with its letters substituted; it reads the settings saved here.
BOOL CQuarrDevHost::StartCommandLineBuild(const WCHAR* solutionPath) {
    const CWString& root = m_folders.userPluginsFolder;
    if (IsEmptyText(solutionPath) || m_folders.programFile.IsEmpty() || root.IsEmpty() ||
        !StartsWithNoCase(solutionPath, root.GetText()))
        return 0;
    CWString encoded;
    if (!EncodeCommandLinePath(solutionPath + root.GetLength(), encoded)) return 0;
    // Must come before the start, or the second process could read old settings. It follows the
    // checks, so a refused path saves nothing.
    SaveAllSettings();
    CWString argument(kCompileSolutionPrefix);
    argument.Append(encoded.GetText());
    const std::u16string text(argument.GetText());
    return StartDetachedProcess(
        {ToOsPath(m_folders.programFile.GetText()), Utf16ToUtf8(text.data(), text.size())});
}

IComInputMethod* CQuarrDevHost::GetCurrentInputMethod() const {
    // The method chosen in the settings comes first, then the first registered one; null means
    // that there is none at all.
    if (IComInputMethod* chosen = GetGlobalSetting().GetCurrentInputMethod()) return chosen;
    return m_inputMethods.empty() ? nullptr : m_inputMethods.front();
}

const WCHAR* CQuarrDevHost::GetInputMethodName() const {
    IComInputMethod* method = GetCurrentInputMethod();
    IComLibInfo* info = method ? QueryComInterface<IComLibInfo>(method->GetPluginObject()) : nullptr;
    const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
    // The fallback text serves three cases: no input method, a plug-in object without library
    // information, and information without a record.
    return record ? record->name : GetIdeMessageText(kMsgNoInputMethod);
}

CInputMethodComparator* CQuarrDevHost::GetInputMethodComparator(CInputMethodComparator** comparator) {
    IComInputMethod* method = GetCurrentInputMethod();
    CInputMethodComparator* made = method ? method->CreateComparator(nullptr) : nullptr;
    if (!made) {
        // The shared default gets a reference of its own, so that the caller can release the
        // result in the same way whether it was made for it or is this member. The out parameter
        // and the return value are the same object and share that one reference.
        m_defaultComparator.AddRef();
        made = &m_defaultComparator;
    }
    if (comparator) *comparator = made;
    return made;
}

// A detached solution that a plug-in fills and gives back; its file is written at once.
CQSolution* CQuarrDevHost::CreateSolutionObject(const WCHAR* name, const WCHAR* path) {
    constexpr std::int64_t kMaxSolutionNameLength = 64;
    // The name is validated before its length is taken. A name of 64 units is accepted, one of 65
    // refused.
    if (!IsValidName(name) || static_cast<std::int64_t>(wcslen(name)) > kMaxSolutionNameLength ||
        IsEmptyText(path))
        return nullptr;
    // Until the release below the pointer owns the solution, so a failed Create frees it.
    // Afterwards the caller owns it and gives it back through ReleaseSolutionObject.
    auto solution = std::make_unique<CQSolution>();
    if (!solution->Create(name, path, nullptr)) return nullptr;
    return solution.release();
}

BOOL CQuarrDevHost::ReleaseSolutionObject(CQSolution* solution, BOOL save) {
    if (!solution) return 0;
    // Takes ownership before any return that follows, so the solution is deleted even when saving
    // is not wanted or fails. The caller must not use its pointer after this call, whatever the
    // result.
    const std::unique_ptr<CQSolution> owned(solution);
    // Having nothing to save counts as success: 0 is left for a null solution and for a failed
    // write.
    if (!save || IsEmptyText(solution->GetPath()) || IsEmptyText(solution->GetName())) return 1;
    return solution->SaveToFile(solution->GetPath(), nullptr, nullptr) ? 1 : 0;
}

BOOL CQuarrDevHost::ListProjectDocFiles(const WCHAR* projectFile, const WCHAR* projectTypeId,
                                        ProjectSettingsCallback callback, INT_PTR callbackData,
                                        CQSolution* solution, const CMTextArray* moduleFiles,
                                        CMTextArray* docPaths, CWString* error) {
    if (!solution || !docPaths) return 0;
    return solution->AddProjectsFromTemplate(projectFile, projectTypeId, callback, callbackData, moduleFiles,
                                             *docPaths, error)
               ? 1
               : 0;
}
const wxBitmap* CQuarrDevHost::GetSharedIconBitmap(int index) { return m_sharedIcons.Get(index); }
void CQuarrDevHost::RefreshOutputPane(int channel) {
    if (CMOuputEdit* edit = FrameOutputEdit(channel)) edit->GetLog().Refresh(true);
}
namespace {
// Neither pointer is owned: SetLibraryManualService overwrites both without deleting, so whoever
// set them must keep the objects alive or set null first. With a null service the manual's queries
// answer 0.
ILibraryManualService* g_libraryManual = nullptr;
ILibraryManualHook* g_libraryManualHook = nullptr;
}  // namespace

void SetLibraryManualService(ILibraryManualService* service, ILibraryManualHook* installHook) {
    g_libraryManual = service;
    g_libraryManualHook = installHook;
}

ILibraryManualHook* GetLibraryManualHook() { return g_libraryManualHook; }

// Bit 0: the file lies in a basic module of the library manual.
int CQuarrDevHost::GetManualEntryFlag(const WCHAR* name) {
    return g_libraryManual && g_libraryManual->IsFileInBasicModule(name) ? 1 : 0;
}
BOOL CQuarrDevHost::GetProjectDocList(const WCHAR* projectName, CProjectInstanceInfoSimpleImpl** list) {
    if (!list) return 0;
    // An empty name means the active project. The search is limited to the project kind, which is
    // what the cast to CQProject relies on.
    CQProject* project = IsEmptyText(projectName)
                             ? m_solution.GetActiveProject()
                             : static_cast<CQProject*>(m_solution.Root().FindChildByName(projectName, CQFilter::kKindProject, nullptr));
    *list = project ? MakeProjectDocList(project, nullptr) : nullptr;
    return *list ? 1 : 0;
}
const CProjectTypeRecord* CQuarrDevHost::GetProjectTypeInfoOf(const WCHAR* projectName) {
    // Unlike GetProjectDocList, an empty name does not fall back to the active project here.
    if (IsEmptyText(projectName)) return nullptr;
    const auto* project = static_cast<const CQProject*>(
        m_solution.Root().FindChildByName(projectName, CQFilter::kKindProject, nullptr));
    const CProjectTypeEntry* type = project ? project->GetTypeEntry() : nullptr;
    return type ? type->typeRecord : nullptr;
}
namespace {
IElementHelp* g_elementHelp = nullptr;
}  // namespace

void SetElementHelp(IElementHelp* help) { g_elementHelp = help; }

// The help pages show it; without them, or when they have none, the status bar says so.
BOOL CQuarrDevHost::ShowHelpOfElement(IComViewerOwner* viewerOwner, std::int64_t libraryDocumentId,
                                      std::int64_t elementId, BOOL testOnly) {
    if (g_elementHelp && g_elementHelp->ShowHelpOfElement(viewerOwner, libraryDocumentId, elementId, testOnly != 0))
        return 1;
    // A test leaves the status bar alone, so callers can use it to enable or disable a command
    // without showing a message.
    if (!testOnly) SetStateText(GetIdeMessageText(kMsgNoHelpOfElement));
    return 0;
}
BOOL CQuarrDevHost::SearchLibraryManual(const WCHAR* text, const WCHAR* libraryId) {
    return g_libraryManual && g_libraryManual->SearchLibrary(text, libraryId) ? 1 : 0;
}
// Gives the solution's debug project name, which is a separate value from the GetActiveProject
// that GetProjectDocList uses.
const WCHAR* CQuarrDevHost::GetActiveProjectName() { return m_solution.DebugProjectName().GetText(); }
void CQuarrDevHost::QueueCompileMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                                        std::int64_t reserved, std::int64_t element) {
    m_compileQueue.QueueMessage(document, kind, text, line, reserved, element);
}
void CQuarrDevHost::FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback) {
    m_compileQueue.FindModulesOfFile(path, callback);
}
void CQuarrDevHost::SetCompileState(int state, const CCompileStateInfo* record) {
    m_compileQueue.SetCompileState(state, record);
}
// Called on the plug-in's build thread: the maker opens no window and shares nothing between calls.
BOOL CQuarrDevHost::MakePackageFromParamFile(const WCHAR* path, CWString* errorText) {
    // An empty path fails before the maker is called, so errorText is left as it was.
    if (IsEmptyText(path)) return 0;
    const CWString defaultCertificate = DefaultCertificatePath(m_folders.userRoot.GetText());
    return MakeQComPackageFromParamFile(path, defaultCertificate.GetText(), errorText) ? 1 : 0;
}
COLORREF CQuarrDevHost::GetUiColour(int row) { return GetUiRowColour(row); }
const wxBrush* CQuarrDevHost::GetBackgroundBrush() {
    const wxBrush& brush = GetGlobalSetting().GetBackgroundBrush();
    // Null stands for a brush that is not valid, which spares the caller an IsOk test of its own.
    return brush.IsOk() ? &brush : nullptr;
}
