// The flat name index behind the solution tree's subtree searches, against a plain filter of what was
// added: every name's values in order, nothing for a name never added, the names in order of first
// addition.
#include "ide/solution/flat_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Added = std::vector<std::pair<std::u16string, int>>;

// Names n0 .. n(count - 1), each added twice (all once, then all again), so the table grows many times
// and most look-ups probe past other names.
Added ManyNamesTwice(int count) {
    Added added;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < count; ++i) {
            std::u16string name = u"n";
            for (char c : std::to_string(i)) name += char16_t(c);
            added.emplace_back(name, round * count + i);
        }
    return added;
}

std::vector<int> ValuesOf(const Added& added, const std::u16string& name) {
    std::vector<int> values;
    for (const auto& [n, value] : added)
        if (n == name) values.push_back(value);
    return values;
}

TEST(SolutionTreeIndex, FlatNameIndexGivesEachNameItsValuesInOrder) {
    const struct {
        const char* name;
        Added added;
        std::vector<std::u16string> absent;
    } cases[] = {
        {"nothing added", {}, {u"x", u""}},
        {"one name's values between others",
         {{u"a", 1}, {u"b", 2}, {u"a", 3}, {u"c", 4}, {u"a", 5}},
         {u"d", u"aa"}},
        {"names that begin alike",
         {{u"p1", 1}, {u"p10", 2}, {u"p100", 3}, {u"p", 4}, {u"p10", 5}},
         {u"p1000", u"1"}},
        {"the empty name", {{u"", 1}, {u"x", 2}, {u"", 3}}, {u"y"}},
        {"names beyond ASCII", {{u"类", 1}, {u"类型", 2}, {u"类", 3}}, {u"型"}},
        {"a thousand names added twice", ManyNamesTwice(1000), {u"n1000", u"n-1", u"m1"}},
    };
    for (const auto& c : cases) {
        CFlatNameIndex<int> index;
        for (const auto& [name, value] : c.added) index.Add(name, value);
        index.Finish();
        std::vector<std::u16string> firstOrder;
        for (const auto& [name, value] : c.added) {
            if (std::find(firstOrder.begin(), firstOrder.end(), name) != firstOrder.end()) continue;
            firstOrder.push_back(name);
            const auto found = index.Find(name.c_str());
            EXPECT_EQ(std::vector<int>(found.begin(), found.end()), ValuesOf(c.added, name)) << c.name;
        }
        for (const std::u16string& name : c.absent) EXPECT_TRUE(index.Find(name.c_str()).empty()) << c.name;
        std::vector<std::u16string> visited;
        index.ForEach([&](std::u16string_view name, std::span<const int> values) {
            visited.emplace_back(name);
            EXPECT_EQ(std::vector<int>(values.begin(), values.end()), ValuesOf(c.added, visited.back()))
                << c.name;
        });
        EXPECT_EQ(visited, firstOrder) << c.name;
    }
}

}  // namespace
