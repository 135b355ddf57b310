// The guard of walks along base-class chains against the plain way, a hash set of the classes met: the
// same first visits for chains within its in-place room, at its edge and past it, with and without a
// cycle, and for random sequences of revisits.
#include "compiler/class_chain_guard.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>
#include <vector>

namespace {

// Distinct addresses standing for classes; the guard never reads through them.
const CPrgElement* ClassNumber(std::size_t n) {
    static char classes[256];
    return reinterpret_cast<const CPrgElement*>(&classes[n]);
}

// The first-visit answers of the guard and of a hash set for the sequence of classes.
void ExpectSameAnswers(const std::vector<std::size_t>& sequence) {
    CClassChainGuard guard;
    std::unordered_set<const CPrgElement*> plain;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const CPrgElement* cls = ClassNumber(sequence[i]);
        EXPECT_EQ(guard.FirstVisit(cls), plain.insert(cls).second) << "step " << i;
    }
}

}  // namespace

TEST(ClassChainGuard, ChainsEndAtTheirFirstRepeat) {
    for (const std::size_t length : {1, 2, 15, 16, 17, 40, 200}) {
        std::vector<std::size_t> chain;
        for (std::size_t i = 0; i < length; ++i) chain.push_back(i);
        ExpectSameAnswers(chain);
        for (const std::size_t back : {std::size_t(0), length / 2, length - 1}) {
            std::vector<std::size_t> cycle = chain;  // the last class's base is an earlier one
            cycle.push_back(back);
            CClassChainGuard guard;
            std::size_t walked = 0;
            for (const std::size_t n : cycle) {
                if (!guard.FirstVisit(ClassNumber(n))) break;
                ++walked;
            }
            EXPECT_EQ(walked, length) << length << " back to " << back;
        }
    }
}

TEST(ClassChainGuard, AgreesWithAHashSetOnRandomSequences) {
    std::mt19937 random(80);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<std::size_t> pick(0, round % 2 ? 10 : 60);
        std::vector<std::size_t> sequence(1 + round % 90);
        for (std::size_t& n : sequence) n = pick(random);
        ExpectSameAnswers(sequence);
    }
}
