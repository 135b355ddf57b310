// The flow walk over long method bodies: a body of many branches is followed to its end, and still tells a
// method that returns on every path from one that does not.
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

struct LongBodyRow {
    const char* name;
    bool endsWithReturn;
    long missingReturnMessages;
};

class FlowWalkTest : public testing::TestWithParam<LongBodyRow> {};

TEST_P(FlowWalkTest, ManyBranchesAreFollowedToTheEnd) {
    constexpr int kBranches = 5000;
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.流程", u"流程.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
    CPrgElement* method = AddChild(cls, 1, kPrgKindMethod, u"做", u"整数");
    AddChild(method, 0, kPrgKindVariable, u"n", u"整数");
    for (int i = 0; i < kBranches; ++i) {
        CPrgElement* branch = AddStatement(method, u"如果 (n > 0)");
        AddStatement(branch, u"n = n - 1");
    }
    if (GetParam().endsWithReturn) AddStatement(method, u"返回 (n)");
    project.Compile();
    const auto& messages = project.helper.messages;
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), &IsMissingReturnValueMessage),
              GetParam().missingReturnMessages);
}

const LongBodyRow kLongBodies[] = {
    {"EndsWithReturn", true, 0},
    {"FallsOffTheEnd", false, 1},
};

INSTANTIATE_TEST_SUITE_P(Flow, FlowWalkTest, testing::ValuesIn(kLongBodies),
                         [](const testing::TestParamInfo<LongBodyRow>& info) { return info.param.name; });

}  // namespace
