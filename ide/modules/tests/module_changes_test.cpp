// The module changes of a project: the selection's ticks applied (dependants, dependences, cancelled
// removals, unique marks, abandoned modules, the summary) and the add-module link.
#include "ide/modules/tests/module_fixture.h"

using namespace module_fixture;

namespace {

using ModuleChanges = ModuleFixture;

// Only A is unticked, yet B and C go too, because B needs A and C needs B. The summary names the
// direct cause of each, so C is put down to B and not to A. The whole chain counts as one change
// of the project.
TEST_F(ModuleChanges, AChainGoesWithItsFirstModuleAndTheSummaryNamesTheCauses) {
    const CQComInfo* a = Module("A", "");
    const CQComInfo* b = Module("B", "dependence = A.qgrp\n");
    const CQComInfo* c = Module("C", "dependence = B.qgrp\n");
    Hold({a, b, c});
    EXPECT_TRUE(Apply({b, c}));
    EXPECT_EQ(Summary(),
              "将从项目中移除以下模块:\r\n    \"A\"\r\n    \"B\" (因其依赖于模块\"A\")\r\n    \"C\" (因其依赖于模块\"B\")\r\n"
              "\r\n是否继续?");
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(app.changes, 1);
}

TEST_F(ModuleChanges, ACancelledRemovalIsListedAddedAndKept) {
    for (const std::string mark : {"", "unique_mark = a.mark\n"}) {  // with a mark: its own folder is no conflict
        SCOPED_TRACE(mark);
        // initial goes first because its pairs point to the records that DestroyAll deletes.
        initial.clear();
        installed.DestroyAll();
        const CQComInfo* a = Module("A", mark);
        const CQComInfo* n = Module("N", "dependence = A.qgrp\n");
        Hold({a});
        // A is held and left unticked, but N needs it. The summary therefore lists A both as no
        // longer removed and as added for N, while app.removed stays empty.
        EXPECT_TRUE(Apply({n}));
        EXPECT_EQ(Summary(), "以下模块因被需要而不再移除:\r\n    \"A\"\r\n\r\n将向项目中加入以下模块:\r\n    \"N\"\r\n"
                             "    \"A\" (模块\"N\"需要它)\r\n\r\n是否继续?");
        EXPECT_TRUE(app.removed.empty());
        EXPECT_EQ(Held(), (std::vector<std::string>{"A", "N"}));
        EXPECT_TRUE(app.prompter.errors.empty());
        // Takes the module folder out of the project, so that the second round does not start with
        // A and N already held.
        project->DeleteChild(project->FindOrCreatePath(kModuleFolderPath, nullptr));
    }
}

// The error counts run on through the test, so each refused Apply adds one. Both refusals leave
// the project unchanged, which lets the one Hold at the start serve all three attempts.
TEST_F(ModuleChanges, UniqueMarksKeptOrFreedInOneApply) {
    const CQComInfo* y = Module("Y", "unique_mark = m\n");
    const CQComInfo* x = Module("X", "unique_mark = m\n");
    const CQComInfo* z = Module("Z", "unique_mark = m\n");
    Hold({y});
    EXPECT_FALSE(Apply({y, x}));  // Y kept: X may not come
    EXPECT_EQ(app.prompter.errors.size(), 1u);
    EXPECT_EQ(Held(), std::vector<std::string>{"Y"});
    EXPECT_FALSE(Apply({x, z}));  // Y goes, but X and Z share the mark
    EXPECT_EQ(app.prompter.errors.size(), 2u);
    // Y was unticked in the second attempt, so an empty list shows that the clash between X and Z
    // stopped the apply before any removal.
    EXPECT_TRUE(app.removed.empty());
    EXPECT_TRUE(Apply({x}));  // Y goes, X comes
    EXPECT_EQ(Held(), std::vector<std::string>{"X"});
}

// The three answers about the abandoned module are tried on the same project. Cancel ends the
// apply, No goes on to the summary, and Yes removes Old while Fresh is added.
TEST_F(ModuleChanges, AbandonedModulesAndTheSecondButton) {
    const CQComInfo* old = Module("Old", "discard = true\n");
    const CQComInfo* fresh = Module("Fresh", "");
    Hold({old});
    app.prompter.threeWay = {IPackagePrompter::kAnswerCancel};
    EXPECT_FALSE(Apply({old, fresh}));
    // A single question, naming Old, means that the summary was not reached after Cancel.
    EXPECT_TRUE(app.prompter.asked.size() == 1 && Summary().find("\"Old\"") != std::string::npos) << Summary();
    app.prompter.threeWay = {IPackagePrompter::kAnswerNo};
    app.prompter.details = {false};  // the summary's second button
    EXPECT_FALSE(Apply({old, fresh}));
    EXPECT_EQ(Held(), std::vector<std::string>{"Old"});
    EXPECT_EQ(app.changes, 0);
    app.prompter.threeWay = {IPackagePrompter::kAnswerYes};
    EXPECT_TRUE(Apply({old, fresh}));
    EXPECT_EQ(Held(), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(app.removed, std::vector<std::string>{"Old"});
}

// Ticks equal to what is held still return true, so the selection can close without a question or
// a change.
TEST_F(ModuleChanges, NothingToDoAsksNothing) {
    const CQComInfo* a = Module("A", "");
    Hold({a});
    EXPECT_TRUE(Apply({a}));
    EXPECT_TRUE(app.prompter.asked.empty());
    EXPECT_EQ(app.changes, 0);
}

// Adding Top brings in Base as its dependence, in one change. Asking for Base afterwards finds it
// already held, so the user gets just an information message and the change count stays at 1.
TEST_F(ModuleChanges, TheAddModuleLink) {
    const CQComInfo* base = Module("Base", "");
    const CQComInfo* top = Module("Top", "dependence = Base.qgrp\n");
    AddModuleToActiveProject(&installed, top, project, app);
    EXPECT_EQ(Summary(), "将向项目\"p\"中加入以下模块:\r\n    \"Top\"\r\n    \"Base\" (模块\"Top\"需要它)\r\n");
    EXPECT_EQ(Held(), (std::vector<std::string>{"Base", "Top"}));
    EXPECT_EQ(app.changes, 1);
    AddModuleToActiveProject(&installed, base, project, app);
    EXPECT_EQ(Utf8(app.prompter.infos.back().c_str()), "项目\"p\"已经使用了模块\"Base\"。");
    EXPECT_EQ(app.changes, 1);
}

TEST_F(ModuleChanges, ModuleFilesAreFoundByTheirPathWithoutCase) {
    // "m10" and "m05" share the records' path hash; an installed copy of "m05" comes after it.
    const CQComInfo* ten = Module("m10", "");
    const CQComInfo* five = Module("m05", "");
    // A second record with the same file path as five. The lookups below must return the earlier
    // one.
    const CQComInfo* copy = Module("m05", "");
    ASSERT_NE(copy, five);
    CModuleChanges changes(*project, &installed, host.ClassLib(0).c_str(), app);
    EXPECT_EQ(changes.FindModuleRecord(ten->filePath.GetText(), false), ten);
    EXPECT_EQ(changes.FindModuleRecord(five->filePath.GetText(), false), five);
    std::u16string upper(five->filePath.GetText());
    // Raises ASCII letters only, which is enough to make the path differ in case from the
    // record's.
    for (char16_t& unit : upper)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    EXPECT_EQ(changes.FindModuleRecord(upper.c_str(), false), five);
    EXPECT_EQ(changes.FindModuleRecord(u"", false), nullptr);

    // A file outside the list is read only when asked, then kept.
    const std::u16string other = WriteFile(folder, "inst/plugins/alpha/classlib/ui/m15.qgrp",
                                           "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                                           "name = m15\nfile.name = m15.q\n");
    // The file exists on disk but is not in the installed list, so a lookup that may not read
    // files returns null. After the reading lookup, the same call returns the very record that was
    // read.
    EXPECT_EQ(changes.FindModuleRecord(other.c_str(), false), nullptr);
    const CQComInfo* read = changes.FindModuleRecord(other.c_str(), true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Utf8(read->name.GetText()), "m15");
    EXPECT_EQ(changes.FindModuleRecord(other.c_str(), false), read);
}

}  // namespace
