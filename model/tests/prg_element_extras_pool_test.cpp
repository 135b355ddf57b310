// The extras' records come from a pool of their own: records made together are apart from each other,
// a batch freed (a document closed) goes back to the pool, the next batch takes its room without the
// pool growing, and threads making and freeing records at once keep them apart.
#include "model/prg_element_extras.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "model/record_pool.h"

namespace {

using Batch = std::vector<std::unique_ptr<CPrgElementExtras>>;

// count records, each marked with its own number in its edit words.
Batch Make(std::size_t count, std::uint32_t first) {
    Batch batch;
    for (std::size_t i = 0; i < count; ++i) {
        batch.push_back(std::make_unique<CPrgElementExtras>());
        for (std::uint32_t& word : batch.back()->editInfo) word = first + static_cast<std::uint32_t>(i);
    }
    return batch;
}

// The records of the batch that lost their mark: a record handed out twice shows here.
std::size_t CountUnmarked(const Batch& batch, std::uint32_t first) {
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < batch.size(); ++i)
        for (std::uint32_t word : batch[i]->editInfo) wrong += word != first + static_cast<std::uint32_t>(i);
    return wrong;
}

}  // namespace

TEST(PrgElementExtrasPool, BatchesGrowThePoolAndGoBackWhenFreed) {
    const std::size_t counts[] = {1, CRecordSpares::kRun + 1, 300, 5000};  // one, past a run, many regions
    for (const std::size_t count : counts) {
        SCOPED_TRACE(count);
        // The count takes in the run this thread holds to hand out, at most CRecordSpares::kRun records.
        const std::size_t before = CPrgElementExtras::CountPooled();
        std::size_t peak = 0;
        for (int document = 0; document < 3; ++document) {
            Batch batch = Make(count, 7);
            EXPECT_EQ(CountUnmarked(batch, 7), 0u);
            std::set<const void*> apart;
            for (const auto& extras : batch) apart.insert(extras.get());
            EXPECT_EQ(apart.size(), count);
            const std::size_t used = CPrgElementExtras::CountPooled();
            EXPECT_GE(used + CRecordSpares::kRun, before + count);
            // A document made after one was closed takes the room that one left.
            if (document == 0) peak = used;
            EXPECT_LE(used, peak + CRecordSpares::kRun);
            batch.clear();
            EXPECT_LE(CPrgElementExtras::CountPooled(), before + CRecordSpares::kRun);
        }
    }
}

TEST(PrgElementExtrasPool, ThreadsMakingAndFreeingAtOnceKeepRecordsApart) {
    constexpr int kThreads = 4;
    constexpr std::size_t kCount = 3000;
    const std::size_t before = CPrgElementExtras::CountPooled();
    std::vector<std::size_t> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            const auto first = static_cast<std::uint32_t>(t) * 100000;
            for (int round = 0; round < 3; ++round) {
                Batch batch = Make(kCount, first);
                // Every other record freed and made again while the other threads do the same.
                for (std::size_t i = 0; i < kCount; i += 2) batch[i].reset();
                for (std::size_t i = 0; i < kCount; i += 2) {
                    batch[i] = std::make_unique<CPrgElementExtras>();
                    for (std::uint32_t& word : batch[i]->editInfo) word = first + static_cast<std::uint32_t>(i);
                }
                wrong[t] += CountUnmarked(batch, first);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0u) << t;
    // A thread's run goes back to the pool when the thread ends.
    EXPECT_LE(CPrgElementExtras::CountPooled(), before);
}
