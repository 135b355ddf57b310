// CMThread: start, stop and restart; a running thread keeps its body; a stop that cannot finish is
// reported.
#include "system/m_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Written by the thread's body and read by the test, hence the atomic members.
struct Counter {
    std::atomic<int> starts{0};
    std::atomic<int> rounds{0};
};

// Works in rounds until the stop flag is set.
void PollingBody(void* data, const std::atomic<std::intptr_t>* stop, CMEvent*) {
    // This is the pointer given to Start. The count is raised before the stop flag is looked at,
    // so a start is recorded even when Stop follows at once.
    auto* counter = static_cast<Counter*>(data);
    counter->starts.fetch_add(1);
    while (!stop->load()) {
        counter->rounds.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Blocks on the stop event.
void WaitingBody(void* data, const std::atomic<std::intptr_t>*, CMEvent* stopEvent) {
    static_cast<Counter*>(data)->starts.fetch_add(1);
    // Returns only if Stop sets the event; setting the flag alone would leave this body blocked.
    stopEvent->Wait(CMEvent::kWaitForever);
}

void QuickBody(void* data, const std::atomic<std::intptr_t>*, CMEvent*) {
    static_cast<Counter*>(data)->starts++;
}

// Ignores every stop request until released.
std::atomic<bool> gRelease{false};
// Takes no data, so its release switch is a global that each use has to reset.
void StubbornBody(void*, const std::atomic<std::intptr_t>*, CMEvent*) {
    while (!gRelease.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Gives up silently after about 1 s (500 waits of 2 ms), so callers must check the result
// themselves.
void WaitUntilIdle(const CMThread& thread) {
    for (int i = 0; i < 500 && thread.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

class LoopThread : public CMThread {
public:
    // Stopping here, and not only in the base class, ends Run while this object's members and
    // overrides still exist.
    ~LoopThread() override { Stop(); }
    void Run(void* data) override {
        while (!IsStopRequested()) GetStopEvent().Wait(50);
        ranWith = data;
    }
    void OnFinished() override { finished.fetch_add(1); }
    // Not atomic: the thread writes it just before Run ends, and the test reads it only after Stop
    // has returned kStopped.
    void* ranWith = nullptr;
    std::atomic<int> finished{0};
};

class SelfStoppingThread : public CMThread {
public:
    ~SelfStoppingThread() override { Stop(); }
    // Runs on the very thread that Stop would wait for, so Stop has to refuse instead of waiting
    // for itself.
    void Run(void*) override { answer = Stop(); }
    std::atomic<int> answer{1};
};

}  // namespace

TEST(CMThread, StartsStopsAndRestarts) {
    Counter counter;
    CMThread thread;
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);  // never ran
    EXPECT_FALSE(thread.IsRunning());
    // One body polls the flag and the other waits on the event, so both ways of signalling a stop
    // are used: 2 bodies * 3 rounds = 6 starts.
    for (ThreadCallback body : {PollingBody, WaitingBody}) {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(thread.Start(body, &counter));
            EXPECT_TRUE(thread.IsRunning());
            EXPECT_EQ(thread.Stop(), CMThread::kStopped);
            EXPECT_FALSE(thread.IsRunning());
        }
    }
    EXPECT_EQ(counter.starts.load(), 6);
}

TEST(CMThread, StartOnARunningThreadKeepsItsBody) {
    Counter first, second;
    CMThread thread;
    ASSERT_TRUE(thread.Start(PollingBody, &first));
    // Returns true because a thread is running, but the new body and its data are dropped;
    // second.starts stays 0.
    EXPECT_TRUE(thread.Start(QuickBody, &second));
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);
    EXPECT_EQ(first.starts.load(), 1);
    EXPECT_EQ(second.starts.load(), 0);

    // A body that has ended leaves a finished thread: Stop closes it without waiting, Start starts anew.
    ASSERT_TRUE(thread.Start(QuickBody, &second));
    WaitUntilIdle(thread);
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);
    ASSERT_TRUE(thread.Start(QuickBody, &second));
    WaitUntilIdle(thread);
    // Started without a Stop in between: a body that has ended on its own must not block the next
    // start.
    ASSERT_TRUE(thread.Start(QuickBody, &second));
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);
    EXPECT_EQ(second.starts.load(), 3);
}

TEST(CMThread, RunOfADerivedClassAndItsFinishedHook) {
    LoopThread thread;
    int data = 0;
    // With no callback, Start runs the virtual Run and passes it the data pointer.
    ASSERT_TRUE(thread.Start(nullptr, &data));
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);
    EXPECT_EQ(thread.ranWith, &data);
    EXPECT_EQ(thread.finished.load(), 1);
}

TEST(CMThread, AStopThatCannotFinishIsReported) {
    CMThread thread;
    // Reset because the flag is global and stays true after an earlier run of this test in the
    // same process.
    gRelease = false;
    ASSERT_TRUE(thread.Start(StubbornBody, nullptr));
    EXPECT_EQ(thread.Stop(50), CMThread::kStillRunning);
    EXPECT_TRUE(thread.IsRunning());
    // Must come before the next Stop, which can report kStopped only once the body has returned.
    gRelease = true;
    EXPECT_EQ(thread.Stop(), CMThread::kStopped);

    // The body cannot wait for its own end.
    SelfStoppingThread self;
    ASSERT_TRUE(self.Start(nullptr, nullptr));
    WaitUntilIdle(self);
    EXPECT_EQ(self.answer.load(), CMThread::kCalledFromBody);
    // The refused stop from inside leaves the object usable, and a stop from outside still
    // succeeds.
    EXPECT_EQ(self.Stop(), CMThread::kStopped);
}
