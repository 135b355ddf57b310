// Operations on a whole solution: build order, the active project through renames and removals, unique
// project names, intermediate folders and the debug session through fake platform debuggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/project_build_order.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_debugger.h"
#include "ide/tests/fake_solution_host.h"

namespace {

// Projects are built in memory with made-up paths, an operation is run on the solution, and its
// result is compared as joined text or through the fake host's counters. Add supplies the
// projects, and BuildOrder and Dependences turn pointers and name lists into strings. For debug
// sessions, fake debuggers append a word per call to a shared log, which shows both the calls made
// and their order. A session exists while DebugProjectName is set, and ending one requires the
// solution to be the host's open one.
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

class SolutionOperationsTest : public testing::Test {
protected:
    void SetUp() override { host.userRoot = u"\\home\\u\\QuarrDev\\"; }
    // The global setting is shared by the whole process, so a path left here would change the
    // folders seen by later tests.
    void TearDown() override { GetGlobalSetting().globalIntermediatePath.Free(); }

    // Dependences are added as bare names without a lookup, so a project may name one that is
    // added later or does not exist. Without a parent it goes below the root.
    CQProject* Add(const WCHAR* name, std::int32_t order, std::vector<const WCHAR*> dependsOn = {},
                   CQFilter* parent = nullptr) {
        CQFilter& holder = parent ? *parent : solution.Root();
        CWString file(u"\\w\\s\\");
        file.Append(name);
        file.Append(u".qprj");
        // The null type leaves the project without a debugger; tests of debug sessions set a type
        // entry afterwards. Creating it with a parent does not insert it, hence the AppendChild
        // below.
        CQProject* project = CQProject::CreateWithType(&solution, nullptr, name, file.GetText(), &holder);
        project->SetBuildOrder(order);
        for (const WCHAR* dependence : dependsOn) project->DependsOn().Add(dependence);
        holder.AppendChild(project);
        return project;
    }
    std::u16string BuildOrder() const {
        std::vector<CQProject*> projects;
        const std::int64_t count = solution.GetProjectsInBuildOrder(projects);
        // The returned count must agree with the list that was filled.
        EXPECT_EQ(count, static_cast<std::int64_t>(projects.size()));
        std::u16string names;
        for (const CQProject* project : projects)
            names += (names.empty() ? u"" : u",") + Str(project->GetName());
        return names;
    }
    // Lists the names as stored, repeats included, so a test can see which of two equal entries
    // was removed.
    static std::u16string Dependences(const CQProject& project) {
        std::u16string names;
        for (std::int64_t i = 0; i < project.DependsOn().GetCount(); ++i)
            names += (i ? u"," : u"") + Str(project.DependsOn().GetAt(i));
        return names;
    }

    ScratchFolder folder;
    fake_solution_host::CFakeSolutionHost host{folder};
    CQSolution solution;
};

}  // namespace

TEST_F(SolutionOperationsTest, ProjectsComeAfterWhatTheyDependOnOtherwiseByRank) {
    struct Project {
        const WCHAR* name;
        std::int32_t order;
        std::vector<const WCHAR*> dependsOn;
        bool inFolder;
    };
    // In the first row the ranks alone would give C, B, A; B needs A, so A is pulled in front of
    // it and the result is C,A,B. In the row with E, D has the highest number but is needed by E,
    // which gives D,E,F.
    struct Case {
        std::vector<Project> projects;
        std::u16string order;
    } cases[] = {
        {{{u"A", 2, {}, false}, {u"B", 1, {u"A"}, false}, {u"C", 0, {}, false}}, u"C,A,B"},
        // A cycle is broken where it is met: A first in the tree, so B goes first.
        {{{u"A", 0, {u"B"}, false}, {u"B", 0, {u"A"}, false}}, u"B,A"},
        {{{u"A", 0, {u"Nobody", u"B"}, false}, {u"B", 5, {}, false}}, u"B,A"},
        {{{u"A", 0, {u"Nobody"}, false}, {u"B", -1, {}, false}}, u"B,A"},
        // Projects in folders take part; a project naming itself is not its own dependence.
        {{{u"E", 1, {u"D", u"E"}, false}, {u"D", 3, {}, true}, {u"F", 2, {}, true}}, u"D,E,F"},
        // Dependences are visited by rank, not in the order they are named.
        {{{u"Z", 0, {u"Y", u"X"}, false}, {u"X", 2, {}, false}, {u"Y", 3, {}, false}}, u"X,Y,Z"},
        {{}, u""},
    };
    for (const Case& c : cases) {
        // The rows reuse names such as A and B, so projects of the row before must be gone. This
        // removes the folder too, and it is made again for each row.
        solution.Root().Clear();
        CQFilter* folder = solution.Root().AddChildFilter(u"folder");
        for (const Project& p : c.projects) Add(p.name, p.order, p.dependsOn, p.inFolder ? folder : nullptr);
        EXPECT_EQ(BuildOrder(), c.order) << c.projects.size();
    }
}

TEST_F(SolutionOperationsTest, DependencesAreCollectedByRankWithoutUnknownNames) {
    CQProject* app = Add(u"App", 0, {u"Lib2", u"Gone", u"Lib1"});
    Add(u"Lib1", 7);
    Add(u"Lib2", 3);
    CProjectBuildOrderArray dependencies;
    // Of the three names Gone matches no project and is left out. Lib1 was added first, but its
    // rank 7 puts it behind Lib2 with 3.
    ASSERT_EQ(solution.CollectDependencies(app, dependencies), 2);
    EXPECT_EQ(Str(dependencies.GetAt(0)->GetName()), u"Lib2");
    EXPECT_EQ(Str(dependencies.GetAt(1)->GetName()), u"Lib1");
}

TEST_F(SolutionOperationsTest, TheActiveProjectThroughRenamesAndRemovals) {
    EXPECT_EQ(solution.GetActiveProject(), nullptr);
    CQFilter* folder = solution.Root().AddChildFilter(u"folder");
    CQProject* first = Add(u"First", 0, {}, folder);
    CQProject* second = Add(u"Second", 0);
    // Without a name the first project of the tree is active: the root's own projects come first.
    EXPECT_EQ(solution.GetActiveProject(), second);
    EXPECT_TRUE(solution.SetActiveProject(first));
    // The result tells whether the active project changed, so choosing the same one again gives
    // false.
    EXPECT_FALSE(solution.SetActiveProject(first));
    EXPECT_EQ(solution.GetActiveProject(), first);

    // RenameProject must run before SetName, because it finds the references by the name the
    // project still has.
    solution.RenameProject(first, u"Renamed");
    first->SetName(u"Renamed");
    EXPECT_EQ(Str(solution.Settings().activeProjectName.GetText()), u"Renamed");
    EXPECT_EQ(solution.GetActiveProject(), first);

    // Removing another project leaves the active one alone.
    solution.RemoveProject(second);
    EXPECT_EQ(solution.GetActiveProject(), first);
    solution.RemoveProject(first);
    EXPECT_TRUE(solution.Settings().activeProjectName.IsEmpty());
    // RemoveProject drops references but leaves the project in the tree: second was removed above
    // and is still found here. With the active name empty, the first project in tree order is
    // taken again.
    EXPECT_EQ(solution.GetActiveProject(), second);
}

TEST_F(SolutionOperationsTest, RenamingChangesTheOtherProjectsDependencesOnly) {
    CQProject* a = Add(u"A", 0, {u"A", u"B"});
    CQFilter* folder = solution.Root().AddChildFilter(u"folder");
    CQProject* b = Add(u"B", 0, {u"A", u"C", u"A"}, folder);
    // AA begins with the name to be renamed but must stay as it is, since names are compared as a
    // whole.
    CQProject* c = Add(u"C", 0, {u"AA"});
    solution.RenameProject(a, u"A2");
    // A project's entry for itself is left alone by the renaming, even though it now holds the old
    // name.
    EXPECT_EQ(Dependences(*a), u"A,B");
    EXPECT_EQ(Dependences(*b), u"A2,C,A2");
    EXPECT_EQ(Dependences(*c), u"AA");

    // Removal drops the first entry of the name in the other projects.
    a->SetName(u"A2");
    // The removal looks for the project's current name, so the new name had to be set first. Of
    // A2,C,A2 the first entry goes and C,A2 remains.
    solution.RemoveProject(a);
    EXPECT_EQ(Dependences(*b), u"C,A2");
    EXPECT_EQ(Dependences(*a), u"A,B");
}

TEST_F(SolutionOperationsTest, UniqueProjectNamesLookAtEveryProjectOfTheSolution) {
    CQFilter* folder = solution.Root().AddChildFilter(u"folder");
    Add(u"App1", 0, {}, folder);
    CWString out;
    // App itself is free, but App1 inside the folder counts, so the next number is given. Tool has
    // no relative yet and is returned unchanged.
    EXPECT_EQ(Str(solution.MakeUniqueProjectName(u"App", &solution.Root(), out)), u"App2");
    EXPECT_EQ(Str(solution.MakeUniqueProjectName(u"Tool", &solution.Root(), out)), u"Tool");
    // The parent's folders count too, though they are no projects.
    folder->AddChildFilter(u"Tool7");
    // Numbering goes on from the number found: Tool7 leads to Tool8, not to the first free number.
    EXPECT_EQ(Str(solution.MakeUniqueProjectName(u"Tool", folder, out)), u"Tool8");
}

TEST_F(SolutionOperationsTest, IntermediateFolders) {
    struct Case {
        const WCHAR* solutionPath;
        // The solution's own path wins over the global one. A relative one starts at the
        // solution's folder, so "..\out\" below \w\s gives \w\out\, while an absolute one is used
        // as it is.
        const WCHAR* own;
        // An absolute global root gets a subfolder named after the solution file up to its first
        // dot: two.parts.qsln gives two. The file .qsln has nothing before its dot, so the root
        // itself is used.
        const WCHAR* global;
        // A solution inside this folder gets its intermediate files below the user root, keeping
        // its place: samples\a is carried over. The match has to end at a folder boundary, so
        // \opt\quarrel is outside, and an empty root matches nothing.
        const WCHAR* installRoot;
        std::u16string expected;
    } cases[] = {
        {u"\\w\\s\\s.qsln", u"", u"", u"\\opt\\quarr\\", u"\\w\\s\\_int\\"},
        {u"D:\\work\\s\\s.qsln", u"", u"", u"\\opt\\quarr\\", u"D:\\work\\s\\_int\\"},
        {u"\\w\\s\\s.qsln", u"build\\tmp", u"\\g", u"\\opt\\quarr\\", u"\\w\\s\\build\\tmp\\"},
        {u"\\w\\s\\s.qsln", u"..\\out\\", u"", u"\\opt\\quarr\\", u"\\w\\out\\"},
        {u"\\w\\s\\s.qsln", u"\\abs\\x", u"", u"\\opt\\quarr\\", u"\\abs\\x\\"},
        {u"D:\\w\\s.qsln", u"", u"D:\\tmp", u"\\opt\\quarr\\", u"D:\\tmp\\s\\"},
        {u"\\w\\two.parts.qsln", u"", u"\\tmp\\", u"\\opt\\quarr\\", u"\\tmp\\two\\"},
        {u"\\w\\.qsln", u"", u"\\tmp", u"\\opt\\quarr\\", u"\\tmp\\"},
        // A relative global root is not used.
        {u"\\w\\s\\s.qsln", u"", u"tmp", u"\\opt\\quarr\\", u"\\w\\s\\_int\\"},
        // Inside the installation (without regard to case): below the per-user root.
        {u"\\opt\\Quarr\\samples\\a\\a.qsln", u"", u"", u"\\opt\\quarr\\",
         u"\\home\\u\\QuarrDev\\_sys_sln_tmp\\samples\\a\\_int\\"},
        {u"\\opt\\quarr\\a.qsln", u"", u"", u"\\opt\\quarr\\", u"\\home\\u\\QuarrDev\\_sys_sln_tmp\\_int\\"},
        {u"\\opt\\quarrel\\a.qsln", u"", u"", u"\\opt\\quarr\\", u"\\opt\\quarrel\\_int\\"},
        {u"\\opt\\quarr\\a.qsln", u"", u"", u"", u"\\opt\\quarr\\_int\\"},
    };
    CWString out;
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        // All four inputs are set for every row, so no row depends on the one before it.
        solution.SetPath(c.solutionPath);
        solution.Settings().intermediatePath.Assign(c.own);
        GetGlobalSetting().globalIntermediatePath.Assign(c.global);
        host.installRoot = c.installRoot;
        EXPECT_EQ(Str(solution.GetIntermediatePath(out)), c.expected) << "row " << row;
    }

    // The last row's settings are cleared, so the checks below start from the default _int folder.
    solution.Settings().intermediatePath.Free();
    GetGlobalSetting().globalIntermediatePath.Free();
    solution.SetPath(u"\\w\\s\\s.qsln");
    CQProject* app = Add(u"App", 0);
    app->SetProjectFilePath(u"\\w\\s\\app\\App.v2.qprj");
    // The folder lies below the solution's _int and not beside the project file in \w\s\app.
    EXPECT_EQ(Str(app->GetIntermediateFolder(out)), u"\\w\\s\\_int\\App\\");
    CQProject alone(nullptr, nullptr);
    alone.SetProjectFilePath(u"\\w\\alone.qprj");
    // A project without a solution has nowhere to put its folder, so the result is empty and not a
    // path beside its own file.
    EXPECT_EQ(Str(alone.GetIntermediateFolder(out)), u"");

    CQSolution unsaved;
    // A solution that has no path yet gives an empty result, and so does a project in it.
    EXPECT_EQ(Str(unsaved.GetIntermediatePath(out)), u"");
    CQProject* orphan = CQProject::CreateWithType(&unsaved, nullptr, u"P", u"\\w\\P.qprj", &unsaved.Root());
    unsaved.Root().AppendChild(orphan);
    EXPECT_EQ(Str(orphan->GetIntermediateFolder(out)), u"");
}

// The debugger operations use each platform's own interface.
TEST_F(SolutionOperationsTest, DebuggerOperationsReachThePlatformOfTheDebuggedProject) {
    std::string log;
    CFakeDebugger<IComAndroidProjectDebugger> android(log);
    CFakeDebugger<IComWinProjectDebugger> windows(log);
    CFakeDebugger<IComServerProjectDebugger> server(log);
    struct Platform {
        int kind;
        IComProjectDebuggerBase* debugger;
    } platforms[] = {{kPlatformAndroid, &android}, {kPlatformWindows, &windows}, {kPlatformServer, &server}};
    // EndDebugSession refuses to work for a solution that is not the one open in the host.
    host.openSolution = &solution;
    CQProject* app = Add(u"App", 0);
    EXPECT_EQ(solution.IsDebuggeeStoppedAtBreak(), 0);  // no session
    for (const Platform& platform : platforms) {
        CProjectTypeEntry entry;
        entry.platformKind = platform.kind;
        entry.debugger = platform.debugger;
        // The entry lives for one round of the loop, so the project gets a new one at the start of
        // each.
        app->SetTypeEntry(&entry);
        solution.DebugProjectName().Assign(u"App");
        // The platform's number serves as the answer, so the check below also shows that the
        // debugger's value is passed on unchanged.
        android.stoppedAtBreak = windows.stoppedAtBreak = server.stoppedAtBreak = platform.kind;
        log.clear();
        EXPECT_EQ(solution.IsDebuggeeStoppedAtBreak(), platform.kind);
        solution.ContinueDebuggee();
        // The three fakes share the log, so a single "break continue " means that one debugger was
        // asked and the other two were left alone.
        EXPECT_EQ(log, "break continue ");
        android.state = windows.state = server.state = kDebugStopped;
        log.clear();
        EXPECT_TRUE(solution.EndDebugSession());
        EXPECT_EQ(log, "state stop ");
        EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    }
    // Takes away the pointer to the last round's entry, which ended with the loop.
    app->SetTypeEntry(nullptr);
}

TEST_F(SolutionOperationsTest, CheckDebugSessionEndedWhileTheDebuggerRunsChangesNothing) {
    std::string log;
    CFakeDebugger<IComWinProjectDebugger> debugger(log);
    CProjectTypeEntry entry;
    entry.platformKind = kPlatformWindows;
    entry.debugger = &debugger;
    host.openSolution = &solution;
    Add(u"App", 0)->SetTypeEntry(&entry);
    solution.DebugProjectName().Assign(u"App");
    // A value other than zero, so that it can be seen both to stay while the debugger runs and to
    // be reset at the end.
    solution.DebugSessionWord() = 7;
    solution.SessionObjects().Append(
        new CPrgElementMark(CPrgElementMark::kFlagSessionObject, u"stop", 1, nullptr, nullptr));

    // With the debugger still running the check may ask for its state and do nothing else; the
    // lines below go through the name, word, marks and requests one by one.
    EXPECT_FALSE(solution.CheckDebugSessionEnded());
    EXPECT_EQ(log, "state ");
    EXPECT_EQ(Str(solution.DebugProjectName().GetText()), u"App");
    EXPECT_EQ(solution.DebugSessionWord(), 7u);
    EXPECT_EQ(solution.SessionObjects().GetCount(), 1);
    EXPECT_EQ(host.toolbarUpdates, 0);
    EXPECT_EQ(host.bookmarkRequests, 0);

    debugger.state = kDebugIdle;
    log.clear();
    EXPECT_TRUE(solution.CheckDebugSessionEnded());
    EXPECT_EQ(log, "state state ");  // asked again by the end of the session, not stopped
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    EXPECT_EQ(solution.DebugSessionWord(), 0u);
    EXPECT_EQ(solution.SessionObjects().GetCount(), 0);
    EXPECT_EQ(host.toolbarUpdates, 1);
    EXPECT_EQ(host.bookmarkRequests, 1);
    // The name was cleared by the end of the session, so a further check finds no session and
    // reports false.
    EXPECT_FALSE(solution.CheckDebugSessionEnded());
}

TEST_F(SolutionOperationsTest, EndingASessionKeepsOtherMarksAndNeedsTheOpenSolution) {
    solution.DebugProjectName().Assign(u"Gone");
    // A refused end must leave the project name in place, so the session can still be ended once
    // the solution is the open one.
    EXPECT_FALSE(solution.EndDebugSession());  // not the host's open solution
    EXPECT_FALSE(solution.CheckDebugSessionEnded());
    EXPECT_EQ(Str(solution.DebugProjectName().GetText()), u"Gone");

    host.openSolution = &solution;
    CPrgElementMarkArray& marks = solution.SessionObjects();
    // The flags 2, 3 and 2 contain the session's bit and go. Those with 0 and 1 stay in their old
    // order, which the two checks after the removal rely on.
    for (const std::int32_t flags : {0, 2, 1, 3, 2})
        marks.Append(new CPrgElementMark(flags, u"m", flags + 1, nullptr, nullptr));
    // A project without a debugger (here: none of that name) ends the session at once.
    EXPECT_TRUE(solution.CheckDebugSessionEnded());
    ASSERT_EQ(marks.GetCount(), 2);
    EXPECT_EQ(marks.GetMarkAt(0)->GetKindFlags(), 0);
    EXPECT_EQ(marks.GetMarkAt(1)->GetKindFlags(), 1);
    // Three marks are removed with one request, not one request per mark.
    EXPECT_EQ(host.bookmarkRequests, 1);
    EXPECT_FALSE(solution.EndDebugSession());  // no session any more

    // Without a mark of the session the bookmark list is not touched.
    solution.DebugProjectName().Assign(u"Gone");
    EXPECT_TRUE(solution.EndDebugSession());
    EXPECT_EQ(host.bookmarkRequests, 1);
    // The tool bars are updated for both ended sessions, whereas the bookmark count stayed at 1
    // because the second had no marks.
    EXPECT_EQ(host.toolbarUpdates, 2);
}

TEST_F(SolutionOperationsTest, ClosingTheOpenSolutionEndsItsSessionFirst) {
    std::string log;
    CFakeDebugger<IComWinProjectDebugger> debugger(log);
    CProjectTypeEntry entry;
    entry.platformKind = kPlatformWindows;
    entry.debugger = &debugger;
    host.openSolution = &solution;
    Add(u"App", 0)->SetTypeEntry(&entry);
    solution.DebugProjectName().Assign(u"App");
    solution.SessionObjects().Append(
        new CPrgElementMark(CPrgElementMark::kFlagSessionObject, u"stop", 1, nullptr, nullptr));
    debugger.state = kDebugStopped;

    // The debugger is reached through the debugged project's type entry, so the session must end
    // while the tree still holds that project; clearing the tree first would leave nothing to
    // stop.
    solution.Reset();
    EXPECT_EQ(log, "state stop ");  // the debugger was still there to stop
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    EXPECT_EQ(solution.SessionObjects().GetCount(), 0);
    EXPECT_EQ(host.toolbarUpdates, 1);
    EXPECT_EQ(host.bookmarkRequests, 1);
    EXPECT_EQ(solution.Root().GetChildCount(), 0);
}

TEST_F(SolutionOperationsTest, RenamingFollowsTheSessionAndRemovingEndsIt) {
    std::string log;
    CFakeDebugger<IComServerProjectDebugger> debugger(log);
    CProjectTypeEntry entry;
    entry.platformKind = kPlatformServer;
    entry.debugger = &debugger;
    host.openSolution = &solution;
    CQProject* app = Add(u"App", 0);
    app->SetTypeEntry(&entry);
    solution.DebugProjectName().Assign(u"App");
    solution.RenameProject(app, u"Server");
    app->SetName(u"Server");
    EXPECT_EQ(Str(solution.DebugProjectName().GetText()), u"Server");
    // Renaming moves the session to the new name without a single call to the debugger, so the
    // running session is not disturbed.
    EXPECT_TRUE(log.empty());
    // The removed project is the debugged one, so its session ends by the usual route: the state
    // is asked and, as the debugger is not idle, it is stopped.
    solution.RemoveProject(app);
    EXPECT_EQ(log, "state stop ");
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
}
