// CHelpPageWnd: the HTML view that shows the help pages of the installed class libraries: it follows
// "doc://" links (pages, bookmarks and the page's actions), keeps a back and forward history, shows the
// hovered link on the status bar and takes the IDE's help-page settings. The module dialogs' description
// views are subclasses of it.
#pragma once

#include <cstdint>
#include <vector>

#include "ide/docs/doc_links.h"
#include "ide/docs/page_history.h"
#include "ui/html_view_wnd.h"

class CQDGlobalSetting;
class CQFilter;
struct CProjectTypeRecord;

// What a help page asks of the IDE.
class IHelpPageHost {
public:
    // The status bar's first pane (the window beeps for a leading U+0007 and drops it first).
    virtual void SetStateText(const WCHAR* text) = 0;
    virtual CQFilter* GetActiveProject() = 0;
    // The project is part of the open solution.
    virtual bool IsProjectInSolution(const CQFilter* project) = 0;
    // The open solution holds a project (module pages then offer the add link).
    virtual bool SolutionHasProject() = 0;
    // Opens the document file in the project's context and shows the element; false on failure.
    virtual bool OpenSourceAt(CQFilter* project, const WCHAR* path, std::int64_t elementId) = 0;
    virtual void ShowErrorText(const WCHAR* text) = 0;
    // Kind 2: selects the target's tree item in the library manual.
    virtual void SelectLinkTarget(const CLoadedLibraryInfo* library, const CDocLinkTarget& target) = 0;
    virtual void OpenHelpManual() = 0;
    // Kind 7: adds the module and the modules it depends on to the active project.
    virtual void AddModuleToActiveProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex) = 0;
    // The sample search for a name of the project type: true with results; otherwise message may say why.
    virtual bool SearchSamples(const CProjectTypeRecord* type, const WCHAR* name, CWString& message) = 0;
    // Opens a link that is not a document link (web addresses); false when refused.
    virtual bool OpenUrl(const WCHAR* link) = 0;
    // The shared off-screen surface, or null.
    virtual wxDC* GetScratchDC(std::int32_t width, std::int32_t height) = 0;

protected:
    ~IHelpPageHost() = default;
};

// One visited page.
struct CHelpHistoryEntry {
    CDocLinkTarget target;
    CQFilter* project = nullptr;
    const CLoadedLibraryInfo* library = nullptr;
    std::int64_t scrollPosition = 0;
};

// Applies the IDE's help-page settings to an HTML view: text colour, font scale, image folder
// ("help\" below the documentation folder), the U+0001/U+0002 delimiters and the colour record.
void ApplyHtmlViewSettings(CHTMLViewWnd& view, const CQDGlobalSetting& options, const WCHAR* docFolder);

class CHelpPageWnd : public CHTMLViewWnd {
public:
    static constexpr int kHotKeyBack = 0x4025;     // Alt+Left
    static constexpr int kHotKeyForward = 0x4027;  // Alt+Right

    CHelpPageWnd(IHelpPageHost& host, const CQDGlobalSetting& options, const WCHAR* docFolder);

    // Creates the window and applies the settings.
    bool Create(wxWindow* parent);
    void SetPageText(const WCHAR* text);
    void ApplySettings();

    bool OpenTarget(const CDocLinkTarget& target, std::int64_t scrollPosition, std::int64_t historyIndex);
    bool GoToHistory(std::int64_t index);
    bool HandleOwnLink(const WCHAR* text);
    CQFilter* GetPageProject();
    // Alt+Left and Alt+Right go back and forward and are consumed, with or without history.
    bool PreTranslateKey(int hotKey);

    void SetPageProject(CQFilter* project) { m_project = project; }
    void SetLibrary(const CLoadedLibraryInfo* library) { m_library = library; }
    const CLoadedLibraryInfo* GetLibrary() const { return m_library; }
    const std::vector<CHelpHistoryEntry>& GetHistory() const { return m_history.Entries(); }
    std::int64_t GetCurrentIndex() const { return m_history.GetCurrentIndex(); }
    // Forgets the history and the library: the records they point into are about to be freed.
    void ClearHistory();

    bool OnLinkClicked(const WCHAR* target) override;
    void ShowHoverText(const WCHAR* text) override;

protected:
    wxDC* GetPaintBuffer(std::int32_t width, std::int32_t height) override;
    IHelpPageHost& Host() { return m_host; }

private:
    bool RunAction(const CDocLinkTarget& target);
    bool ShowPage(const CDocLinkTarget& target, std::int64_t scrollPosition, std::int64_t historyIndex);
    void OnKeyDown(wxKeyEvent& event);

    IHelpPageHost& m_host;
    const CQDGlobalSetting& m_options;
    CWString m_docFolder;
    CQFilter* m_project = nullptr;
    const CLoadedLibraryInfo* m_library = nullptr;
    CPageHistory<CHelpHistoryEntry> m_history;
};

// Searches the sample solutions for the name of the target's element; the library manual's command too.
// The outcome goes to the status bar; true when the search found samples.
bool SearchRelatedSamples(IHelpPageHost& host, const CLoadedLibraryInfo* library,
                          const CDocLinkTarget& target);
