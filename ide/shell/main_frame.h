// CMainFrame: the IDE's main window. One docking manager arranges the menu's tool bars (the IDE's three
// and one per plug-in), the left tabs (solution view, find bar, library manual, plug-in panes), the
// documents in the centre, the output pane at the bottom and the status bar. The frame merges the
// plug-ins' commands into its menu, routes commands and their states, runs hot keys, composes the
// title and guards closing.
#pragma once

#include <wx/aui/aui.h>
#include <wx/frame.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ide/shell/frame_title.h"
#include "ide/shell/output_jump.h"
#include "ide/shell/output_lines.h"
#include "ui/hot_key.h"
#include "ui/log_font.h"
#include "ide/welcome/welcome_page_commands.h"
#include "ui/pane_divider.h"

class CChildFrame;
class wxMenu;
class CMDialogBar;
class CMFindDialog;
class CMStateBar;
class COutputWnd;
class CQDGlobalSetting;
class CPluginUIWnd;
class CSolutionView;
class IComFunctionProcessor;
class IComLibInfo;
struct CDocCommandEntry;
struct CProjectTypeRecord;
class IFrameDocument;
class IMainFrameHost;
struct CCommandState;
struct CEditLogRecord;
struct CComCommandRecord;

// Window ids of the frame's panes and bars.
inline constexpr int kPaneSolution = 133;
inline constexpr int kPaneOutput = 132;
inline constexpr int kPaneFind = 149;
inline constexpr int kPaneManual = 150;

// The look of the frame: skin, document-tab style, close button on the active tab, the interface font
// (none: the toolkit's) and the scale of the output pane's message font.
struct CMainFrameLook {
    int skin = 0;
    int tabStyle = 0;
    bool activeTabClose = true;
    int messageFontPercent = 100;
    std::optional<LOGFONTW> font;

    // The look the IDE's options choose.
    static CMainFrameLook FromOptions(const CQDGlobalSetting& options);
};

class CMainFrame : public wxFrame, public IOutputSink, public IFolderShower {
public:
    // interactive: false for the frame of a command-line build. Without a look the IDE's options give it.
    CMainFrame(IMainFrameHost& host, bool interactive);
    CMainFrame(IMainFrameHost& host, bool interactive, const CMainFrameLook& look);
    ~CMainFrame() override;

    // The creation sequence: menus, bars, panes, plug-in tool bars and panes, docking, looks, title.
    bool CreateFrame();

    wxAuiManager& GetAuiManager() { return m_aui; }
    wxAuiNotebook* GetLeftTabs() const { return m_leftTabs; }
    wxAuiNotebook* GetDocumentTabs() const { return m_docTabs; }
    COutputWnd* GetOutputWnd() const { return m_output; }
    CSolutionView* GetSolutionView() const { return m_solutionView; }
    CMStateBar* GetStateBar() const { return m_stateBar; }
    // The find bar's pane and the find dialog it hosts (null until the application gives one). The
    // application gives the dialog's maker, and the dialog is made when the pane is first shown or
    // ProvideFindDialog asks for it; GetFindDialog gives it only once made, HasFindDialog also before.
    CMDialogBar* GetFindBar() const { return m_findBar; }
    CMFindDialog* GetFindDialog() const;
    CMFindDialog* ProvideFindDialog();
    bool HasFindDialog() const;
    // The library manual's pane (empty until the application hosts the manual in it).
    CMDialogBar* GetManualBar() const { return m_manualBar; }
    // The IDE's tool bar of window id 59392, 32980 or 32981; null for another id.
    wxAuiToolBar* GetIdeToolbar(int id) const;
    // Plug-in tool bars first, then plug-in panes.
    const std::vector<wxWindow*>& GetExtraBars() const { return m_extraBars; }
    int GetPluginToolbarCount() const { return m_pluginToolbarCount; }
    bool IsInteractive() const { return m_interactive; }

    // A page of the left tabs (kPaneSolution, kPaneFind, kPaneManual) shown, put back at its place when
    // it was hidden, and made the selected page when activate is set.
    void ShowLeftPage(int id, bool activate);
    // The output tab of index 0-4 comes to the front without taking the focus.
    void ShowOutputTab(int index);
    void UpdateTitle(bool force);
    void ApplySkin(int skin);
    void ApplyDocumentTabStyle(int value, bool activeTabClose);
    // Gives the interface font (none keeps the panes' fonts) and the message font scale to the panes and
    // the plug-ins' windows, then redraws.
    void ApplyLook(const LOGFONTW* font);
    // Skin, document-tab style and fonts as a look gives them; the settings dialog calls it after the
    // options changed.
    void ApplyOptions(const CMainFrameLook& look);
    const CMainFrameLook& GetLook() const { return m_look; }
    // Shows the platform-bound plug-in panes and output tabs while their library's project runs.
    void UpdatePluginPanes();
    // The plug-in panes as above, and each plug-in tool bar shown only while it has a button for the
    // active project's type.
    void UpdatePluginToolbars();

    // Commands: the frame's own, then the plug-ins', then the application's table.
    bool ExecuteCommand(int id);
    // Fills the state of a command; false when no route knows it (the command is then disabled).
    bool QueryCommandState(int id, CCommandState& state);
    // The solution pane's commands while its tree has the keyboard focus.
    bool RoutePaneCommand(int id, CCommandState* state);
    // The key path: F10 is consumed; a hot key that ran a command is consumed.
    bool PreTranslateKey(const wxKeyEvent& event);
    bool RunHotKeyCommand(int code);
    // The accelerator tables per project type; a key missed by the hot keys runs the command of the
    // table of the active project's type (the common table without a project).
    CAccelTableSet& GetAcceleratorTables() { return m_accelTables; }
    bool RunAcceleratorCommand(int code);
    // The command menu a document viewer asks for, at a screen point (type: the document's project type,
    // null for none; processor: the document's plug-in's).
    void ShowDocumentCommandMenu(const CProjectTypeRecord* type, IComFunctionProcessor* processor, int x,
                                 int y, const CDocCommandEntry* entries);
    // That menu, not shown (null when it has no item); an item is a check item only while its command's
    // state says checked or unchecked.
    std::unique_ptr<wxMenu> MakeDocumentCommandMenu(const CProjectTypeRecord* type, IComFunctionProcessor* processor,
                                                    const CDocCommandEntry* entries);
    // The popup of the tool bars, status bar and panes, with the bar list at its place.
    std::unique_ptr<wxMenu> MakeBarsMenu();
    // The status-bar prompt of a command: fixed texts for the windows dialog and the bar list, a plug-in
    // button's description; empty for none.
    wxString GetCommandPrompt(int id) const;
    // The caret line and column of the active plug-in document and the input method's name.
    void
    UpdateIndicators();  // The selected item of a plug-in's combo box; -1 when its bar or box is not shown.
    int GetPluginComboSelection(CComObject* component, std::int64_t command) const;

    // Documents: the page that shows one, the active one, bringing one forward.
    CChildFrame* OpenDocumentWindow(IFrameDocument* document);
    CChildFrame* FindChildFrame(IFrameDocument* document) const;
    IFrameDocument* GetActiveDocument() const;
    void ActivateChild(CChildFrame* child);
    // Closes a document (asking when modified) and its page.
    void CloseDocumentWindow(IFrameDocument* document);
    // Removes the page of a document without asking (the document closes elsewhere).
    void DestroyDocumentWindow(IFrameDocument* document);
    void UpdateDocumentTabTitles();
    // Close left and right act inside the active tab's group.
    void CloseDocumentsBeside(bool right);
    // The tip of the document tab under a screen point: its own document's path; empty for none.
    wxString GetDocumentTabTip(const wxPoint& screenPoint) const;
    // The bar list items of ids 1059… put into a menu at the place of item 1059.
    void UpdateBarList(wxMenu& menu);
    // The recent-file and recent-solution entries in place of their menu items.
    void UpdateRecentMenu(wxMenu& menu);

    // The welcome page's hand-over: the command becomes the pending page command (replacing one not yet
    // run) and its run is posted, so that it happens after the page's message has returned.
    void PostWelcomePageCommand(const std::u16string& command, const std::u16string& argument);
    const CWelcomePagePending& GetPendingPageCommand() const { return m_pendingPageCommand; }

    // The text of output tab index (0-4).
    wxString GetOutputText(int tab) const;

    // IOutputSink
    void AddOutputLine(int channel, int kind, const COutputLine& line) override;
    void Beep() override;
    // IFolderShower
    void ShowInFolder(const WCHAR* path) override;
    // The activated output line of tab index.
    void OnOutputLine(const CEditLogRecord* record, const WCHAR* text, void** target, bool query,
                      std::int64_t* result, std::uint64_t index);

private:
    void BindInstanceRequests();
    void WriteMessageLine(const WCHAR* text);
    void ComeForward();
    void CreateIdeToolbars();
    void CreatePanes();
    int CreatePluginToolbars();
    void CreatePluginPanes(int firstId);
    void HostDockWindows(CComObject* component, IComLibInfo& library, int& nextId);
    bool AddPluginToolbarButton(wxAuiToolBar& bar, const CComCommandRecord& button, int id,
                                const wxBitmap& strip);
    void DockBars();
    void ShowExtraBar(std::size_t i, bool show);
    bool IsExtraBarShown(std::size_t i) const;
    bool IsPaneShown(wxWindow* window) const;
    // main_frame_left_pages.cpp
    void CreateLeftPages();
    wxWindow* GetLeftPage(int id) const;
    void InsertLeftPage(int id);
    bool IsLeftPageShown(int id) const;
    void HideLeftPage(int id);
    IFrameDocument* FindWelcomePageDocument() const;
    // The frame's table of pane toggles and the welcome page: runs the command (state null) or fills its
    // state; false for another id.
    bool RunViewCommand(int id, CCommandState* state);
    void OnToggleLeftPage(int id, CCommandState* state);
    void OnToggleOutputPane(int id, CCommandState* state);
    void OnWelcomePage(int id, CCommandState* state);
    // main_frame_welcome.cpp
    void BindWelcomePageCommand();
    void OnWelcomePageCommand(wxCommandEvent& event);
    void TogglePane(wxWindow* window);
    bool IsCommandId(int id) const;
    bool RunFrameCommand(int id);
    bool QueryFrameCommandState(int id, CCommandState& state, bool& handled);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnComboChoice(wxCommandEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDestroyFrame(wxWindowDestroyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnDocumentTabRightUp(wxAuiNotebookEvent& event);
    void OnDocumentTabClose(wxAuiNotebookEvent& event);
    void OnDocumentTabChanged(wxAuiNotebookEvent& event);
    void OnBarsRightUp(wxMouseEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    void BindBarsMenu(wxWindow* bar);
    void OnDpiChanged(wxDPIChangedEvent& event);
    void DoGiveHelp(const wxString& text, bool show) override;
    void StoreWindowSize();
    int Scaled(int pixels) const;

    IMainFrameHost& m_host;
    bool m_interactive;
    CMainFrameLook m_look;
    CMyAuiManager m_aui;  // its sash drags track and resize once on release
    wxAuiToolBar* m_standardBar = nullptr;
    wxAuiToolBar* m_debugBar = nullptr;
    wxAuiToolBar* m_projectBar = nullptr;
    CMStateBar* m_stateBar = nullptr;
    wxAuiNotebook* m_leftTabs = nullptr;
    wxAuiNotebook* m_docTabs = nullptr;
    COutputWnd* m_output = nullptr;
    CSolutionView* m_solutionView = nullptr;
    CMDialogBar* m_findBar = nullptr;
    CMDialogBar* m_manualBar = nullptr;
    std::vector<wxWindow*> m_extraBars;
    int m_pluginToolbarCount = 0;
    // The library of each plug-in tool bar, and the last index of each combo box by command id.
    std::vector<CComObject*> m_toolbarOwners;
    std::map<int, int> m_comboIndexes;
    CAccelTableSet m_accelTables;
    CFrameTitleCache m_titleCache;
    std::u16string m_baseTitle;
    double m_dpiScale = 0;
    bool m_closing = false;
    // The active document at the last idle pass: the find bar follows its changes.
    IFrameDocument* m_lastActiveDocument = nullptr;
    CWelcomePagePending m_pendingPageCommand;
};
