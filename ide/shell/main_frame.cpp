// The main window: its creation sequence, panes, looks, title, output lines and closing.
#include "ide/shell/main_frame.h"

#include <wx/artprov.h>
#include <wx/utils.h>

#include <cmath>

#include "base/system_shell.h"
#include "ide/find/find_dialog.h"
#include "ide/shell/child_frame.h"
#include "ide/shell/frame_file_drop.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame_host.h"
#include "ide/shell/menu_model.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/plugin_ui_wnd.h"
#include "ide/shell/state_bar.h"
#include "ide/solution/global_setting.h"
#include "ide/solution_view/solution_view.h"
#include "ui/dialog_bar.h"
#include "ui/display_scale.h"
#include "ui/edit_log_buffer.h"
#include "ui/frame_looks.h"
#include "ui/plain_tab_labels.h"
#include "ui/resource_images.h"
#include "ui/wx_convert.h"

namespace {

// The output pane's small icon.
constexpr int kIconOutput = 166;

// Images of the IDE's tool bars when their strip is not installed.
wxBitmap FallbackToolImage(int id) {
    // Pairs command ids with stock pictures. An id that is not listed gets the executable-file
    // picture below, so a new button needs no row here to have an image.
    static const struct {
        int id;
        const char* art;
    } kArt[] = {{57600, wxART_NEW},          {57601, wxART_FILE_OPEN},  {57603, wxART_FILE_SAVE},
                {32830, wxART_FILE_SAVE_AS}, {57635, wxART_CUT},        {57634, wxART_COPY},
                {57637, wxART_PASTE},        {57643, wxART_UNDO},       {57644, wxART_REDO},
                {57636, wxART_FIND},         {32900, wxART_GO_FORWARD}, {32922, wxART_STOP}};
    for (const auto& row : kArt)
        if (row.id == id) return wxArtProvider::GetBitmap(row.art, wxART_TOOLBAR, wxSize(16, 16));
    return wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, wxSize(16, 16));
}

}  // namespace

CMainFrameLook CMainFrameLook::FromOptions(const CQDGlobalSetting& options) {
    return {options.mainFrameSkin, options.docTabStyle, options.activeTabCloseButton != 0,
            options.msgFontPrecent, options.uiFont};
}

CMainFrame::CMainFrame(IMainFrameHost& host, bool interactive)
    : CMainFrame(host, interactive, CMainFrameLook::FromOptions(GetGlobalSetting())) {}

// Only the window and its event handlers are set up here; the menu, bars and panes come with
// CreateFrame. The look is kept in m_look until CreateFrame applies it.
CMainFrame::CMainFrame(IMainFrameHost& host, bool interactive, const CMainFrameLook& look)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1024, 720)),
      m_host(host),
      m_interactive(interactive),
      m_look(look) {
    // The manager must know its frame before DockBars adds panes to it.
    m_aui.SetManagedWindow(this);
    Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_DPI_CHANGED, &CMainFrame::OnDpiChanged, this);
    Bind(wxEVT_MENU_HIGHLIGHT, &CMainFrame::OnMenuHighlight, this);
    BindInstanceRequests();
    BindWelcomePageCommand();
}

// The plug-in tabs are freed while the output window still exists, since the base class destroys
// the child windows after this body. UnInit must run before the frame goes, because the manager
// has hooked itself into the frame's event handling.
CMainFrame::~CMainFrame() {
    if (m_output) m_output->FreePluginTabs();
    m_aui.UnInit();
}

// Rounds to the nearest pixel by adding 0.5 before the cut: 300 at a factor of 1.25 gives 375, and
// 45 gives 56.25, so 56. A factor of 0 or less counts as 1.
int CMainFrame::Scaled(int pixels) const {
    return static_cast<int>(pixels * (m_dpiScale > 0 ? m_dpiScale : 1.0) + 0.5);
}

// The order matters. The display scale comes first because CreatePanes sizes with it, the bars and
// panes must exist before DockBars adds them, and the look comes after that because ApplyLook uses
// the panes without testing for null.
bool CMainFrame::CreateFrame() {
    m_dpiScale = GetDisplayScaleFactor();
    std::vector<CMenuItem> menu = LoadIdeMenu(kMenuFrame);
    MergePluginCommandsIntoMenu(menu, false, nullptr, m_host.GetPluginCommands());
    SetMenuBar(MakeWxMenuBar(menu));
    BindBarsMenu(GetMenuBar());
    BindBarsMenu(this);
    CreateIdeToolbars();
    m_stateBar = new CMStateBar(this);
    SetStatusBar(m_stateBar);
    CWString line, column;
    // The indicators get their widths from sample texts, a seven-digit line number and a
    // four-digit column number, so that ordinary values do not change the layout.
    m_stateBar->SetIndicatorWidths(ToWxString(FormatIdeMessage(line, kMsgStateLineFormat, 1234567)),
                                   ToWxString(FormatIdeMessage(column, kMsgStateColumnFormat, 1234)),
                                   ToWxString(GetIdeMessageText(kMsgNoInputMethod)));
    UpdateIndicators();
    BindBarsMenu(m_stateBar);
    CreatePanes();
    // The argument is evaluated first, so the plug-in tool bars are made before the plug-in panes.
    // DockBars and ApplyLook rely on that split of m_extraBars: entries below m_pluginToolbarCount
    // are tool bars, and those from it on are CPluginUIWnd panes.
    CreatePluginPanes(CreatePluginToolbars());
    DockBars();
    ApplyOptions(m_look);
    // The base title must be set before UpdateTitle composes with it; the forced update writes the
    // title even if the cache sees no change.
    m_baseTitle = GetIdeMessageText(kMsgAppTitle);
    UpdateTitle(true);
    return true;
}

// Each row holds the address of the member that receives its bar, so one loop builds the three
// bars and stores them.
void CMainFrame::CreateIdeToolbars() {
    const struct {
        wxAuiToolBar** bar;
        int id, resource, caption;
    } kBars[] = {{&m_standardBar, kCmdStandardBar, kToolbarStandard, kMsgBarStandard},
                 {&m_debugBar, kCmdDebugBar, kToolbarDebug, kMsgBarDebug},
                 {&m_projectBar, kCmdProjectBar, kToolbarProject, kMsgBarProject}};
    for (const auto& row : kBars) {
        auto* bar = new wxAuiToolBar(this, ToMenuId(row.id), wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
        const wxBitmap strip = m_host.LoadResourceBitmap(nullptr, row.resource);
        for (const CIdeToolbarButton& button : LoadIdeToolbar(row.resource)) {
            // An id of 0 in the tool bar resource stands for a separator.
            if (button.id == 0) {
                bar->AddSeparator();
                continue;
            }
            wxBitmap image = CutStripImage(strip, button.image);
            // The image cut from the strip is not valid when there is no usable strip or picture
            // in it; a stock image then takes its place.
            if (!image.IsOk()) image = FallbackToolImage(button.id);
            bar->AddTool(ToMenuId(button.id), wxEmptyString, image, ToWxString(button.tip));
        }
        // DockBars reads this name back as the caption of the bar's pane.
        bar->SetName(ToWxString(GetIdeMessageText(row.caption)));
        bar->Realize();
        *row.bar = bar;
    }
}

void CMainFrame::CreatePanes() {
    m_leftTabs = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(Scaled(300), Scaled(200)),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_leftTabs->SetArtProvider(new CPlainTabLabels<wxAuiDefaultTabArt>);
    CreateLeftPages();
    m_docTabs =
        new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS |
                              wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_WINDOWLIST_BUTTON);
    m_docTabs->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &CMainFrame::OnDocumentTabRightUp, this);
    m_docTabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CMainFrame::OnDocumentTabClose, this);
    m_docTabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CMainFrame::OnDocumentTabChanged, this);
    m_output = new COutputWnd(this, kPaneOutput, GetGlobalSetting().maxNumStatLines);
    // Each tab's listener carries the tab index as its last argument; OnOutputLine takes it
    // without using it.
    for (int i = 0; i < kOutputTabCount; ++i)
        m_output->GetEdit(i)->SetLineListener(
            CMethodEventListener5<CMainFrame, const CEditLogRecord*, const WCHAR*, void**, bool,
                                  std::int64_t*>::Create(this, &CMainFrame::OnOutputLine, i));
}

// Tool bars along the top: the further plug-in bars, the standard, debug and project bars, then the
// first plug-in bar; the left tabs, the documents in the centre and the output pane below.
void CMainFrame::DockBars() {
    // With three plug-in tool bars the order is extra 1, extra 2, standard, debug, project, extra
    // 0. With none, only the IDE's three bars are docked.
    std::vector<wxWindow*> order;
    for (int i = 1; i < m_pluginToolbarCount; ++i) order.push_back(m_extraBars[i]);
    order.insert(order.end(), {m_standardBar, m_debugBar, m_projectBar});
    if (m_pluginToolbarCount > 0) order.push_back(m_extraBars[0]);
    int position = 0;
    for (wxWindow* bar : order) {
        BindBarsMenu(bar);
        // The pane name is built from the window id, so each bar needs its own id for the manager
        // to tell the panes apart. All bars share row 0 and are placed by the rising position.
        m_aui.AddPane(bar, wxAuiPaneInfo()
                               .Name(wxString::Format("bar%d", bar->GetId()))
                               .Caption(bar->GetName())
                               .ToolbarPane()
                               .Top()
                               .Row(0)
                               .Position(position++)
                               .Gripper());
    }
    // Layer 1 lies outside layer 0, so the left tabs take the full height and the output pane sits
    // below the documents only.
    m_aui.AddPane(m_leftTabs, wxAuiPaneInfo()
                                  .Name("left")
                                  .Caption(ToWxString(GetIdeMessageText(kMsgPaneSolution)))
                                  .Left()
                                  .Layer(1)
                                  .BestSize(Scaled(300), Scaled(200))
                                  .CloseButton()
                                  .MaximizeButton());
    m_aui.AddPane(m_output, wxAuiPaneInfo()
                                .Name("output")
                                .Caption(ToWxString(GetIdeMessageText(kMsgPaneOutput)))
                                .Bottom()
                                .Layer(0)
                                .BestSize(Scaled(100), Scaled(200))
                                .CloseButton()
                                .Icon(m_host.LoadResourceBitmap(nullptr, kIconOutput)));
    m_aui.AddPane(m_docTabs, wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    // Added panes are not laid out until Update runs, so one call after the last AddPane covers
    // them together.
    m_aui.Update();
    // Files can be dropped on the document area only in an interactive frame. The window takes
    // ownership of the drop target.
    if (m_interactive)
        m_docTabs->SetDropTarget(new CFrameFileDrop([this](const WCHAR* path) { return m_host.OpenHandedOverDocument(path); }));
}

wxAuiToolBar* CMainFrame::GetIdeToolbar(int id) const {
    if (id == kCmdStandardBar) return m_standardBar;
    if (id == kCmdDebugBar) return m_debugBar;
    if (id == kCmdProjectBar) return m_projectBar;
    return nullptr;
}

void CMainFrame::ShowOutputTab(int index) {
    // Showing the pane or selecting a tab can move the keyboard focus, so it is remembered here
    // and given back at the end; output that appears while the user types does not take the keys
    // away.
    wxWindow* focus = FindFocus();
    wxAuiPaneInfo& pane = m_aui.GetPane(m_output);
    if (!pane.IsShown()) {
        pane.Show();
        m_aui.Update();
    }
    m_output->SelectEdit(index);
    m_output->Update();
    if (focus && focus != FindFocus()) focus->SetFocus();
}

void CMainFrame::UpdateTitle(bool force) {
    // The host's solution state is the base, and an active document overwrites its document and
    // project fields. A document that is not a plug-in document clears the project, even if the
    // host had filled it in.
    CFrameTitleState state = m_host.GetSolutionTitleState();
    if (IFrameDocument* document = GetActiveDocument()) {
        state.document = document;
        state.pluginDocument = document->GetKind() == kDocKindPlugin;
        state.documentTitle = document->GetTitle();
        state.project = state.pluginDocument ? document->GetProject() : nullptr;
        state.projectName = state.project ? document->GetProjectName() : std::u16string();
    }
    // OnIdle calls this on each pass, so the title is composed and set only when the state differs
    // from the cached one or the caller forces it.
    if (!m_titleCache.Update(state, force)) return;
    const std::u16string title = ComposeFrameTitle(state, m_baseTitle.c_str());
    SetTitle(ToWxString(title.c_str()));
}

void CMainFrame::ApplySkin(int skin) {
    // Stored first because ApplyDocumentTabStyle, called at the end, reads the skin from m_look.
    m_look.skin = skin;
    ApplyDockLook(m_aui, skin);
    const bool dark = skin == kLookDark;
    CMyDrakVisualManager::ApplyMenuStyle(dark);
    for (wxAuiToolBar* bar : {m_standardBar, m_debugBar, m_projectBar}) {
        if (!bar) continue;
        // A tool bar owns and deletes its art provider, so each bar gets a new one; sharing one
        // object would delete it more than once.
        bar->SetArtProvider(dark ? CMyDrakVisualManager::CreateToolBarArt() : new wxAuiDefaultToolBarArt);
        // The null colour takes back the dark background, so going from dark to another skin
        // restores the default.
        bar->SetBackgroundColour(dark ? kDarkBack : wxNullColour);
        bar->Refresh();
    }
    if (m_stateBar) {
        m_stateBar->SetBackgroundColour(dark ? kDarkBack : wxNullColour);
        m_stateBar->SetForegroundColour(dark ? kDrakMenuText : wxNullColour);
        m_stateBar->Refresh();
    }
    m_aui.Update();
    // The tab art depends on the skin as well as on the tab style, so the tabs are redone with the
    // stored style.
    ApplyDocumentTabStyle(m_look.tabStyle, m_look.activeTabClose);
}

void CMainFrame::ApplyDocumentTabStyle(int value, bool activeTabClose) {
    // Both values are kept even when there are no document tabs yet, so a later call that reads
    // m_look finds them.
    m_look.tabStyle = value;
    m_look.activeTabClose = activeTabClose;
    if (!m_docTabs) return;
    const CDocumentTabLook look = ResolveDocumentTabLook(value, m_look.skin);
    m_docTabs->SetArtProvider(MakeTabArt(m_look.skin, look.style, look.autoColour));
    // Both close-button flags are cleared and at most one is set again; the other notebook flags,
    // such as tab moving and splitting, stay as they were.
    long style =
        m_docTabs->GetWindowStyleFlag() & ~(wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_CLOSE_ON_ALL_TABS);
    m_docTabs->SetWindowStyleFlag(style | (activeTabClose ? wxAUI_NB_CLOSE_ON_ACTIVE_TAB : 0));
    m_docTabs->Refresh();
}

void CMainFrame::ApplyLook(const LOGFONTW* given) {
    // The given font may be the one inside m_look itself, as when CreateFrame applies m_look. The
    // temporary copies it before the assignment replaces the old value.
    m_look.font = given ? std::optional<LOGFONTW>(*given) : std::nullopt;
    const LOGFONTW* font = m_look.font ? &*m_look.font : nullptr;
    // Without a font this is an invalid wxFont. The IsOk tests below then leave the panes' present
    // fonts alone, while the refreshes and the plug-ins' look still run.
    const wxFont interfaceFont = font ? MakeWxFont(*font, GetScreenLogPixelsY()) : wxFont();
    IUIWindowColorProvider* colours = m_host.GetWindowColours();
    m_solutionView->ApplyColours(interfaceFont.IsOk() ? &interfaceFont : nullptr);
    for (CMDialogBar* pane : {m_findBar, m_manualBar}) {
        if (interfaceFont.IsOk()) pane->SetFont(interfaceFont);
        pane->Refresh();
    }
    m_output->ApplyFont(interfaceFont, m_look.messageFontPercent, font, colours);
    // Starts after the plug-in tool bars, because only the entries from there on are CPluginUIWnd;
    // the cast is not checked at run time. Panes that host no window yet are passed over.
    for (std::size_t i = m_pluginToolbarCount; i < m_extraBars.size(); ++i) {
        auto* pane = static_cast<CPluginUIWnd*>(m_extraBars[i]);
        wxWindow* window = pane->GetHostedWindow();
        if (!window) continue;
        if (interfaceFont.IsOk()) window->SetFont(interfaceFont);
        if (pane->GetLibrary()) pane->GetLibrary()->ApplyWindowLook(window, font, colours);
        window->Refresh();
    }
    Refresh();
}

void CMainFrame::ApplyOptions(const CMainFrameLook& look) {
    // These fields must be stored before ApplySkin, which hands the tab style and close button on
    // from m_look, and before ApplyLook, which reads the message font percentage. The skin and the
    // font are stored by those two calls.
    m_look.tabStyle = look.tabStyle;
    m_look.activeTabClose = look.activeTabClose;
    m_look.messageFontPercent = look.messageFontPercent;
    ApplySkin(look.skin);
    ApplyLook(look.font ? &*look.font : nullptr);
}

void CMainFrame::AddOutputLine(int channel, int, const COutputLine& line) {
    CEditLogRecord record{};
    // The line's value, document and flags are packed into the log record; OnOutputLine unpacks
    // them when the line is acted on.
    WriteOutputLineTarget({line.value, line.document, line.flags}, record);
    CMOuputEdit* edit =
        m_output->GetEdit(OutputTabOfChannel(channel, GetHistorySetting().findOutputResultWnd2 != 0));
    edit->GetLog().AddLine(&record, line.raw, line.text.GetText());
    edit->GetLog().Refresh(false);
}

void CMainFrame::Beep() { wxBell(); }

void CMainFrame::ShowInFolder(const WCHAR* path) { ShowFileInExplorer(path); }

void CMainFrame::OnOutputLine(const CEditLogRecord* record, const WCHAR* text, void** target, bool query,
                              std::int64_t* result, std::uint64_t) {
    // With query set the listener only asks about the line, so no target is handed back; the
    // result is 1 whenever the line was handled. A line that is not handled leaves both outputs
    // untouched.
    const bool acted =
        HandleOutputLine(ReadOutputLineTarget(record), text, query, m_host.GetDocuments(), *this);
    if (!acted) return;
    if (result) *result = 1;
    if (target && !query) *target = this;
}

// Nothing closes while a library refuses, unless a command-line build ends; the solution closes with
// its questions first.
void CMainFrame::OnClose(wxCloseEvent& event) {
    if (!m_host.IsClosingAfterCommandLineBuild()) {
        const std::u16string reason = m_host.GetUnloadBlockReason();
        if (!reason.empty()) {
            m_host.ShowErrorBox(reason.c_str());
            event.Veto();
            return;
        }
    }
    // A false result keeps the window open. This also holds at the end of a command-line build,
    // which skips only the library check above.
    if (!m_host.CloseSolution()) {
        event.Veto();
        return;
    }
    // The size is stored once nothing can veto the close any more, and while the window still has
    // it. Destroy deletes a frame later, so m_closing marks the time in between.
    StoreWindowSize();
    m_closing = true;
    Destroy();
}

// The normal size in unscaled pixels; 0 and 0 when maximised; nothing for an empty rectangle.
void CMainFrame::StoreWindowSize() {
    CQDHistorySetting& history = GetHistorySetting();
    if (IsMaximized()) {
        history.mainWindowWidth = history.mainWindowHeight = 0;
        return;
    }
    const wxSize size = GetSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The size is divided by the display scale, so it does not depend on the display it was saved
    // on: 1280 pixels at 1.25 are stored as 1024, and 1366 as 1093.
    const double scale = m_dpiScale > 0 ? m_dpiScale : 1.0;
    history.mainWindowWidth = static_cast<std::int32_t>(std::lround(size.x / scale));
    history.mainWindowHeight = static_cast<std::int32_t>(std::lround(size.y / scale));
}

CMFindDialog* CMainFrame::GetFindDialog() const {
    // The cast gives null both when the bar hosts no window and when it hosts one of another type,
    // so callers must test the result.
    return m_findBar ? dynamic_cast<CMFindDialog*>(m_findBar->GetHostedWindow()) : nullptr;
}

CMFindDialog* CMainFrame::ProvideFindDialog() {
    return m_findBar ? dynamic_cast<CMFindDialog*>(m_findBar->ProvideHostedWindow()) : nullptr;
}

bool CMainFrame::HasFindDialog() const { return m_findBar && m_findBar->HasOrMakesHostedWindow(); }

void CMainFrame::OnIdle(wxIdleEvent& event) {
    // Skip lets the other idle handlers run too; without it this handler would end the event's
    // processing.
    event.Skip();
    // The find dialog is told only when the active document changes, not on each idle pass. The
    // pointer is only compared, never followed, so it may outlive its document.
    if (IFrameDocument* active = GetActiveDocument(); active != m_lastActiveDocument) {
        m_lastActiveDocument = active;
        if (CMFindDialog* find = GetFindDialog()) find->OnActiveDocumentChanged();
    }
    UpdateTitle(false);
    UpdateIndicators();
    UpdateDocumentTabTitles();
    if (m_solutionView) m_solutionView->OnIdleRefresh();
}

// The line and column placeholders stand while no plug-in document is active or its caret is nowhere.
void CMainFrame::UpdateIndicators() {
    if (!m_stateBar) return;
    IFrameDocument* document = GetActiveDocument();
    const bool plugin = document && document->GetKind() == kDocKindPlugin;
    const struct {
        int indicator;
        std::int64_t value;
        int format, placeholder;
    } kPanes[] = {{CMStateBar::kIndicatorLine, plugin ? document->GetCaretLine() : 0, kMsgStateLineFormat,
                   kMsgStateLine},
                  {CMStateBar::kIndicatorColumn, plugin ? document->GetCaretColumn() : 0,
                   kMsgStateColumnFormat, kMsgStateColumn}};
    for (const auto& pane : kPanes) {
        CWString text;
        m_stateBar->SetIndicatorText(
            pane.indicator,
            ToWxString(pane.value >= 1 ? FormatIdeMessage(text, pane.format, static_cast<int>(pane.value))
                                       : GetIdeMessageText(pane.placeholder)));
    }
    m_stateBar->SetIndicatorText(CMStateBar::kIndicatorInput, ToWxString(m_host.GetInputMethodName()));
}

void CMainFrame::OnDpiChanged(wxDPIChangedEvent& event) {
    // Skip leaves the event to the default handling of the DPI change as well.
    event.Skip();
    m_dpiScale = 0;
}

// A command's prompt does not replace the progress text.
void CMainFrame::DoGiveHelp(const wxString& text, bool show) {
    // While progress is shown, both showing a prompt and taking it away are ignored, so neither
    // call touches the status bar text.
    if (m_stateBar && m_stateBar->GetProgressState() == CMStateBar::kProgressShown) return;
    wxFrame::DoGiveHelp(text, show);
}
