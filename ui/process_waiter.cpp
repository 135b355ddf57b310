// The step-by-step runner of long operations and its wait box.
#include "ui/process_waiter.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "port/clock.h"
#include "ui/wx_convert.h"

namespace {

// Calls a step function again and again until it returns something other than kStepGoOn. Run first
// steps under a busy cursor for the grace time, so short work shows no box, then hands the same
// step and counters to a modal dialog that steps, moves the bar and handles events in turn. A
// grace time below this many milliseconds goes straight to the box.
constexpr std::int64_t kShortestGrace = 101;
constexpr double kShownProgress = 0.000001;

// Clears the busy flag however a run ends.
class CBusyFlag {
public:
    explicit CBusyFlag(std::int64_t& flag) : m_flag(flag) { m_flag = 1; }
    ~CBusyFlag() { m_flag = 0; }

private:
    std::int64_t& m_flag;
};

}  // namespace

std::optional<int> NextBarPosition(int current, double progress) {
    // Rounded and held to 0..100: 0.426 gives 43 and 1.7 gives 100.
    const int position = int(std::clamp(std::lround(progress * 100), 0L, 100L));
    if (position == current) return std::nullopt;
    return position;
}

int CProcessWaiter::CallStep() {
    // Cleared so that a step that reports nothing counts as 0, not as the previous step's value.
    m_progress = 0;
    return m_step(&m_progress, &m_counter1, &m_counter2, m_userData);
}

int CProcessWaiter::RunGracePeriod(std::int64_t graceMs, bool& finished) {
    const auto now = [this] { return m_clock ? m_clock->GetTickCount64() : ::GetTickCount64(); };
    wxBusyCursor busy;
    const std::uint64_t end = now() + std::uint64_t(graceMs);
    for (;;) {
        // The first step runs whatever the grace time, and the clock is read only between steps,
        // so one long step can overrun it. Progress is not cleared here; the last value sets the
        // box's first bar position.
        const int result = m_step(&m_progress, &m_counter1, &m_counter2, m_userData);
        if (result != kStepGoOn) {
            finished = true;
            return result;
        }
        if (now() >= end) return kStepGoOn;
    }
}

int CProcessWaiter::Run(const WCHAR* text, ProcessStepFunction step, void* userData, std::int64_t graceMs) {
    // A nested call, which the box's event handling can cause, returns 0 without running its step.
    if (m_busy) return 0;
    CBusyFlag busy(m_busy);
    m_text = text;
    m_step = step;
    m_userData = userData;
    m_counter1 = m_counter2 = 0;
    m_progress = 0;
    if (graceMs >= kShortestGrace) {
        bool finished = false;
        const int result = RunGracePeriod(graceMs, finished);
        if (finished) return result;
    }
    CProcessWaiterDialog dialog(m_owner, *this, m_progress);
    const int result = dialog.ShowModal();
    // A modal result outside -1..kStepGoOn becomes -1, the same as for a stop; a result from the
    // grace period is returned as it is.
    return result >= -1 && result <= kStepGoOn ? result : -1;
}

CProcessWaiterDialog::CProcessWaiterDialog(wxWindow* owner, CProcessWaiter& waiter, double initialProgress)
    : CMBaseDialog(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED),
      m_waiter(waiter) {
    const WCHAR* text = waiter.GetText();
    m_text = new wxStaticText(this, kIdText, ToWxString(IsEmptyText(text) ? u"正在处理,请稍候..." : text),
                              wxDefaultPosition, ConvertDialogToPixels(wxSize(227, 10)));
    m_bar = new wxGauge(this, kIdBar, 100, wxDefaultPosition, ConvertDialogToPixels(wxSize(227, 10)));
    // No position equals -1, so there is a value to take.
    if (initialProgress > kShownProgress) m_bar->SetValue(NextBarPosition(-1, initialProgress).value());
    auto* stop = new wxButton(this, wxID_CANCEL, ToWxString(u"停止(&C)"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_text, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(10)));
    column->Add(m_bar, wxSizerFlags().Border(wxALL, FromDIP(10)));
    column->Add(stop, wxSizerFlags().Center().Border(wxBOTTOM, FromDIP(10)));
    SetSizerAndFit(column);
    CentreOnParent();
    stop->SetFocus();

    // Stop, Esc and closing only ask the loop to stop; it ends the box after the running step.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); }, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Stop();
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Stop(); });
    // Deferred so that the steps start inside ShowModal's event loop, which EndModal needs
    // running.
    CallAfter(&CProcessWaiterDialog::RunSteps);
}

void CProcessWaiterDialog::RunSteps() {
    Refresh();
    Update();
    while (!m_stop) {
        const int result = m_waiter.CallStep();
        if (result != 0) {
            if (const std::optional<int> position = NextBarPosition(m_bar->GetValue(), m_waiter.GetProgress())) {
                m_bar->SetValue(*position);
                m_bar->Update();
            }
        }
        if (result != kStepGoOn) {
            EndModal(result);
            return;
        }
        // Events are handled between steps so that a click on Stop can end the loop; a step's
        // final result closes the box before this point, so it wins over a click still waiting.
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop)
            while (loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
    }
    EndModal(-1);
}
