// The statement pass at two sizes (10,000 and 100,000 statement lines) so its growth shows: a program of
// classes whose methods assign, compute, branch, loop and call, compiled once, then the pass run again
// over the compiled bodies.
#include <benchmark/benchmark.h>

#include <string>

#include "base/prg_element_kind.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr std::int64_t kLinesPerMethod = 50;
constexpr std::int64_t kMethodsPerClass = 20;

std::u16string Numbered(const char16_t* prefix, std::int64_t n) {
    std::u16string text(prefix);
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
}

CPrgElement* Add(CPrgElement* parent, int which, int kind, const std::u16string& name, const WCHAR* type) {
    CPrgElementGroup* group = parent->GetChildGroup(which);
    CPrgElement* element = group->InsertNewElement(kind, group->GetCount());
    element->SetName(name.c_str());
    if (type) element->SetDataTypeText(type);
    return element;
}

CPrgElement* AddLine(CPrgElement* parent, const std::u16string& text) {
    CPrgElementGroup* body = parent->GetChildGroup(1);
    CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    statement->SetStatementFromText(text.c_str());
    return statement;
}

// Fifty statement lines: assignments with arithmetic, conditions with a block, loops and calls.
void FillMethod(CPrgElement* method, std::int64_t index) {
    Add(method, 0, kPrgKindVariable, u"n", u"整数");
    for (const char16_t* local : {u"x", u"y", u"i"}) Add(method, 1, kPrgKindVariable, local, u"整数");
    const std::u16string callee = Numbered(u"方法", index > 0 ? index - 1 : 0);
    AddLine(method, u"x = n");
    for (std::int64_t line = 2; line < kLinesPerMethod;) {
        AddLine(method, u"x = x + y * 2 - n");
        CPrgElement* condition = AddLine(method, u"如果 (x > y && y != 0)");
        AddLine(condition, u"y = y - 1");
        CPrgElement* loop = AddLine(method, u"循环 (0, n, i, 1)");
        AddLine(loop, u"x = x + i % 3");
        AddLine(method, u"y = " + callee + u" (x)");
        line += 6;
    }
    AddLine(method, u"返回 (x)");
}

void BM_StatementPass(benchmark::State& state) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"测.语句", u"a.tsq")->GetTopGroup();
    const std::int64_t methods = state.range(0) / kLinesPerMethod;
    CPrgElement* cls = nullptr;
    for (std::int64_t m = 0; m < methods; ++m) {
        if (m % kMethodsPerClass == 0) {
            cls = top->InsertNewElement(kPrgKindClass, top->GetCount());
            cls->SetName(Numbered(u"类", m / kMethodsPerClass).c_str());
        }
        CPrgElement* method = Add(cls, 1, kPrgKindMethod, Numbered(u"方法", m % kMethodsPerClass), u"整数");
        FillMethod(method, m % kMethodsPerClass);
    }
    project.Compile();
    if (project.helper.GetErrorCount() > 0) state.SkipWithError("the generated program does not compile");
    for (auto _ : state) project.context.CompileStatements();
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_StatementPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
