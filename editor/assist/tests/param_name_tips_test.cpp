// The parameter-name tips' records: what a call statement calls, the names and types per parameter
// line, repeated for an extensible last parameter, and the list of popups they drive.
#include <gtest/gtest.h>

#include "base/prg_element_kind.h"
#include "editor/assist/called_method_params.h"
#include "editor/assist/param_name_tips.h"
#include "editor/assist/tests/assist_fixture.h"

namespace {

class EditorParamNameTips : public AssistProject {
protected:
    // The call statement of 动作's body that begins with the name, parsed from its loaded text.
    CPrgElement* Call(const std::u16string& name) {
        CPrgElementGroup* body = Find(u"动作", kPrgKindMethod)->GetChildGroup(1);
        for (std::int64_t i = 0; i < body->GetCount(); ++i) {
            CWString scratch;
            CPrgElement* statement = body->GetAt(i);
            if (std::u16string(GetCellText(*statement, kCellLine, 0, scratch)).rfind(name + u" (", 0) != 0) continue;
            EXPECT_EQ(statement->ReparseStatement(), 0);
            return statement;
        }
        ADD_FAILURE() << "no call";
        return nullptr;
    }
};

TEST_F(EditorParamNameTips, CalledMethodsAndCommands) {
    CalledMethodParams called;
    ASSERT_TRUE(GetCalledMethodParams(*Call(u"画"), &group, called));
    EXPECT_EQ(called.keyword, nullptr);
    ASSERT_EQ(called.parameters.size(), 3u);
    EXPECT_EQ(std::u16string(called.parameters[1]->GetName()), u"色");
    EXPECT_TRUE(called.extensible);
    ASSERT_TRUE(GetCalledMethodParams(*Call(u"返回"), &group, called));
    ASSERT_NE(called.keyword, nullptr);
    EXPECT_FALSE(called.extensible);
    std::u16string text;
    std::int64_t position = -1;
    ASSERT_TRUE(BuildCallChainText(*Call(u"画"), text, position));
    EXPECT_EQ(text, u"画()");
    EXPECT_EQ(position, 0);
}

TEST_F(EditorParamNameTips, TheObjectSuppliesAStaticMethodsFirstParameter) {
    // Inside a method that is not static, 比's first parameter (of its own class) comes from 本对象.
    CalledMethodParams called;
    ASSERT_TRUE(GetCalledMethodParams(*Call(u"比"), &group, called));
    ASSERT_EQ(called.parameters.size(), 1u);
    EXPECT_EQ(std::u16string(called.parameters[0]->GetName()), u"乙");
    // Through the class name every parameter is written.
    CPrgElement* dot = Call(u"子.比");
    ASSERT_EQ(dot->GetGroup0Count(), 2);
    CPrgElement* call = dot->GetGroup0ElementAt(1);
    std::u16string text;
    std::int64_t position = -1;
    ASSERT_TRUE(BuildCallChainText(*call, text, position));
    EXPECT_EQ(text, u"子.比()");
    EXPECT_EQ(position, 2);
    ASSERT_TRUE(GetCalledMethodParams(*call, &group, called));
    ASSERT_EQ(called.parameters.size(), 2u);
    EXPECT_EQ(std::u16string(called.parameters[0]->GetName()), u"甲");
}

TEST_F(EditorParamNameTips, RecordsPerParameterLine) {
    CalledMethodParams called;
    ASSERT_TRUE(GetCalledMethodParams(*Call(u"画"), &group, called));
    std::vector<std::u16string> names, types;
    CollectParamNameTexts(called, true, names, types);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"宽", u"色", u"余"}));
    EXPECT_EQ(types, (std::vector<std::u16string>{u"整数", u"子", u"整数"}));
    CollectParamNameTexts(called, false, names, types);
    EXPECT_EQ(types, (std::vector<std::u16string>{u"", u"", u""}));
    const struct {
        bool extensible;
        std::size_t lines, records;
    } cases[] = {{true, 2, 2}, {true, 5, 5}, {false, 5, 3}};
    for (const auto& c : cases) {
        const std::vector<std::int32_t> heights(c.lines, 20);
        const std::vector<ParamTipRequest> records = BuildParamNameTipRecords(names, types, c.extensible, heights, 300, 100, 6);
        ASSERT_EQ(records.size(), c.records);
        for (std::size_t j = 0; j < records.size(); ++j) {
            EXPECT_EQ(records[j].x, 300);
            EXPECT_EQ(records[j].y, 100 + 3 + 20 * std::int64_t(j));
            EXPECT_EQ(records[j].name, names[std::min(j, names.size() - 1)]);
        }
    }
    // A type that does not parse shows only the name.
    CPrgElement* parameter = Find(u"色", kPrgKindVariable);
    parameter->SetDataTypeText(u"子[");
    CollectParamNameTexts(called, true, names, types);
    EXPECT_EQ(types[1], u"");
}

}  // namespace
