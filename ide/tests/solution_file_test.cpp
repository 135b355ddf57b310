// Solution files: a whole solution saved, closed and opened again, the history file beside it, and
// the edge cases of names, missing projects, dependences, read-only files and failed loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"

using namespace fake_solution_host;
namespace fs = std::filesystem;

namespace {

// These tests drive CQSolution against real files in a scratch folder: a solution is built in
// memory or written as text, saved or opened, and then judged by its tree, its stored keys and the
// boxes the fake host recorded. Describe flattens a solution into lines, so two states can be
// compared as plain vectors. KeysOf and the property tables read the saved files directly, which
// checks the stored form apart from the loader. Each test gets a new folder, host and solution
// from the fixture, so box counts start from nothing.
std::string Text(const CWString& text) { return Utf8(text.GetText()); }

// One line per node and entry, depth first: what a reopened solution must reproduce.
void DescribeTree(const CQFilter& filter, const std::string& indent, std::vector<std::string>& out) {
    // The indent is part of the line, so a node that keeps its name but moves to another depth
    // also makes two descriptions differ.
    std::string line = indent + Utf8(filter.GetName()) + (filter.IsCollapsed() ? " collapsed" : "");
    if (filter.IsModuleFolder()) line += " module " + Utf8(filter.GetGroupFile());
    if (filter.GetKind() == CQFilter::kKindProject) {
        // The cast is valid because the kind was checked just before; a plain filter has no
        // project path, build order or dependences to read.
        const auto& project = static_cast<const CQProject&>(filter);
        CWString depends;
        // Join writes into depends and its result is converted within the same statement, so the
        // buffer must be declared before it.
        line += " project " + Utf8(project.GetProjectFilePath()) + " order " +
                std::to_string(project.GetBuildOrder()) + " needs " + Utf8(project.DependsOn().Join(depends));
    }
    out.push_back(line);
    for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i) {
        const CQDocFile& entry = *filter.GetDocFileAt(i);
        // Of the entry's settings just needCompile is shown, as a trailing "no" when it is off; a
        // test about another setting has to check it separately.
        out.push_back(indent + "  doc " + Utf8(entry.GetPath()) +
                      (entry.Settings().needCompile ? "" : " no"));
    }
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i)
        DescribeTree(*filter.GetChildAt(i), indent + "  ", out);
}

// The solution's settings are not part of the description, which is why the tests check the active
// project's name on their own.
std::vector<std::string> Describe(const CQSolution& solution) {
    std::vector<std::string> lines{Utf8(solution.GetName())};
    DescribeTree(solution.Root(), "", lines);
    return lines;
}

// The keys are read through the table that does not sort, so that they come out in file order; a
// sorting table would make the order check pass for a badly ordered file.
std::vector<std::string> KeysOf(const std::u16string& path) {
    CNotSortedTextPropertyTable table;
    EXPECT_TRUE(table.LoadFile(path.c_str()));
    std::vector<std::string> keys;
    for (std::int64_t i = 0; i < table.GetStore()->GetCount(); ++i)
        keys.push_back(Utf8(table.GetStore()->GetKeyAt(i)));
    return keys;
}

class SolutionFile : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder.OsFile("work/s")); }
    std::u16string SlnPath() const { return folder.File("work/s/s.qsln"); }
    // A solution file with the given lines after its version.
    std::u16string WriteSolution(const std::string& lines) {
        // The version line is supplied here, so callers pass just what follows it. The test of
        // refused files writes its own text because it varies this very line.
        return WriteFile(folder, "work/s/s.qsln", "doc_format_version = 1\n" + lines);
    }
    // A project file of the alpha type named name at path.
    std::u16string WriteProject(const std::string& path, const std::string& name) {
        // The name is inserted without quotes, so pass plain words such as A or P.
        return WriteFile(folder, path,
                         "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                         "root_filter.name = " +
                             name + "\nroot_filter.type = project\n");
    }
    // Gives the full path of a scratch file as UTF-8, ready to compare with a value or path that
    // is expected to be absolute.
    std::string Stored(const std::string& name) const { return Utf8(folder.File(name).c_str()); }

    // The order of these members matters: the host is built from the folder, and since members are
    // destroyed in reverse, the solution goes before the host and the folder.
    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CWString error;
};

}  // namespace

TEST_F(SolutionFile, ASolutionSurvivesSaveResetAndOpen) {
    const std::string classLib = "inst/plugins/alpha/classlib/";
    // Module a names b.qgrp as its dependence, so adding a alone must bring in both modules. They
    // become the second and third child of project A, after src.
    WriteFile(folder, classLib + "ui/a.qgrp",
              "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nname = modA\n"
              "file.name = a1.q\ndependence = b.qgrp\n");
    WriteFile(
        folder, classLib + "ui/b.qgrp",
        "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nname = modB\nfile.name = "
        "b1.q\n");
    for (const char* doc :
         {"work/s/a/src/a.q", "inst/plugins/alpha/classlib/lib.q", "work/readme.txt", "work/b/b.q",
          "inst/plugins/alpha/classlib/ui/a1.q", "inst/plugins/alpha/classlib/ui/b1.q"})
        WriteFile(folder, doc, "");
    ASSERT_TRUE(solution.Create(u"s", SlnPath().c_str(), &error)) << Text(error);
    EXPECT_FALSE(solution.IsModified());

    CQFilter& root = solution.Root();
    CQProject* a =
        root.AddNewProject(&solution, host.Type(kAlphaType), u"A", folder.File("work/s/a/a.qprj").c_str());
    // AddChildFilter returns the new filter, so the calls nest: libs is the root's second child
    // after project A, and inner is the first child of libs. The long key checked further down
    // follows from this.
    CQFilter* inner = root.AddChildFilter(u"libs")->AddChildFilter(u"inner");
    inner->SetCollapsed(true);
    CQProject* b =
        inner->AddNewProject(&solution, host.Type(kBetaType), u"B", folder.File("work/b/b.qprj").c_str());
    ASSERT_TRUE(a && b);
    a->SetBuildOrder(-3);
    // B stands later and deeper in the tree than A, so the dependence has to survive as a name and
    // not as a position.
    a->DependsOn().Add(u"B");
    CQFilter* src = a->AddChildFilter(u"src");
    src->SetCollapsed(true);
    src->AddDocFile(folder.File("work/s/a/src/a.q").c_str())->Settings().needCompile = false;
    a->AddDocFile(folder.File(classLib + "lib.q").c_str());
    b->AddDocFile(folder.File("work/b/b.q").c_str());
    root.AddDocFile(folder.File("work/readme.txt").c_str());
    // The modules are added after src so that they take the numbers 2 and 3 that the loop over the
    // stored keys expects.
    ASSERT_NE(CQFilter::AddModule(a, folder.File(classLib + "ui/a.qgrp").c_str(), nullptr, nullptr, &error),
              nullptr)
        << Text(error);
    // B is chosen because it is not the first project: after reopening, a lost setting would show
    // up as A.
    solution.Settings().activeProjectName.Assign(u"B");
    // Sets the flag explicitly, so that the check after saving proves that the save cleared it.
    solution.SetModified(true);
    CUniqueTextPropertyTable history;
    history.GetStore()->Set(u"last_doc", u"a.q");
    ASSERT_TRUE(solution.SaveToFile(SlnPath().c_str(), &history, &error)) << Text(error);
    EXPECT_FALSE(solution.IsModified());
    // Taken after the save, so it also holds whatever the save itself did to the tree.
    const std::vector<std::string> before = Describe(solution);

    // Keys ascend in every file; documents are stored relative, with "*" or absolute; module folders
    // keep only their module file.
    for (const std::u16string& path :
         {SlnPath(), folder.File("work/s/a/a.qprj"), folder.File("work/b/b.qprj")}) {
        const std::vector<std::string> keys = KeysOf(path);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << Utf8(path.c_str());
    }
    CSortedTextPropertyTable sln, prj;
    ASSERT_TRUE(sln.LoadFile(SlnPath().c_str()));
    ASSERT_TRUE(prj.LoadFile(folder.File("work/s/a/a.qprj").c_str()));
    // The readme lies outside the solution's folder and is stored with its full path. A project
    // file outside that folder is treated differently: B is written as a path going up with "..".
    EXPECT_EQ(Utf8(sln.GetValue(u"root_filter.files.file1.file_name", u"")), Stored("work/readme.txt"));
    EXPECT_EQ(Utf8(sln.GetValue(u"root_filter.child_filter.filter1.project_file_name", u"")), "a\\a.qprj");
    EXPECT_EQ(Utf8(sln.GetValue(u"root_filter.child_filter.filter2.child_filter.filter1.child_filter.filter1."
                                u"project_file_name",
                                u"")),
              "..\\b\\b.qprj");
    EXPECT_EQ(Utf8(sln.GetValue(u"property.settings.active_project_name", u"")), "B");
    // Documents of a project are relative to the project file's folder, work/s/a, and not to the
    // solution's, hence src\a.q without a leading a.
    EXPECT_EQ(Utf8(prj.GetValue(u"root_filter.child_filter.filter1.files.file1.file_name", u"")), "src\\a.q");
    // The star stands for the installation folder: inst/plugins/alpha/classlib/lib.q becomes
    // "*plugins\alpha\classlib\lib.q".
    EXPECT_EQ(Utf8(prj.GetValue(u"root_filter.files.file1.file_name", u"")),
              "*plugins\\alpha\\classlib\\lib.q");
    for (int module : {2, 3}) {
        // Adding to the character 0 gives one digit, which works for the numbers 2 and 3 but would
        // not for 10 or more.
        const std::u16string prefix = u"root_filter.child_filter.filter" + std::u16string(1, u'0' + module);
        EXPECT_NE(prj.GetStore()->FindLast((prefix + u".group_file_name").c_str()), -1);
        // A module's documents come from its .qgrp file on loading. The descriptions compared
        // after reopening show that they are back although the project file does not list them.
        EXPECT_EQ(prj.GetStore()->FindLast((prefix + u".files.file1.file_name").c_str()), -1);
    }
    EXPECT_TRUE(fs::exists(folder.OsFile("work/s/s.qhistory")));

    // Empties the tree and the path first, so that whatever is found after opening must have come
    // from the files.
    solution.Reset();
    EXPECT_EQ(solution.Root().GetChildCount(), 0);
    EXPECT_TRUE(IsEmptyText(solution.GetPath()));
    CUniqueTextPropertyTable reread;
    ASSERT_TRUE(solution.Open(SlnPath().c_str(), &reread, true));
    EXPECT_EQ(Describe(solution), before);
    EXPECT_EQ(Utf8(reread.GetValue(u"last_doc", u"")), "a.q");
    EXPECT_EQ(Utf8(solution.Settings().activeProjectName.GetText()), "B");
    // Opening fills the tree through many additions, none of which may leave the solution marked
    // as changed.
    EXPECT_FALSE(solution.IsModified());

    // A deleted project file: the project stays, unloaded and named after its file, with a warning;
    // the solution is not changed by it.
    fs::remove(folder.OsFile("work/b/b.qprj"));
    solution.Reset();
    ASSERT_TRUE(solution.Open(SlnPath().c_str(), nullptr, false));
    EXPECT_FALSE(solution.IsModified());
    EXPECT_EQ(solution.Root().FindChildByName(u"B", CQFilter::kAnyKind, nullptr), nullptr);
    // The project's own name was stored in the deleted file, so the file name b.qprj supplies "b".
    // The failed search for "B" just before shows that the lookup tells upper and lower case
    // apart.
    const CQFilter* unloaded = solution.Root().FindChildByName(u"b", CQFilter::kKindProject, nullptr);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_TRUE(static_cast<const CQProject*>(unloaded)->IsUnloaded());
    // The folder around the missing project must stay, or the next save would lose part of the
    // solution's structure.
    EXPECT_NE(solution.Root().FindChildByName(u"inner", CQFilter::kAnyKind, nullptr), nullptr);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, ISolutionHost::kBoxWarning);
    EXPECT_NE(host.boxes[0].second.find("b.qprj"), std::string::npos) << host.boxes[0].second;
    ASSERT_EQ(host.waits.size(), 2u);
    EXPECT_NE(host.waits[0].find("正在载入解决方案"), std::string::npos) << host.waits[0];
    // The active project fell back to the first one.
    EXPECT_EQ(Utf8(solution.Settings().activeProjectName.GetText()), "A");
}

TEST_F(SolutionFile, RefusedFilesLeaveTheOpenSolutionAlone) {
    WriteProject("work/s/a/a.qprj", "A");
    // The backslashes are escaped twice, once for C++ and once for the file format: four in this
    // source are two in the file and one in the path that is read.
    WriteSolution(
        "name = s\nroot_filter.name = root\nroot_filter.child_filter.num_child_filters = 1\n"
        "root_filter.child_filter.filter1.type = project\n"
        "root_filter.child_filter.filter1.project_file_name = \"a\\\\a.qprj\"\n");
    ASSERT_TRUE(solution.Open(SlnPath().c_str(), nullptr, true));
    const std::vector<std::string> open = Describe(solution);
    // The first three contents are refused without any text in error: a name with a space, another
    // version and no version. The fourth has a valid head but a count of 70000 files, and that
    // refusal is explained.
    const struct {
        std::string content;
        bool withMessage;
    } cases[] = {
        {"doc_format_version = 1\nname = \"a b\"\n", false},
        {"doc_format_version = 2\nname = s\n", false},
        {"name = s\n", false},
        {"doc_format_version = 1\nname = s\nroot_filter.name = root\nroot_filter.files.num_files = 70000\n",
         true},
    };
    for (const auto& c : cases) {
        const std::u16string other = WriteFile(folder, "work/o/o.qsln", c.content);
        // Text left from an earlier case would make the emptiness check below meaningless.
        error.Free();
        EXPECT_FALSE(solution.LoadFromFile(other.c_str(), nullptr, &error)) << c.content;
        EXPECT_EQ(error.IsEmpty(), !c.withMessage) << c.content;
        // A load must not clear the open tree before the new file is accepted; the same
        // description after a refusal shows that nothing was lost.
        EXPECT_EQ(Describe(solution), open) << c.content;
        EXPECT_EQ(std::u16string(solution.GetPath()), SlnPath());
    }
    EXPECT_FALSE(solution.LoadFromFile(folder.File("work/none.qsln").c_str(), nullptr, &error));
    EXPECT_FALSE(solution.Open(folder.File("work/none.qsln").c_str(), nullptr, false));
    // The single box comes from Open with its last argument false. The LoadFromFile calls before
    // it report through their result and error and show none.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, ISolutionHost::kBoxError);
}

TEST_F(SolutionFile, ProjectReferences) {
    WriteProject("work/p/p.qprj", "P");
    WriteSolution(
        "name = root\nroot_filter.name = root\nroot_filter.child_filter.num_child_filters = 3\n"
        "root_filter.child_filter.filter1.type = project\n"
        "root_filter.child_filter.filter1.project_file_name = \"..\\\\p\\\\p.qprj\"\n"
        "root_filter.child_filter.filter1.projects_dependent = \"a, b,,c \"\n"
        "root_filter.child_filter.filter1.build_order = \"-2\"\n"
        "root_filter.child_filter.filter2.type = project\n"
        "root_filter.child_filter.filter3.type = project\n"
        "root_filter.child_filter.filter3.project_file_name = \"gone.qprj\"\n"
        "root_filter.child_filter.filter3.projects_dependent = P\n");
    // The second reference has no file, the third no project file: both stay as unloaded projects and
    // are named.
    EXPECT_FALSE(solution.Open(SlnPath().c_str(), nullptr, true));
    EXPECT_FALSE(solution.IsModified());
    // Open returned false, yet the tree is filled: here the result tells that some projects could
    // not be loaded, not that the solution was refused.
    ASSERT_EQ(solution.Root().GetChildCount(), 3);
    for (std::int64_t i = 1; i < 3; ++i)
        EXPECT_TRUE(static_cast<const CQProject*>(solution.Root().GetChildAt(i))->IsUnloaded()) << i;
    const auto* p = static_cast<const CQProject*>(solution.Root().GetChildAt(0));
    EXPECT_EQ(Utf8(p->GetProjectFilePath()), Stored("work/p/p.qprj"));
    EXPECT_EQ(p->GetBuildOrder(), -2);
    ASSERT_EQ(p->DependsOn().GetCount(), 3);
    // The stored list "a, b,,c " gives three names: the gap between the two commas adds no entry
    // and the blanks around names are cut off. Saving then writes it as "a, b, c".
    EXPECT_EQ(Utf8(p->DependsOn().GetAt(2)), "c");
    EXPECT_EQ(p->GetSolution(), &solution);
    EXPECT_EQ(p->GetParent(), &solution.Root());

    // Saving with two unloaded projects in the tree must not drop them: the count stays 3 and the
    // missing file keeps its path and dependences, so the reference works again once the file is
    // back.
    ASSERT_TRUE(solution.Save(SlnPath().c_str(), nullptr, true));
    CSortedTextPropertyTable table;
    ASSERT_TRUE(table.LoadFile(SlnPath().c_str()));
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.filter1.project_file_name", u"")),
              "..\\p\\p.qprj");
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.filter1.projects_dependent", u"")), "a, b, c");
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.filter1.build_order", u"")), "-2");
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.num_child_filters", u"")), "3");
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.filter3.project_file_name", u"")), "gone.qprj");
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.child_filter.filter3.projects_dependent", u"")), "P");
}

TEST_F(SolutionFile, ASaveToAReadOnlyFileFailsAndKeepsTheSolutionModified) {
    ASSERT_TRUE(solution.Create(u"s", SlnPath().c_str(), &error));
    const std::u16string readOnly = WriteFile(folder, "work/ro/ro.qsln", "old");
    // With the default option these permissions replace the old ones, leaving the owner the right
    // to read and nothing else.
    fs::permissions(folder.OsFile("work/ro/ro.qsln"), fs::perms::owner_read);
    solution.SetModified(true);
    EXPECT_FALSE(solution.SaveToFile(readOnly.c_str(), nullptr, &error));
    EXPECT_NE(Text(error).find("ro.qsln"), std::string::npos);
    // The change is still unsaved, so a failed save may neither clear the flag nor, as the next
    // check shows, move the solution to the new path.
    EXPECT_TRUE(solution.IsModified());
    EXPECT_EQ(std::u16string(solution.GetPath()), SlnPath());
    EXPECT_EQ(ReadFile(readOnly), "old");
    // Save with its last argument false puts the failure in a box, while SaveToFile above just
    // filled error.
    EXPECT_FALSE(solution.Save(readOnly.c_str(), nullptr, false));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find("ro.qsln"), std::string::npos);

    // Creating needs a valid name and a path.
    EXPECT_FALSE(solution.Create(u"a b", SlnPath().c_str(), &error));
    EXPECT_FALSE(solution.Create(u"s", u"", &error));
    EXPECT_FALSE(solution.CreateWithMessage(u"s", readOnly.c_str(), false));
    // One box is from Save and one from CreateWithMessage; the two refused Create calls add none.
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(SolutionFile, TheHistoryFileLiesBesideTheSolution) {
    // Usually the text after the last dot is replaced, so a.b.qsln keeps a.b. The ending .9.png
    // counts as one extension and goes as a whole, and a dot in a folder name is not taken for the
    // start of an extension.
    const struct {
        const WCHAR* solution;
        const WCHAR* history;
    } cases[] = {{u"\\s\\s.qsln", u"\\s\\s.qhistory"},
                 {u"\\s\\a.b.qsln", u"\\s\\a.b.qhistory"},
                 {u"\\s\\pic.9.png", u"\\s\\pic.qhistory"},
                 {u"\\s.d\\plain", u"\\s.d\\plain.qhistory"}};
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(std::u16string(MakeSolutionHistoryPath(c.solution, out)), c.history) << Utf8(c.solution);
    }
}

TEST_F(SolutionFile, PlugInsMakeFillAndGiveBackDetachedSolutions) {
    CQuarrDevHost owner;
    const std::u16string path = folder.File("work/s/detached.qsln");
    // Together with the 64 letters accepted below, this fixes the longest valid name at 64
    // characters.
    const std::u16string longName(65, u'a');
    for (const std::u16string& name : {std::u16string(), std::u16string(u"a b"), longName})
        EXPECT_EQ(owner.CreateSolutionObject(name.c_str(), path.c_str()), nullptr) << Utf8(name.c_str());
    EXPECT_EQ(owner.CreateSolutionObject(u"detached", u""), nullptr);
    // The arguments must be checked before anything is written, so refused calls leave no file
    // behind.
    EXPECT_FALSE(fs::exists(folder.OsFile("work/s/detached.qsln")));

    CQSolution* made = owner.CreateSolutionObject(std::u16string(64, u'a').c_str(), path.c_str());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(fs::exists(folder.OsFile("work/s/detached.qsln")));
    const std::u16string project = folder.File("work/s/p.qprj");
    ASSERT_NE(made->Root().AddNewProject(made, host.Type(kAlphaType), u"p", project.c_str()), nullptr);
    // The project was added after the file was created, so releasing with TRUE has to save it: the
    // reload below finds one child. The pointer is not used after this call.
    EXPECT_EQ(owner.ReleaseSolutionObject(made, TRUE), 1);

    ASSERT_TRUE(solution.LoadFromFile(path.c_str(), nullptr, &error)) << Text(error);
    EXPECT_EQ(solution.Root().GetChildCount(), 1);
    EXPECT_EQ(owner.ReleaseSolutionObject(nullptr, TRUE), 0);
    CMTextArray docs;
    EXPECT_EQ(
        owner.ListProjectDocFiles(project.c_str(), kAlphaType, nullptr, 0, nullptr, nullptr, &docs, &error),
        0);
}
