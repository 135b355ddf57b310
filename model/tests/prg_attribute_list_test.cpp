// The attribute records of an element in one counted block: records keep their fields as the block grows
// and records before them go, the block is given up with the last record, and random edits agree with a
// plain vector of the same fields.
#include "model/prg_attribute_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Plain {
    std::u16string name, value;
    std::int32_t id;
};

void Fill(CPrgAttribute* record, const Plain& plain) {
    record->SetName(plain.name.c_str());
    record->SetValue(plain.value.c_str());
    record->SetId(plain.id);
}

void ExpectSame(const CPrgAttributeList& list, const std::vector<Plain>& plain) {
    ASSERT_EQ(list.GetCount(), std::int64_t(plain.size()));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const CPrgAttribute* record = list.GetAt(std::int64_t(i));
        ASSERT_EQ(std::u16string(record->GetName()), plain[i].name) << i;
        ASSERT_EQ(std::u16string(record->GetValue()), plain[i].value) << i;
        ASSERT_EQ(record->GetId(), plain[i].id) << i;
    }
}

}  // namespace

TEST(PrgAttributeListTest, GrowsFromTwoAndGivesUpItsBlockWithTheLastRecord) {
    CPrgAttributeList list;
    EXPECT_EQ(list.GetCapacity(), 0);
    CPrgAttribute* first = list.Insert(0, 1);
    Fill(first, {u"@类型", u"整数", 7});
    EXPECT_EQ(list.GetCapacity(), 2);
    Fill(list.Insert(0, 3), {u"@注释", u"\"一个很长的注释文字\"", 1});
    ExpectSame(
        list,
        {{u"@注释", u"\"一个很长的注释文字\"", 1}, {u"", u"", 0}, {u"", u"", 0}, {u"@类型", u"整数", 7}});
    EXPECT_TRUE(list.Holds(list.GetAt(3)->GetName()));  // a short name lies in its record
    EXPECT_FALSE(list.Holds(u"@类型"));
    list.Remove(1, 2);
    ExpectSame(list, {{u"@注释", u"\"一个很长的注释文字\"", 1}, {u"@类型", u"整数", 7}});
    list.Remove(0, 2);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    Fill(list.Insert(0, 1), {u"@公开", u"真", 3});  // reused after the block went
    ExpectSame(list, {{u"@公开", u"真", 3}});
}

TEST(PrgAttributeListTest, AgreesWithAVectorOnRandomEdits) {
    std::mt19937 random(80);
    for (int round = 0; round < 10; ++round) {
        CPrgAttributeList list;
        std::vector<Plain> plain;
        for (int step = 0; step < 300; ++step) {
            if (plain.empty() || random() % 3 != 0) {
                const std::size_t at = random() % (plain.size() + 1);
                const std::size_t count = 1 + random() % 3;
                CPrgAttribute* records = list.Insert(std::int64_t(at), std::int64_t(count));
                for (std::size_t k = 0; k < count; ++k) {
                    // Names of one to eight units: held in place and in blocks.
                    const Plain made{u"@" + std::u16string(random() % 8, u'名'),
                                     std::u16string(random() % 5, u'v'), std::int32_t(step)};
                    Fill(records + k, made);
                    plain.insert(plain.begin() + std::ptrdiff_t(at + k), made);
                }
            } else {
                const std::size_t first = random() % plain.size();
                const std::size_t count = 1 + random() % std::min<std::size_t>(3, plain.size() - first);
                list.Remove(std::int64_t(first), std::int64_t(count));
                plain.erase(plain.begin() + std::ptrdiff_t(first),
                            plain.begin() + std::ptrdiff_t(first + count));
            }
            ExpectSame(list, plain);
        }
    }
}

// Blocks with room for two or four records come from pools of their own, larger ones from the heap: a
// list grown a record at a time or several at once passes through the rooms the growth rule names, and
// keeps its records whichever kind of block it moves between.
TEST(PrgAttributeListTest, RoomGrowsThroughThePooledBlocksToTheHeap) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> inserts;  // records inserted at the front, one insertion after another
        std::vector<std::int64_t> rooms;    // the room after each insertion
    };
    const Case cases[] = {
        {"one at a time", {1, 1, 1, 1, 1, 1, 1}, {2, 2, 4, 4, 6, 6, 9}},
        {"three, then one at a time", {3, 1, 1}, {4, 4, 6}},
        {"two, then three", {2, 3}, {2, 5}},
        {"five at once, then one", {5, 1}, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPrgAttributeList list;
        std::vector<Plain> plain;
        for (std::size_t step = 0; step < c.inserts.size(); ++step) {
            CPrgAttribute* records = list.Insert(0, c.inserts[step]);
            for (std::int64_t k = 0; k < c.inserts[step]; ++k) {
                const Plain made{u"@" + std::u16string(std::size_t(k % 7), u'名'), std::u16string(step, u'v'),
                                 std::int32_t(step * 10 + std::size_t(k))};
                Fill(records + k, made);
                plain.insert(plain.begin() + k, made);
            }
            EXPECT_EQ(list.GetCapacity(), c.rooms[step]) << step;
            ExpectSame(list, plain);
        }
    }
}

// Many lists of every room given up and made again, as documents are closed and opened: each block goes
// back to the pool it came from, so that no two lists made afterwards share one.
TEST(PrgAttributeListTest, ListsOfEveryRoomStayApartThroughGivingUpAndReuse) {
    constexpr std::size_t kLists = 3000;
    std::vector<CPrgAttributeList> lists(kLists);
    std::vector<std::vector<Plain>> plain(kLists);
    auto fill = [&](std::size_t i, std::size_t count, int round) {
        for (std::size_t k = 0; k < count; ++k) {
            const Plain made{u"@" + std::u16string(k % 3 + 1, u'名'), std::u16string(std::size_t(round), u'v'),
                             std::int32_t(i * 16 + k)};
            Fill(lists[i].Insert(lists[i].GetCount(), 1), made);
            plain[i].push_back(made);
        }
    };
    for (std::size_t i = 0; i < kLists; ++i) fill(i, i % 7 + 1, 0);  // rooms 2, 4, 6 and 9
    for (std::size_t i = 0; i < kLists; i += 2) {
        lists[i].Remove(0, lists[i].GetCount());
        plain[i].clear();
    }
    for (std::size_t i = 0; i < kLists; i += 2) fill(i, (i / 2) % 5 + 1, 1);
    for (std::size_t i = 0; i < kLists; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(lists[i], plain[i]);
    }
}
