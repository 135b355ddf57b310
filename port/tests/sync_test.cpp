// Events between threads, the tick count and the wall clock.
#include "port/sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "port/clock.h"

TEST(CMEvent, AutoResetLetsOneWaiterThroughManualResetStaysSignalled) {
    CMEvent automatic;
    EXPECT_FALSE(automatic.Wait(0));
    automatic.Set();
    EXPECT_TRUE(automatic.Wait(0));
    // The wait before took the signal with it.
    EXPECT_FALSE(automatic.Wait(0));

    CMEvent manual(true);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(10));

    // The event is unsignalled here, so the main thread normally blocks first. If the setter is
    // quicker, the signal stays until the wait takes it.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        automatic.Set();
    });
    EXPECT_TRUE(automatic.Wait(CMEvent::kWaitForever));
    setter.join();
}

TEST(CMCriticalSection, TheHolderMayEnterAgain) {
    CMCriticalSection section;
    CMSectionLock outer(section);
    EXPECT_TRUE(section.TryLock());
    // Gives back the inner entry; the outer lock still holds the section.
    section.Unlock();
    bool otherGotIt = true;
    // Needs a second thread, since the holder's own TryLock succeeds.
    std::thread([&] { otherGotIt = section.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
}

TEST(Clock, TickAdvancesAndFileTimeCountsFrom1601) {
    std::uint32_t before = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Unsigned subtraction stays right when the count wraps: from 4294967290 to 24 is 30.
    std::uint32_t elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
    // 11644473600 seconds lie between 1601 and 1970, counted in units of 100 ns.
    EXPECT_EQ(UnixTimeToFileTime(0, 0), 116444736000000000LL);
    std::int64_t now = GetSystemFileTime();
    std::int64_t fromTime = UnixTimeToFileTime(std::time(nullptr), 0);
    EXPECT_LT(std::llabs(now - fromTime), 20000000LL);  // within two seconds
}
