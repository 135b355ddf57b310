// CTipWnd: the hover tip, a bordered popup near the pointer showing tip mark-up, shown without
// activation. With its timer (the main frame's tip) it asks the window under a resting pointer for a tip
// through the "TovikTipWnd" event; without (the tip label lent to plug-ins) it shows what it is given.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "base/wstring.h"
#include "port/win_types.h"
#include "ui/tip_markup.h"
#include "ui/tip_tracker.h"

class wxPopupWindow;
class wxWindow;

// The tip request a window receives as the first parameter of the "TovikTipWnd" event; it answers 1
// after filling text (and perhaps changing offset).
struct CTipRequest {
    UiPoint point;  // the pointer in the client coordinates of the window asked
    CWString text;
    int offset = 20;
};

class CTipWnd : public wxEventFilter {
public:
    static constexpr int kTimerMs = 160;

    CTipWnd();
    ~CTipWnd() override;
    CTipWnd(const CTipWnd&) = delete;
    CTipWnd& operator=(const CTipWnd&) = delete;

    // Creates the popup (true at once when it exists); unless noTimer, starts the 160 ms timer.
    bool Create(bool noTimer, wxWindow* parent);
    void Destroy();
    // Shows the mark-up at anchor (screen; null: the pointer) offset pixels below it; keepPosition keeps
    // a visible tip where it is. False (and hidden) for an empty text or while the application is
    // inactive.
    bool ShowTip(const WCHAR* text, const UiPoint* anchor, int offset, bool keepPosition);
    void HideTip();
    // Hides a tip shown more than 29,999 ms ago and suppresses tips until the pointer moves; 0 = now.
    void HideIfStale(std::uint64_t now);
    bool IsTipVisible() const;
    wxWindow* GetWindow() const;
    const WCHAR* GetText() const { return m_text.GetText(); }

    // One timer tick (the timer calls it; tests may too).
    void OnTimerTick();

    // The main frame's own tip source, asked first with the pointer's screen position.
    using FrameTipSource = std::function<bool(UiPoint screen, CWString& text)>;
    void SetFrameTipSource(FrameTipSource source) { m_frameSource = std::move(source); }
    // Where the pointer is and what time it is: the real ones unless replaced.
    void SetPointerSource(std::function<UiPoint()> source);
    void SetClock(std::function<std::uint64_t()> clock) { m_clock = std::move(clock); }

    // Every event of the application before it is handled: pointer moves, keys and clicks.
    int FilterEvent(wxEvent& event) override;

private:
    class CTipPopup;

    void AskTipSources(UiPoint pointer);
    void OnAppActivate(wxActivateEvent& event);
    void Paint(wxDC& dc);
    std::uint64_t Now() const { return m_clock(); }

    wxPopupWindow* m_popup = nullptr;
    CWString m_text;
    CTipMarkup m_markup;
    int m_offset = 20;
    std::function<UiPoint()> m_pointer;
    std::function<std::uint64_t()> m_clock;
    std::unique_ptr<CTipTracker> m_tracker;
    std::unique_ptr<wxTimer> m_timer;
    FrameTipSource m_frameSource;
    bool m_filtering = false;
};
