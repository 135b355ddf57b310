// A small program for tests of the statement pass: class 甲 with locals of every basic kind in its
// method 做, statements given as indented text lines, the compiled body read back as indented lines and
// the messages as texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

using Lines = std::vector<std::u16string>;

// One row of a statement table: the lines, the compiled body and the messages expected, and the build
// kind.
struct StatementRow {
    const char* name;
    Lines lines;
    Lines body;
    Lines messages;
    bool debug = true;
};

inline std::string StatementRowName(const testing::TestParamInfo<StatementRow>& info) {
    return info.param.name;
}

class StatementFixture {
public:
    StatementFixture() {
        project.KeepUnused();  // the statements are read after the compile
        top = &project.NewDocument(u"示例.语句", u"语句.tsq")->GetTopGroup();
        cls = AddElement(top, kPrgKindClass, u"甲");
        method = AddChild(cls, 1, kPrgKindMethod, u"做", u"整数");
        static const WCHAR* const kLocals[][2] = {{u"x", u"整数"},   {u"y", u"整数"},   {u"d", u"小数"},
                                                  {u"t", u"文本型"}, {u"b", u"逻辑型"}, {u"l", u"长整数"},
                                                  {u"c", u"字符"},   {u"s", u"短整数"}, {u"o", u"甲"}};
        for (const auto& local : kLocals) AddChild(method, 1, kPrgKindVariable, local[0], local[1]);
    }

    // Statements from lines; two leading blanks per level put a line into the block of the line above.
    void AddLines(const Lines& lines) {
        std::vector<CPrgElement*> parents{method};
        for (const std::u16string& line : lines) {
            std::size_t depth = 0;
            while (line.compare(depth * 2, 2, u"  ") == 0) ++depth;
            parents.resize(depth + 1);
            parents.push_back(AddStatement(parents[depth], line.c_str() + depth * 2));
        }
    }

    // The statements of the body (locals left out), two blanks per level; an emptied statement shows as
    // "-".
    Lines Body() const {
        Lines out;
        AppendGroup(method->GetChildGroupIfAny(1), 0, out);
        return out;
    }

    // The messages of the statement pass: the rows' methods seldom end in 返回, so the return-value
    // check is left out.
    Lines Messages() const {
        Lines out;
        for (const RecordedMessage& m : project.helper.messages)
            if (!IsMissingReturnValueMessage(m)) out.push_back(m.text);
        return out;
    }

    bool Compile(bool debug = true) {
        project.environment.debugBuild = debug;
        return project.Compile();
    }

    // The row's lines compiled give its body and messages.
    void ExpectCompiled(const StatementRow& row) {
        AddLines(row.lines);
        Compile(row.debug);
        EXPECT_EQ(Body(), row.body);
        EXPECT_EQ(Messages(), row.messages);
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement* cls;
    CPrgElement* method;

private:
    static void AppendGroup(const CPrgElementGroup* group, std::size_t depth, Lines& out) {
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
            const CPrgElement* e = group->GetAt(i);
            if (e->GetKind() == kPrgKindVariable && depth == 0 &&
                !(e->GetCompilingData()->flags & PECD_MADE_BY_COMPILER))
                continue;
            CMMem rendered;
            std::u16string text;
            if (e->GetKind() == kPrgKindVariable) {
                text = u"变量 " + std::u16string(e->GetName());
            } else {
                e->RenderStatementText(rendered, 0, nullptr, nullptr);
                text.assign(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2);
            }
            out.push_back(std::u16string(depth * 2, u' ') + (text.empty() ? u"-" : text));
            AppendGroup(e->GetChildGroupIfAny(1), depth + 1, out);
        }
    }
};
