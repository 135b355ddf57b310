// Reference counting across threads, the final-release hook and Destroy.
#include "base/common_base.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Writes its end into a log that belongs to the test. The log is held by reference, so it can be
// read after the object is gone, and it must outlive the object.
struct Probe : CCommonRefBase {
    explicit Probe(std::vector<std::string>& log) : log(log) {}
    ~Probe() override { log.push_back("destroyed"); }
    void OnFinalRelease(std::intptr_t argument) override { log.push_back("final " + std::to_string(argument)); }
    std::vector<std::string>& log;
};

struct Owned : CCommonBaseWithDestroyer {
    explicit Owned(int& destroyed) : destroyed(destroyed) {}
    ~Owned() override { ++destroyed; }
    int& destroyed;
};

}  // namespace

TEST(CommonBase, LastReleaseDestroysOnce) {
    std::vector<std::string> log;
    auto* p = new Probe(log);
    // A new object already holds one reference, so this makes two: the first Release returns false
    // and destroys nothing, the second returns true.
    p->AddRef();
    EXPECT_FALSE(p->Release());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(p->Release());
    EXPECT_EQ(log, std::vector<std::string>{"destroyed"});
}

TEST(CommonBase, FinalReleaseHookOnlyWithAnArgument) {
    std::vector<std::string> log;
    (new Probe(log))->Release(7);
    // The hook runs before the destructor, while the object is still whole. The plain Release in
    // the test above leaves no "final" entry.
    EXPECT_EQ(log, (std::vector<std::string>{"final 7", "destroyed"}));
}

TEST(CommonBase, ReferencesTakenAndReleasedOnManyThreads) {
    std::vector<std::string> log;
    auto* p = new Probe(log);
    std::vector<std::thread> threads;
    // The first reference stays with the test, so the count cannot reach zero while the threads
    // run their balanced pairs.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([p] {
            for (int i = 0; i < 10000; ++i) {
                p->AddRef();
                p->Release();
            }
        });
    }
    for (auto& t : threads) t.join();
    // After the join, 40000 pairs must leave exactly the first reference; a lost update would show
    // as another count.
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_TRUE(p->Release());
    EXPECT_EQ(log.size(), 1u);
}

TEST(CommonBase, DestroyAndPlainDestruction) {
    int destroyed = 0;
    (new Owned(destroyed))->Destroy();
    // Destroy has to run the destructor once; the automatic object after it adds the second count
    // without Destroy.
    EXPECT_EQ(destroyed, 1);
    { Owned member(destroyed); }
    EXPECT_EQ(destroyed, 2);
}
