// The help page window: its links, history, hover text and settings.
#include "ide/docs/help_page_wnd.h"

#include <wx/dcmemory.h>

#include "ide/docs/library_help_pages.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"
#include "ui/hot_key.h"
#include "ui/message_beep.h"

namespace {

// The IDE's interface colours 0 to 12 fill the first thirteen entries of the colour table.
constexpr int kInterfaceColours = 13;

// The status bar's first pane: a leading U+0007 beeps and is dropped.
void ShowStateText(IHelpPageHost& host, const WCHAR* text) {
    // A null text counts as empty, so the test of its first unit below can read it.
    if (!text) text = u"";
    if (*text == u'\a') {
        MessageBeep(kBeepInformation);
        ++text;
    }
    host.SetStateText(text);
}

}  // namespace

void ApplyHtmlViewSettings(CHTMLViewWnd& view, const CQDGlobalSetting& options, const WCHAR* docFolder) {
    CHTMLViewStyle style(view.GetViewStyle());
    style.defaultAttrs.font.colour = options.GetColour(CQDGlobalSetting::kTextNormal);
    // The option is a percentage: 125 gives a zoom of 1.25.
    style.zoom = options.helpPageFontPrecent / 100.0;
    style.baseFolder.Assign(docFolder ? docFolder : u"");
    // The separator is added only to a folder that lacks one: "docs" and "docs\" both end up as
    // "docs\help\", while an empty folder leaves the relative "help\".
    if (!style.baseFolder.IsEmpty() && !style.baseFolder.EndsWithChar(u'\\'))
        style.baseFolder.AppendBackslash();
    style.baseFolder.Append(u"help\\");
    style.openChar = u'\u0001';
    style.closeChar = u'\u0002';
    style.delimiterFallback = 1;
    view.GetViewStyle() = style;

    CHTMLViewColors& colours = view.GetViewColors();
    colours.background = options.GetColour(CQDGlobalSetting::kBackNormal);
    for (int i = 0; i < kInterfaceColours; ++i) colours.palette[i] = options.GetColour(i);
    colours.linkColour = colours.hoveredLinkColour = options.GetColour(CQDGlobalSetting::kTextHighLight1);
    colours.linksColoured = 1;
    colours.underlineLinks = 0;
    colours.underlineHoveredLinks = 1;
    view.ApplyStyle();  // lays out again keeping the position when there is a page, and repaints
}

CHelpPageWnd::CHelpPageWnd(IHelpPageHost& host, const CQDGlobalSetting& options, const WCHAR* docFolder)
    : m_host(host), m_options(options), m_docFolder(docFolder ? docFolder : u"") {}

bool CHelpPageWnd::Create(wxWindow* parent) {
    // The window has to exist before a handler is bound or a style applied. After a failure the
    // caller still owns the object, and CHelpPageDummyDoc::CreateView deletes it.
    if (!CHTMLViewWnd::Create(parent)) return false;
    Bind(wxEVT_KEY_DOWN, &CHelpPageWnd::OnKeyDown, this);
    ApplySettings();
    return true;
}

void CHelpPageWnd::ApplySettings() { ApplyHtmlViewSettings(*this, m_options, m_docFolder.GetText()); }

void CHelpPageWnd::SetPageText(const WCHAR* text) {
    CHTMLViewWnd::SetPageText(IsEmptyText(text) ? u"" : text);
}

void CHelpPageWnd::ClearHistory() {
    m_history.Clear();
    // Without a library OpenTarget refuses every target, so no link can reach a library that is
    // about to be freed.
    m_library = nullptr;
}

bool CHelpPageWnd::OpenTarget(const CDocLinkTarget& target, std::int64_t scrollPosition,
                              std::int64_t historyIndex) {
    if (!m_library) return false;
    // Kinds 1 to 7 are commands and leave the history alone unless they move through it; any other
    // kind, 0 included, names a page.
    if (target.kind >= kLinkOpenSource && target.kind <= kLinkAddModule) return RunAction(target);
    return ShowPage(target, scrollPosition, historyIndex);
}

bool CHelpPageWnd::RunAction(const CDocLinkTarget& target) {
    switch (target.kind) {
        case kLinkOpenSource: {
            const CLoadedDocStructInfo* entry = m_library->FindDocByKey(std::int64_t(target.docKey));
            if (entry && m_host.OpenSourceAt(GetPageProject(), entry->GetPath(), std::int64_t(target.value)))
                return true;
            m_host.ShowErrorText(GetIdeMessageText(kMsgHelpSourceNotOpened));
            return false;
        }
        case kLinkLocateInManual:
            m_host.SelectLinkTarget(m_library, target);
            return true;
        case kLinkHelpManual:
            m_host.OpenHelpManual();
            return true;
        case kLinkBack:
            // GoToHistory turns down an index outside the history, so stepping back from the first
            // entry does nothing. The link counts as handled either way.
            if (m_history.HasCurrent()) GoToHistory(m_history.GetCurrentIndex() - 1);
            return true;
        case kLinkForward:
            if (m_history.HasCurrent()) GoToHistory(m_history.GetCurrentIndex() + 1);
            return true;
        case kLinkRelatedSamples:
            SearchRelatedSamples(m_host, m_library, target);
            return true;
        default: {  // kLinkAddModule
            // The subtraction is unsigned and wraps for a smaller value, which the first test
            // below filters out. Value 0x1000003 gives module index 2.
            const std::uint64_t n = target.value - kFirstModuleValue;
            if (target.value >= kFirstModuleValue && n < std::uint64_t(m_library->modules.GetCount()) &&
                m_host.GetActiveProject())
                m_host.AddModuleToActiveProject(*m_library, std::int64_t(n));
            return true;
        }
    }
}

bool CHelpPageWnd::ShowPage(const CDocLinkTarget& target, std::int64_t scrollPosition,
                            std::int64_t historyIndex) {
    // With key 0, values 1 to 0xFFFFFF only scroll to a bookmark of the page on show and make no
    // history entry; values from 0x1000000 up go on to build a page.
    if (target.docKey == 0) {
        if (target.value == 0) return false;
        if (target.value <= kLastBookmarkValue) return GotoBookmark(std::int64_t(target.value));
    }
    // The page is already on show: it is neither built again nor recorded twice, and its scroll
    // position stays as it is.
    if (const CHelpHistoryEntry* current = m_history.Current())
        if (current->library == m_library && current->project == m_project && current->target == target)
            return true;
    // Kept because a history entry switches project and library before its page is built; if that
    // fails, both must again match the page still on show.
    CQFilter* const keptProject = m_project;
    const CLoadedLibraryInfo* const keptLibrary = m_library;
    // A new page can lead back to the current one but has nothing ahead of it. For a history entry
    // its place decides: index 0 of 3 offers forward only.
    bool canGoBack = m_history.HasCurrent(), canGoForward = false;
    if (historyIndex >= 0) {
        const CHelpHistoryEntry& entry = m_history.GetAt(historyIndex);
        m_project = entry.project;
        m_library = entry.library;
        canGoBack = historyIndex > 0;
        canGoForward = historyIndex + 1 < m_history.GetCount();
    }
    CWString navigation(GetIdeMessageText(canGoBack ? kMsgHelpBackActive : kMsgHelpBackInactive));
    navigation.Append(GetIdeMessageText(canGoForward ? kMsgHelpForwardActive : kMsgHelpForwardInactive));
    CWString page;
    if (!CLibraryHelpPages(*m_library, m_host.SolutionHasProject())
             .MakePageHtml(target, page, navigation.GetText())) {
        m_project = keptProject;
        m_library = keptLibrary;
        return false;
    }
    // Stores where the reader was in the page being left. This must come before SetPageText
    // replaces that page and before Record changes the history.
    m_history.StoreScrollPosition(GetScrollAxis(wxVERTICAL).position);
    CWString shown(GetIdeMessageText(kMsgHelpPagePrologue));
    shown.AppendBuffer(page);
    shown.Append(GetIdeMessageText(kMsgHelpPageEpilogue));
    SetPageText(shown.GetText());
    if (scrollPosition > 0) SetVScrollPos(std::int32_t(scrollPosition));
    // The entry starts with scroll position 0; the real one is stored when the next page replaces
    // this one.
    m_history.Record({target, m_project, m_library, 0}, historyIndex);
    m_host.SetStateText(u"");
    return true;
}

bool CHelpPageWnd::GoToHistory(std::int64_t index) {
    if (!m_history.HasCurrent()) {
        MessageBeep(kBeepInformation);
        return false;
    }
    if (!m_history.IsValidIndex(index)) return false;
    // A copy, because ShowPage writes to the history while it is still using the target.
    const CHelpHistoryEntry entry = m_history.GetAt(index);
    return OpenTarget(entry.target, entry.scrollPosition, index);
}

bool CHelpPageWnd::OnLinkClicked(const WCHAR* target) {
    // HandleOwnLink returns false for an address of another scheme, which then goes to the host.
    return HandleOwnLink(target) || m_host.OpenUrl(target);
}

bool CHelpPageWnd::HandleOwnLink(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    if (!IsLinkAddress(text)) {
        CWString message;
        ShowStateText(m_host, FormatIdeMessage(message, kMsgHelpNotAnAddress, text));
        return true;
    }
    CDocLinkTarget target;
    if (!ParseDocLink(text, target)) return false;
    OpenTarget(target, 0, -1);
    return true;
}

void CHelpPageWnd::ShowHoverText(const WCHAR* text) { ShowStateText(m_host, text); }

CQFilter* CHelpPageWnd::GetPageProject() {
    // A project that has left the solution is forgotten here, and the active project, which may be
    // null, stands in for it.
    if (m_project && !m_host.IsProjectInSolution(m_project)) m_project = nullptr;
    return m_project ? m_project : m_host.GetActiveProject();
}

bool CHelpPageWnd::PreTranslateKey(int hotKey) {
    if (hotKey != kHotKeyBack && hotKey != kHotKeyForward) return false;
    // Testing for a current entry first avoids the beep GoToHistory gives on an empty history. The
    // key is consumed even when there is nowhere to go.
    if (m_history.HasCurrent()) GoToHistory(m_history.GetCurrentIndex() + (hotKey == kHotKeyBack ? -1 : 1));
    return true;
}

void CHelpPageWnd::OnKeyDown(wxKeyEvent& event) {
    const int hotKey = MakeHotKeyCodeWith(WxKeyToVirtualKey(event.GetKeyCode()), event.ControlDown(),
                                          event.ShiftDown(), event.AltDown());
    if (!PreTranslateKey(hotKey)) event.Skip();
}

wxDC* CHelpPageWnd::GetPaintBuffer(std::int32_t width, std::int32_t height) {
    return m_host.GetScratchDC(width, height);
}

bool SearchRelatedSamples(IHelpPageHost& host, const CLoadedLibraryInfo* library,
                          const CDocLinkTarget& target) {
    CWString message(GetIdeMessageText(kMsgSampleSearchDefault));
    // Type, entry and item each depend on the one before, so a missing link anywhere leaves item
    // null and the default message is shown at the end.
    const CProjectTypeRecord* type =
        library && library->instance ? library->instance->GetProjectType() : nullptr;
    const CLoadedDocStructInfo* entry =
        type && target.docKey ? library->FindDocByKey(std::int64_t(target.docKey)) : nullptr;
    const CQDocStructItem* item =
        entry && target.value ? FindByData(entry->Root(), std::int64_t(target.value)) : nullptr;
    if (item && !IsEmptyText(item->m_name)) {
        wxBusyCursor wait;
        CWString searching;
        host.SetStateText(FormatIdeMessage(searching, kMsgSampleSearching, item->m_name));
        CWString found;
        if (host.SearchSamples(type, item->m_name, found)) {
            host.SetStateText(u"");
            return true;
        }
        // An unsuccessful search may leave its own message in found, which is then shown instead
        // of the general one.
        if (found.IsEmpty())
            FormatIdeMessage(message, kMsgSampleSearchNothingFound, item->m_name);
        else
            message = std::move(found);
    }
    ShowStateText(host, message.GetText());
    return false;
}
