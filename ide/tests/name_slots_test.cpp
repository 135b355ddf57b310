// The numbered names under the solution tree's name indexes, and the index that takes values at any
// time, against plain lists of what was added: numbers in order of first adding, both look-ups alike,
// nothing for names never added, and the same answers while names keep coming and the table grows.
#include "ide/solution/name_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ide/solution/append_name_index.h"

namespace {

// Random names of up to three units from a small set, so that they repeat, begin alike and differ
// beyond ASCII and only in length; the empty name among them.
std::u16string RandomName(std::mt19937& random) {
    static const std::u16string kUnits = u"aAb类1";
    std::u16string name(random() % 4, u' ');
    for (char16_t& unit : name) unit = kUnits[random() % kUnits.size()];
    return name;
}

// The number of each name as a list of distinct names in order of first adding gives it.
std::uint32_t PlainNumber(const std::vector<std::u16string>& distinct, const std::u16string& name) {
    const auto found = std::find(distinct.begin(), distinct.end(), name);
    return found == distinct.end() ? CNameSlots::kNone : std::uint32_t(found - distinct.begin());
}

TEST(SolutionTreeNameSlots, NumbersFollowTheFirstAddingAndBothLookUpsAgree) {
    std::mt19937 random(73);
    CNameSlots slots;
    std::vector<std::u16string> distinct;
    EXPECT_EQ(slots.Find(u"a"), CNameSlots::kNone);  // nothing added: no table yet
    EXPECT_EQ(slots.Find(std::u16string_view()), CNameSlots::kNone);
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const std::u16string name = RandomName(random);
        if (PlainNumber(distinct, name) == CNameSlots::kNone) distinct.push_back(name);
        ASSERT_EQ(slots.Add(name), PlainNumber(distinct, name));
        ASSERT_EQ(slots.GetCount(), distinct.size());
        const std::u16string asked = RandomName(random);
        EXPECT_EQ(slots.Find(asked.c_str()), PlainNumber(distinct, asked));
        EXPECT_EQ(slots.Find(std::u16string_view(asked)), PlainNumber(distinct, asked));
    }
    for (std::uint32_t number = 0; number < distinct.size(); ++number)
        EXPECT_EQ(slots.GetName(number), distinct[number]);
}

TEST(SolutionTreeNameSlots, ManyNamesGrowTheTable) {
    // Names of one stem and rising numbers: the table is rebuilt many times, and every name keeps its
    // number; a view into a longer text finds only its own part.
    CNameSlots slots;
    std::vector<std::u16string> names;
    for (int i = 0; i < 5000; ++i) {
        std::u16string name = u"p";
        for (char c : std::to_string(i)) name += char16_t(c);
        names.push_back(name);
        ASSERT_EQ(slots.Add(name), std::uint32_t(i));
    }
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(slots.Find(names[std::size_t(i)].c_str()), std::uint32_t(i));
    EXPECT_EQ(slots.Find(std::u16string_view(u"p12x", 3)), 12u);
    EXPECT_EQ(slots.Find(u"p5000"), CNameSlots::kNone);
    EXPECT_EQ(slots.Find(u"P1"), CNameSlots::kNone);  // no case folding
}

TEST(SolutionTreeAppendIndex, FindsTheFirstAcceptedValueWhileValuesKeepComing) {
    // Values are numbers 0, 1, ... under random names; each look-up between additions asks for the first
    // value of a name that is odd, even or any, as a plain list of the pairs answers it.
    std::mt19937 random(65);
    CAppendNameIndex<int> index;
    std::vector<std::pair<std::u16string, int>> added;
    const struct {
        const char* accepts;
        bool (*accept)(const int&);
    } filters[] = {
        {"any", [](const int&) { return true; }},
        {"odd", [](const int& value) { return value % 2 == 1; }},
        {"above 300", [](const int& value) { return value > 300; }},
    };
    for (int value = 0; value < 600; ++value) {
        SCOPED_TRACE(value);
        const std::u16string asked = RandomName(random);
        for (const auto& filter : filters) {
            const int* found = index.FindFirst(asked, filter.accept);
            const auto plain = std::find_if(added.begin(), added.end(), [&](const auto& pair) {
                return pair.first == asked && filter.accept(pair.second);
            });
            if (plain == added.end())
                EXPECT_EQ(found, nullptr) << filter.accepts;
            else
                EXPECT_TRUE(found && *found == plain->second) << filter.accepts;
        }
        added.emplace_back(RandomName(random), value);
        index.Add(added.back().first, value);
    }
}

}  // namespace
