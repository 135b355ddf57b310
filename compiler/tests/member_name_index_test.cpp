// Tests of the member look-up by name: the first member of the name that the test accepts, in the order of
// the class's members, whatever the order of the index's entries; a changed member group is seen; and the
// borrowed element test calls the very callable it was given.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>

#include "base/hashed_text.h"
#include "compiler/element_test_ref.h"
#include "compiler/member_name_index.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

const WCHAR* const kNames[] = {u"甲", u"乙", u"丙"};

class MemberNameIndexTest : public testing::Test {
protected:
    MemberNameIndexTest() {
        cls = AddElement(&project.NewDocument(u"示例.索引", u"a.tsq")->GetTopGroup(), kPrgKindClass, u"类");
    }

    CPrgElement* AddMember(const WCHAR* name) { return AddChild(cls, 1, kPrgKindVariable, name, u"整数"); }
    CPrgElement* Find(const WCHAR* name, CElementTestRef accept) {
        return index.Find(cls, name, HashWideText(name), accept);
    }
    // The plain way: the members in order, the first of the name that the test accepts.
    CPrgElement* Scan(const WCHAR* name, const std::function<bool(const CPrgElement*)>& accept) const {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
            if (members->GetAt(i)->HasName(name) && accept(members->GetAt(i))) return members->GetAt(i);
        return nullptr;
    }

    CTestProject project;
    CPrgElement* cls;
    CMemberNameIndex index;
};

TEST_F(MemberNameIndexTest, TheFirstAcceptedMemberOfTheNameInGroupOrder) {
    CPrgElement* first = AddMember(u"甲");
    AddMember(u"乙");
    CPrgElement* second = AddMember(u"甲");
    CPrgElement* third = AddMember(u"甲");
    const auto all = [](const CPrgElement*) { return true; };
    const auto none = [](const CPrgElement*) { return false; };
    const auto notFirst = [&](const CPrgElement* member) { return member != first; };
    const auto onlyThird = [&](const CPrgElement* member) { return member == third; };
    struct Case {
        const WCHAR* name;
        CElementTestRef accept;
        CPrgElement* expected;
    } cases[] = {
        {u"甲", all, first}, {u"甲", notFirst, second}, {u"甲", onlyThird, third},
        {u"甲", none, nullptr}, {u"丁", all, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Find(cases[i].name, cases[i].accept), cases[i].expected) << "case " << i;
}

TEST_F(MemberNameIndexTest, AMemberAddedOrRemovedAfterALookUpIsSeen) {
    const auto all = [](const CPrgElement*) { return true; };
    EXPECT_EQ(Find(u"甲", all), nullptr);
    AddMember(u"乙");
    CPrgElement* added = AddMember(u"甲");
    EXPECT_EQ(Find(u"甲", all), added);
    cls->GetChildGroupIfAny(1)->RemoveElements(0, 1);  // the member before it goes: positions move
    EXPECT_EQ(Find(u"甲", all), added);
    EXPECT_EQ(Find(u"乙", all), nullptr);
}

TEST_F(MemberNameIndexTest, AgreesWithAPlainScanOnRandomClasses) {
    std::mt19937 random(73);
    for (int round = 0; round < 200; ++round) {
        if (CPrgElementGroup* members = cls->GetChildGroupIfAny(1)) members->RemoveElements(0, members->GetCount());
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) AddMember(kNames[random() % 3]);
        const std::uint32_t acceptedBits = random();  // member i is accepted when bit i is set
        const auto accept = [&](const CPrgElement* member) {
            return (acceptedBits >> (member->GetIndexInGroup() % 32)) & 1;
        };
        for (const WCHAR* name : kNames)
            EXPECT_EQ(Find(name, accept), Scan(name, accept)) << "round " << round;
    }
}

bool IsVariable(const CPrgElement* element) { return element->GetKind() == kPrgKindVariable; }

TEST(ElementTestRefTest, CallsTheCallableItWasGivenWithoutCopyingIt) {
    CTestProject project;
    CPrgElementGroup& top = project.NewDocument(u"示例.测试", u"b.tsq")->GetTopGroup();
    CPrgElement* variable = AddElement(&top, kPrgKindVariable, u"变量", u"整数");
    CPrgElement* cls = AddElement(&top, kPrgKindClass, u"类");
    int calls = 0;
    const auto counting = [&calls, variable](const CPrgElement* element) {
        ++calls;
        return element == variable;
    };
    const std::function<bool(const CPrgElement*)> wrapped = counting;
    const auto captureless = [](const CPrgElement* element) { return element->GetKind() == kPrgKindClass; };
    struct Case {
        CElementTestRef test;
        bool onVariable, onClass;
    } cases[] = {
        {counting, true, false}, {wrapped, true, false}, {captureless, false, true}, {&IsVariable, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.test(variable), c.onVariable);
        EXPECT_EQ(c.test(cls), c.onClass);
    }
    EXPECT_EQ(calls, 4);  // the counting lambda and the std::function's copy of it counted into one cell
    const CElementTestRef copy = cases[0].test;
    EXPECT_TRUE(copy(variable));
    EXPECT_EQ(calls, 5);
}

}  // namespace
