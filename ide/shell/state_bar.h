// CMStateBar: the main window's status bar. The first pane carries messages and, during long work, a
// progress bar right after the message text (shown at once or after a delay); the other three panes
// show the caret line, the caret column and the input method.
#pragma once

#include <wx/statusbr.h>

#include <cstdint>
#include <functional>

#include "base/wstring.h"

class wxGauge;

// Where the progress bar goes in the first pane: after the text and 10 pixels, at most 200 wide, and
// 10 pixels short of the pane's end when space is tight (down to nothing).
wxRect LayoutProgressRect(const wxRect& pane, int textWidth);

class CMStateBar : public wxStatusBar {
public:
    using TickSource = std::function<std::uint64_t()>;
    enum { kProgressNone = 0, kProgressPending = 1, kProgressShown = 2 };
    static constexpr int kIndicatorLine = 32811;
    static constexpr int kIndicatorColumn = 32812;
    static constexpr int kIndicatorInput = 32813;

    // ticks: milliseconds for the delayed start (the system clock when empty).
    explicit CMStateBar(wxWindow* parent, TickSource ticks = {});

    // The message pane; a text that begins with character 7 beeps and is shown without it.
    void SetStateText(const WCHAR* text);
    CWString GetStateText() const;
    // Refused (false) while a progress is pending or shown; a delay above 100 ms makes it pending.
    bool BeginProgress(const WCHAR* text, std::uint32_t delayMs, bool waitCursor);
    void SetProgress(int position);
    void EndProgress();
    int GetProgressState() const { return m_state; }
    wxGauge* GetProgressControl() const { return m_progress; }
    void LayoutProgress();

    // Sets the widths of the three indicator panes from their widest texts.
    void SetIndicatorWidths(const wxString& line, const wxString& column, const wxString& input);
    void SetIndicatorText(int indicator, const wxString& text);

private:
    // The width of an indicator pane for its widest text.
    int IndicatorWidth(const wxString& text, int field) const;
    void StartProgress(const WCHAR* text, int position, bool waitCursor);
    void OnSize(wxSizeEvent& event);
    std::uint64_t Now() const;

    wxGauge* m_progress;
    TickSource m_ticks;
    CWString m_savedText;
    CWString m_pendingText;
    int m_state = kProgressNone;
    bool m_waitCursor = false;
    std::uint32_t m_delay = 0;
    std::uint64_t m_requested = 0;
};

// The guard long operations hold while they show a progress: released with its flag set, it ends the
// main window's progress.
class CMStateBarProgressGuard {
public:
    CMStateBarProgressGuard(CMStateBar* bar, bool end) : m_bar(bar), m_end(end) {}
    ~CMStateBarProgressGuard() {
        if (m_end && m_bar) m_bar->EndProgress();
    }
    CMStateBarProgressGuard(const CMStateBarProgressGuard&) = delete;
    CMStateBarProgressGuard& operator=(const CMStateBarProgressGuard&) = delete;

private:
    CMStateBar* m_bar;
    bool m_end;
};
