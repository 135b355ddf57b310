// The new-document form: the listed and enabled types, the name and location rules, the target checks
// and the written, added and opened document.
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/new_items/new_doc_form.h"
#include "ide/new_items/tests/new_item_fixture.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"
#include "ide/tests/fake_doc_provider.h"

using fake_solution_host::kAlphaType;
using fake_solution_host::kBetaType;
using fake_solution_host::Utf8;

namespace {

// One manager's type table, ended by the empty row. The last part of the category path becomes the
// entry's name, so "程序/结构程序" is listed as "结构程序". The list follows the category tree and not this
// order: the txt row stands last here but comes first in the full list.
const CQDocTypeRow kRows[] = {
    {u"t.q", u"1", 0, 0, 0, u"程序/结构程序", u"q", 0, 1, u"结构", u"结构化的程序文档", 0, 0},
    {u"t.tsq", u"2", 0, 0, 0, u"程序/文本程序", u"tsq", 1, 1, u"文本程序", u"", 0, 0},
    {u"t.tcq", u"1", 2, 0, 0, u"程序/组件程序", u"tcq", 2, 1, u"组件", u"", 0, 0},
    {u"t.txt", u"1", 0, 0, 0, u"其它/纯文本", u"txt", 3, 1, u"文本", u"", 0, 0},
    {},
};

// Stands in for a plug-in's document manager. Whatever extension is asked for, it hands out a
// document of the first row, so the tests judge file names and places, not a type's content.
class RowManager : public IComQDocManager {
public:
    CComObject* GetPluginObject() override { return nullptr; }
    int CreateDocument(const WCHAR* extension, CComQDocument** document) override {
        // Noted before the outcome is decided, so failed attempts count too; an empty list proves
        // that the form never got as far as asking.
        created.push_back(Utf8(extension));
        *document = fails ? nullptr : new FakeDocument(&kRows[0]);
        // Zero means success; a failure also leaves the caller a null document.
        return fails ? 1 : 0;
    }
    const CQDocTypeRow* GetDocTypes() override { return kRows; }

    bool fails = false;
    std::vector<std::string> created;
};

class NewDocDialog : public NewItemFixture {
protected:
    // An open solution with a project of kinds "q/tsq" (alpha) and one of every kind (beta).
    void OpenSolutionWithProjects() {
        // The solution has to be open before its root can take projects, and the project folders
        // have to exist for the default location to be usable.
        OpenSolution();
        std::filesystem::create_directories(folder.OsFile("work/a"));
        std::filesystem::create_directories(folder.OsFile("work/b"));
        alpha = app.solution.Root().AddNewProject(&app.solution, solutionHost.Type(kAlphaType), u"a",
                                                  Stored("work/a/a.qprj").c_str());
        beta = app.solution.Root().AddNewProject(&app.solution, solutionHost.Type(kBetaType), u"b",
                                                 Stored("work/b/b.qprj").c_str());
        ASSERT_TRUE(alpha && beta);
    }
    // Lists everything from the root and selects the entry with the name. If several match, the
    // last one wins; if none does, the form's selection stays as it was.
    int Find(CNewDocForm& form, const std::u16string& name) {
        form.FillList(CCategoryTree::kRoot);
        for (std::size_t i = 0; i < form.List().size(); ++i)
            if (form.List()[i].name == name) form.selected = static_cast<int>(i);
        return form.selected;
    }
    std::vector<std::u16string> EnabledNames(const CNewDocForm& form) {
        std::vector<std::u16string> names;
        for (const NEW_DOC_ENTRY& entry : form.List())
            if (entry.enabled) names.push_back(entry.name);
        return names;
    }

    RowManager manager;
    // Holds only the manager's address, so the manager is declared first and is destroyed after
    // it.
    std::vector<IComQDocManager*> managers{&manager};
    CQProject* alpha = nullptr;
    CQProject* beta = nullptr;
};

TEST_F(NewDocDialog, TypesFollowTheProjectsKindsAndComponentProgramsAreNeverListed) {
    CNewDocForm alone(managers, app, nullptr);
    alone.FillList(CCategoryTree::kRoot);
    // With no solution open there is no project to restrict the kinds, so all three listed types
    // are enabled.
    EXPECT_EQ(EnabledNames(alone), (std::vector<std::u16string>{u"纯文本", u"结构程序", u"文本程序"}));
    EXPECT_TRUE(alone.Projects().empty());

    OpenSolutionWithProjects();
    app.solution.SetActiveProject(alpha);
    CNewDocForm form(managers, app, nullptr);
    form.FillList(CCategoryTree::kRoot);
    // Three of the table's four rows: the tcq row is left out altogether, while the txt row, which
    // alpha does not take, is listed but disabled.
    EXPECT_EQ(form.List().size(), 3u);
    EXPECT_EQ(EnabledNames(form), (std::vector<std::u16string>{u"结构程序", u"文本程序"}));
    // The location starts as the active project's folder, with the closing separator.
    EXPECT_EQ(Utf8(form.location.GetText()), Utf8(Stored("work/a/").c_str()));
    // Index 1 is beta, which takes every kind, so the txt type becomes enabled. Choosing the same
    // project again changes nothing and returns false.
    EXPECT_TRUE(form.SelectProject(1));
    EXPECT_EQ(EnabledNames(form).size(), 3u);
    EXPECT_FALSE(form.SelectProject(1));
    // The active document's project comes first.
    app.activeDocumentProject = beta;
    // Alpha is still the solution's active project here, so index 1 shows that the active
    // document's project outranks it.
    EXPECT_EQ(CNewDocForm(managers, app, nullptr).SelectedProject(), 1);
}

TEST_F(NewDocDialog, NameAndExtensionRules) {
    OpenSolutionWithProjects();
    const struct {
        // What is typed and the file it gives. "甲.Q" matches the type's extension without case and
        // is written with the type's own spelling, "甲.q"; "乙" has none and gets it. "丙.tsq"
        // carries another type's extension, ".q" and ".Q" have no name before the extension, and a
        // space or an empty name is refused as well.
        std::u16string typed;
        std::string file;  // empty: refused
    } cases[] = {{u"甲.Q", "甲.q"}, {u"乙", "乙.q"}, {u"丙.tsq", ""}, {u".q", ""}, {u".Q", ""}, {u"a b", ""}, {u"", ""}};
    for (const auto& c : cases) {
        // A fresh form for each case, so no name, selection or focus carries over from the one
        // before.
        CNewDocForm form(managers, app, nullptr);
        Find(form, u"结构程序");
        form.documentName.Assign(c.typed.c_str());
        NewDocField focus = NewDocField::None;
        const bool made = form.Create(&focus, nullptr);
        EXPECT_EQ(made, !c.file.empty()) << Utf8(c.typed.c_str());
        if (made)
            EXPECT_TRUE(std::filesystem::exists(folder.OsFile("work/a/" + c.file))) << c.file;
        else
            EXPECT_EQ(focus, NewDocField::Name);
    }
    // The box texts pile up over all cases; this one belongs to "丙.tsq" and quotes the extension
    // that did not fit.
    EXPECT_NE(app.Boxes().find("\"tsq\""), std::string::npos) << app.Boxes();
    // Guards against adding the extension to a name that already has it in another case.
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/a/甲.q.q")));
}

TEST_F(NewDocDialog, WrittenAddedAndOpenedInTheTargetFolder) {
    OpenSolutionWithProjects();
    // A folder given as the target decides the project as well, so the form must not offer another
    // one.
    CQFilter* sub = beta->AddChildFilter(u"子");
    CNewDocForm form(managers, app, sub);
    EXPECT_TRUE(form.IsProjectFixed());
    Find(form, u"纯文本");
    form.documentName.Assign(u"说明");
    // This folder is not on the disk yet, which brings up the question answered next.
    form.location.Assign(Stored("work/b/docs").c_str());
    Answer({wxID_YES});  // create the folder
    CQDocFile* entry = nullptr;
    ASSERT_TRUE(form.Create(nullptr, &entry)) << app.Boxes();
    ASSERT_TRUE(entry);
    // The entry belongs to the target folder and not to the project's root, although its file lies
    // in a directory of another name.
    EXPECT_EQ(entry->GetOwner(), sub);
    const std::u16string path = Stored("work/b/docs/说明.txt");
    EXPECT_EQ(Utf8(entry->GetPath()), Utf8(path.c_str()));
    EXPECT_GT(std::filesystem::file_size(folder.OsFile("work/b/docs/说明.txt")), 0u);
    EXPECT_EQ(app.opened, std::vector<std::string>{Utf8(path.c_str())});
    EXPECT_TRUE(app.solution.IsModified());
    // Each document the manager made has been released again; the form keeps none once the file is
    // written.
    EXPECT_EQ(FakeDocument::living, 0);
    // The same name again: the folder holds it already.
    CNewDocForm again(managers, app, sub);
    Find(again, u"纯文本");
    again.documentName.Assign(u"说明");
    again.location.Assign(Stored("work/b/docs").c_str());
    // No answer is prepared for this second attempt: it has to end with the box saying that the
    // name is in use, not with a question about overwriting.
    EXPECT_FALSE(again.Create(nullptr, nullptr));
    EXPECT_NE(app.Boxes().find("已被使用"), std::string::npos) << app.Boxes();
}

TEST_F(NewDocDialog, RefusedBeforeAnythingIsWritten) {
    OpenSolutionWithProjects();
    CQFilter* module = alpha->AddChildFilter(u"模块甲");
    // A folder with a group file of its own counts as a module. Neither it nor a folder below it
    // takes a new document, so both are tried as targets.
    module->SetGroupFile(Stored("m.qgrp").c_str());
    CQFilter* insideModule = module->AddChildFilter(u"内");
    const std::u16string open = Stored("work/a/开着.q");
    // Open in the IDE but absent from the disk, so only the check for open documents can refuse
    // this name.
    app.openPaths = {open};
    const struct {
        CQFilter* target;
        std::u16string name;
        std::string box;
    } cases[] = {{insideModule, u"新", "模块目录"}, {module, u"新", "模块目录"}, {nullptr, u"开着", "已经打开"}};
    for (const auto& c : cases) {
        CNewDocForm form(managers, app, c.target);
        Find(form, u"结构程序");
        form.documentName.Assign(c.name.c_str());
        form.location.Assign(Stored("work/a").c_str());
        EXPECT_FALSE(form.Create(nullptr, nullptr));
        EXPECT_NE(app.Boxes().find(c.box), std::string::npos) << app.Boxes();
    }
    // The manager was never asked for a document, so all three refusals came before any creation.
    EXPECT_TRUE(manager.created.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/a/新.q")));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/a/开着.q")));
}

TEST_F(NewDocDialog, OverwriteIsAskedAndAFailedCreationWritesNothing) {
    OpenSolutionWithProjects();
    fake_solution_host::WriteFile(folder, "work/a/旧.q", "old");
    CNewDocForm form(managers, app, nullptr);
    Find(form, u"结构程序");
    form.documentName.Assign(u"旧");
    // Refusing to overwrite ends the creation and leaves the old content in place.
    Answer({wxID_NO});
    EXPECT_FALSE(form.Create(nullptr, nullptr));
    EXPECT_EQ(fake_solution_host::ReadFile(Stored("work/a/旧.q")), "old");
    // The same form goes on with its type and location; only the name changes, so the manager's
    // failure is the one new reason to stop.
    manager.fails = true;
    form.documentName.Assign(u"新");
    EXPECT_FALSE(form.Create(nullptr, nullptr));
    // The document is created before the file is opened for writing, so a failure leaves no empty
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("work/a/新.q")));
    EXPECT_NE(app.Boxes().find("无法新建文档"), std::string::npos) << app.Boxes();
}

}  // namespace
