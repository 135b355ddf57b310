// The child list of a catalogue tree item against a vector doing the same: appends, inserts and erases
// across the change from the inline child to an allocated block, reserving, and moves of both forms.
#include "ide/docs/catalogue_child_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Handles = std::vector<std::int64_t>;

Handles Contents(const CCatalogueChildList& list) { return Handles(list.begin(), list.end()); }

TEST(CatalogueChildList, EditsGiveWhatAVectorGives) {
    // Each step: 'a' appends, 'i' inserts at the index, 'e' erases from the index to the index plus
    // count, 'r' reserves count.
    struct Step {
        char op;
        std::size_t index;
        std::size_t count;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"one child stays inline", {{'a', 0, 0}}},
        {"inline child erased", {{'a', 0, 0}, {'e', 0, 1}, {'a', 0, 0}}},
        {"insert before the inline child", {{'a', 0, 0}, {'i', 0, 0}}},
        {"insert after the inline child", {{'a', 0, 0}, {'i', 1, 0}}},
        {"insert into an empty list", {{'i', 0, 0}, {'i', 0, 0}, {'i', 1, 0}}},
        {"growth past several blocks",
         {{'a', 0, 0},
          {'a', 0, 0},
          {'a', 0, 0},
          {'i', 2, 0},
          {'a', 0, 0},
          {'i', 0, 0},
          {'i', 6, 0},
          {'a', 0, 0},
          {'a', 0, 0}}},
        {"erase the middle, the end and all",
         {{'a', 0, 0},
          {'a', 0, 0},
          {'a', 0, 0},
          {'a', 0, 0},
          {'a', 0, 0},
          {'e', 1, 2},
          {'e', 2, 1},
          {'e', 0, 2},
          {'a', 0, 0}}},
        {"reserve keeps the children", {{'a', 0, 0}, {'r', 0, 5}, {'a', 0, 0}, {'r', 0, 1}, {'i', 1, 0}}},
        {"reserve on an empty list", {{'r', 0, 3}, {'a', 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCatalogueChildList list;
        Handles expected;
        std::int64_t next = 1;
        for (const Step& step : c.steps) {
            switch (step.op) {
                case 'a':
                    list.push_back(next);
                    expected.push_back(next++);
                    break;
                case 'i':
                    list.insert(list.begin() + step.index, next);
                    expected.insert(expected.begin() + std::ptrdiff_t(step.index), next++);
                    break;
                case 'e':
                    list.erase(list.begin() + step.index, list.begin() + step.index + step.count);
                    expected.erase(expected.begin() + std::ptrdiff_t(step.index),
                                   expected.begin() + std::ptrdiff_t(step.index + step.count));
                    break;
                case 'r':
                    list.reserve(step.count);
                    EXPECT_GE(list.capacity(), step.count);
                    break;
            }
            ASSERT_EQ(Contents(list), expected);
            ASSERT_EQ(list.size(), expected.size());
            EXPECT_EQ(list.empty(), expected.empty());
            if (!expected.empty()) EXPECT_EQ(list.back(), expected.back());
            EXPECT_EQ(Handles(list.rbegin(), list.rend()), Handles(expected.rbegin(), expected.rend()));
        }
        // A move leaves the children with the new list and the old one empty and usable.
        CCatalogueChildList moved(std::move(list));
        EXPECT_EQ(Contents(moved), expected);
        EXPECT_TRUE(list.empty());
        list.push_back(99);
        EXPECT_EQ(Contents(list), Handles{99});
        list = std::move(moved);
        EXPECT_EQ(Contents(list), expected);
        EXPECT_TRUE(moved.empty());
    }
}

TEST(CatalogueChildList, ListsCompareByTheirChildren) {
    CCatalogueChildList inlineOne, blockOne, two;
    inlineOne.push_back(4);
    blockOne.reserve(8);
    blockOne.push_back(4);
    two.push_back(4);
    two.push_back(5);
    EXPECT_TRUE(inlineOne == blockOne);
    EXPECT_FALSE(inlineOne == two);
    two.erase(two.begin() + 1, two.end());
    EXPECT_TRUE(two == inlineOne);
}

}  // namespace
