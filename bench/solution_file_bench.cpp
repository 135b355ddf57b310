// Project and solution files: saving and loading a solution of 25 and 100 projects with 200 document
// entries each (5,000 and 20,000 entries), and one project file of 2,500 and 10,000 entries, through
// the IDE's save with backups.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "ide/shell/app_file_save.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/platform_interfaces.h"

namespace {

// Answers at once without showing anything, so a message raised during a save cannot stop the run
// to wait for a user.
class CNoBoxes : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR*, const WCHAR*, long) override { return 0; }
    void ShowDetailMessageBox(const WCHAR*, const WCHAR*, int) override {}
};

// One project type; files saved as the IDE saves them.
class CBenchSolutionHost : public ISolutionHost {
public:
    // Registers itself as the current solution host, so it has to be built before any solution or
    // project. m_type points at m_record inside this same object, which means a copy would still
    // refer to the original's record.
    CBenchSolutionHost() {
        m_record.projectTypeId = u"bench.qproject.1";
        m_record.documentKinds = u"q/tsq";
        m_type.typeRecord = &m_record;
        SetSolutionHost(this);
    }
    // Each benchmark declares the host first, so it is destroyed last and stays registered while
    // solutions and projects are torn down.
    ~CBenchSolutionHost() { SetSolutionHost(nullptr); }
    // Resolves any type id to the single entry, so a lookup cannot fail while a project loads.
    const CProjectTypeEntry* FindProjectType(const WCHAR*) const override { return &m_type; }
    const WCHAR* GetInstallRoot() const override { return u"\\opt\\quarrdev\\"; }
    const WCHAR* GetUserRootPath() const override { return u"\\home\\bench\\quarrdev\\"; }
    const WCHAR* GetPluginsFolder() const override { return u"\\opt\\quarrdev\\plugins\\"; }
    bool GetTypePluginFolder(const CProjectTypeEntry&, CWString&) const override { return false; }
    // Sends table saves through the backup routine, so the work of keeping backups is part of what
    // the save benchmarks time.
    bool SaveTableFile(const CTextPropertyTable& table, const WCHAR* path) override {
        return SaveTableWithBackup(m_messages, table, path, true, false);
    }
    CQSolution* GetOpenSolution() override { return nullptr; }
    void MarkBookmarksModified() override {}
    void UpdatePluginToolbars() override {}
    CComDocList* GetDocList() override { return nullptr; }
    void BeginWait(const WCHAR*) override {}
    void EndWait() override {}
    void ShowMessageBox(int, const WCHAR*) override {}
    void RequestSolutionTreeRebuild(int) override {}

    const CProjectTypeEntry* Type() const { return &m_type; }

private:
    CProjectTypeRecord m_record{};
    CProjectTypeEntry m_type;
    CQuarrDevHost m_host;
    CNoBoxes m_boxes;
    // Built from m_host and m_boxes, so it must stay declared after them: members are initialised
    // in declaration order.
    CAppMessages m_messages{m_host, m_boxes};
};

// Entries spread over the project node, "src" and "src/gen"; every tenth is not compiled.
void AddEntries(CQProject& project, const WCHAR* folder, int count) {
    // Creates "src" and "gen" in one call. The project must be empty beforehand, because the next
    // line takes its first child to be "src".
    CQFilter* gen = project.FindOrCreatePath(u"src/gen", nullptr);
    CQFilter* nodes[] = {&project, project.GetChildAt(0), gen};
    CWString path;
    for (int d = 0; d < count; ++d) {
        // Entries go round the three nodes in turn: 0 to the project, 1 to "src", 2 to "src/gen",
        // 3 to the project again. With 200 entries that makes 67, 67 and 66. The folder text must
        // end in a separator, as the format adds none.
        CQDocFile* entry = nodes[d % 3]->AddDocFile(path.Format(u"%sf%d.tsq", folder, d).GetText());
        if (d % 10 == 0) entry->Settings().needCompile = false;
    }
}

// Builds the tree in memory, then makes the directories that the project files are saved into. The
// document files themselves are not created.
void BuildSolution(CBenchSolutionHost& host, CQSolution& solution, const CBenchFolder& folder, int projects) {
    CWString name, file, docFolder;
    // Used as a plain prefix in the formats below, which relies on the stored form of the empty
    // name ending in a separator.
    const CWString root = folder.Stored("");
    for (int p = 0; p < projects; ++p) {
        // Ten projects share a group: 0 to 9 go to "group0", 10 to 19 to "group1". 25 projects
        // make three groups, the last holding five.
        CQFilter* group =
            solution.Root().FindOrCreatePath(name.Format(u"group%d", p / 10).GetText(), nullptr);
        // Each project file sits in a directory of its own; project 12 becomes p12\p12.qprj under
        // the root.
        CQProject* project =
            CQProject::CreateWithType(&solution, host.Type(), name.Format(u"p%d", p).GetText(),
                                      file.Format(u"%sp%d\\p%d.qprj", root.GetText(), p, p).GetText(), group);
        group->AppendChild(project);
        project->DependsOn().Add(u"p0");
        AddEntries(*project, docFolder.Format(u"%sp%d\\", root.GetText(), p).GetText(), 200);
    }
    // Project files go one level below the root, so these directories have to exist before the
    // first save.
    std::filesystem::create_directories(folder.Path());
    for (int p = 0; p < projects; ++p)
        std::filesystem::create_directories(folder.Path() / ("p" + std::to_string(p)));
}

void BM_SolutionSave(benchmark::State& state) {
    CBenchSolutionHost host;
    CBenchFolder folder;
    CQSolution solution;
    const int projects = static_cast<int>(state.range(0));
    solution.SetName(u"bench");
    BuildSolution(host, solution, folder, projects);
    const CWString path = folder.Stored("s.qsln");
    // Repeats the save to one path, so iterations after the first can meet the files of the one
    // before. DoNotOptimize keeps the result from being discarded by the optimiser.
    for (auto _ : state) benchmark::DoNotOptimize(solution.SaveToFile(path.GetText(), nullptr, nullptr));
    state.counters["entries"] = projects * 200.0;
}
// The larger size has four times the entries, so a save whose cost is linear in them should take
// about four times as long.
BENCHMARK(BM_SolutionSave)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SolutionLoad(benchmark::State& state) {
    CBenchSolutionHost host;
    CBenchFolder folder;
    const int projects = static_cast<int>(state.range(0));
    const CWString path = folder.Stored("s.qsln");
    {
        // The writing solution lives in its own scope and is gone before timing starts, so the
        // loads work from the files and not beside a second tree in memory.
        CQSolution written;
        written.SetName(u"bench");
        BuildSolution(host, written, folder, projects);
        written.SaveToFile(path.GetText(), nullptr, nullptr);
    }
    // One object receives all the loads, so from the second iteration on a load meets what the
    // previous one left in it.
    CQSolution solution;
    CWString messages;  // the documents are not on disk: one line each
    for (auto _ : state) {
        // Emptied before each load; otherwise the text could pile up from one iteration to the
        // next and make later loads dearer.
        messages.Free();
        benchmark::DoNotOptimize(solution.LoadFromFile(path.GetText(), nullptr, &messages));
    }
    state.counters["entries"] = projects * 200.0;
}
BENCHMARK(BM_SolutionLoad)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// A project alone with the entries, its file written once.
void BuildProject(CBenchSolutionHost& host, CQProject& project, const CBenchFolder& folder, int entries) {
    const CWString path = folder.Stored("p.qprj");
    project.SetName(u"big");
    // Sets the type directly, where BuildSolution passes it to CreateWithType.
    project.SetTypeEntry(host.Type());
    project.SetProjectFilePath(path.GetText());
    AddEntries(project, folder.Stored("").GetText(), entries);
    // Writing here gives the load benchmark its file, and means that the first timed save in the
    // save benchmark already has an earlier file to deal with.
    project.SaveToFile(path.GetText(), nullptr, nullptr);
}

void BM_ProjectFileSave(benchmark::State& state) {
    CBenchSolutionHost host;
    CBenchFolder folder;
    CQProject project(nullptr, nullptr);
    BuildProject(host, project, folder, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(project.SaveToFile(project.GetProjectFilePath(), nullptr, nullptr));
    state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ProjectFileSave)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProjectFileLoad(benchmark::State& state) {
    CBenchSolutionHost host;
    CBenchFolder folder;
    CQProject written(nullptr, nullptr);
    BuildProject(host, written, folder, static_cast<int>(state.range(0)));
    CWString messages;
    for (auto _ : state) {
        // A new project for each load, so its construction and the destruction of the loaded
        // entries are timed too, unlike in BM_SolutionLoad.
        CQProject loaded(nullptr, nullptr);
        messages.Free();
        benchmark::DoNotOptimize(loaded.LoadFromFile(written.GetProjectFilePath(), nullptr, &messages));
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ProjectFileLoad)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
