// Module folders of a project: modules with their dependences, project-type versions, look-ups by
// module file and mark, program documents and the module list of a build, and what a project file
// keeps of a module folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ide/solution/com_doc_list.h"
#include "ide/solution/program_documents.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_doc_provider.h"
#include "ide/tests/fake_solution_host.h"
#include "plugin_api/platform_interfaces.h"

using namespace fake_solution_host;

namespace {

std::string Text(const CWString& text) { return Utf8(text.GetText()); }

// Every test starts with the project p of the alpha type already in the solution. The members are
// declared in the order they need each other: the host is built on the scratch folder, and the
// solution is destroyed before both of them.
class ProjectFileModules : public testing::Test {
protected:
    void SetUp() override {
        // Only the folder of p is made here, because a test saves that project to its file.
        // AddProject itself takes just a path and creates nothing on disk.
        std::filesystem::create_directories(folder.OsFile("work/p"));
        project = AddProject(kAlphaType, "p");
        classLib = Utf8(host.ClassLib(0).c_str());
    }
    // The name serves as folder, file and project name, so "p" gives work/p/p.qprj. It is widened
    // unit by unit, which is right for ASCII names only. The returned pointer is the node just
    // appended below the solution root.
    CQProject* AddProject(const WCHAR* type, const std::string& name) {
        const std::u16string file = folder.File("work/" + name + "/" + name + ".qprj");
        const std::u16string projectName(name.begin(), name.end());
        CQProject* added = CQProject::CreateWithType(&solution, host.Type(type), projectName.c_str(),
                                                     file.c_str(), &solution.Root());
        solution.Root().AppendChild(added);
        return added;
    }
    // A module of the alpha type below the first type's class library (or at name when it starts
    // with "/"), with the given entries after its name.
    std::u16string WriteModule(const std::string& name, const std::string& moduleName,
                               const std::string& entries,
                               const std::string& type = "test.qproject.alpha.1") {
        // "ui/a.qgrp" becomes inst/plugins/alpha/classlib/ui/a.qgrp, while "/mods/v2.qgrp" becomes
        // mods/v2.qgrp right below the scratch folder, outside the class library.
        const std::string relative = name[0] == '/' ? name.substr(1) : "inst/plugins/alpha/classlib/" + name;
        // The entries are appended as they are, so the caller ends each one with its own line
        // break and escapes what the file format needs escaped.
        return WriteFile(folder, relative,
                         "doc_format_version = 1\nproject_identifier = \"" + type +
                             "\"\nname = " + moduleName + "\n" + entries);
    }
    // Program documents come from the list the host gives out, inside the open solution.
    void UseDocumentList(CComDocList& list, FakeDocProvider& provider) {
        // The count is static and shared by all tests in the process, so it is set back here; the
        // tests compare it with absolute numbers. The host keeps plain pointers to the list and
        // the solution. The list and provider are locals of a test while the solution is a fixture
        // member that outlives them, so a test has to reset the solution before its body ends.
        FakeDocument::living = 0;
        list.SetProvider(&provider);
        host.docList = &list;
        host.openSolution = &solution;
    }
    // A program document saved under the folder at name; its full path.
    std::u16string WriteProgramDoc(const std::string& name) {
        // Saving needs the parent folder to exist. The document itself is a local and gone on
        // return, so only the file is left and the count of living documents is as before.
        std::filesystem::create_directories(folder.OsFile(name).parent_path());
        FakeDocument document(&kProgramRow);
        EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        return folder.File(name);
    }
    // Lists the direct child filters in their order. Documents and deeper filters are not
    // included, so a test has to descend itself to see them.
    static std::vector<std::string> Names(const CQFilter& filter) {
        std::vector<std::string> names;
        for (std::int64_t i = 0; i < filter.GetChildCount(); ++i)
            names.push_back(Utf8(filter.GetChildAt(i)->GetName()));
        return names;
    }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CQProject* project = nullptr;
    std::string classLib;
    CWString error;
};

}  // namespace

// modA names modB and modB names modA, so following the dependences has to stop at a module that
// is already there. One call for modA must give exactly two folders.
TEST_F(ProjectFileModules, ModulesThatDependOnEachOtherAreAddedOnce) {
    const std::u16string a = WriteModule("ui/a.qgrp", "modA",
                                         "file.filter = \"界面/窗口\"\nfile.name = a1.q\nfile.name = a2.tcq\n"
                                         "dependence = b.qgrp\nunique_mark = ui.a\n");
    const std::u16string b = WriteModule("ui/b.qgrp", "modB", "file.name = b1.q\ndependence = a.qgrp\n");
    // Starts as true so that the false expected below can only come from the call.
    bool present = true;
    CQFilter* folderA = CQFilter::AddModule(project, a.c_str(), nullptr, &present, &error);
    ASSERT_NE(folderA, nullptr) << Text(error);
    EXPECT_FALSE(present);
    EXPECT_TRUE(error.IsEmpty()) << Text(error);
    // The module pulled in as a dependence lands beside modA under the project, not inside it.
    EXPECT_EQ(Names(*project), (std::vector<std::string>{"modA", "modB"}));
    EXPECT_TRUE(folderA->IsModuleFolder());
    EXPECT_TRUE(folderA->IsCollapsed());
    EXPECT_EQ(Utf8(folderA->GetUniqueMark()), "ui.a");
    ASSERT_EQ(folderA->Dependences().GetCount(), 1);
    // The file says only b.qgrp, and the folder holds the full path: a dependence is resolved
    // against the folder of the module file that names it.
    EXPECT_EQ(std::u16string(folderA->Dependences().GetAt(0)), b);
    // The filter path of a1.q was made below the module folder and starts collapsed.
    ASSERT_EQ(Names(*folderA), (std::vector<std::string>{"界面"}));
    // The filter 界面/窗口 is split at the slash into two levels, so the documents sit in the child of
    // the child.
    const CQFilter* window = folderA->GetChildAt(0)->GetChildAt(0);
    EXPECT_TRUE(window->IsCollapsed());
    ASSERT_EQ(window->GetDocFileCount(), 1);
    // The path is kept with backslashes, although the module file was written under a path with
    // forward slashes. The same file's a2.tcq is not among the documents, so the count above is 1.
    EXPECT_EQ(Utf8(window->GetDocFileAt(0)->GetPath()), classLib + "ui\\a1.q");
    EXPECT_TRUE(window->GetDocFileAt(0)->HasModuleFolderAncestor());
    // Being in a module folder is inherited: this plain filter answers true because modA is above
    // it, while the project above modA answers false.
    EXPECT_TRUE(window->IsInModuleFolder());
    EXPECT_FALSE(project->IsInModuleFolder());

    std::vector<CQFilter*> dependent;
    // The search goes against the direction of the dependence: asked for the file of modA, it
    // gives the folders that name it, here modB, the second child.
    project->CollectDependentModuleFolders(a.c_str(), dependent);
    EXPECT_EQ(dependent, (std::vector<CQFilter*>{project->GetChildAt(1)}));

    // Adding it again finds the folder, without a message.
    EXPECT_EQ(CQFilter::AddModule(project, a.c_str(), nullptr, &present, &error), folderA);
    EXPECT_TRUE(present);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(project->GetChildCount(), 2);
}

TEST_F(ProjectFileModules, ProjectTypeVersionsAndUniqueMarks) {
    // The module asks for version 2 of the alpha type. The table expects a refusal from a project
    // of the lower version, acceptance by version 3, and a refusal from another type whatever its
    // version.
    const std::u16string v2 =
        WriteModule("/mods/v2.qgrp", "modV", "file.name = v.q\n", "test.qproject.alpha.2");
    const struct {
        const WCHAR* type;
        bool accepted;
    } cases[] = {{kAlphaType, false}, {kAlpha3Type, true}, {kBetaType, false}};
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives the projects the names t0, t1 and t2, so no two share a name or a
        // project file.
        CQProject* target = AddProject(c.type, "t" + std::to_string(n++));
        // Cleared in every round, so the text searched below belongs to this call and not to an
        // earlier refusal.
        error.Free();
        EXPECT_EQ(CQFilter::AddModule(target, v2.c_str(), nullptr, nullptr, &error) != nullptr, c.accepted)
            << Utf8(c.type);
        if (!c.accepted) {
            // The message has to name the type the module needs, so the user can tell why it was
            // refused.
            EXPECT_NE(Text(error).find("test.qproject.alpha.2"), std::string::npos);
        }
    }

    // Two different module files carry the same mark. The mark may occur once in a project, so the
    // second is refused even though its file and name are new.
    const std::u16string first =
        WriteModule("x/first.qgrp", "first", "file.name = f.q\nunique_mark = mark\n");
    const std::u16string second =
        WriteModule("x/second.qgrp", "second", "file.name = s.q\nunique_mark = mark\n");
    ASSERT_NE(CQFilter::AddModule(project, first.c_str(), nullptr, nullptr, &error), nullptr);
    error.Free();
    EXPECT_EQ(CQFilter::AddModule(project, second.c_str(), nullptr, nullptr, &error), nullptr);
    // The message names the file that already holds the mark. The next check makes sure the
    // refused module leaves no half-made folder behind.
    EXPECT_NE(Text(error).find("first.qgrp"), std::string::npos) << Text(error);
    EXPECT_EQ(project->FindChildByName(u"second", CQFilter::kAnyKind, nullptr), nullptr);

    // A missing module file and a node outside every project are named.
    error.Free();
    EXPECT_EQ(CQFilter::AddModule(project, folder.File("none.qgrp").c_str(), nullptr, nullptr, &error),
              nullptr);
    EXPECT_NE(Text(error).find("none.qgrp"), std::string::npos);
    error.Free();
    // This filter has no parent, so no project can be found by walking up from it, and the module
    // has no type to be checked against. The module file itself exists, which leaves the missing
    // project as the only cause.
    CQFilter loose(u"loose", nullptr);
    EXPECT_EQ(CQFilter::AddModule(&loose, first.c_str(), nullptr, nullptr, &error), nullptr);
    EXPECT_NE(Text(error).find("first.qgrp"), std::string::npos);
}

TEST_F(ProjectFileModules, FindByGroupFileIgnoresCase) {
    const std::u16string path = WriteModule("ui/Deep.qgrp", "deep", "file.name = d.q\n");
    // The module goes two levels down, so the look-ups below have to search the whole subtree and
    // not just the children of the project.
    CQFilter* inner = project->AddChildFilter(u"outer")->AddChildFilter(u"inner");
    CQFilter* moduleFolder = CQFilter::AddModule(inner, path.c_str(), nullptr, nullptr, &error);
    ASSERT_NE(moduleFolder, nullptr) << Text(error);
    // Raises ASCII letters only: 'a' is 97 and becomes 65, 'A'. Other units stay, so the two paths
    // differ in nothing but case.
    std::u16string upper = path;
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c -= 32;
    EXPECT_EQ(project->FindByGroupFile(upper.c_str()), moduleFolder);
    // outer and inner are ordinary filters without a module file. An empty path must not match
    // them.
    EXPECT_EQ(project->FindByGroupFile(u""), nullptr);
    // A search from the solution root passes through the projects below it.
    EXPECT_EQ(solution.Root().FindByGroupFile(path.c_str()), moduleFolder);
    std::vector<CQFilter*> modules;
    // The plain filters on the way down are passed through but not collected.
    project->CollectModuleFolders(modules);
    EXPECT_EQ(modules, (std::vector<CQFilter*>{moduleFolder}));
}

TEST_F(ProjectFileModules, DocumentKindsOfAType) {
    // The kinds of a type are one text with slashes between the extensions. They are compared as
    // whole extensions without regard to case, so TSQ matches tsq. A star takes any extension but
    // the empty one, while an empty list and a null type take none.
    const CProjectTypeRecord listed = MakeTypeRecord(u"t.1", u"q/tcq/tsq");
    const CProjectTypeRecord every = MakeTypeRecord(u"t.1", u"*");
    const CProjectTypeRecord none = MakeTypeRecord(u"t.1", u"");
    const struct {
        const CProjectTypeRecord* type;
        const WCHAR* extension;
        bool isKind;
    } cases[] = {
        {&listed, u"q", true}, {&listed, u"TSQ", true}, {&listed, u"txt", false}, {&listed, u"", false},
        {&every, u"x", true},  {&every, u"", false},    {&none, u"q", false},     {nullptr, u"q", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDocumentKindOfType(c.type, c.extension), c.isKind) << Utf8(c.extension);
}

TEST_F(ProjectFileModules, ProgramDocumentsAreCollectedOnceWithTheirModuleFolders) {
    FakeDocProvider provider;
    CComDocList list;
    UseDocumentList(list, provider);
    project->AddDocFile(WriteProgramDoc("work/p/a.q").c_str());
    // This document has a fitting kind and a file on disk, so the setting alone keeps it out of
    // the result.
    project->AddDocFile(WriteProgramDoc("work/p/skipped.q").c_str())->Settings().needCompile = false;
    project->AddDocFile(folder.File("work/p/notes.txt").c_str());
    WriteProgramDoc("inst/plugins/alpha/classlib/m/m1.q");
    const std::u16string module = WriteModule("m/m.qgrp", "modM", "file.filter = sub\nfile.name = m1.q\n");
    CQFilter* moduleFolder = CQFilter::AddModule(project, module.c_str(), nullptr, nullptr, &error);
    ASSERT_NE(moduleFolder, nullptr) << Text(error);
    // The same file under a second entry in another filter. It must not be counted again.
    project->AddChildFilter(u"again")->AddDocFile(folder.File("work/p/a.q").c_str());

    std::vector<CComQDocument*> documents;
    std::vector<CQFilter*> moduleFolders;
    // Of the five entries two remain: a.q once, and m1.q from the module. Left out are skipped.q
    // by its setting, notes.txt by its kind and the second a.q as a repeat.
    EXPECT_EQ(project->CollectProgramDocuments(documents, false, &moduleFolders), 2);
    // The two lists run in parallel. A document outside any module has null, and m1.q has the
    // module folder itself rather than the filter sub that holds it directly.
    EXPECT_EQ(moduleFolders, (std::vector<CQFilter*>{nullptr, moduleFolder}));
    EXPECT_TRUE(project->GetDocFileAt(0)->IsProgramDocument());
    EXPECT_FALSE(project->GetDocFileAt(2)->IsProgramDocument());
    EXPECT_EQ(project->GetDocFileAt(1)->GetBoundDoc(), nullptr);

    // Outside the open solution nothing is bound.
    host.openSolution = nullptr;
    // Whatever the collecting above left bound to this entry has to be gone after the call, as the
    // host no longer reports this solution as open.
    project->GetDocFileAt(0)->BindComDocument();
    EXPECT_EQ(project->GetDocFileAt(0)->GetBoundDoc(), nullptr);
    // The solution goes first, while the list its entries refer to still exists, and then the list
    // gives up its documents. The count of 0 shows that no reference was left over.
    solution.Reset();
    list.ReleaseAll();
    EXPECT_EQ(FakeDocument::living, 0);
}

TEST_F(ProjectFileModules, ABuildTakesTheDocumentsTheIdeHoldsAndLeavesTheOthersUnloaded) {
    FakeDocProvider provider;
    CComDocList list;
    UseDocumentList(list, provider);
    const std::u16string held = WriteProgramDoc("work/p/held.q");
    const std::u16string cached = WriteProgramDoc("work/p/cached.q");
    const std::u16string other = WriteProgramDoc("work/p/other.q");
    project->AddDocFile(held.c_str());
    project->AddDocFile(cached.c_str());
    project->AddDocFile(other.c_str());
    // An entry whose file was never written. It must turn up in none of the lists.
    project->AddDocFile(folder.File("work/p/gone.q").c_str());
    project->AddChildFilter(u"again")->AddDocFile(other.c_str());
    WriteProgramDoc("inst/plugins/alpha/classlib/m/m1.q");
    const std::u16string module = WriteModule("m/m.qgrp", "modM", "file.filter = sub\nfile.name = m1.q\n");
    CQFilter* moduleFolder = CQFilter::AddModule(project, module.c_str(), nullptr, nullptr, &error);
    ASSERT_NE(moduleFolder, nullptr) << Text(error);
    // The IDE holds one document bound to its entry and one in its cache only.
    project->GetDocFileAt(0)->BindComDocument();
    ASSERT_NE(project->GetDocFileAt(0)->GetBoundDoc(), nullptr);
    // The reference got here belongs to the test and is released by hand at the end.
    CQuarrComDoc* cachedEntry = nullptr;
    ASSERT_TRUE(list.GetOrCreate(cached.c_str(), &cachedEntry, nullptr));
    // Only held.q and cached.q are in memory before the build asks. This is the number the
    // collecting must not raise.
    ASSERT_EQ(FakeDocument::living, 2);

    std::vector<CQuarrComDoc*> entries;
    std::vector<CQFilter*> moduleFolders;
    std::vector<CUnloadedProgramDoc> unloaded;
    // The count returned covers the documents already held, not those put into the unloaded list.
    EXPECT_EQ(CollectBuildDocEntries(*project, entries, moduleFolders, unloaded), 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], project->GetDocFileAt(0)->GetBoundDoc());
    // No entry of the project is bound to cached.q, so it can only have been found through its
    // path in the document list.
    EXPECT_EQ(entries[1], cachedEntry);
    EXPECT_EQ(moduleFolders, (std::vector<CQFilter*>{nullptr, nullptr}));
    // The others are left to the build's compiler, each once, a missing file not at all.
    std::vector<std::string> paths;
    std::vector<CQFilter*> unloadedFolders;
    for (const CUnloadedProgramDoc& document : unloaded) {
        paths.push_back(Utf8(document.entry->GetPath()));
        unloadedFolders.push_back(document.moduleFolder);
    }
    // other.q is listed in two filters and appears once. m1.q was never opened and comes with its
    // module folder, so the build can still tell which module it belongs to.
    EXPECT_EQ(paths, (std::vector<std::string>{Utf8(other.c_str()), classLib + "m\\m1.q"}));
    EXPECT_EQ(unloadedFolders, (std::vector<CQFilter*>{nullptr, moduleFolder}));
    EXPECT_EQ(FakeDocument::living, 2) << "no document was loaded for the build";
    // Asking about other.q must not leave a new entry in the list either.
    EXPECT_EQ(list.FindByName(other.c_str()), nullptr);

    // Gives back the reference from GetOrCreate. If it stayed, the document would still be living
    // at the last check.
    cachedEntry->Release();
    solution.Reset();
    list.ReleaseAll();
    EXPECT_EQ(FakeDocument::living, 0);
}

TEST_F(ProjectFileModules, TheModuleListOfABuildHoldsNonBasicModulesWithDocuments) {
    // Each of the four modules misses or meets one condition: core is marked as base, out lies
    // outside the class library, empty has no documents, and used meets them all.
    const std::u16string basic = WriteModule("sys/core.qgrp", "core", "base = true\nfile.name = c.q\n");
    const std::u16string outside = WriteModule("/mods/out.qgrp", "out", "file.name = o.q\n");
    const std::u16string used = WriteModule("ui/used.qgrp", "used", "file.name = u1.q\nfile.name = u2.q\n");
    for (const std::u16string& path : {basic, outside, used})
        ASSERT_NE(CQFilter::AddModule(project, path.c_str(), nullptr, nullptr, &error), nullptr)
            << Utf8(path.c_str()) << Text(error);
    // A module folder whose entries are gone.
    project->AddChildFilter(u"empty")->SetModuleInfo((host.ClassLib(0) + u"ui\\empty.qgrp").c_str(), false,
                                                     u"", CIUniqueStringArray());
    EXPECT_TRUE(project->GetChildAt(0)->IsBasicModule());
    CNamedTextListArray modules;
    project->CollectNonBasicModules(modules);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(Utf8(modules[0]->name.GetText()), "*ui\\used.qgrp");
    // The texts of a module are the full paths of its documents, in the order of the module file.
    ASSERT_EQ(modules[0]->texts.GetCount(), 2);
    EXPECT_EQ(Utf8(modules[0]->texts.GetAt(0)), classLib + "ui\\u1.q");
}

TEST_F(ProjectFileModules, AProjectFileKeepsOnlyTheModuleFile) {
    const std::u16string path = WriteModule("ui/kept.qgrp", "kept", "file.name = k.q\n");
    CQFilter* moduleFolder = CQFilter::AddModule(project, path.c_str(), nullptr, nullptr, &error);
    ASSERT_NE(moduleFolder, nullptr) << Text(error);
    // A document and a filter added by hand inside the module folder. They exist in memory only,
    // since the folder's contents are taken from the module file again on loading.
    moduleFolder->AddDocFile(folder.File("work/p/extra.q").c_str());
    moduleFolder->AddChildFilter(u"extra");
    ASSERT_TRUE(project->SaveToFile(project->GetProjectFilePath(), nullptr, &error)) << Text(error);
    const std::string text = ReadFile(project->GetProjectFilePath());
    // The module path is written from the plug-ins folder on, with a star in front, so the file
    // does not hold the place of the installation. Each backslash is doubled in the text of the
    // project file.
    EXPECT_NE(text.find("*plugins\\\\alpha\\\\classlib\\\\ui\\\\kept.qgrp"), std::string::npos) << text;
    // One search covers both additions, extra.q and the filter extra.
    EXPECT_EQ(text.find("extra"), std::string::npos) << text;

    // The project is read into a separate object that is not hung into the solution, so nothing of
    // the first one can be mistaken for what was loaded.
    CQProject reread(&solution, nullptr);
    ASSERT_TRUE(reread.LoadFromFile(project->GetProjectFilePath(), nullptr, &error)) << Text(error);
    ASSERT_EQ(reread.GetChildCount(), 1);
    const CQFilter* rebuilt = reread.GetChildAt(0);
    EXPECT_EQ(std::u16string(rebuilt->GetGroupFile()), path);
    EXPECT_TRUE(rebuilt->IsCollapsed());
    // No extra filter and just the one document k.q: the folder was rebuilt from kept.qgrp, and it
    // is collapsed again as after a first adding.
    EXPECT_EQ(rebuilt->GetChildCount(), 0);
    ASSERT_EQ(rebuilt->GetDocFileCount(), 1);
    EXPECT_EQ(Utf8(rebuilt->GetDocFileAt(0)->GetPath()), classLib + "ui\\k.q");
}
