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
