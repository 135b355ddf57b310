// Searches of the solution tree by name in trees of 10 and 100 projects (in groups of ten, each project
// with the folders "src" and "src/gen" and 200 document entries): every project found by name from the
// root (FindChildByName), and every project's group path "/groupN/more/deeper", which exists, walked
// (FindOrCreatePath). A search that walked the tree would make either grow with the square of the
// projects. Project names have three digits at both sizes ("p007"), as the group paths have one: a
// search hashes and compares its name unit by unit, so names one unit longer in the larger tree would
// make each search dearer whatever the tree's size. The anchor, in the same run, is one walk of the
// whole tree per search round. 15 timings per size in CPU time, the two sizes timed in turn, each
// timing as long at both sizes (1,000 rounds at 100 projects, 10,000 at 10) and counted per 1,000 rounds
// (the first round of the first timing at each size builds the index); the times are the medians per
// size, the growth the median of the 15 turns' growths.
// Goal: each search grows at most 11 times from 10 to 100 projects; each prints "goal met" or
// "goal not met".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "bench/anchor_report.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"

namespace {

constexpr std::int64_t kProjects[2] = {10, 100};
constexpr int kRounds = 1000;
constexpr int kTimedRuns = 15;

// "p000" to "p099".
const WCHAR* ProjectName(CWString& name, std::int64_t p) { return name.Format(u"p%03d", int(p)).GetText(); }

void BuildTree(CQSolution& solution, std::int64_t projects) {
    CWString name, path;
    for (std::int64_t p = 0; p < projects; ++p) {
        CQFilter* group =
            solution.Root().FindOrCreatePath(name.Format(u"group%d", int(p / 10)).GetText(), nullptr);
        CQProject* project = CQProject::CreateWithType(
            &solution, nullptr, ProjectName(name, p), path.Format(u"\\s\\p%d.qprj", int(p)).GetText(), group);
        group->AppendChild(project);
        CQFilter* gen = project->FindOrCreatePath(u"src/gen", nullptr);
        CQFilter* nodes[] = {project, project->GetChildAt(0), gen};
        for (int d = 0; d < 200; ++d)
            nodes[d % 3]->AddDocFile(path.Format(u"\\s\\p%d\\f%d.tsq", int(p), d).GetText());
        group->FindOrCreatePath(u"more/deeper", nullptr);
    }
}

// The rounds of one timing at sizes[k]: kRounds at the larger size, as many more at the smaller one as
// it has fewer projects, so that both timings take about as long and meet as many of the machine's
// interruptions (each followed by refilling the caches); the times count per kRounds rounds.
int RoundsAt(int k) { return int(kRounds * kProjects[1] / kProjects[k]); }

// One search per project (given the solution and the text made for the project's number) against one
// walk of the tree, both trees built first and timed in turn.
void MeasureSearches(benchmark::State& state, const char* name,
                     const std::function<void(CWString&, std::int64_t)>& makeText,
                     const std::function<const void*(CQSolution&, const WCHAR*)>& search) {
    CQSolution solutions[2];
    std::vector<CWString> texts[2];
    for (int k = 0; k < 2; ++k) {
        BuildTree(solutions[k], kProjects[k]);
        texts[k].resize(static_cast<std::size_t>(kProjects[k]));
        for (std::int64_t p = 0; p < kProjects[k]; ++p) makeText(texts[k][std::size_t(p)], p);
    }
    std::int64_t found[2] = {}, walked = 0;
    ReportInterleavedAgainstAnchor(state, std::numeric_limits<double>::infinity(), kProjects, kTimedRuns,
                                   [&](int k) {
                                       CQSolution& solution = solutions[k];
                                       const int rounds = RoundsAt(k);
                                       AnchorMeasure m;
                                       m.operation = CpuSeconds([&] {
                                           for (int round = 0; round < rounds; ++round)
                                               for (const CWString& text : texts[k])
                                                   found[k] += search(solution, text.GetText()) != nullptr;
                                       });
                                       m.anchor = CpuSeconds([&] {
                                           for (int round = 0; round < rounds; ++round)
                                               walked += solution.Root().CountDescendants(CQFilter::kAnyKind);
                                       });
                                       m.operation *= double(kRounds) / rounds;
                                       m.anchor *= double(kRounds) / rounds;
                                       return m;
                                   });
    for (int k = 0; k < 2; ++k)
        if (found[k] != kTimedRuns * RoundsAt(k) * kProjects[k] || walked == 0)
            state.SkipWithError("a search found nothing");
    std::printf("%s: %s (growth %.3g, at most 11)\n", name,
                state.counters["goals_met"] ? "goal met" : "goal not met", double(state.counters["growth"]));
}

void BM_FindChildByName(benchmark::State& state) {
    MeasureSearches(
        state, "FindChildByName", [](CWString& text, std::int64_t p) { ProjectName(text, p); },
        [](CQSolution& solution, const WCHAR* name) -> const void* {
            return solution.Root().FindChildByName(name, CQFilter::kKindProject, nullptr);
        });
}
BENCHMARK(BM_FindChildByName)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindOrCreatePath(benchmark::State& state) {
    MeasureSearches(
        state, "FindOrCreatePath",
        [](CWString& text, std::int64_t p) { text.Format(u"/group%d/more/deeper", int(p / 10)); },
        [](CQSolution& solution, const WCHAR* path) -> const void* {
            bool allExisted = false;
            CQFilter* found = solution.Root().FindOrCreatePath(path, &allExisted);
            return allExisted ? found : nullptr;
        });
}
BENCHMARK(BM_FindOrCreatePath)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
