// Searches of the solution tree: FindChildByName (the last project, found only after every subtree
// before it) and FindOrCreatePath (a path that exists) in trees of 10 and 100 projects with 200
// document entries each.
#include <benchmark/benchmark.h>

#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"

namespace {

// Each project: folders "src" and "src/gen", 200 entries spread over the three nodes.
void BuildTree(CQSolution& solution, int projects) {
    CWString name, path;
    for (int p = 0; p < projects; ++p) {
        CQFilter* group =
            solution.Root().FindOrCreatePath(name.Format(u"group%d", p / 10).GetText(), nullptr);
        CQProject* project = CQProject::CreateWithType(&solution, nullptr, name.Format(u"p%d", p).GetText(),
                                                       path.Format(u"\\s\\p%d.qprj", p).GetText(), group);
        group->AppendChild(project);
        CQFilter* gen = project->FindOrCreatePath(u"src/gen", nullptr);
        CQFilter* nodes[] = {project, project->GetChildAt(0), gen};
        for (int d = 0; d < 200; ++d)
            nodes[d % 3]->AddDocFile(path.Format(u"\\s\\p%d\\f%d.tsq", p, d).GetText());
    }
}

void BM_FindChildByName(benchmark::State& state) {
    CQSolution solution;
    const int projects = static_cast<int>(state.range(0));
    BuildTree(solution, projects);
    CWString last;
    last.Format(u"p%d", projects - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            solution.Root().FindChildByName(last.GetText(), CQFilter::kKindProject, nullptr));
    state.counters["entries"] = projects * 200.0;
}
BENCHMARK(BM_FindChildByName)->Arg(10)->Arg(100);

void BM_FindOrCreatePath(benchmark::State& state) {
    CQSolution solution;
    const int projects = static_cast<int>(state.range(0));
    BuildTree(solution, projects);
    CWString path;
    path.Format(u"/group%d/more/deeper", (projects - 1) / 10);
    solution.Root().FindOrCreatePath(path.GetText(), nullptr);
    bool allExisted = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(solution.Root().FindOrCreatePath(path.GetText(), &allExisted));
    state.counters["entries"] = projects * 200.0;
}
BENCHMARK(BM_FindOrCreatePath)->Arg(10)->Arg(100);

}  // namespace
