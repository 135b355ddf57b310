// The operations of the solution tree that write or read files: new projects, copies of projects, the
// placeholder project of a solution made around a project file, closing a solution, its path and the
// correction of its active project.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/text_property_table.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"
#include "port/os_path.h"

using namespace fake_solution_host;
namespace fs = std::filesystem;

namespace {

// The members are built in the order written and destroyed in reverse: host needs folder at
// construction, and solution goes before the host and the folder it was used with.
class SolutionTreeFiles : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder.OsFile("work/p")); }
    // Takes the file relative to the scratch folder and returns null whenever AddNewProject
    // refuses, so tests can check refusals through it too.
    CQProject* NewProject(CQFilter& parent, const WCHAR* name, const std::string& file) {
        return parent.AddNewProject(&solution, host.Type(kAlphaType), name, folder.File(file).c_str());
    }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CWString error;
};

}  // namespace

TEST_F(SolutionTreeFiles, AddNewProjectWritesTheProjectFileAtOnce) {
    CQFilter& root = solution.Root();
    // Each row spoils one argument and leaves the rest usable: no solution, no type, a name
    // starting with a digit, an empty file path. A refusal can thus have only one cause.
    const struct {
        CQSolution* solution;
        const CProjectTypeEntry* type;
        const WCHAR* name;
        std::string file;
    } refused[] = {
        {nullptr, host.Type(kAlphaType), u"p", "work/p/a.qprj"},
        {&solution, nullptr, u"p", "work/p/b.qprj"},
        {&solution, host.Type(kAlphaType), u"1p", "work/p/c.qprj"},
        {&solution, host.Type(kAlphaType), u"p", ""},
    };
    for (const auto& c : refused) {
        // The empty path has to arrive empty, so it is not joined to the scratch folder. It also
        // names no file to look for afterwards.
        const std::u16string file = c.file.empty() ? u"" : folder.File(c.file);
        EXPECT_EQ(root.AddNewProject(c.solution, c.type, c.name, file.c_str()), nullptr) << c.file;
        if (!c.file.empty()) {
            EXPECT_FALSE(fs::exists(folder.OsFile(c.file))) << c.file;
        }
    }
    EXPECT_EQ(root.GetChildCount(), 0);

    CQProject* project = NewProject(root, u"应用", "work/p/app.qprj");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(root.GetChildAt(0), project);
    CWString name;
    CSortedTextPropertyTable table;
    // Nothing has been saved explicitly, so a table that loads here proves that AddNewProject
    // itself wrote the file. The Chinese name also has to survive the trip through the file.
    ASSERT_TRUE(table.LoadFile(folder.File("work/p/app.qprj").c_str()));
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.name", u"")), "应用");
    EXPECT_EQ(Utf8(table.GetValue(u"project_identifier", u"")), Utf8(kAlphaType));

    // A project file that cannot be written leaves no project behind.
    WriteFile(folder, "work/p/ro.qprj", "old");
    // By default permissions() replaces all the bits, so only reading by the owner remains.
    fs::permissions(folder.OsFile("work/p/ro.qprj"), fs::perms::owner_read);
    EXPECT_EQ(NewProject(root, u"ro", "work/p/ro.qprj"), nullptr);
    // The one child left is the project added before.
    EXPECT_EQ(root.GetChildCount(), 1);

    // 255 children are the most a filter holds.
    CQFilter* full = root.AddChildFilter(u"full");
    // All the children share one name, which AddChildFilter accepts: the limit is on their count,
    // not on distinct names.
    for (int i = 0; i < CQFilter::kMaxChildren; ++i) ASSERT_NE(full->AddChildFilter(u"f"), nullptr);
    // Name, type and path are all usable here, so only the full parent can cause the refusal. It
    // must not leave a file on disk either.
    EXPECT_EQ(NewProject(*full, u"late", "work/p/late.qprj"), nullptr);
    EXPECT_FALSE(fs::exists(folder.OsFile("work/p/late.qprj")));
}

TEST_F(SolutionTreeFiles, ACopiedProjectGetsANumberedFileAndAUniqueName) {
    CQProject* app = NewProject(solution.Root(), u"App", "work/p/app.qprj");
    // Takes both the name App1 and the file app1.qprj, so the copy of App has to go on to number 2
    // for each.
    ASSERT_NE(NewProject(solution.Root(), u"App1", "work/p/app1.qprj"), nullptr);
    ASSERT_NE(app, nullptr);
    // The build order, the stored setting and the entry's option are set to recognisable values,
    // so that the checks below can tell copied values from fresh ones.
    app->SetBuildOrder(4);
    app->DependsOn().Add(u"lib");
    app->Settings().GetStore()->Set(u"out", u"x");
    app->AddChildFilter(u"src")->AddDocFile(folder.File("work/p/src/a.q").c_str())->Settings().needCompile =
        false;
    CQFilter* target = solution.Root().AddChildFilter(u"copies");

    // The copy belongs to no tree yet, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<CQFilter> copy(app->CloneInto(target));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetKind(), CQFilter::kKindProject);
    auto& project = static_cast<CQProject&>(*copy);
    EXPECT_EQ(Utf8(project.GetName()), "App2");
    EXPECT_EQ(Utf8(project.GetProjectFilePath()), Utf8(folder.File("work/p/app2.qprj").c_str()));
    EXPECT_EQ(project.GetSolution(), &solution);
    EXPECT_EQ(project.GetBuildOrder(), 4);
    EXPECT_EQ(Utf8(project.Settings().GetValue(u"out", u"")), "x");
    ASSERT_EQ(project.GetChildCount(), 1);
    EXPECT_FALSE(project.GetChildAt(0)->GetDocFileAt(0)->Settings().needCompile);
    EXPECT_EQ(target->GetChildCount(), 0);  // the caller appends it

    // Reading the copy's file into a separate project shows that CloneInto wrote it, and wrote it
    // with the new name rather than with App.
    CQProject reread(&solution, nullptr);
    ASSERT_TRUE(reread.LoadFromFile(project.GetProjectFilePath(), nullptr, &error));
    EXPECT_EQ(Utf8(reread.GetName()), "App2");

    // A project whose file is gone would hand its copy that same file: no copy.
    CQProject* ghost = CQProject::CreateWithType(&solution, host.Type(kAlphaType), u"Ghost",
                                                 folder.File("work/p/ghost.qprj").c_str(), &solution.Root());
    solution.Root().AppendChild(ghost);
    EXPECT_EQ(ghost->CloneInto(target), nullptr);
    EXPECT_FALSE(fs::exists(folder.OsFile("work/p/ghost.qprj")));
}

TEST_F(SolutionTreeFiles, APlaceholderProjectWritesOnlyItsReference) {
    // The name Real is found only inside this file. The solution is named p, so seeing Real later
    // means that the file was read.
    const std::u16string projectFile = WriteFile(
        folder, "work/p/p.qprj",
        "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nroot_filter.name = Real\n"
        "root_filter.type = project\n");
    const std::string before = ReadFile(projectFile);
    solution.Reset();
    solution.SetName(u"p");
    // The dummy is given just a path. Saving the solution must store that reference and leave the
    // bytes of the project file as they were.
    auto* dummy = new CQDummyProject(&solution, &solution.Root());
    dummy->SetProjectFilePath(projectFile.c_str());
    solution.Root().AppendChild(dummy);
    ASSERT_TRUE(solution.SaveToFile(folder.File("work/p/p.qsln").c_str(), nullptr, &error));
    EXPECT_EQ(ReadFile(projectFile), before);

    ASSERT_TRUE(solution.Open(folder.File("work/p/p.qsln").c_str(), nullptr, true));
    // Still one child: opening replaces the tree that held the dummy instead of adding to it.
    ASSERT_EQ(solution.Root().GetChildCount(), 1);
    EXPECT_EQ(Utf8(solution.Root().GetChildAt(0)->GetName()), "Real");
}

TEST_F(SolutionTreeFiles, ResetAndPath) {
    ASSERT_TRUE(solution.Create(u"s", folder.File("work/s.qsln").c_str(), &error));
    solution.Root().AddChildFilter(u"f");
    solution.Root().SetName(u"top");
    solution.SetModified(true);
    solution.Settings().intermediatePath.Assign(u"tmp");
    solution.Reset();
    EXPECT_FALSE(solution.IsModified());
    EXPECT_TRUE(IsEmptyText(solution.GetPath()));
    EXPECT_TRUE(IsEmptyText(solution.GetName()));
    EXPECT_EQ(solution.Root().GetChildCount(), 0);
    // Reset empties the root but keeps the root's own name, while the solution's name is cleared.
    EXPECT_EQ(Utf8(solution.Root().GetName()), "top");
    EXPECT_TRUE(solution.Settings().intermediatePath.IsEmpty());
    // The settings are cleared but must keep their owner, because ValidateActiveProject finds the
    // projects through it.
    EXPECT_EQ(solution.Settings().GetOwner(), &solution);

    // A relative path is completed with the current directory in backslash form: in /tmp it
    // becomes \tmp\rel\s.qsln. One that starts with a backslash is kept as it is.
    solution.SetPath(u"rel\\s.qsln");
    const std::u16string current = FromOsPath(fs::current_path().string());
    EXPECT_EQ(std::u16string(solution.GetPath()), current + u"\\rel\\s.qsln");
    solution.SetPath(u"\\abs\\s.qsln");
    EXPECT_EQ(std::u16string(solution.GetPath()), u"\\abs\\s.qsln");
}

TEST_F(SolutionTreeFiles, ValidateActiveProject) {
    CQSolutionSetting& setting = solution.Settings();
    // With no project in the tree there is nothing to correct the name to, so it is emptied and
    // the result is null.
    setting.activeProjectName.Assign(u"x");
    EXPECT_EQ(setting.ValidateActiveProject(), nullptr);
    EXPECT_TRUE(setting.activeProjectName.IsEmpty());

    CQFilter* group = solution.Root().AddChildFilter(u"group");
    // Deep is added first and lies in the root's first child, yet Top is the fallback below: a
    // project directly under the root wins over a deeper one.
    for (const auto& [parent, name] : {std::pair{group, u"Deep"}, std::pair{&solution.Root(), u"Top"}}) {
        auto* project = new CQProject(&solution, parent);
        project->SetName(name);
        parent->AppendChild(project);
    }
    // Only the exact name of a project is kept. A different case, an empty name and the name of a
    // folder are all replaced by Top.
    const struct {
        const WCHAR* active;
        std::string corrected;
    } cases[] = {{u"Deep", "Deep"}, {u"deep", "Top"}, {u"", "Top"}, {u"group", "Top"}};
    for (const auto& c : cases) {
        setting.activeProjectName.Assign(c.active);
        ASSERT_NE(setting.ValidateActiveProject(), nullptr);
        EXPECT_EQ(Utf8(setting.activeProjectName.GetText()), c.corrected) << Utf8(c.active);
    }
    // Without an owning solution there are no projects to search, so even a name that exists in
    // the other solution gives null.
    CQSolutionSetting detached(nullptr);
    detached.activeProjectName.Assign(u"Top");
    EXPECT_EQ(detached.ValidateActiveProject(), nullptr);
}
