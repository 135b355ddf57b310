// The hover tip's timing on a fake clock: rest before asking, suppression by keys until the pointer
// moves with nothing held, staleness, and placement near the monitor's edges.
#include "ui/tip_tracker.h"

#include <gtest/gtest.h>

TEST(TipTracker, AsksAfterTheRestAndNotWhileSuppressed) {
    CTipTracker tracker({10, 10}, 1000);
    using A = CTipTracker::TickAction;
    EXPECT_EQ(tracker.OnTick({10, 10}, 1160, false), A::None);  // resting less than 300 ms
    EXPECT_EQ(tracker.OnTick({12, 10}, 1320, false), A::None);  // moved: the rest starts again
    EXPECT_EQ(tracker.OnTick({12, 10}, 1480, false), A::None);
    EXPECT_EQ(tracker.OnTick({12, 10}, 1620, false), A::AskSources);  // 300 ms at rest
    EXPECT_EQ(tracker.OnTick({12, 10}, 1780, false), A::None);        // the rest counts anew
    EXPECT_EQ(tracker.OnTick({12, 10}, 1800, true), A::HideIfStale);

    tracker.OnInput(2000);  // a key press
    EXPECT_TRUE(tracker.IsSuppressed());
    EXPECT_EQ(tracker.OnTick({12, 10}, 2400, false), A::None);
    EXPECT_FALSE(tracker.OnPointerMove({12, 10}, true, 2500));  // not moved: nothing
    EXPECT_TRUE(tracker.OnPointerMove({13, 10}, false, 2500));  // moved with a button held
    EXPECT_TRUE(tracker.IsSuppressed());
    EXPECT_TRUE(tracker.OnPointerMove({14, 10}, true, 2600));
    EXPECT_FALSE(tracker.IsSuppressed());
    EXPECT_EQ(tracker.OnTick({14, 10}, 2760, false), A::None);  // remembers the new position
    EXPECT_EQ(tracker.OnTick({14, 10}, 3100, false), A::AskSources);
}

TEST(TipTracker, StaleAfter30Seconds) {
    CTipTracker tracker({0, 0}, 0);
    tracker.OnShown(5000);
    EXPECT_FALSE(tracker.IsStale(5000 + 29999, true));
    EXPECT_FALSE(tracker.IsStale(5000 + 40000, false));  // hidden: nothing to do
    EXPECT_TRUE(tracker.IsStale(5000 + 30000, true));
    EXPECT_TRUE(tracker.IsSuppressed());
    EXPECT_FALSE(tracker.IsStale(5000 + 30001, true));  // the time was taken anew
}

TEST(TipTracker, PlaceTipWindow) {
    const UiRect monitor{0, 0, 1000, 800};
    const struct {
        UiPoint anchor;
        std::int32_t offset;
        UiSize size;
        UiPoint at;
    } cases[] = {
        {{100, 100}, 20, {200, 50}, {100, 120}},      {{100, 100}, 40, {200, 50}, {100, 140}},
        {{900, 100}, 20, {200, 50}, {775, 120}},       // right edge less 25
        {{100, 750}, 20, {200, 50}, {100, 680}},       // above near the bottom
        {{100, 730}, 20, {200, 50}, {100, 800 - 50}},  // 730 + 20 + 50 = 800 still fits
        {{10, 30}, 20, {2000, 900}, {0, 0}},           // never left of or above 0
    };
    for (const auto& c : cases) {
        const UiPoint at = PlaceTipWindow(c.anchor, c.offset, c.size, monitor);
        EXPECT_EQ(at.x, c.at.x) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(at.y, c.at.y) << c.anchor.x << "," << c.anchor.y;
    }
}
