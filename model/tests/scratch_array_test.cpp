// The scratch array of one call: its items on the stack up to its size there, on the heap past it.
#include "model/scratch_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ScratchArrayTest, HoldsEveryItemOnTheStackOrOnTheHeap) {
    const struct {
        std::int64_t count;
        bool onStack;
    } cases[] = {{0, true}, {1, true}, {4, true}, {5, false}, {64, false}};
    for (const auto& c : cases) {
        CScratchArray<std::uint64_t, 4> items(c.count);
        for (std::int64_t i = 0; i < c.count; ++i) items[i] = 1000 + 3 * std::uint64_t(i);
        for (std::int64_t i = 0; i < c.count; ++i) EXPECT_EQ(items.Get()[i], 1000 + 3 * std::uint64_t(i)) << c.count;
        const auto* self = reinterpret_cast<const char*>(&items);
        const auto* data = reinterpret_cast<const char*>(items.Get());
        EXPECT_EQ(data >= self && data < self + sizeof items, c.onStack) << c.count;
    }
}

}  // namespace
