// Hostile solution, project and package parameter files: references that double a value are refused
// with the file and line named, projects that include themselves are reported once and not followed,
// and a project that cannot be read stays in the solution as an unloaded project whose reference is
// written back exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/text_property_table.h"
#include "ide/build/project_builder.h"
#include "ide/packages/package_maker.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"

using namespace fake_solution_host;
namespace fs = std::filesystem;

namespace {

// Lines that double the value of x from one unit: the value of the n-th one holds 2^n units, and the
// 20th passes the bound of 1 MiB per value.
std::string DoublingLines(int lines = 40) {
    std::string text = "x = \"x\"\n";
    // Counting starts at 1 because the opening line is already in the text, so the default of 40
    // lines holds 39 doublings. That runs well past the refused line: a reader that did not stop
    // there would have to build a value of 2^39 units.
    for (int i = 1; i < lines; ++i) text += "x = #x + #x\n";
    return text;
}
// Each test adds the number of header lines it writes above the block to get the line number in
// the message. This constant has to move together with the bound per value.
constexpr int kDoublingLineRefused = 21;  // counted from the line 'x = "x"'

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one byte after the last match, so overlapping matches count too. The part
    // must not be empty, since an empty one would match at each position.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Tests look for this text both in the message box and in the reason kept by the unloaded project.
// Both are converted to UTF-8 first, so a plain byte search is enough.
const char kSelfIncluded[] = "包含了它自己";

// Tests write their files below the scratch folder with the two writers, load them through the
// solution, and then look at three places: the boxes the host recorded, the tree below Root(), and
// the files on disk. Project() turns a missing or wrong child into null, so a test can assert on
// it before using it.
class HostileFilesSolution : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder.OsFile("work/s")); }

    std::u16string SlnPath() const { return folder.File("work/s/s.qsln"); }
    // A solution referring to the project files (paths relative to the solution's folder), in order.
    std::u16string WriteSolution(const std::vector<std::string>& projects, const std::string& extra = "") {
        // The extra lines go in front of the child filters, so the caller must end each of them
        // with a line break. The child count is taken from the list and always agrees with the
        // entries written below it.
        std::string text = "doc_format_version = 1\nname = s\nroot_filter.name = root\n" + extra +
                           "root_filter.child_filter.num_child_filters = " + std::to_string(projects.size()) +
                           "\n";
        for (std::size_t i = 0; i < projects.size(); ++i) {
            // Filters are numbered from 1 in the file but from 0 in the loaded tree: projects[1]
            // is written as filter2 and read back with Project(root, 1).
            const std::string key = "root_filter.child_filter.filter" + std::to_string(i + 1) + ".";
            // The file name is written inside quotes, where a backslash has to be doubled. A
            // caller that wants missing\m.qprj passes two backslashes, which means four in a C++
            // literal. The build order is the same for each entry, so a test can tell that it was
            // kept for a project that could not be read.
            text += key + "type = project\n" + key + "project_file_name = \"" + projects[i] + "\"\n" + key +
                    "build_order = 3\n";
        }
        return WriteFile(folder, "work/s/s.qsln", text);
    }
    // A project file in the solution's folder of the given type, referring to the other project files.
    void WriteProject(const std::string& file, const std::string& name, const std::vector<std::string>& refs,
                      const char16_t* type = kAlphaType) {
        // The type decides whether the project can be loaded: the default is the alpha type, and a
        // test passes an identifier nobody handles to get a project that stays unloaded.
        const std::u16string wideType(type);
        std::string text = "doc_format_version = 1\nproject_identifier = \"" +
                           Utf16ToUtf8(wideType.data(), wideType.size()) + "\"\nroot_filter.name = " + name +
                           "\nroot_filter.type = project\nroot_filter.child_filter.num_child_filters = " +
                           std::to_string(refs.size()) + "\n";
        for (std::size_t i = 0; i < refs.size(); ++i) {
            // A nested reference carries no build order, unlike the entries that WriteSolution
            // makes.
            const std::string key = "root_filter.child_filter.filter" + std::to_string(i + 1) + ".";
            text += key + "type = project\n" + key + "project_file_name = \"" + refs[i] + "\"\n";
        }
        WriteFile(folder, "work/s/" + file, text);
    }
    const CQProject* Project(const CQFilter& parent, std::int64_t index) const {
        // The index is compared first, so GetChildAt is not called past the last child, and the
        // kind is checked before the cast, which would be invalid for a plain filter. Negative
        // indexes are not checked.
        return index < parent.GetChildCount() && parent.GetChildAt(index)->GetKind() == CQFilter::kKindProject
                   ? static_cast<const CQProject*>(parent.GetChildAt(index))
                   : nullptr;
    }

    // The host is constructed from the folder, so the folder has to be declared before it. Members
    // are destroyed in reverse order, which keeps the files in place until the solution and the
    // host are gone.
    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CWString error;
};

}  // namespace

// A good solution is opened first, so that the refused one has something it could damage. The
// second half puts the same lines in a project file, where the failure costs only that project and
// not the whole load.
TEST_F(HostileFilesSolution, DoublingReferencesInASolutionAreRefusedWithTheFileAndLine) {
    WriteProject("a.qprj", "A", {});
    WriteSolution({"a.qprj"});
    ASSERT_TRUE(solution.Open(SlnPath().c_str(), nullptr, true));
    const std::u16string hostile = WriteFile(folder, "work/h/h.qsln",
                                             "doc_format_version = 1\nname = h\nroot_filter.name = root\n" +
                                                 DoublingLines());
    EXPECT_FALSE(solution.Open(hostile.c_str(), nullptr, false));
    // One box in total also shows that opening the good solution reported nothing.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, ISolutionHost::kBoxError);
    const std::string& text = host.boxes[0].second;
    EXPECT_NE(text.find(Utf8(hostile.c_str())), std::string::npos) << text;
    EXPECT_NE(text.find("第" + std::to_string(3 + kDoublingLineRefused) + "行"), std::string::npos) << text;
    // The open solution is untouched.
    EXPECT_EQ(std::u16string(solution.GetPath()), SlnPath());
    ASSERT_NE(Project(solution.Root(), 0), nullptr);
    EXPECT_EQ(Utf8(Project(solution.Root(), 0)->GetName()), "A");

    // The same inside a project file: the project stays unloaded with the message.
    WriteFile(folder, "work/s/d.qprj",
              "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n" + DoublingLines());
    // This replaces the solution file opened above, so the load that follows reads a solution
    // whose only project is the hostile one.
    WriteSolution({"d.qprj"});
    // The load itself succeeds: an unreadable project is not an error of the solution.
    ASSERT_TRUE(solution.LoadFromFile(SlnPath().c_str(), nullptr, &error));
    const CQProject* unloaded = Project(solution.Root(), 0);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_TRUE(unloaded->IsUnloaded());
    EXPECT_NE(Utf8(unloaded->GetUnloadedReason()).find("第" + std::to_string(2 + kDoublingLineRefused) + "行"),
              std::string::npos)
        << Utf8(unloaded->GetUnloadedReason());
}

// The parameter file is read twice, directly and through the package maker. The maker has to pass
// on the reader's message with its line number, not just report that it failed.
TEST_F(HostileFilesSolution, DoublingReferencesInAPackageParameterFileAreRefused) {
    const std::u16string path =
        WriteFile(folder, "work/p/p.qcipp", "project_identifier = \"test.qproject.alpha.1\"\n" + DoublingLines());
    PACKAGE_PARAMS params;
    CWString why;
    EXPECT_FALSE(ReadPackageParamFile(path.c_str(), params, &why));
    // With a single header line above the block, the refused line is 1 + 21 = 22.
    const std::string line = "第" + std::to_string(1 + kDoublingLineRefused) + "行";
    EXPECT_NE(Utf8(why.GetText()).find(line), std::string::npos) << Utf8(why.GetText());
    EXPECT_NE(Utf8(why.GetText()).find(Utf8(path.c_str())), std::string::npos) << Utf8(why.GetText());
    EXPECT_FALSE(MakeQComPackageFromParamFile(path.c_str(), u"", &error));
    EXPECT_NE(Utf8(error.GetText()).find(line), std::string::npos) << Utf8(error.GetText());
}

TEST_F(HostileFilesSolution, AProjectThatIncludesItselfIsReportedOnceAndNotFollowed) {
    // The link's target is relative and resolves inside work/s. It dangles until the second case
    // writes c.qprj. Through the link, the same file is reached under a different name, so
    // comparing path texts alone would not notice the circle.
    fs::create_symlink("c.qprj", folder.OsFile("work/s/alias.qprj"));
    // In each case the solution refers to the first project only, and the others are reached
    // through references. For two projects the tree becomes a, below it b, and below that the
    // second a, which closes the circle and stays unloaded.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::string>>> projects;  // file, its references
        std::vector<std::string> inner;  // the names down to the unloaded project
    } cases[] = {
        {"itself", {{"a.qprj", {"a.qprj"}}}, {"a.qprj"}},
        {"itself through a link", {{"c.qprj", {"alias.qprj"}}}, {"c.qprj"}},
        {"two projects", {{"a.qprj", {"b.qprj"}}, {"b.qprj", {"a.qprj"}}}, {"a.qprj", "b.qprj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [file, refs] : c.projects) WriteProject(file, file.substr(0, 1), refs);
        WriteSolution({c.projects.front().first});
        // The host and the solution are shared by the cases, so the boxes of the previous case
        // must go before the count of one can mean anything.
        host.boxes.clear();
        ASSERT_TRUE(solution.Open(SlnPath().c_str(), nullptr, false));
        // An unloaded reference is not an edit. If it marked the solution as modified, merely
        // opening it would lead to a save.
        EXPECT_FALSE(solution.IsModified());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(Count(host.boxes[0].second, kSelfIncluded), 1u) << host.boxes[0].second;
        // Each project read once; the reference that closes the circle stays, unloaded.
        const CQFilter* parent = &solution.Root();
        // The number of names in inner sets how many loaded projects are passed on the way down;
        // parent then points to the innermost one, whose first child is the closing reference.
        for (std::size_t depth = 0; depth < c.inner.size(); ++depth) {
            const CQProject* project = Project(*parent, 0);
            ASSERT_NE(project, nullptr) << depth;
            EXPECT_FALSE(project->IsUnloaded()) << depth;
            parent = project;
        }
        const CQProject* closing = Project(*parent, 0);
        ASSERT_NE(closing, nullptr);
        EXPECT_TRUE(closing->IsUnloaded());
        EXPECT_EQ(Count(Utf8(closing->GetUnloadedReason()), kSelfIncluded), 1u);
        // No children below the closing reference proves that the file was not read a second time.
        EXPECT_EQ(closing->GetChildCount(), 0);
    }
}

// The first half goes through a session and expects that opening and closing touch no file. The
// second half saves explicitly, first over the original and then into another folder, and expects
// the unloaded references to survive both.
TEST_F(HostileFilesSolution, AnUnreadableProjectStaysAsItWasThroughOpenCloseAndSave) {
    WriteProject("a.qprj", "A", {});
    WriteProject("gone.qprj", "Gone", {}, u"nobody.qproject.none.1");
    const std::string extra = "root_filter.collapsed = true\n";
    // The three references fail or succeed differently: the first loads, the second exists but has
    // an unknown type, and the third names a file that is not there.
    WriteSolution({"a.qprj", "gone.qprj", "missing\\\\m.qprj"}, extra);
    // Whole files are kept for comparison, so even a rewrite with the same meaning but a different
    // layout would be noticed.
    const std::string before = ReadFile(SlnPath());
    const std::string projectBefore = ReadFile(folder.File("work/s/gone.qprj"));

    CQuarrDevHost devHost;
    CBoxRecorder recorder;
    CAppMessages messages{devHost, recorder};
    CProjectBuilder builder{devHost, messages, nullptr};
    CSolutionSession session{devHost, messages, builder};
    ASSERT_TRUE(session.OpenSolution(SlnPath().c_str()));
    CQSolution& open = devHost.Solution();
    EXPECT_FALSE(open.IsModified());
    ASSERT_EQ(open.Root().GetChildCount(), 3);
    // Starts at 1 because child 0 is the project that loads.
    for (std::int64_t i = 1; i < 3; ++i) {
        const CQProject* unloaded = Project(open.Root(), i);
        ASSERT_NE(unloaded, nullptr) << i;
        EXPECT_TRUE(unloaded->IsUnloaded()) << i;
        // The 3 can only come from the solution file, since WriteProject puts no build order in a
        // project file.
        EXPECT_EQ(unloaded->GetBuildOrder(), 3);
        EXPECT_FALSE(IsEmptyText(unloaded->GetUnloadedReason())) << i;
        // An unloaded project refuses to be cloned and returns null, even with a valid parent.
        EXPECT_EQ(unloaded->CloneInto(&open.Root()), nullptr);
    }
    EXPECT_NE(Utf8(Project(open.Root(), 1)->GetUnloadedReason()).find("nobody.qproject.none.1"),
              std::string::npos);
    // The reasons are shown once, in the warning box.
    ASSERT_EQ(host.boxes.size(), 1u);
    // A warning and not an error, because the solution did open.
    EXPECT_EQ(host.boxes[0].first, ISolutionHost::kBoxWarning);
    EXPECT_NE(host.boxes[0].second.find("gone.qprj"), std::string::npos) << host.boxes[0].second;
    EXPECT_NE(host.boxes[0].second.find("m.qprj"), std::string::npos) << host.boxes[0].second;
    ASSERT_TRUE(session.CloseSolution(true));
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(ReadFile(SlnPath()), before);
    EXPECT_EQ(ReadFile(folder.File("work/s/gone.qprj")), projectBefore);

    // A save after a change writes the unloaded references back with what they held, and never their
    // project files; saved elsewhere, the project file's path is made relative to the new place.
    ASSERT_TRUE(solution.LoadFromFile(SlnPath().c_str(), nullptr, &error));
    ASSERT_EQ(solution.Root().GetChildCount(), 3);
    // The first target leaves the relative paths as they are; the second lies in a sibling folder,
    // so the path to gone.qprj has to lead out of work/other and into work/s.
    for (const char* target : {"work/s/s.qsln", "work/other/t.qsln"}) {
        SCOPED_TRACE(target);
        fs::create_directories(folder.OsFile(target).parent_path());
        ASSERT_TRUE(solution.SaveToFile(folder.File(target).c_str(), nullptr, &error)) << Utf8(error.GetText());
        EXPECT_EQ(ReadFile(folder.File("work/s/gone.qprj")), projectBefore);
        // Reading the saved file as a plain property table shows what was written, independent of
        // how the solution interprets it. filter2 is the project with the unknown type.
        CSortedTextPropertyTable written;
        ASSERT_TRUE(written.LoadFile(folder.File(target).c_str()));
        EXPECT_EQ(Utf8(written.GetValue(u"root_filter.child_filter.num_child_filters", u"")), "3");
        EXPECT_EQ(Utf8(written.GetValue(u"root_filter.child_filter.filter2.build_order", u"")), "3");
        EXPECT_EQ(Utf8(written.GetValue(u"root_filter.child_filter.filter2.type", u"")), "project");
        // Loading into a fresh solution checks the relative paths by their result: from either
        // place they must lead back to the same absolute files, even for m.qprj, which does not
        // exist.
        CQSolution again;
        ASSERT_TRUE(again.LoadFromFile(folder.File(target).c_str(), nullptr, &error));
        const CQProject* gone = Project(again.Root(), 1);
        ASSERT_NE(gone, nullptr);
        EXPECT_EQ(std::u16string(gone->GetProjectFilePath()), folder.File("work/s/gone.qprj"));
        EXPECT_EQ(std::u16string(Project(again.Root(), 2)->GetProjectFilePath()),
                  folder.File("work/s/missing/m.qprj"));
    }
}
