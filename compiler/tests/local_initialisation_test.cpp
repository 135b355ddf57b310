// Locals read before they are assigned start from the zero of their type, wherever the body declares
// them: at its top level before or between statements, or in the blocks of its statements at any depth.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

using Lines = std::vector<std::u16string>;
using Values = std::map<std::u16string, std::u16string>;

struct LocalRow {
    const char* name;
    Lines lines;    // two leading blanks per level; "变量 k" declares the 整数 local k there
    Values values;  // every local's initial value after the compile
};

class LocalInitialisationTest : public testing::TestWithParam<LocalRow> {};

constexpr std::u16string_view kLocalPrefix = u"变量 ";

// The body from the row's lines, with the locals it declares by name.
std::map<std::u16string, CPrgElement*> AddBody(CPrgElement* method, const Lines& lines) {
    std::map<std::u16string, CPrgElement*> locals;
    std::vector<CPrgElement*> parents{method};
    for (const std::u16string& line : lines) {
        std::size_t depth = 0;
        while (line.compare(depth * 2, 2, u"  ") == 0) ++depth;
        parents.resize(depth + 1);
        const std::u16string text = line.substr(depth * 2);
        if (text.starts_with(kLocalPrefix)) {
            const std::u16string name = text.substr(kLocalPrefix.size());
            locals[name] = AddChild(parents[depth], 1, kPrgKindVariable, name.c_str(), u"整数");
            parents.push_back(nullptr);
        } else {
            parents.push_back(AddStatement(parents[depth], text.c_str()));
        }
    }
    return locals;
}

TEST_P(LocalInitialisationTest, LocalsReadFirstStartFromZero) {
    CTestProject project;
    project.KeepUnused();  // the locals are read after the compile
    CPrgElementGroup* top = &project.NewDocument(u"示例.局部", u"局部.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
    CPrgElement* method = AddChild(cls, 1, kPrgKindMethod, u"做");
    const std::map<std::u16string, CPrgElement*> locals = AddBody(method, GetParam().lines);
    ASSERT_TRUE(project.Compile());
    Values values;
    for (const auto& [name, local] : locals) values[name] = local->GetValueText();
    EXPECT_EQ(values, GetParam().values);
}

const LocalRow kLocalRows[] = {
    {"TopLevelReadFirst", {u"变量 k", u"k = k + 1"}, {{u"k", u"0"}}},
    {"TopLevelAssignedFirst", {u"变量 k", u"k = 1", u"k = k + 1"}, {{u"k", u""}}},
    {"BetweenStatements",
     {u"变量 a", u"a = 1", u"a = a + 1", u"变量 k", u"k = k + 1", u"a = k"},
     {{u"a", u""}, {u"k", u"0"}}},
    {"InABlock",
     {u"变量 a", u"a = 1", u"如果 (a > 0)", u"  变量 k", u"  k = k + 1", u"a = 2"},
     {{u"a", u""}, {u"k", u"0"}}},
    {"InABlockAssignedFirst",
     {u"变量 a", u"a = 1", u"如果 (a > 0)", u"  变量 k", u"  k = 1", u"  a = k"},
     {{u"a", u""}, {u"k", u""}}},
    {"InANestedBlock",
     {u"变量 a", u"a = 1", u"如果 (a > 0)", u"  如果 (a > 1)", u"    变量 k", u"    k = k + 1", u"a = 2"},
     {{u"a", u""}, {u"k", u"0"}}},
    {"InABlockOfALaterStatement",
     {u"变量 a", u"a = 1", u"a = a + 1", u"如果 (a > 0)", u"  a = 3", u"如果 (a > 1)", u"  变量 k",
      u"  k = k + 1"},
     {{u"a", u""}, {u"k", u"0"}}},
};

INSTANTIATE_TEST_SUITE_P(Locals, LocalInitialisationTest, testing::ValuesIn(kLocalRows),
                         [](const testing::TestParamInfo<LocalRow>& info) { return info.param.name; });

}  // namespace
