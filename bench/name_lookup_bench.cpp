// Name look-ups of the front end: member look-ups through a ten-deep chain of classes, and method
// look-ups that fall through to the global methods, each at two sizes so growth shows.
#include <benchmark/benchmark.h>

#include <string>

#include "base/hashed_text.h"
#include "base/prg_element_kind.h"
#include "compiler/tests/test_back_end.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

CPrgElement* Add(CPrgElementGroup* group, int kind, const std::u16string& name, std::uint32_t modifiers) {
    CPrgElement* element = group->InsertNewElement(kind, group->GetCount());
    element->SetName(name.c_str());
    element->SetModifiers(modifiers);
    element->SetCompilingData(new CPrgElementCompilingData);
    return element;
}

std::u16string Numbered(const char16_t* prefix, std::int64_t n) {
    std::u16string text(prefix);
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
}

// Ten classes, each deriving from the one before, with the given number of variables each; the name
// looked up is the last variable of the farthest base.
void BM_MemberLookupTenDeepChain(benchmark::State& state) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"测.链", u"a.tsq")->GetTopGroup();
    CPrgElement* previous = nullptr;
    for (int depth = 0; depth < 10; ++depth) {
        CPrgElement* cls = Add(top, kPrgKindClass, Numbered(u"类", depth), PRG_MOD_PUBLIC);
        cls->GetCompilingData()->MakeDeclaration().baseClass = previous;
        for (std::int64_t i = 0; i < state.range(0); ++i)
            Add(cls->GetChildGroup(1), kPrgKindVariable, Numbered(u"v", depth * state.range(0) + i),
                PRG_MOD_PUBLIC);
        previous = cls;
    }
    const std::u16string name = Numbered(u"v", state.range(0) - 1);
    const std::uint32_t hash = HashWideText(name.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(project.context.FindMemberInClassChain(previous, previous, name.c_str(),
                                                                        hash, false, false, 0, true));
    state.SetItemsProcessed(state.iterations());
}

// Global classes of one method each; the method looked up is the last one's.
void BM_FindMethodOverGlobalMethods(benchmark::State& state) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"测.全局", u"a.tsq")->GetTopGroup();
    CPrgElement* caller = Add(top, kPrgKindClass, u"调用者", PRG_MOD_PUBLIC);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        CPrgElement* cls = Add(top, kPrgKindClass, Numbered(u"工具", i), PRG_MOD_PUBLIC);
        cls->GetCompilingData()->flags |= PECD_GLOBAL_CLASS;
        Add(cls->GetChildGroup(1), kPrgKindMethod, Numbered(u"做", i), PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    }
    const std::u16string name = Numbered(u"做", state.range(0) - 1);
    const std::uint32_t hash = HashWideText(name.c_str());
    CPrgElement* package = top->GetAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(project.context.FindMethod(package, caller, caller, name.c_str(), hash,
                                                            false, false, true, nullptr));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MemberLookupTenDeepChain)->Arg(100)->Arg(1000);
BENCHMARK(BM_FindMethodOverGlobalMethods)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
