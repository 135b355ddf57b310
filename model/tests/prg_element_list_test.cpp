// The element pointers of a group: two held in place, more in a block that doubles while short and then
// grows by half; checked against a plain vector over random insertions and removals, with the block given
// up when the list empties.
#include "model/prg_element_list.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <thread>
#include <vector>

namespace {

// Distinct fake addresses: the list never looks through its pointers.
CPrgElement* Fake(std::uintptr_t n) { return reinterpret_cast<CPrgElement*>((n + 1) * 16); }

void ExpectSame(const CPrgElementList& list, const std::vector<CPrgElement*>& plain) {
    ASSERT_EQ(list.GetCount(), std::int64_t(plain.size()));
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(list.GetAt(std::int64_t(i)), plain[i]) << i;
    EXPECT_GE(list.GetCapacity(), list.GetCount());
}

}  // namespace

TEST(PrgElementListTest, SmallListsStayInPlaceAndEmptiedListsGiveUpTheirBlock) {
    CPrgElementList list;
    CPrgElement* two[] = {Fake(1), Fake(2)};
    list.Insert(0, two, 2);
    EXPECT_EQ(list.GetCapacity(), CPrgElementList::kInPlace);
    CPrgElement* third = Fake(3);
    list.Insert(1, &third, 1);
    EXPECT_GT(list.GetCapacity(), CPrgElementList::kInPlace);
    ExpectSame(list, {Fake(1), Fake(3), Fake(2)});
    list.Remove(0, 3);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), CPrgElementList::kInPlace);
    list.Insert(0, two, 1);  // reused in place after the block went
    ExpectSame(list, {Fake(1)});
}

// Lists of every holding (empty, in place, in a block) exchanged with each other, then edited further:
// each keeps the other's pointers and, when it had one, its block.
TEST(PrgElementListTest, SwappedListsTakeEachOthersPointers) {
    const std::size_t sizes[] = {0, 1, 2, 3, 40};
    for (const std::size_t left : sizes) {
        for (const std::size_t right : sizes) {
            SCOPED_TRACE(testing::Message() << left << " with " << right);
            CPrgElementList lists[2];
            std::vector<CPrgElement*> plain[2];
            for (int k = 0; k < 2; ++k) {
                for (std::size_t i = 0; i < (k ? right : left); ++i) plain[k].push_back(Fake(k * 1000 + i));
                lists[k].Insert(0, plain[k].data(), std::int64_t(plain[k].size()));
            }
            lists[0].Swap(lists[1]);
            ExpectSame(lists[0], plain[1]);
            ExpectSame(lists[1], plain[0]);
            for (int k = 0; k < 2; ++k) {
                CPrgElement* added = Fake(5000 + k);
                lists[k].Insert(lists[k].GetCount(), &added, 1);
                plain[1 - k].push_back(added);
                ExpectSame(lists[k], plain[1 - k]);
            }
        }
    }
}

// Slots appended to lists of every holding, filled by the caller: in place while two fit, else in a
// block that keeps the pointers before them.
TEST(PrgElementListTest, AppendedSlotsFollowThePointersBeforeThem) {
    const struct {
        std::size_t before;
        std::size_t appended;
    } cases[] = {{0, 1}, {0, 2}, {1, 1}, {0, 3}, {1, 2}, {2, 1}, {3, 1}, {3, 40}, {40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.appended);
        CPrgElementList list;
        std::vector<CPrgElement*> plain;
        for (std::size_t i = 0; i < c.before; ++i) plain.push_back(Fake(i));
        list.Insert(0, plain.data(), std::int64_t(plain.size()));
        CPrgElement** slots = list.AppendSlots(std::int64_t(c.appended));
        for (std::size_t i = 0; i < c.appended; ++i) {
            slots[i] = Fake(100 + i);
            plain.push_back(slots[i]);
        }
        ExpectSame(list, plain);
        EXPECT_EQ(list.GetCapacity() > CPrgElementList::kInPlace, plain.size() > 2u);
    }
}

TEST(PrgElementListTest, LongListsGrowGeometrically) {
    CPrgElementList list;
    int grown = 0;
    for (std::uintptr_t i = 0; i < 100000; ++i) {
        const std::int64_t capacity = list.GetCapacity();
        CPrgElement* e = Fake(i);
        list.Insert(list.GetCount(), &e, 1);
        grown += list.GetCapacity() != capacity;
    }
    EXPECT_LT(grown, 40);  // growth by half: about log1.5(100000) blocks
    EXPECT_LT(list.GetCapacity(), 100000 * 3 / 2 + 2);
    EXPECT_EQ(list.GetAt(99999), Fake(99999));
}

TEST(PrgElementListTest, AgreesWithAVectorOnRandomEdits) {
    std::mt19937 random(80);
    for (int round = 0; round < 20; ++round) {
        CPrgElementList list;
        std::vector<CPrgElement*> plain;
        std::uintptr_t next = 0;
        for (int step = 0; step < 400; ++step) {
            const bool insert = plain.empty() || random() % 3 != 0;
            if (insert) {
                const std::size_t at = random() % (plain.size() + 1);
                const std::size_t count = 1 + random() % (random() % 4 == 0 ? 20 : 2);
                std::vector<CPrgElement*> run;
                for (std::size_t k = 0; k < count; ++k) run.push_back(Fake(next++));
                list.Insert(std::int64_t(at), run.data(), std::int64_t(count));
                plain.insert(plain.begin() + std::ptrdiff_t(at), run.begin(), run.end());
            } else {
                const std::size_t first = random() % plain.size();
                const std::size_t count = 1 + random() % (plain.size() - first);
                list.Remove(std::int64_t(first), std::int64_t(count));
                plain.erase(plain.begin() + std::ptrdiff_t(first),
                            plain.begin() + std::ptrdiff_t(first + count));
            }
            ExpectSame(list, plain);
            if (plain.empty()) EXPECT_EQ(list.GetCapacity(), CPrgElementList::kInPlace);
        }
    }
}

// Many lists at once, as a load makes them: blocks of four and eight pointers come from pools, others from
// the heap. Lists grown through every room, half of them freed (a document released) and made again, and
// lists made on one thread and freed on another, never share a block: each keeps its own pointers.
TEST(PrgElementListTest, PooledBlocksOfManyListsStayApartThroughFreeingAndReuse) {
    const std::size_t sizes[] = {3, 4, 5, 8, 9, 17};
    constexpr std::size_t kLists = 600;
    std::vector<CPrgElementList> lists(kLists);
    std::vector<std::vector<CPrgElement*>> plain(kLists);
    const auto fill = [&](std::size_t k, std::size_t round) {
        const std::size_t count = sizes[(k + round) % std::size(sizes)];
        for (std::size_t i = 0; i < count; ++i) {
            CPrgElement* e = Fake(k * 100 + round * 60000 + i);
            lists[k].Insert(lists[k].GetCount(), &e, 1);
            plain[k].push_back(e);
        }
    };
    const auto expectAll = [&] {
        for (std::size_t k = 0; k < kLists; ++k) ExpectSame(lists[k], plain[k]);
    };
    for (std::size_t k = 0; k < kLists; ++k) fill(k, 0);
    expectAll();
    for (std::size_t k = 0; k < kLists; k += 2) {
        lists[k].Free();
        plain[k].clear();
    }
    for (std::size_t k = 0; k < kLists; ++k) fill(k, 1);  // the freed made again, the others grown
    expectAll();

    std::thread closer([&lists] {
        for (std::size_t k = 1; k < kLists; k += 2) lists[k].Free();
    });
    closer.join();
    for (std::size_t k = 1; k < kLists; k += 2) plain[k].clear();
    for (std::size_t k = 1; k < kLists; k += 2) fill(k, 2);
    expectAll();
}
