// Project files and the filter node form: versions, repeated keys, limits, node types, stored paths in
// every form, missing documents and module folders that keep only their module file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "ide/solution/project_file_identifier.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/stored_doc_path.h"
#include "ide/tests/fake_solution_host.h"

using namespace fake_solution_host;

namespace {

std::string Text(const CWString& text) { return Utf8(text.GetText()); }

// Fixture for reading and writing project files. WriteProject puts a file into the scratch folder,
// Load reads it into a new object, and project and error stay there for the test to look at. The
// scratch folder and the fake host stand first among the members, so they are built before the
// project member and destroyed after it.
class ProjectFile : public testing::Test {
protected:
    // A project file of the alpha type in work\p\x.qprj with the given lines after the version lines.
    std::u16string WriteProject(const std::string& lines, const std::string& version = "1") {
        std::string text = "project_identifier = \"test.qproject.alpha.1\"\n" + lines;
        // An empty version leaves the key out of the file altogether, which gives the case of a
        // file without a version; other text, even x, is written as it stands.
        if (!version.empty()) text = "doc_format_version = " + version + "\n" + text;
        return WriteFile(folder, "work/p/x.qprj", text);
    }
    // Reads a project file alone into a fresh project.
    bool Load(const std::u16string& path) {
        // A new object per load keeps the children and settings of an earlier load out of the next
        // check. The error is emptied for the same reason, since several tests load more than once
        // and then look at its text.
        project = std::make_unique<CQProject>(nullptr, nullptr);
        error.Free();
        return project->LoadFromFile(path.c_str(), nullptr, &error);
    }
    // Gives the paths in the order of the filter's own entries, unsorted, so comparing two results
    // checks the order too. Child filters are not entered.
    std::vector<std::string> DocPaths(const CQFilter& filter) const {
        std::vector<std::string> paths;
        for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i)
            paths.push_back(Utf8(filter.GetDocFileAt(i)->GetPath()));
        return paths;
    }
    std::string Stored(const std::string& name) const { return Utf8(folder.File(name).c_str()); }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    std::unique_ptr<CQProject> project;
    CWString error;
};

}  // namespace

TEST_F(ProjectFile, VersionsOtherThanOneAreRefusedWithoutAMessage) {
    // A higher number, a lower one, text that is no number and a missing key are refused alike.
    // The error stays empty in all five cases, so a caller learns of the refusal from the return
    // value alone.
    const struct {
        std::string version;
        bool loads;
    } cases[] = {{"1", true}, {"2", false}, {"", false}, {"x", false}, {"0", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Load(WriteProject("root_filter.name = p\nroot_filter.type = project\n", c.version)),
                  c.loads)
            << c.version;
        EXPECT_TRUE(error.IsEmpty()) << c.version;
    }
    // A path with no file behind it is refused in the same silent way.
    EXPECT_FALSE(Load(folder.File("work/none.qprj")));
    EXPECT_TRUE(error.IsEmpty());
}

TEST_F(ProjectFile, AnUnknownProjectTypeIsNamed) {
    // Written by hand because WriteProject puts the alpha identifier into its files. Unlike a
    // wrong version, an identifier the host has no type for must leave a message, with both the
    // identifier and the file's name in it.
    WriteFile(folder, "work/p/y.qprj",
              "doc_format_version = 1\nproject_identifier = \"other.1\"\nroot_filter.name = p\n");
    project = std::make_unique<CQProject>(nullptr, nullptr);
    EXPECT_FALSE(project->LoadFromFile(folder.File("work/p/y.qprj").c_str(), nullptr, &error));
    EXPECT_NE(Text(error).find("other.1"), std::string::npos);
    EXPECT_NE(Text(error).find("y.qprj"), std::string::npos);
}

TEST_F(ProjectFile, AKeyWrittenTwiceKeepsTheLaterValue) {
    ASSERT_TRUE(Load(WriteProject("root_filter.name = first\nroot_filter.name = second\n")));
    EXPECT_EQ(Utf8(project->GetName()), "second");
    // Loading also turns the identifier line into the host's type entry and keeps the path it was
    // given as the project's file path.
    EXPECT_EQ(project->GetTypeEntry(), host.Type(kAlphaType));
    EXPECT_EQ(Utf8(project->GetProjectFilePath()), Stored("work/p/x.qprj"));
}

TEST_F(ProjectFile, CountsAboveTheLimitsAndBadNamesRefuseTheNode) {
    // 65535 files and 255 child filters are still accepted; 70000 files, 256 child filters and a
    // negative count are not. The accepted counts announce entries that the file does not hold, so
    // absent entries do not fail a load.
    const struct {
        std::string lines;
        bool loads;
        std::string named;  // in the message
    } cases[] = {
        {"root_filter.files.num_files = 70000\n", false, "70000"},
        {"root_filter.files.num_files = -1\n", false, "-1"},
        {"root_filter.files.num_files = 65535\n", true, ""},
        {"root_filter.child_filter.num_child_filters = 256\n", false, "256"},
        {"root_filter.child_filter.num_child_filters = 255\n", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(WriteProject("root_filter.name = p\n" + c.lines)), c.loads) << c.lines;
        if (!c.named.empty()) {
            EXPECT_NE(Text(error).find(c.named), std::string::npos) << c.lines;
        }
    }
    // A space inside, a digit in front and an empty name are each refused. For the root a bad name
    // fails the whole load; for a child it merely drops that child, as ChildrenByType shows.
    for (const std::string name : {"\"a b\"", "1p", "\"\""}) {
        EXPECT_FALSE(Load(WriteProject("root_filter.name = " + name + "\n"))) << name;
        EXPECT_FALSE(error.IsEmpty()) << name;
    }
}

TEST_F(ProjectFile, ChildrenByType) {
    ASSERT_TRUE(
        Load(WriteProject("root_filter.name = p\n"
                          "root_filter.child_filter.num_child_filters = 3\n"
                          "root_filter.child_filter.filter1.name = plain\n"
                          "root_filter.child_filter.filter1.collapsed = true\n"
                          "root_filter.child_filter.filter2.name = sub\n"
                          "root_filter.child_filter.filter2.type = project\n"
                          "root_filter.child_filter.filter2.project_file_name = \"s.qprj\"\n"
                          "root_filter.child_filter.filter3.name = normal2\n"
                          "root_filter.child_filter.filter3.type = normal\n")));
    // A child without a type is a folder; a project child of a file read alone is skipped.
    ASSERT_EQ(project->GetChildCount(), 2);
    EXPECT_EQ(Utf8(project->GetChildAt(0)->GetName()), "plain");
    EXPECT_TRUE(project->GetChildAt(0)->IsCollapsed());
    EXPECT_EQ(project->GetChildAt(0)->GetKind(), CQFilter::kKindFolder);
    // The skipped project child leaves no gap: filter3 of the file is child 1 here.
    EXPECT_EQ(Utf8(project->GetChildAt(1)->GetName()), "normal2");
    // Skipping a project child is not an error, so nothing is reported.
    EXPECT_TRUE(error.IsEmpty()) << Text(error);

    // An unknown type ends the reading.
    EXPECT_FALSE(
        Load(WriteProject("root_filter.name = p\nroot_filter.child_filter.num_child_filters = 1\n"
                          "root_filter.child_filter.filter1.name = x\n"
                          "root_filter.child_filter.filter1.type = module\n")));
    EXPECT_NE(Text(error).find("module"), std::string::npos);
    // A child with a bad name is dropped, its siblings stay.
    ASSERT_TRUE(
        Load(WriteProject("root_filter.name = p\nroot_filter.child_filter.num_child_filters = 2\n"
                          "root_filter.child_filter.filter1.name = \"bad name\"\n"
                          "root_filter.child_filter.filter2.name = good\n")));
    ASSERT_EQ(project->GetChildCount(), 1);
    EXPECT_EQ(Utf8(project->GetChildAt(0)->GetName()), "good");
    // The load above returned true and still left a message, so a text in error does not by itself
    // mean that the project failed to load.
    EXPECT_NE(Text(error).find("bad name"), std::string::npos);
}

TEST_F(ProjectFile, StoredPathsResolveAndMissingDocumentsAreKept) {
    WriteFile(folder, "work/shared/a.q", "");
    WriteFile(folder, "work/p/src/b.q", "");
    WriteFile(folder, "inst/plugins/alpha/classlib/c.q", "");
    ASSERT_TRUE(
        Load(WriteProject("root_filter.name = p\nroot_filter.files.num_files = 6\n"
                          "root_filter.files.file1.file_name = \"..\\\\shared\\\\a.q\"\n"
                          "root_filter.files.file2.file_name = \"src\\\\b.q\"\n"
                          "root_filter.files.file3.file_name = \"*plugins\\\\alpha\\\\classlib\\\\c.q\"\n"
                          "root_filter.files.file4.file_name = \"\"\n"
                          "root_filter.files.file5.file_name = \"\\\\abs\\\\gone.q\"\n"
                          "root_filter.files.file6.file_name = \"deleted.q\"\n"
                          "root_filter.files.file6.settings.need_compile = false\n")));
    // file5 begins with a backslash and is taken as it stands, without the project's folder in
    // front; file6 gets that folder although nothing exists there.
    EXPECT_EQ(DocPaths(*project),
              (std::vector<std::string>{Stored("work/shared/a.q"), Stored("work/p/src/b.q"),
                                        Stored("inst/plugins/alpha/classlib/c.q"), "\\abs\\gone.q",
                                        Stored("work/p/deleted.q")}));
    // With file4 dropped, file6 moves up to index 4, so this is its need_compile = false. file1
    // has no such key and gets the default, true.
    EXPECT_FALSE(project->GetDocFileAt(4)->Settings().needCompile);
    EXPECT_TRUE(project->GetDocFileAt(0)->Settings().needCompile);
    // The entry without a path is dropped; the two whose files are missing are kept and named.
    const std::string lines = Text(error);
    EXPECT_NE(lines.find("gone.q"), std::string::npos);
    EXPECT_NE(lines.find(Stored("work/p/deleted.q")), std::string::npos);
    // a.q exists, so the message must not name it.
    EXPECT_EQ(lines.find("a.q"), std::string::npos);
}

TEST_F(ProjectFile, StoredFormsForAProject) {
    CQProject owner(nullptr, nullptr);
    // The path is all the owner needs here: its folder, work\p, is the base of the relative forms.
    owner.SetProjectFilePath(folder.File("work/p/x.qprj").c_str());
    const std::u16string plugins = host.pluginsFolder;
    // A path in the plugins folder takes the * form even with a project. Other paths with a
    // project become relative to work\p: two steps up reach the scratch folder, so
    // inst\samples\s.q is stored as ..\..\inst\samples\s.q. Without a project, a path in the
    // install folder takes the * form and one outside it stays full.
    const struct {
        std::u16string path;
        const CQProject* project;
        std::u16string stored;
    } cases[] = {
        {folder.File("work/p/src/a.q"), &owner, u"src\\a.q"},
        {folder.File("work/shared/a.q"), &owner, u"..\\shared\\a.q"},
        {plugins + u"alpha\\classlib\\m.q", &owner, u"*plugins\\alpha\\classlib\\m.q"},
        {host.installRoot + u"samples\\s.q", &owner, u"..\\..\\inst\\samples\\s.q"},
        {host.installRoot + u"samples\\s.q", nullptr, u"*samples\\s.q"},
        {folder.File("work/other/a.q"), nullptr, folder.File("work/other/a.q")},
    };
    for (const auto& c : cases) {
        CWString stored, back;
        EXPECT_EQ(std::u16string(MakeStoredDocPath(c.path.c_str(), c.project, stored)), c.stored)
            << Utf8(c.path.c_str());
        // Resolving must use the project that the form was made for; the relative forms mean
        // nothing without that project's folder.
        ASSERT_TRUE(ResolveStoredDocPath(stored.GetText(), c.project, back)) << Utf8(c.path.c_str());
        EXPECT_EQ(std::u16string(back.GetText()), c.path);
    }
    CWString out;
    // A relative form has no base without a project, and an empty path is refused even with one.
    EXPECT_FALSE(ResolveStoredDocPath(u"a.q", nullptr, out));
    EXPECT_FALSE(ResolveStoredDocPath(u"", &owner, out));
}

TEST_F(ProjectFile, WrittenKeysAscendAndReadBackTheSameTree) {
    std::filesystem::create_directories(folder.OsFile("work/p"));
    CQProject written(nullptr, nullptr);
    written.SetName(u"app");
    written.SetTypeEntry(host.Type(kAlphaType));
    written.SetProjectFilePath(folder.File("work/p/x.qprj").c_str());
    written.Settings().GetStore()->Set(u"out_name", u"app.exe");
    CQFilter* folderNode = written.AddChildFilter(u"src");
    folderNode->SetCollapsed(true);
    // Eleven files, and eleven child filters counting src, take the numbers past 9, where order by
    // text and order by number part: file10 sorts before file2.
    for (int i = 1; i <= 11; ++i)
        folderNode->AddDocFile(folder.File("work/p/src/f" + std::to_string(i) + ".q").c_str());
    // Index 1 is f2, and the file counts from 1, so its key below is file2.
    folderNode->GetDocFileAt(1)->Settings().needCompile = false;
    // The remainder keeps the names to one digit: the tenth folder is d0.
    for (int i = 1; i <= 10; ++i) written.AddChildFilter((u"d" + std::u16string(1, u'0' + i % 10)).c_str());
    ASSERT_TRUE(written.SaveToFile(written.GetProjectFilePath(), nullptr, &error)) << Text(error);

    const std::string text = ReadFile(folder.File("work/p/x.qprj"));
    std::vector<std::string> keys;
    CSortedTextPropertyTable table;
    ASSERT_TRUE(table.LoadFile(folder.File("work/p/x.qprj").c_str()));
    for (std::int64_t i = 0; i < table.GetStore()->GetCount(); ++i)
        keys.push_back(Utf8(table.GetStore()->GetKeyAt(i)));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Child 10 comes before child 2 in the file.
    EXPECT_LT(text.find("filter10"), text.find("filter2"));
    EXPECT_EQ(Utf8(table.GetValue(u"root_filter.type", u"")), "project");
    EXPECT_EQ(Utf8(table.GetValue(u"settings.out_name", u"")), "app.exe");
    EXPECT_EQ(
        Utf8(table.GetValue(u"root_filter.child_filter.filter1.files.file2.settings.need_compile", u"")),
        "false");
    // need_compile is written for f2, where it is false, but not for f1, where it has the default;
    // a reader must therefore take a missing key as true.
    EXPECT_EQ(
        table.GetStore()->FindLast(u"root_filter.child_filter.filter1.files.file1.settings.need_compile"),
        -1);

    ASSERT_TRUE(Load(folder.File("work/p/x.qprj")));
    EXPECT_EQ(Utf8(project->GetName()), "app");
    EXPECT_EQ(Utf8(project->Settings().GetValue(u"out_name", u"")), "app.exe");
    ASSERT_EQ(project->GetChildCount(), 11);
    EXPECT_TRUE(project->GetChildAt(0)->IsCollapsed());
    // Entries come back by their number and not by their place in the file, so f2 is again ahead
    // of f10 although its lines stand after those of f10.
    EXPECT_EQ(DocPaths(*project->GetChildAt(0)), DocPaths(*folderNode));
    EXPECT_FALSE(project->GetChildAt(0)->GetDocFileAt(1)->Settings().needCompile);

    CWString name, identifier;
    // Both readers need just the path of a project file, with no project object set up by the
    // caller, and return the text they put into the buffer.
    EXPECT_EQ(Utf8(ReadProjectFileName(folder.File("work/p/x.qprj").c_str(), name)), "app");
    EXPECT_EQ(Utf8(ReadProjectFileIdentifier(folder.File("work/p/x.qprj").c_str(), identifier)),
              Utf8(kAlphaType));
}

TEST_F(ProjectFile, AReadOnlyProjectFileIsNotWritten) {
    CQProject written(nullptr, nullptr);
    written.SetTypeEntry(host.Type(kAlphaType));
    // The file starts with a known text so that the last check can show that a refused save leaves
    // the content as it was.
    const std::u16string path = WriteFile(folder, "work/p/ro.qprj", "old");
    std::filesystem::permissions(folder.OsFile("work/p/ro.qprj"), std::filesystem::perms::owner_read);
    EXPECT_FALSE(written.SaveToFile(path.c_str(), nullptr, &error));
    EXPECT_NE(Text(error).find("ro.qprj"), std::string::npos);
    EXPECT_EQ(ReadFile(path), "old");
}
