// The flow walk over long method bodies: a body of many branches is followed to its end, and still tells a
// method that returns on every path from one that does not. Resolving the names of such a body must not
// rescan it per name: 100,000 branches then took minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

struct LongBodyRow {
    const char* name;
    bool endsWithReturn;
    long missingReturnMessages;
    int branches;
};

class FlowWalkTest : public testing::TestWithParam<LongBodyRow> {};

TEST_P(FlowWalkTest, ManyBranchesAreFollowedToTheEnd) {
    // Well above this compile's time on a loaded machine, well below the minutes of a per-name rescan.
    constexpr std::chrono::seconds kTimeLimit(120);
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.流程", u"流程.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
    CPrgElement* method = AddChild(cls, 1, kPrgKindMethod, u"做", u"整数");
    AddChild(method, 0, kPrgKindVariable, u"n", u"整数");
    for (int i = 0; i < GetParam().branches; ++i) {
        CPrgElement* branch = AddStatement(method, u"如果 (n > 0)");
        AddStatement(branch, u"n = n - 1");
    }
    if (GetParam().endsWithReturn) AddStatement(method, u"返回 (n)");
    const auto start = std::chrono::steady_clock::now();
    project.Compile();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kTimeLimit);
    const auto& messages = project.helper.messages;
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), &IsMissingReturnValueMessage),
              GetParam().missingReturnMessages);
}

const LongBodyRow kLongBodies[] = {
    {"EndsWithReturn", true, 0, 5000},
    {"FallsOffTheEnd", false, 1, 5000},
    {"HundredThousandBranches", true, 0, 100000},
};

INSTANTIATE_TEST_SUITE_P(Flow, FlowWalkTest, testing::ValuesIn(kLongBodies),
                         [](const testing::TestParamInfo<LongBodyRow>& info) { return info.param.name; });

}  // namespace
