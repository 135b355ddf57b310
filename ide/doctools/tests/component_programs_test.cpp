// Component programs through the real editor plug-in: single and merged files, runs into a folder with
// exact counts, open targets, duplicate names, the chooser's form and commands, and the syntax-check
// build of the server sample followed by generation.
#include "ide/doctools/component_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ide/build/project_builder.h"
#include "ide/doctools/component_program_commands.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/tests/doc_tools_fixture.h"
#include "ide/solution/q_project.h"

using namespace doc_tools_fixture;
namespace fs = std::filesystem;

namespace {

// The scripted windows of the commands.
class ScriptedUi : public IComponentProgramsUi {
public:
    // A test sets chooser to play the user's part. With no chooser set the window counts as
    // cancelled, yet the run is still counted and the item texts are still recorded.
    bool RunChooser(CComponentProgramsForm& form) override {
        ++choosers;
        // The list holds the items of the latest run, whereas asked keeps growing over the whole
        // test.
        listed.clear();
        for (std::int64_t i = 0; i < form.GetCount(); ++i) listed.push_back(Utf8(form.GetItemText(i)));
        return chooser ? chooser(form) : false;
    }
    bool AskTargetFile(const WCHAR* defaultPath, CWString& path) override {
        asked.push_back(Utf8(defaultPath));
        // An empty target stands for a cancelled file dialog. The path is assigned in that case
        // too, so the return value is what tells the two outcomes apart.
        path.Assign(target.c_str());
        return !target.empty();
    }
    CProjectBuilder* GetBuilder() override { return builder; }

    std::function<bool(CComponentProgramsForm&)> chooser;
    std::u16string target;
    // Stays null except in the syntax-check test, which points it at a builder on its own stack.
    CProjectBuilder* builder = nullptr;
    int choosers = 0;
    std::vector<std::string> listed, asked;
};

// The counts start at zero, so a call that fills in nothing reads as no classes.
std::int64_t ClassCount(CComQDocument* document) {
    CQDocClassCounts counts{};
    document->GetClassCounts(&counts);
    return counts.classes;
}

}  // namespace

class ComponentProgramsTest : public DocToolsTest {
protected:
    // Writes the program in the form its extension names, then loads it. The returned pointer
    // belongs to the new holder and is good until TearDown clears the holders.
    CComQDocument* Doc(const std::string& name, const std::string& className) {
        WriteDocument(name, Program("包", className));
        holders.emplace_back(std::make_unique<CComQDocumentHolder>());
        return Load(name, *holders.back());
    }
    // The documents go before the plug-in that made them.
    void TearDown() override {
        holders.clear();
        DocToolsTest::TearDown();
    }
    // Held through pointers so that a growing vector moves no holder while tests use the documents
    // inside.
    std::vector<std::unique_ptr<CComQDocumentHolder>> holders;
    ScriptedUi ui;
};

TEST_F(ComponentProgramsTest, OneAndMergedFilesUnpackToTheirDocuments) {
    // One source is text and the other is saved in the .q form, so the merge also covers mixed
    // input forms.
    CComQDocument* documents[] = {Doc("a/one.tsq", "甲"), Doc("b/two.q", "乙")};
    CWString error;
    // The count limits the input: with 1 just the first document of the array goes in, which is
    // why one.tcq holds one class and both.tcq two.
    ASSERT_TRUE(GenerateComponentProgramFile(context, documents, 1, Stored("one.tcq").c_str(), error));
    ASSERT_TRUE(GenerateComponentProgramFile(context, documents, 2, Stored("both.tcq").c_str(), error))
        << Utf8(error.GetText());
    CComQDocumentHolder one, both;
    ASSERT_NE(Load("one.tcq", one), nullptr);
    ASSERT_NE(Load("both.tcq", both), nullptr);
    EXPECT_EQ(one.Get()->GetDocKind(), 2);
    EXPECT_EQ(ClassCount(one.Get()), 1);
    EXPECT_EQ(ClassCount(both.Get()), 2);
    // A component program makes no component program of itself.
    CComQDocument* component = one.Get();
    EXPECT_FALSE(GenerateComponentProgramFile(context, &component, 1, Stored("again.tcq").c_str(), error));
    // The error names the refused source, and the refusal leaves no target file behind.
    EXPECT_NE(Utf8(error.GetText()).find("one.tcq"), std::string::npos);
    EXPECT_FALSE(fs::exists(Os("again.tcq")));
}

TEST_F(ComponentProgramsTest, FolderRunCountsExactlyAndKeepsModifiedOpenTargets) {
    // Four sources with three distinct base names. Both x files convert under separate names and z
    // replaces its old target, which makes 3, while y fails, which makes 1.
    std::vector<CComQDocument*> sources = {Doc("a/x.tsq", "甲"), Doc("b/x.tsq", "乙"), Doc("c/y.tsq", "丙"),
                                           Doc("d/z.tsq", "丁")};
    // y's target is open and changed: it fails; z's target is open and unchanged: it is replaced.
    WriteDocument("out/y.tcq", Program("旧", "旧"));
    WriteDocument("out/z.tcq", Program("旧", "旧"));
    CQuarrDevDoc* openY = OpenInIde("out/y.tcq");
    ASSERT_NE(openY, nullptr);
    // Marks the open document as changed without touching the file, so oldY below is still what is
    // on disk.
    openY->GetPluginDocument()->SetModifiedState(TRUE);
    ASSERT_NE(OpenInIde("out/z.tcq"), nullptr);
    // Read before the run, as the later comparison must show that the refused target kept its
    // bytes.
    const std::string oldY = ReadBytes(Os("out/y.tcq"));

    const CConversionCounts counts = MakeComponentProgramsToFolder(context, sources, Stored("out").c_str());
    EXPECT_EQ(counts.converted, 3);
    EXPECT_EQ(counts.failed, 1);
    // The two x.tsq documents get x.tcq and x1.tcq: nothing replaced what the run wrote.
    CComQDocumentHolder first, second, z;
    ASSERT_NE(Load("out/x.tcq", first), nullptr);
    ASSERT_NE(Load("out/x1.tcq", second), nullptr);
    // The sources differ in their class names, 甲 and 乙, so equal bytes would mean that one source
    // had been written twice.
    EXPECT_NE(ReadBytes(Os("out/x.tcq")), ReadBytes(Os("out/x1.tcq")));
    EXPECT_EQ(ReadBytes(Os("out/y.tcq")), oldY);
    EXPECT_NE(documents.FindOpenDocument(Stored("out/y.tcq").c_str()), nullptr);
    // Replacing z closed its open document, while the refused y is still open in the IDE.
    EXPECT_EQ(documents.FindOpenDocument(Stored("out/z.tcq").c_str()), nullptr);
    ASSERT_NE(Load("out/z.tcq", z), nullptr);
    EXPECT_EQ(ClassCount(z.Get()), 1);
    // The sink puts the line's kind in front of its text: the summary has kind 0, and the first
    // line naming y.tcq has kind 3.
    EXPECT_EQ(sink.With("部件程序生成完毕").back(), "0 --- 部件程序生成完毕: 成功 3 个, 失败 1 个。");
    EXPECT_EQ(sink.With("y.tcq")[0].substr(0, 2), "3 ");
}

TEST_F(ComponentProgramsTest, FormDisablesWithTheSyntaxCheckAndMergeNeedsTwo) {
    std::vector<CComQDocument*> sources = {Doc("a/x.tsq", "甲"), Doc("a/y.tsq", "乙")};
    CQFilter project(u"p", nullptr);
    // The setting is shared between forms and outlives them. It is cleared before the first form
    // reads it and again afterwards, so that no other test starts with the check on.
    CComponentProgramsForm::RememberedSyntaxCheck() = false;
    CComponentProgramsForm withProject(messages, sources, &project);
    EXPECT_TRUE(withProject.HasSyntaxCheckBox());
    EXPECT_TRUE(withProject.IsMergeEnabled());
    withProject.SetChecked(1, false);
    EXPECT_FALSE(withProject.CanMerge());  // one checked item: refused with a box
    EXPECT_EQ(boxes.texts.size(), 1u);
    // Turning the check on checks the items again, including item 1 that was unchecked above, and
    // CheckAll(false) then has no effect.
    withProject.SetSyntaxCheck(true);
    EXPECT_FALSE(withProject.AreControlsEnabled());
    EXPECT_FALSE(withProject.IsMergeEnabled());
    EXPECT_TRUE(withProject.IsChecked(1));  // every item checked while disabled
    withProject.CheckAll(false);
    EXPECT_TRUE(withProject.IsChecked(0));
    CComponentProgramsForm::RememberedSyntaxCheck() = false;

    CComponentProgramsForm alone(messages, {sources[0]}, nullptr);
    EXPECT_FALSE(alone.HasSyntaxCheckBox());
    EXPECT_FALSE(alone.IsMergeEnabled());
    alone.CheckAll(false);
    // Nothing is checked, so Generate refuses. The empty folder is not the reason, since it is a
    // valid choice meaning beside the documents.
    EXPECT_FALSE(alone.Generate(u""));
    alone.CheckAll(true);
    // The surrounding spaces are trimmed before the folder is kept, both in the form and in the
    // remembered value.
    ASSERT_TRUE(alone.Generate(u"  \\out  "));
    EXPECT_EQ(Utf8(alone.GetFolder().GetText()), "\\out");
    EXPECT_EQ(Utf8(CComponentProgramsForm::RememberedFolder().GetText()), "\\out");
    CComponentProgramsForm::RememberedFolder().Assign(u"");
}

TEST_F(ComponentProgramsTest, CommandsGenerateBesideIntoOneFileOrAskForTheTarget) {
    std::vector<CComQDocument*> sources = {Doc("a/x.tsq", "甲"), Doc("a/y.q", "乙")};
    // One document without a project: no chooser, the file is asked for.
    ui.target = Stored("single.tcq");
    ChooseAndMakeComponentPrograms(context, ui, {sources[0]}, nullptr);
    EXPECT_EQ(ui.choosers, 0);
    ASSERT_EQ(ui.asked.size(), 1u);
    // The suggested target is the source path with its extension swapped: a/x.tsq gives a/x.tcq.
    EXPECT_EQ(ui.asked[0], Utf8(Stored("a/x.tcq")));
    EXPECT_TRUE(fs::exists(Os("single.tcq")));

    // The chooser's merge.
    ui.chooser = [this](CComponentProgramsForm& form) {
        if (!form.CanMerge()) return false;
        form.AcceptMerge(Stored("merged.tcq").c_str());
        return true;
    };
    // There is still no project, but two documents are enough to bring up the chooser.
    ChooseAndMakeComponentPrograms(context, ui, sources, nullptr);
    CComQDocumentHolder merged;
    ASSERT_NE(Load("merged.tcq", merged), nullptr);
    EXPECT_EQ(ClassCount(merged.Get()), 2);
    EXPECT_EQ(sink.With("已合并生成部件程序").size(), 1u);

    // The chooser's generation beside the documents; a cancelled chooser does nothing.
    ui.chooser = [](CComponentProgramsForm& form) { return form.Generate(u""); };
    ChooseAndMakeComponentPrograms(context, ui, sources, nullptr);
    EXPECT_TRUE(fs::exists(Os("a/x.tcq")));
    EXPECT_TRUE(fs::exists(Os("a/y.tcq")));
    ui.chooser = nullptr;
    ChooseAndMakeComponentPrograms(context, ui, sources, nullptr);
    // The merge, the generation and the cancelled run make three. The single document at the start
    // added none.
    EXPECT_EQ(ui.choosers, 3);
}

TEST_F(ComponentProgramsTest, SyntaxCheckBuildsTheServerSampleThenGeneratesBesideEachDocument) {
    // Works on a copy, because generation writes main.tcq next to main.tsq.
    fs::copy(QUARR_SERVER_SAMPLES, Os("sample"), fs::copy_options::recursive);
    CWString error;
    ASSERT_TRUE(host.Solution().LoadFromFile(Stored("sample/samples.qsln").c_str(), nullptr, &error))
        << Utf8(error.GetText());
    CQFilter* project = host.Solution().Root().GetChildAt(0);
    ASSERT_EQ(project->GetKind(), CQFilter::kKindProject);
    CProjectBuilder builder(host, messages, nullptr);
    ui.builder = &builder;
    ui.chooser = [](CComponentProgramsForm& form) {
        form.SetSyntaxCheck(true);
        return form.Generate(u"");
    };
    // Returns while the build is still running. Generation follows once the build has ended, so
    // its results are checked after the loop.
    MakeComponentPrograms(context, ui, *project, true);
    EXPECT_EQ(ui.listed, (std::vector<std::string>{Utf8(Stored("sample/hello/main.tsq"))}));
    ASSERT_TRUE(builder.IsBuilding()) << ::testing::PrintToString(sink.lines);
    // The test runs no event loop here, so it drains the compile queue itself. 6000 rounds of 10
    // ms bound the wait at roughly a minute, and a build still running then fails the next check.
    for (int i = 0; i < 6000 && builder.IsBuilding(); ++i) {
        builder.DrainCompileQueue();
        wxMilliSleep(10);
    }
    EXPECT_FALSE(builder.IsBuilding());
    // The chooser switched the remembered check on. It is cleared before the assertions that can
    // leave the test early.
    CComponentProgramsForm::RememberedSyntaxCheck() = false;
    CComQDocumentHolder generated;
    ASSERT_TRUE(fs::exists(Os("sample/hello/main.tcq"))) << ::testing::PrintToString(sink.lines);
    ASSERT_NE(Load("sample/hello/main.tcq", generated), nullptr);
    EXPECT_EQ(generated.Get()->GetDocKind(), 2);
    EXPECT_EQ(sink.With("部件程序生成完毕").back(), "0 --- 部件程序生成完毕: 成功 1 个, 失败 0 个。");
}
