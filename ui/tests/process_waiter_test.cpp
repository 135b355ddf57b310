// The step runner on a scripted clock: the grace period without a box, the box at once for short grace
// periods, nested runs, result mapping, Stop after the running step, and the bar position rule.
#include "ui/process_waiter.h"

#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <functional>

#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"

namespace {

class CScriptClock : public IWaiterClock {
public:
    std::uint64_t GetTickCount64() override { return now; }
    std::uint64_t now = 1000;
};

// Counts the wait boxes that open and whether one is open now.
class CWaitBoxWatcher : public wxModalDialogHook {
public:
    CWaitBoxWatcher() { Register(); }
    ~CWaitBoxWatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        box = dynamic_cast<CProcessWaiterDialog*>(dialog);
        if (box) ++opened;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { box = nullptr; }

    CProcessWaiterDialog* box = nullptr;
    int opened = 0;
};

// A step written as a lambda: each call gets the call number (from 1) and the progress to write.
struct Script {
    std::function<int(int call, double* progress)> step;
    int calls = 0;
    bool busyCursorSeen = false;
};

int ScriptStep(double* progress, std::int64_t* counter1, std::int64_t*, void* data) {
    auto* script = static_cast<Script*>(data);
    ++*counter1;
    script->busyCursorSeen = script->busyCursorSeen || wxIsBusy();
    return script->step(++script->calls, progress);
}

}  // namespace

class ProcessWaiter : public GuiTest {
protected:
    CScriptClock m_clock;
    CProcessWaiter m_waiter{nullptr, &m_clock};
    CWaitBoxWatcher m_boxes;
};

TEST_F(ProcessWaiter, StepEndingWithinTheGracePeriodShowsNoBox) {
    Script script;
    script.step = [&](int call, double*) {
        m_clock.now += 100;
        return call == 3 ? 1 : kStepGoOn;
    };
    EXPECT_EQ(m_waiter.Run(u"searching", ScriptStep, &script, 500), 1);
    EXPECT_EQ(script.calls, 3);
    EXPECT_EQ(m_boxes.opened, 0);
    EXPECT_TRUE(script.busyCursorSeen);
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(ProcessWaiter, GraceResultsAndBoxResults) {
    // A final result during the grace period is returned as it is; after the box opened, values other
    // than -1, 0, 1 and 2 give -1.
    const struct {
        std::int64_t grace;
        int result;
        int expected;
        int boxes;
    } cases[] = {{500, 5, 5, 0}, {500, 0, 0, 0}, {100, 5, -1, 1}, {0, 1, 1, 1}, {100, 0, 0, 1}, {100, -1, -1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grace << " " << c.result);
        Script script;
        bool boxOpenAtFirstCall = false;
        script.step = [&](int call, double*) {
            if (call == 1) boxOpenAtFirstCall = m_boxes.box != nullptr;
            return call == 2 ? c.result : kStepGoOn;
        };
        m_boxes.opened = 0;
        EXPECT_EQ(m_waiter.Run(nullptr, ScriptStep, &script, c.grace), c.expected);
        EXPECT_EQ(m_boxes.opened, c.boxes);
        // A grace of 100 ms or less opens the box before the first step.
        EXPECT_EQ(boxOpenAtFirstCall, c.grace <= 100);
    }
}

TEST_F(ProcessWaiter, BoxOpensWhenTheGracePeriodEnds) {
    Script script;
    script.step = [&](int call, double* progress) {
        m_clock.now += 60;
        *progress = 0.25;
        return call == 5 ? 0 : kStepGoOn;
    };
    int callsBeforeBox = 0;
    int initialBar = -1;
    script.step = [&, inner = script.step](int call, double* progress) {
        if (m_boxes.box && !callsBeforeBox) {
            callsBeforeBox = call - 1;
            initialBar = m_boxes.box->Bar()->GetValue();
        }
        return inner(call, progress);
    };
    EXPECT_EQ(m_waiter.Run(u"searching", ScriptStep, &script, 150), 0);
    EXPECT_EQ(callsBeforeBox, 3);  // 60, 120, 180 ms: the third call passes the grace period
    EXPECT_EQ(initialBar, 25);     // the box starts from the progress reached
}

TEST_F(ProcessWaiter, NestedRunReturnsZeroWithoutAStep) {
    Script inner;
    inner.step = [](int, double*) { return 1; };
    Script outer;
    int nested = -5;
    outer.step = [&](int, double*) {
        nested = m_waiter.Run(nullptr, ScriptStep, &inner, 0);
        return 1;
    };
    EXPECT_EQ(m_waiter.Run(nullptr, ScriptStep, &outer, 500), 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(inner.calls, 0);
    // The busy flag is cleared afterwards: the next run works.
    EXPECT_EQ(m_waiter.Run(nullptr, ScriptStep, &inner, 500), 1);
}

TEST_F(ProcessWaiter, StopEndsAfterTheRunningStep) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Script script;
        script.step = [&](int call, double*) {
            if (call == 2) {
                CProcessWaiterDialog* box = m_boxes.box;
                if (way == 0) ClickButton(box->FindWindow(wxID_CANCEL));
                if (way == 1) PressEscape(box);
                if (way == 2) box->Close();
                EXPECT_TRUE(box->IsStopping());
            }
            return kStepGoOn;
        };
        EXPECT_EQ(m_waiter.Run(nullptr, ScriptStep, &script, 0), -1);
        EXPECT_EQ(script.calls, 2);
    }
}

TEST_F(ProcessWaiter, BarFollowsTheProgressOfNonZeroResults) {
    Script script;
    std::vector<int> seen;
    script.step = [&](int call, double* progress) {
        if (call > 1) seen.push_back(m_boxes.box->Bar()->GetValue());
        const double values[] = {0.5, 0.9, 1.7, -1.0};
        if (call <= 4) *progress = values[call - 1];
        if (call == 5) return 0;      // a zero result leaves the bar
        return kStepGoOn;
    };
    EXPECT_EQ(m_waiter.Run(nullptr, ScriptStep, &script, 0), 0);
    EXPECT_EQ(seen, (std::vector<int>{50, 90, 100, 0}));
}

TEST(ProcessWaiterBar, PositionSetOnlyWhenItChanges) {
    const struct {
        int current;
        double progress;
        std::optional<int> next;
    } cases[] = {{0, 0.004, std::nullopt}, {0, 0.005, 1}, {50, 0.5, std::nullopt}, {50, 0.504, std::nullopt},
                 {50, 0.51, 51},           {99, 7.0, 100}, {100, 2.0, std::nullopt}, {10, -0.3, 0}};
    for (const auto& c : cases) EXPECT_EQ(NextBarPosition(c.current, c.progress), c.next) << c.current << " " << c.progress;
}
