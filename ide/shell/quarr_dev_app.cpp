// The IDE's application object on a display.
#include "ide/shell/quarr_dev_app.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "ide/build/ask_project_compile_dialog.h"
#include "ide/docs/ide_help.h"
#include "ide/docs/structure_viewer/ide_structure_viewer.h"
#include "ide/find/find_dialog.h"
#include "ide/shell/app_file_save.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/menu_model.h"
#include "ide/shell/splash_wnd.h"
#include "ide/shell/waiting_dialog.h"
#include "ide/shell/window_parents.h"
#include "ide/solution/global_setting.h"
#include "ide/solution_view/solution_view.h"
#include "port/os_path.h"
#include "ui/caption_icons.h"
#include "ui/detail_msg_box.h"
#include "ui/dialog_bar.h"
#include "ui/message_box.h"

CQuarrDevApp::CQuarrDevApp(std::chrono::steady_clock::time_point startTime)
    : m_startup(m_host, *this), m_messages(m_host, *this), m_wakeTimer(this) {
    m_host.SetStartTime(startTime);
    SetSolutionHost(&m_solutionHost);
    m_startup.SetBuildServices(&m_builder, &m_session);
    m_messages.SetBusySources(&m_builder, &m_host.Solution());
    m_session.SetDocuments(&m_documents);
    m_host.SetDocuments(&m_documents);
    m_frameHost.SetDocumentServices(&m_documents, &m_session, &m_scratch);
    m_documents.SetCommandHost(&m_frameHost.GetDocumentCommandHost());
    m_frameHost.SetWelcomePage(&m_welcome);
}

bool CQuarrDevApp::OnInit() {
    if (!CUiApp::OnInit()) return false;
    SetUiResourceFolder(ProgramDataFolder());
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].ToStdString(wxConvUTF8));
    // The start-up picture, unless this is the console build.
    if (!(arguments.size() == 1 && arguments[0] == "@compile"))
        CSplashWnd::ShowSplashScreen(ProgramDataFolder(), GetDpiScale());
    const CWString currentFolder(FromOsPath(wxGetCwd().ToStdString(wxConvUTF8)).c_str());
    m_otherInstances = std::make_unique<CChannelInstances>(GetInstanceFolder());
    m_session.SetOtherInstances(m_otherInstances.get());
    m_started = m_startup.InitInstance(arguments, currentFolder.GetText());
    if (m_started) {
        Bind(wxEVT_IDLE, &CQuarrDevApp::OnIdle, this);
        Bind(wxEVT_TIMER, &CQuarrDevApp::OnWakeTimer, this, m_wakeTimer.GetId());
        Bind(wxEVT_ACTIVATE_APP, &CQuarrDevApp::OnActivateApp, this);
        // Other instances are answered once this one has started: a document handed over during the
        // start would open (and might show a box) while the start-up lock is still held, and every
        // later instance would wait for that box. Requests made meanwhile wait in the socket's queue.
        if (m_channel.IsOpen())
            m_channelWatch.Watch(m_channel.GetListenFd(), [this] { ServeInstanceRequests(); });
    }
    return true;
}

int CQuarrDevApp::OnRun() {
    if (m_started) CUiApp::OnRun();
    return m_startup.GetExitCode();
}

int CQuarrDevApp::OnExit() {
    m_wakeTimer.Stop();
    m_channelWatch.Stop();
    m_channel.Close();
    m_host.SetOutputSink(nullptr);
    m_host.SetMainWindow(nullptr);
    m_solutionHost.SetMainFrame(nullptr);
    if (m_started) {
        m_startup.ExitInstance();
        m_documents.Recent().Save(RecentListsPath().GetText());
    }
    SetSolutionHost(nullptr);
    return CUiApp::OnExit();
}

// The manual's libraries are document data the editor plug-in made; they go before it is unloaded.
void CQuarrDevApp::ReleasePluginObjects() {
    if (m_help) m_help->Catalogue().Clear();
}

bool CQuarrDevApp::AreCtrlAndShiftHeld() { return wxGetKeyState(WXK_CONTROL) && wxGetKeyState(WXK_SHIFT); }

void CQuarrDevApp::ShowErrorText(const WCHAR* text) {
    m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

int CQuarrDevApp::ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) {
    return ShowMessageBox(GetMessageBoxParent(), caption, text, style);
}

void CQuarrDevApp::ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int iconKind) {
    CDetailMsgBox box(text, iconKind, 0, caption, GetDialogParentFrame());
    box.ShowModal();
}

int CQuarrDevApp::FilterEvent(wxEvent& event) {
    if (CSplashWnd::PreTranslateAppMessage(event)) return Event_Processed;
    const wxEventType type = event.GetEventType();
    if (m_frame && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) &&
        m_frame->PreTranslateKey(static_cast<const wxKeyEvent&>(event)))
        return Event_Processed;
    return m_keys.PreTranslateMessage(event) ? Event_Processed : Event_Skip;
}

wxWindow* CQuarrDevApp::GetMessageBoxParent() {
    return ChooseMessageBoxParent(wxGetActiveWindow(), CSplashWnd::GetInstance(), m_frame);
}

wxWindow* CQuarrDevApp::GetDialogParentFrame() {
    return ChooseDialogParent(wxGetActiveWindow(), CSplashWnd::GetInstance(), m_frame);
}

bool CQuarrDevApp::WaitForStartupLock(CFileLock& lock) {
    return WaitForStartupLockWithDialog(lock, m_startup.GetInstanceFolder());
}

bool CQuarrDevApp::CreateMainWindow() {
    // The command-line build runs without a window.
    if (m_startup.GetCommandLine().command == IdeCommand::kConsoleBuild) return true;
    m_frameHost.CollectPluginCommands();
    m_frame = new CMainFrame(m_frameHost, true);
    if (!m_frame->CreateFrame()) {
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    BuildAcceleratorTables();
    m_frame->Bind(wxEVT_DESTROY, &CQuarrDevApp::OnFrameDestroyed, this);
    SetTopWindow(m_frame);
    m_host.SetMainWindow(m_frame);
    m_solutionHost.SetMainFrame(m_frame);
    m_frameHost.SetMainFrame(m_frame);
    m_welcome.SetCommandTarget(
        [frame = m_frame](const std::u16string& command, const std::u16string& argument) {
            frame->PostWelcomePageCommand(command, argument);
        });
    m_documents.SetHost(&m_frameHost);
    m_documents.SetDialogParent(m_frame);
    m_documents.Recent().Load(RecentListsPath().GetText());
    m_help = std::make_unique<CIdeHelp>(m_host, m_documents, m_messages, m_scratch, ProgramDataFolder());
    HostLibraryManual();
    m_structureViewer = std::make_unique<CIdeStructureViewer>(m_host, m_documents, m_messages, m_scratch,
                                                              m_help.get(), ProgramDataFolder());
    HostFindDialog();
    if (CSolutionView* view = m_frame->GetSolutionView()) {
        view->SetDocumentOpener([this](const WCHAR* path, CQProject* project, std::int64_t elementId) {
            m_documents.OpenAndShowElement(project, path, elementId);
        });
        view->SetPaneHost(&m_frameHost.GetPaneHost());
    }
    if (!m_startup.GetInstanceFolder().empty())
        m_channel.Open(m_startup.GetInstanceFolder(), kInstanceSocketPrefix);
    return true;
}

// The library manual's pane shows the catalogue with the selection of the last run. Its page is not the
// one shown at start, so the pane and the catalogue are made when the page is first shown or a look-up
// needs them.
void CQuarrDevApp::HostLibraryManual() {
    CMDialogBar* bar = m_frame->GetManualBar();
    m_help->SetFrameServices([this] { m_frame->ShowLeftPage(kPaneManual, true); },
                             [this] { m_frameHost.GetAppCommands().OnHelpManual(); },
                             &m_frameHost.GetPaneHost().ModuleChanges());
    m_frameHost.GetAppCommands().SetHelpSiteMaker([this] { m_help->ShowHelpSiteDialog(nullptr, -1); });
    bar->SetHostedWindowMaker([this](CMDialogBar& pane) { return MakeLibraryManual(pane); });
    m_help->SetManualMaker([bar] { bar->ProvideHostedWindow(); });
}

// A manual that cannot be made leaves the pane empty; its catalogue is still read for the help pages.
wxWindow* CQuarrDevApp::MakeLibraryManual(CMDialogBar& bar) {
    auto* manual = new CLibManualDialog;
    if (!manual->Create(&bar, m_help->Catalogue(), m_help->GetImageList(), *m_help)) {
        delete manual;
        m_help->Catalogue().ReloadLibraries(true);
        return nullptr;
    }
    m_help->SetManual(manual);
    manual->ReloadLibraries(true);
    return manual;
}

// The find bar searches the open documents and, per project type with samples, its sample solutions.
// Its page is not the one shown at start, so its window is made when it is first needed.
void CQuarrDevApp::HostFindDialog() {
    m_findOutput = std::make_unique<CFrameFindOutput>(*m_frame);
    m_frame->GetFindBar()->SetHostedWindowMaker([this](CMDialogBar& bar) {
        std::vector<CFindSampleScope> samples;
        for (const auto& entry : m_host.GetProjectTypes())
            if (!entry->samplesFolder.IsEmpty() && entry->typeRecord && entry->typeRecord->caption)
                samples.push_back({entry->typeRecord->caption, entry->samplesFolder.GetText()});
        return new CMFindDialog(&bar, m_documents, *m_findOutput, std::move(samples));
    });
}

// The document menu's merge gathers the plug-ins' hot keys and the IDE's own; the frame keeps one table
// for all projects and one per installed project type.
void CQuarrDevApp::BuildAcceleratorTables() {
    CMMem keys;
    std::vector<CMenuItem> documentMenu = LoadIdeMenu(kMenuFrame);
    MergePluginCommandsIntoMenu(documentMenu, true, &keys, m_frameHost.GetPluginCommands());
    CSolutionView::AddAcceleratorsTo(keys);
    std::vector<std::u16string> types;
    for (const auto& entry : m_host.GetProjectTypes())
        if (entry->typeRecord && entry->typeRecord->projectTypeId)
            types.emplace_back(entry->typeRecord->projectTypeId);
    m_frame->GetAcceleratorTables().Build(keys, types);
}

void CQuarrDevApp::ShowMainWindow() {
    if (!m_frame) return;
    const CQDHistorySetting& history = GetHistorySetting();
    if (history.mainWindowWidth > 0 && history.mainWindowHeight > 0)
        m_frame->SetSize(std::max(600, history.mainWindowWidth), std::max(500, history.mainWindowHeight));
    else
        m_frame->Maximize();
    m_frame->Show();
}

IOutputSink* CQuarrDevApp::GetOutputSink() { return m_frame; }

bool CQuarrDevApp::ConfirmCustomCommands(const WCHAR* text, bool& dontAskAgain) {
    CAskProjectCompileDialog dialog(GetDialogParentFrame(), text);
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    dontAskAgain = confirmed && dialog.IsDontAskAgain();
    return confirmed;
}

bool CQuarrDevApp::AskYesNoDefaultNo(const WCHAR* text) {
    return m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionQuestion),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

bool CQuarrDevApp::AskYesNo(const WCHAR* text) {
    return m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionQuestion),
                                     wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

void CQuarrDevApp::CloseMainWindow() {
    if (m_frame)
        m_frame->Close(true);
    else
        ExitMainLoop();
}

CWString CQuarrDevApp::RecentListsPath() {
    CWString path(m_host.Folders().userRoot.GetText());
    path.Append(kRecentListsFileName);
    return path;
}

// The installation's data folder beside the program's folder: <root>/data/.
std::string CQuarrDevApp::ProgramDataFolder() {
    wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    program.RemoveLastDir();
    program.AppendDir("data");
    return program.GetPath(wxPATH_GET_SEPARATOR).ToStdString(wxConvUTF8);
}

// Nothing may reach the main window once it is gone: requests of other instances stop first.
void CQuarrDevApp::OnFrameDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_frame) return;
    m_channelWatch.Stop();
    m_channel.Close();
    m_host.SetOutputSink(nullptr);
    m_host.SetMainWindow(nullptr);
    m_solutionHost.SetMainFrame(nullptr);
    m_documents.SetHost(nullptr);
    m_documents.SetDialogParent(nullptr);
    m_frameHost.SetMainFrame(nullptr);
    m_welcome.SetCommandTarget({});
    if (m_help) {
        m_help->SetManualMaker({});
        m_help->SetManual(nullptr);
        m_help->SetFrameServices({}, {}, nullptr);
    }
    m_frameHost.GetAppCommands().SetHelpSiteMaker({});
    m_frame = nullptr;
}

bool CQuarrDevApp::ShowElementHelp(CQFilter* project, const CLoadedLibraryInfo* library, std::int64_t docKey,
                                   std::int64_t elementId, bool openAllowed) {
    return m_help && m_help->ShowElementHelp(project, library, docKey, elementId, openAllowed);
}

void CQuarrDevApp::CloseHelpPages() {
    if (m_help) m_help->CloseHelpPages();
}

// The toolkit sends one idle event when its queue has run empty: the first call of an idle period. The
// wake timer runs only while the pass has work pending.
void CQuarrDevApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    const IdleCause cause = std::exchange(m_woken, false) ? IdleCause::kWake : IdleCause::kEvents;
    const std::optional<std::uint64_t> wake = m_idle.OnIdle(0, cause);
    if (!wake)
        m_wakeTimer.Stop();
    else
        m_wakeTimer.StartOnce(static_cast<int>(std::min<std::uint64_t>(*wake, INT_MAX)));
}

void CQuarrDevApp::OnWakeTimer(wxTimerEvent&) {
    m_woken = true;
    wxWakeUpIdle();
}

bool CQuarrDevApp::SaveFileWithBackup(const CTextPropertyTable& table, const WCHAR* path, bool quiet,
                                      bool noBackup) {
    return SaveTableWithBackup(m_messages, table, path, quiet, noBackup);
}

// Files changed by other programs are looked at once the activation has been handled.
void CQuarrDevApp::OnActivateApp(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || !m_frame) return;
    CallAfter([this] {
        if (m_frame) m_documents.CheckChangedDocuments();
    });
}

void CQuarrDevApp::ServeInstanceRequests() {
    m_channel.ServePending([this](const std::string& name, const std::u16string& text) {
        return AnswerInstanceRequest(m_frame, name, text);
    });
}
