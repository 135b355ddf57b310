// CProcessWaiter runs a long operation step by step on the user-interface thread: during a grace period
// only the busy cursor shows; after it a small modal box with a text, a progress bar and a Stop button
// keeps the windows responsive while the steps go on (CProcessWaiterDialog).
#pragma once

#include <cstdint>
#include <optional>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxGauge;
class wxStaticText;

// One step of an operation: writes its progress (0 to 1), keeps its own position in the two counters
// (0 at the start) and returns 2 while the operation is not finished; anything else ends the run and
// is its result.
using ProcessStepFunction = int (*)(double* progress, std::int64_t* counter1, std::int64_t* counter2,
                                    void* userData);
inline constexpr int kStepGoOn = 2;

// Milliseconds since some fixed moment; the program's tick count unless a test gives its own.
class IWaiterClock {
public:
    virtual std::uint64_t GetTickCount64() = 0;

protected:
    ~IWaiterClock() = default;
};

class CProcessWaiter {
public:
    // A null owner takes the base dialog's choice; a null clock the program's tick count.
    explicit CProcessWaiter(wxWindow* owner = nullptr, IWaiterClock* clock = nullptr)
        : m_owner(owner), m_clock(clock) {}

    // Runs the operation: a grace period of 101 ms or more first calls the steps under the busy cursor
    // without handling events; the wait box follows when the time is up. Returns the final step result
    // of the grace period as it is; after the box opened -1, 0, 1 or 2 (a stop, or any other value,
    // gives -1). A run started while one is in progress returns 0 without calling the step.
    int Run(const WCHAR* text, ProcessStepFunction step, void* userData, std::int64_t graceMs);

    // For the wait box: one step with the progress set to 0 first.
    int CallStep();
    double GetProgress() const { return m_progress; }
    const WCHAR* GetText() const { return m_text; }

private:
    int RunGracePeriod(std::int64_t graceMs, bool& finished);

    wxWindow* m_owner;
    IWaiterClock* m_clock;
    std::int64_t m_busy = 0;
    const WCHAR* m_text = nullptr;
    ProcessStepFunction m_step = nullptr;
    std::int64_t m_counter1 = 0;
    std::int64_t m_counter2 = 0;
    void* m_userData = nullptr;
    double m_progress = 0;
};

// The bar's new position for a progress (x 100 rounded, limited to 0..100); none when it stays.
std::optional<int> NextBarPosition(int current, double progress);

class CProcessWaiterDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdText = 2124, kIdBar = 2123 };

    CProcessWaiterDialog(wxWindow* owner, CProcessWaiter& waiter, double initialProgress);

    wxGauge* Bar() const { return m_bar; }
    wxStaticText* Text() const { return m_text; }
    bool IsStopping() const { return m_stop; }

private:
    void RunSteps();
    void Stop() { m_stop = true; }

    wxStaticText* m_text = nullptr;
    wxGauge* m_bar = nullptr;
    CProcessWaiter& m_waiter;
    bool m_stop = false;
};
