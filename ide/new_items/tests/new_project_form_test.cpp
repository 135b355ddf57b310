// The new-project form: its category tree, list, description and every check and step of OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ide/new_items/new_project_form.h"
#include "ide/new_items/project_wizard_callback.h"
#include "ide/new_items/tests/new_item_fixture.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"

using fake_solution_host::kAlphaType;
using fake_solution_host::Utf8;
using fake_solution_host::WriteFile;

namespace {

// A wizard manager whose one wizard adds the files it is given.
class AddingWizards : public IComProjectWizardManager {
public:
    // Reports both records even though a test may register only one of them, so an index handed to
    // RunWizard is a position in this array.
    const CProjectWizardRecord* GetWizards(std::int64_t* count) override {
        *count = 2;
        return records;
    }
    const WCHAR* RunWizard(const CProjectWizardRecord* record, std::int64_t index, wxWindow*,
                           IProjectWizardCallBack* callback) override {
        ranIndex = index;
        ranRecord = record;
        // Files go to the callback in the order of the vector, and the error is returned only
        // afterwards, so a run that reports an error has still added all its files.
        for (const auto& [folder, file] : files) callback->AddProjectFile(folder.c_str(), file.c_str());
        return error;
    }

    // Both records belong to the fixture's type. The second carries a category path, a description
    // and the bitmap id 7 cast to a pointer; the wizard test reads the last two back through the
    // form.
    CProjectWizardRecord records[2] = {{kAlphaType, u"其它向导", {}},
                                       {kAlphaType, u"向导/控制台向导", {u"向导说明", reinterpret_cast<void*>(7)}}};
    // Pairs of a folder path inside the project and a file name. Left empty, the wizard runs and
    // adds nothing.
    std::vector<std::pair<std::u16string, std::u16string>> files;
    const WCHAR* error = nullptr;
    // Starts at -1, which no array position can equal, so a wizard that was not run cannot pass
    // for one run at index 0.
    std::int64_t ranIndex = -1;
    const CProjectWizardRecord* ranRecord = nullptr;
};

// Fixture with a single project type whose record, library, templates and wizards a test adjusts
// before it builds a form over types. Each form works on that same vector, so several forms in one
// test see the same type.
class NewProjectDialog : public NewItemFixture {
protected:
    NewProjectDialog() {
        record.projectTypeId = kAlphaType;
        record.libraryId = u"test.library";
        // The last part is the entry's name in the list, and the parts before it are category
        // levels: here 阿尔法程序 under PC平台 > 测试.
        record.templatePath = u"PC平台/测试/阿尔法程序";
        record.description = u"阿尔法类型";
        record.documentKinds = u"q/tsq";
        record.bitmapId = 3;
        auto entry = std::make_unique<CProjectTypeEntry>();
        // The entry keeps plain pointers to two members of the fixture. They are declared before
        // types, so they are destroyed after the entries that point at them.
        entry->typeRecord = &record;
        entry->libraryRecord = &library;
        types.push_back(std::move(entry));
    }
    CProjectTypeEntry& Type() { return *types.front(); }
    // A template of the type with a project folder holding wizard.qprj and the documents.
    void AddTemplate(const std::string& name, const std::string& category, const std::vector<std::string>& docs,
                     const WCHAR* fileToOpen) {
        // Builds the project text with a file count that matches the numbered entries below. For
        // one.q and Two.q, num_files is 2 and the keys are file1 and file2, since numbering starts
        // at 1.
        std::string project = "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                              "root_filter.type = \"project\"\nroot_filter.name = \"模板\"\n"
                              "root_filter.files.num_files = " + std::to_string(docs.size()) + "\n";
        for (std::size_t i = 0; i < docs.size(); ++i) {
            project += "root_filter.files.file" + std::to_string(i + 1) + ".file_name = \"" + docs[i] + "\"\n";
            WriteFile(folder, "tpl/" + name + "/project/" + docs[i], "");
        }
        WriteFile(folder, "tpl/" + name + "/project/wizard.qprj", project);
        auto added = std::make_unique<CProjectWizardTemplate>();
        // The category follows the same rule as the type's path: "模板/甲" gives the level 模板 and the
        // entry 甲.
        added->name.AssignFromUtf8(category.c_str());
        added->projectFolder.Assign(Stored("tpl/" + name + "/project").c_str());
        added->fileToOpen.Assign(fileToOpen);
        Type().templates.push_back(std::move(added));
    }
    // The list index of the entry whose name is name, after filling the list for the root.
    int Find(CNewProjectForm& form, const std::u16string& name) {
        // Refills the list first, because the index returned is only good for the list as it
        // stands now. An absent name gives -1, which Create would pass on as the selection.
        form.FillList(CCategoryTree::kRoot);
        for (std::size_t i = 0; i < form.List().size(); ++i)
            if (form.List()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // A form over the open solution's root, filled in with a name, location and the entry.
    CQProject* Create(CNewProjectForm& form, const std::u16string& name, const std::u16string& entry,
                      NewProjectField* focus = nullptr) {
        form.projectName.Assign(name.c_str());
        form.location.Assign(Stored("work").c_str());
        // The selection is an index into the form's list, so Find has to fill the list before OK
        // runs.
        form.selected = Find(form, entry);
        return form.Create(focus);
    }

    CProjectTypeRecord record{};
    CComLibInfoRecord library{u"test.library", u"1.0", 2, 0, 26, 2052, 1, 3, u"测试库", u"", nullptr, 0};
    std::vector<std::unique_ptr<CProjectTypeEntry>> types;
};

// Pins the length limit from both sides, the other refused names, and a name that is already
// taken.
TEST_F(NewProjectDialog, NamesOf64And65Characters) {
    OpenSolution();
    // 64 characters pass and 65 do not; the empty name and one with a blank are refused as well.
    // The two long names use different letters, so the second cannot fail for being taken.
    const struct {
        std::u16string name;
        bool made;
    } cases[] = {{std::u16string(64, u'a'), true}, {std::u16string(65, u'b'), false}, {u"", false}, {u"a b", false}};
    for (const auto& c : cases) {
        CNewProjectForm form(types, app, nullptr);
        NewProjectField focus = NewProjectField::None;
        EXPECT_EQ(Create(form, c.name, u"阿尔法程序", &focus) != nullptr, c.made) << c.name.size();
        if (!c.made) EXPECT_EQ(focus, NewProjectField::ProjectName);
    }
    // Three refusals give three messages, so the successful case showed none.
    EXPECT_EQ(app.boxes.texts.size(), 3u) << app.Boxes();
    // The name is taken now, in the tree and among the solution's projects.
    CNewProjectForm again(types, app, nullptr);
    EXPECT_EQ(Create(again, std::u16string(64, u'a'), u"阿尔法程序"), nullptr);
    EXPECT_NE(app.Boxes().find("已被使用"), std::string::npos) << app.Boxes();
}

// A form whose target is a filter inside a project refuses without a message: it only sets the
// focus and leaves the disk alone.
TEST_F(NewProjectDialog, ATargetInsideAProjectDoesNothing) {
    OpenSolution();
    CNewProjectForm first(types, app, nullptr);
    CQProject* project = Create(first, u"p", u"阿尔法程序");
    ASSERT_TRUE(project);
    CQFilter* inside = project->AddChildFilter(u"f");
    // Counted after the first project was made, so the later comparison covers the refused attempt
    // alone.
    const std::size_t boxes = app.boxes.texts.size();
    CNewProjectForm form(types, app, inside);
    NewProjectField focus = NewProjectField::None;
    EXPECT_EQ(Create(form, u"q", u"阿尔法程序", &focus), nullptr);
    EXPECT_EQ(focus, NewProjectField::ProjectName);
    EXPECT_EQ(app.boxes.texts.size(), boxes);
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/q")));
    // With a target the solution choice holds only the open solution.
    EXPECT_EQ(form.SolutionChoices(), std::vector<int>{kIntoOpenSolution});
}

TEST_F(NewProjectDialog, LocationsRelativeAndInsideTheProgramFolder) {
    OpenSolution();
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // because a failing ASSERT leaves the test at once and later tests would then run in the wrong
    // folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.OsFile(""));
    CNewProjectForm form(types, app, nullptr);
    form.projectName.Assign(u"rel");
    form.location.Assign(u"here");
    form.selected = Find(form, u"阿尔法程序");
    // One answer is enough for both projects: the first creates the folder "here", and the second
    // finds it already there.
    Answer({wxID_YES});  // create the missing folder
    CQProject* project = form.Create(nullptr);
    // A location typed as the system writes it, with its closing separator: no doubled one.
    CNewProjectForm closed(types, app, nullptr);
    closed.projectName.Assign(u"rel2");
    closed.location.Assign(u"here/");
    closed.selected = Find(closed, u"阿尔法程序");
    CQProject* second = closed.Create(nullptr);
    std::filesystem::current_path(before);
    ASSERT_TRUE(project) << app.Boxes();
    EXPECT_EQ(Utf8(project->GetProjectFilePath()), Utf8(Stored("here/rel/rel.qprj").c_str()));
    ASSERT_TRUE(second) << app.Boxes();
    EXPECT_EQ(Utf8(second->GetProjectFilePath()), Utf8(Stored("here/rel2/rel2.qprj").c_str()));

    // Spelled in upper case although the fixture's folder is written inst, so the refusal shows
    // that the comparison ignores case.
    const std::u16string shouting = Stored("INST/BIN/sub");
    CNewProjectForm inside(types, app, nullptr);
    inside.projectName.Assign(u"x");
    inside.location.Assign(shouting.c_str());
    inside.selected = Find(inside, u"阿尔法程序");
    NewProjectField focus = NewProjectField::None;
    EXPECT_EQ(inside.Create(&focus), nullptr);
    EXPECT_EQ(focus, NewProjectField::Location);
    EXPECT_NE(app.Boxes().find("安装目录"), std::string::npos) << app.Boxes();
}

// OpenSolution is not called here, so creating a project has to create the solution too and make
// the project its active one.
TEST_F(NewProjectDialog, WithoutASolutionOnlyANewSolution) {
    CNewProjectForm form(types, app, nullptr);
    EXPECT_EQ(form.SolutionChoices(), std::vector<int>{kNewSolution});
    EXPECT_TRUE(form.IsSolutionNameEnabled(kNewSolution));
    form.solutionName.Assign(u"新方案");
    Answer({wxID_YES});
    CQProject* project = Create(form, u"p", u"阿尔法程序");
    ASSERT_TRUE(project) << app.Boxes();
    // The close step runs once even though no solution was open.
    EXPECT_EQ(app.closes, 1);
    EXPECT_EQ(Utf8(app.solution.GetName()), "新方案");
    // The solution file lies directly in the chosen location and is named after the solution,
    // while the project gets a folder of its own below it.
    EXPECT_EQ(app.recent, std::vector<std::string>{Utf8(Stored("work/新方案.qsln").c_str())});
    EXPECT_EQ(app.refreshes, (std::vector<int>{3, 1}));
    EXPECT_TRUE(app.solution.IsModified());
    EXPECT_EQ(app.solution.GetActiveProject(), project);
}

TEST_F(NewProjectDialog, SharedAndMissingCategoryLevels) {
    // t1 and t2 share one level, t3 brings three levels of its own, and t4 ends in a separator, so
    // its entry name is empty.
    AddTemplate("t1", "模板/甲", {"a.q"}, u"");
    AddTemplate("t2", "模板/乙", {"b.q"}, u"");
    AddTemplate("t3", "深/一/二/丙", {"c.q"}, u"");
    AddTemplate("t4", "模板/", {"d.q"}, u"");
    // Marks 乙 as a text template, which appears as a suffix to its name in the list.
    Type().templates[1]->textForm = 1;
    CNewProjectForm form(types, app, nullptr);
    const CCategoryTree& tree = form.Tree();
    // Root > PC平台 > 测试 > {深 > 一 > 二, 模板}: one item per level and shared text.
    std::vector<std::u16string> texts;
    // Seven items result: the root, two levels from the type's path, one 模板 shared by its
    // templates, and three for 深/一/二.
    for (std::int64_t i = 0; i < tree.GetItemCount(); ++i) texts.push_back(tree.GetItem(i).text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"所有项目类型", u"PC平台", u"测试", u"模板", u"深", u"一", u"二"}));
    form.FillList(CCategoryTree::kRoot);
    std::vector<std::u16string> names;
    for (const NEW_PROJECT_ENTRY& entry : form.List()) names.push_back(entry.name);
    // The type in its own level, then the sorted children: 模板 (甲, 乙) before 深 (丙); "模板/" is no entry.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"阿尔法程序", u"甲", u"乙 [文本源码]", u"丙"}));
}

TEST_F(NewProjectDialog, DescriptionNamesTheLibraryAndTheFeatures) {
    // Three bits are set but five feature lines are expected, so the lines do not pair off with
    // the set bits.
    record.targetTraits = 0b101001;
    CNewProjectForm form(types, app, nullptr);
    form.FillList(CCategoryTree::kRoot);
    const std::u16string text = form.Describe(form.List().front().value);
    EXPECT_EQ(text, std::u16string(u"阿尔法类型\r\n插件库: 测试库, 项目类型: test.qproject.alpha.1, 文档类型: q/tsq\r\n"
                                   u"项目支持特性:\r\n    包输出名必须为单名称\r\n    支持定义类静态成员\r\n"
                                   u"    支持变量为参考类型\r\n    RGB颜色采用Java存储格式\r\n    数组数据不为对象型\r\n"));
    // The record changes after the form was built and the text follows, so Describe reads the
    // traits at each call. With no traits the heading goes too.
    record.targetTraits = 0;
    EXPECT_EQ(form.Describe(form.List().front().value).find(u"特性"), std::u16string::npos);
}

TEST_F(NewProjectDialog, TemplateOpensItsNamedDocumentOrTheFirst) {
    OpenSolution();
    // Asks for two.q while the document is Two.q. The match ignores case, and the path opened
    // below keeps the project's spelling.
    AddTemplate("named", "模板/有名", {"one.q", "Two.q"}, u"two.q");
    // No document is called absent.q, so the first one, one.q, is opened instead.
    AddTemplate("unnamed", "模板/无名", {"one.q", "Two.q"}, u"absent.q");
    CNewProjectForm form(types, app, nullptr);
    CQProject* project = Create(form, u"甲", u"有名");
    ASSERT_TRUE(project) << app.Boxes();
    EXPECT_EQ(Utf8(project->GetName()), "甲");
    // The template's wizard.qprj arrives under the new project's name, with no copy left under the
    // old name, and the template folder itself keeps its file.
    EXPECT_TRUE(std::filesystem::exists(folder.OsFile("work/甲/甲.qprj")));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/甲/wizard.qprj")));
    EXPECT_TRUE(std::filesystem::exists(folder.OsFile("tpl/named/project/wizard.qprj")));
    CNewProjectForm other(types, app, nullptr);
    ASSERT_TRUE(Create(other, u"乙", u"无名")) << app.Boxes();
    EXPECT_EQ(app.opened, (std::vector<std::string>{Utf8(Stored("work/甲/Two.q").c_str()),
                                                     Utf8(Stored("work/乙/one.q").c_str())}));
}

TEST_F(NewProjectDialog, ExistingFolderAndProjectFileAreAskedAbout) {
    OpenSolution();
    // Writing this one file makes both the project folder and the project file exist, so OK has
    // two questions to ask, the folder first.
    WriteFile(folder, "work/p/p.qprj", "old");
    CNewProjectForm form(types, app, nullptr);
    NewProjectField focus = NewProjectField::None;
    Answer({wxID_NO});  // do not use the existing folder
    EXPECT_EQ(Create(form, u"p", u"阿尔法程序", &focus), nullptr);
    EXPECT_EQ(focus, NewProjectField::Location);
    Answer({wxID_YES, wxID_NO});  // use it, but keep the project file
    EXPECT_EQ(Create(form, u"p", u"阿尔法程序"), nullptr);
    // Answering no to the second question leaves the old file's content untouched.
    EXPECT_EQ(fake_solution_host::ReadFile(Stored("work/p/p.qprj")), "old");
    Answer({wxID_YES, wxID_YES});
    EXPECT_TRUE(Create(form, u"p", u"阿尔法程序")) << app.Boxes();
}

TEST_F(NewProjectDialog, BasicModulesGoIntoTheModuleFolder) {
    OpenSolution();
    // A module group marked as base for the same project type, placed in the type's plugin folder
    // before the project is created.
    WriteFile(folder, "inst/plugins/alpha/classlib/sys/core.qgrp",
              "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nname = 核心\nbase = true\n"
              "file.name = c.q\n");
    CNewProjectForm form(types, app, nullptr);
    CQProject* project = Create(form, u"p", u"阿尔法程序");
    ASSERT_TRUE(project) << app.Boxes();
    // This call would create a missing folder, so finding it proves nothing; the child count below
    // is the real check.
    CQFilter* modules = project->FindOrCreatePath(kModuleFolderPath, nullptr);
    ASSERT_EQ(modules->GetChildCount(), 1);
    EXPECT_TRUE(modules->GetChildAt(0)->IsBasicModule());
    EXPECT_TRUE(app.boxes.texts.empty()) << app.Boxes();
}

TEST_F(NewProjectDialog, WizardFilesOpenInOrderAndAnEmptyWizardOpensNothing) {
    OpenSolution();
    AddingWizards wizards;
    // Registers only the second record. Its place in this list is 0, but the wizard must be run
    // with 1, its index in the manager's array.
    Type().wizards = {{&wizards, &wizards.records[1]}};
    CNewProjectForm form(types, app, nullptr);
    ASSERT_TRUE(Create(form, u"空", u"控制台向导")) << app.Boxes();
    EXPECT_EQ(wizards.ranIndex, 1);
    EXPECT_TRUE(app.opened.empty());
    EXPECT_EQ(app.wizardNotices, 0);

    // A.q and a.q lie in different project folders but name the same path when case is ignored, so
    // the project gets both entries while only one is opened.
    wizards.files = {{u"/源码", u"z.q"}, {u"", u"A.q"}, {u"/源码", u"a.q"}};
    wizards.error = u"少了一个文件";
    // The wizard returns an error this time, yet the project is kept and returned; the error only
    // shows up as a message.
    CQProject* project = Create(form, u"满", u"控制台向导");
    ASSERT_TRUE(project);
    // Sorted and unique without case: a.q once, then z.q.
    EXPECT_EQ(app.opened, (std::vector<std::string>{Utf8(Stored("work/满/A.q").c_str()),
                                                     Utf8(Stored("work/满/z.q").c_str())}));
    EXPECT_EQ(app.wizardNotices, 1);
    EXPECT_NE(app.Boxes().find("少了一个文件"), std::string::npos);
    EXPECT_EQ(project->FindOrCreatePath(u"/源码", nullptr)->GetDocFileCount(), 2);
    // The wizard's own description and its bitmap id.
    const int index = Find(form, u"控制台向导");
    EXPECT_EQ(form.List()[static_cast<std::size_t>(index)].bitmapId, 7);
    EXPECT_EQ(form.Describe(form.List()[static_cast<std::size_t>(index)].value).substr(0, 4), u"向导说明");
}

TEST_F(NewProjectDialog, WizardCallbackFolderOnlyAndRelativeFiles) {
    OpenSolution();
    CNewProjectForm form(types, app, nullptr);
    CQProject* project = Create(form, u"p", u"阿尔法程序");
    ASSERT_TRUE(project);
    // Drives the callback directly on a finished project, without a wizard, to check the paths it
    // accepts.
    CProjectWizardCallBack callback(*project);
    EXPECT_EQ(Utf8(callback.GetProjectFolder()), Utf8(Stored("work/p/").c_str()));
    EXPECT_EQ(callback.GetProjectTypeRecord(), &record);
    // A folder without a file is a valid request that just makes the folder; with both texts empty
    // there is nothing to do and the call returns false.
    EXPECT_TRUE(callback.AddProjectFile(u"/界面/窗口", u""));
    EXPECT_FALSE(callback.AddProjectFile(u"", u""));
    // The relative path starts from the project folder: work/p/ with ..\shared\x.q becomes
    // work/shared/x.q. It is the first file to open, so the folder-only call queued nothing.
    EXPECT_TRUE(callback.AddProjectFile(u"/界面", u"..\\shared\\x.q"));
    EXPECT_EQ(Utf8(callback.FilesToOpen().GetAt(0)), Utf8(Stored("work/shared/x.q").c_str()));
    EXPECT_EQ(project->FindOrCreatePath(u"/界面/窗口", nullptr)->GetDocFileCount(), 0);
}

}  // namespace
