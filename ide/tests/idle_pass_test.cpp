// The idle pass on a clock the tests set: only the first call of an idle period works, the cache sweep
// and the debug-output flush keep their intervals, the libraries get their ticks, the sample cache
// expires as configured and the mark-margin redraw request is cleared; an idle pass with nothing pending
// asks for no wake.
#include "ide/shell/idle_pass.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ide/shell/console_run.h"
#include "ide/shell/ide_startup.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/tests/host_tree.h"

using namespace host_tree;

namespace {

class IdlePassTest : public HostTreeTest {
protected:
    // The texts of the lines written since the last call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> texts;
        for (const CWrittenLine& line : sink.lines) texts.push_back(line.text);
        sink.lines.clear();
        return texts;
    }
    void PassAt(std::uint64_t now, int counter = 0) {
        clock.now = now;
        idle.OnIdle(counter);
    }
    // A cached document; with held, the test keeps a reference of its own.
    CQuarrComDoc* Cache(const WCHAR* path, bool held) {
        auto* document = new CQuarrComDoc(++lastId, path);
        if (held) document->AddRef();
        host.DocCache().Add(document);
        return document;
    }

    CFakeIdleClock clock;
    CConsoleWindows windows;
    CIdeStartup startup{host, windows};
    CIdlePass idle{host, startup, clock};
    std::int64_t lastId = 0;
};

}  // namespace

TEST_F(IdlePassTest, OnlyTheFirstCallOfAnIdlePeriodWorks) {
    Load(false);
    host.QueueDebugOutput(nullptr, 0, 0, 0, kOutputPlain, u"调试");
    host.MarkBookmarksModified();
    Cache(u"\\a.q", false);
    PassAt(1000, 1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(host.IsBookmarksModified());
    EXPECT_EQ(host.DocCache().GetCount(), 1);
    PassAt(1000, 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"调试", "<plugin>: 阿尔法 OnIdleTick 1000",
                                                     "<plugin>: 贝塔服务器 OnIdleTick 1000"}));
    EXPECT_FALSE(host.IsBookmarksModified());
    EXPECT_EQ(host.DocCache().GetCount(), 0);
}

TEST_F(IdlePassTest, LibrariesGetTheTickInThirtyTwoBitsAndTheManualsNotice) {
    Load(false);
    PassAt((std::uint64_t{1} << 32) + 5);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"<plugin>: 阿尔法 OnIdleTick 5",
                                                     "<plugin>: 贝塔服务器 OnIdleTick 5"}));
    host.NotifyLibraryManualRebuild();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"<plugin>: 阿尔法 OnLibraryManualRebuild",
                                                     "<plugin>: 贝塔服务器 OnLibraryManualRebuild"}));
}

TEST_F(IdlePassTest, TheSweepRunsEveryFiveSecondsAndTheFlushEveryHalfSecond) {
    CQuarrComDoc* held = Cache(u"\\held.q", true);
    Cache(u"\\only_cached.q", false);
    PassAt(0);  // both due at the start
    EXPECT_EQ(host.DocCache().GetCount(), 1);

    Cache(u"\\later.q", false);
    host.QueueDebugOutput(nullptr, 0, 0, 0, kOutputPlain, u"甲");
    PassAt(499);
    EXPECT_TRUE(TakeLines().empty());
    PassAt(500);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"甲"});
    host.QueueDebugOutput(nullptr, 0, 0, 0, kOutputPlain, u"乙");
    PassAt(999);
    EXPECT_TRUE(TakeLines().empty());
    PassAt(4999);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"乙"});
    EXPECT_EQ(host.DocCache().GetCount(), 2);
    PassAt(5000);
    EXPECT_EQ(host.DocCache().GetCount(), 1);  // the held one survives every sweep

    held->Release();
    PassAt(9999);
    EXPECT_EQ(host.DocCache().GetCount(), 1);
    PassAt(10000);
    EXPECT_EQ(host.DocCache().GetCount(), 0);
}

TEST_F(IdlePassTest, TheSampleCacheExpiresAfterItsMinutesOrWhenTheClockWentBack) {
    struct Case {
        std::int32_t minutes;
        std::uint64_t lastUse;
        std::uint64_t now;
        bool emptied;
    } cases[] = {
        {0, 1000, 1000 + 100 * 60000, false},  // kept for ever
        {1, 1000, 60999, false},
        {1, 1000, 61000, true},
        {8, 1000, 1000 + 8 * 60000 - 1, false},
        {8, 1000, 1000 + 8 * 60000, true},
        {1, 5000, 4999, true},  // the clock is below the last use
    };
    for (const Case& c : cases) {
        GetGlobalSetting().sampleCacheKeepMinutes = c.minutes;
        CSampleSearchCache& cache = host.SampleCache();
        cache.lastUse = c.lastUse;
        cache.key.Assign(u"排序");
        cache.texts.Add(u"示例");
        auto* object = new CQuarrComDoc(1, u"\\sample.q");
        object->AddRef();
        cache.objects.push_back(object);
        PassAt(c.now);
        EXPECT_EQ(cache.lastUse == 0, c.emptied) << c.minutes << " " << c.now;
        EXPECT_EQ(cache.objects.empty(), c.emptied);
        EXPECT_EQ(cache.key.IsEmpty(), c.emptied);
        EXPECT_EQ(object->GetRefCount(), c.emptied ? 1 : 2);
        cache.Clear();
        object->Release();
    }
}

// The objects the sample search keeps come from the plug-ins: they go before the libraries do.
TEST_F(IdlePassTest, UnloadingThePluginsEmptiesTheSampleCacheFirst) {
    CSampleSearchCache& cache = host.SampleCache();
    cache.lastUse = 1000;
    auto* object = new CQuarrComDoc(1, u"\\sample.q");
    object->AddRef();
    cache.objects.push_back(object);
    host.UnloadPlugins();
    EXPECT_TRUE(cache.objects.empty());
    EXPECT_EQ(cache.lastUse, 0u);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release();
}

namespace {

class IdleWithoutTimer : public IdlePassTest {
protected:
    std::optional<std::uint64_t> WakeAfter(std::uint64_t now, IdleCause cause) {
        clock.now = now;
        return idle.OnIdle(0, cause);
    }
};

}  // namespace

// Events keep the pass waking for a second (the editor's follow-ups are due then); after that an idle
// frame with nothing pending arms no timer until the next events.
TEST_F(IdleWithoutTimer, WakesOnlyForASecondAfterEventsAndThenSleeps) {
    Load(false);
    EXPECT_EQ(WakeAfter(0, IdleCause::kEvents), CIdlePass::kPendingWakeMs);
    for (std::uint64_t now = 100; now < CIdlePass::kSettleMs; now += 100)
        EXPECT_EQ(WakeAfter(now, IdleCause::kWake), CIdlePass::kPendingWakeMs) << now;
    EXPECT_EQ(WakeAfter(CIdlePass::kSettleMs, IdleCause::kWake), std::nullopt);
    EXPECT_EQ(WakeAfter(60000, IdleCause::kWake), std::nullopt);
    EXPECT_EQ(WakeAfter(60500, IdleCause::kEvents), CIdlePass::kPendingWakeMs);
    EXPECT_EQ(WakeAfter(61500, IdleCause::kWake), std::nullopt);
    EXPECT_EQ(idle.OnIdle(1, IdleCause::kEvents), std::nullopt);  // not the first call of the period
}

// A cache with something to release or expire asks for one wake at its due time, not a tick.
TEST_F(IdleWithoutTimer, ACacheWakesOnceAtItsDueTime) {
    CQuarrComDoc* held = Cache(u"\\held.q", true);
    WakeAfter(0, IdleCause::kEvents);
    EXPECT_EQ(WakeAfter(2000, IdleCause::kWake), std::nullopt);  // only a document still in use
    Cache(u"\\only_cached.q", false);
    EXPECT_EQ(WakeAfter(3000, IdleCause::kWake), CIdlePass::kDocCacheSweepMs - 3000);
    EXPECT_EQ(WakeAfter(CIdlePass::kDocCacheSweepMs, IdleCause::kWake), std::nullopt);  // swept
    EXPECT_EQ(host.DocCache().GetCount(), 1);
    held->Release();  // released in use: due at the next sweep
    EXPECT_EQ(WakeAfter(7000, IdleCause::kWake), 2 * CIdlePass::kDocCacheSweepMs - 7000);
    EXPECT_EQ(WakeAfter(2 * CIdlePass::kDocCacheSweepMs, IdleCause::kWake), std::nullopt);

    GetGlobalSetting().sampleCacheKeepMinutes = 8;
    host.SampleCache().lastUse = 11000;
    EXPECT_EQ(WakeAfter(12000, IdleCause::kWake), 11000 + 8 * 60000 - 12000);
    GetGlobalSetting().sampleCacheKeepMinutes = 0;  // kept for ever: nothing is due
    EXPECT_EQ(WakeAfter(13000, IdleCause::kWake), std::nullopt);
    GetGlobalSetting().sampleCacheKeepMinutes = 8;
    host.SampleCache().lastUse = 0;
}
