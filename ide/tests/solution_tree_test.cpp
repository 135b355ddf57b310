// The solution tree in memory: searches, limits, names, paths, moves, swaps, sorting, clones and the
// options of solutions and document entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_property_table.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"

namespace {

// Building a string from a null pointer is undefined, so null gets a visible text of its own, and
// a failed comparison can print it.
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// Keeps the order of the children, so comparing the result checks positions as well as names.
std::vector<std::u16string> ChildNames(const CQFilter& filter) {
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i)
        names.emplace_back(filter.GetChildAt(i)->GetName());
    return names;
}

// Gives the full paths in the order of the entries, with their spelling unchanged.
std::vector<std::u16string> DocPaths(const CQFilter& filter) {
    std::vector<std::u16string> paths;
    for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i)
        paths.emplace_back(filter.GetDocFileAt(i)->GetPath());
    return paths;
}

// Creating a project with a parent does not put it among that parent's children, so AppendChild
// has to follow. The file path is only recorded and no such file needs to exist, which keeps these
// tests off the disk.
CQProject* AddProject(CQSolution& solution, CQFilter& parent, const WCHAR* name, const WCHAR* file) {
    CQProject* project = CQProject::CreateWithType(&solution, nullptr, name, file, &parent);
    parent.AppendChild(project);
    return project;
}

// root: shared (folder) { inner (folder) { deep (project) } , app (project) { shared (folder) } },
//       app2 (project), deep (folder)
class SolutionTree : public testing::Test {
protected:
    // Names repeat on purpose: deep is both a project and a folder, and shared is both a top
    // folder and a folder inside app. The root's children end up as shared, app2, deep, and those
    // of shared as inner, app. Several tests rely on these positions and on the mixed case of
    // App.qprj and Main.tsq.
    void SetUp() override {
        CQFilter& root = solution.Root();
        shared = root.AddChildFilter(u"shared");
        inner = shared->AddChildFilter(u"inner");
        deepProject = AddProject(solution, *inner, u"deep", u"\\s\\deep\\deep.qprj");
        app = AddProject(solution, *shared, u"app", u"\\s\\app\\App.qprj");
        appShared = app->AddChildFilter(u"shared");
        app2 = AddProject(solution, root, u"app2", u"\\s\\app2\\app2.qprj");
        deepFolder = root.AddChildFilter(u"deep");
        appShared->AddDocFile(u"\\s\\app\\main.tsq");
        app2->AddDocFile(u"\\s\\app2\\Main.tsq");
        root.AddDocFile(u"\\s\\readme.txt");
    }

    // The pointers below lead into this solution's tree and are set by SetUp. Each test gets a new
    // fixture, so edits in one test do not reach another.
    CQSolution solution;
    CQFilter* shared = nullptr;
    CQFilter* inner = nullptr;
    CQProject* deepProject = nullptr;
    CQProject* app = nullptr;
    CQFilter* appShared = nullptr;
    CQProject* app2 = nullptr;
    CQFilter* deepFolder = nullptr;
};

}  // namespace

TEST_F(SolutionTree, FindChildByNameTriesOwnChildrenBeforeSubtrees) {
    const CQFilter& root = solution.Root();
    // The kind limits what may be returned, not where the search goes: asking for a project named
    // deep from the root still passes through the folders shared and inner. Null and empty names
    // find nothing.
    const struct {
        const WCHAR* name;
        int kind;
        const CQFilter* skip;
        const CQFilter* found;
    } cases[] = {
        {u"", CQFilter::kAnyKind, nullptr, nullptr},
        {nullptr, CQFilter::kAnyKind, nullptr, nullptr},
        {u"deep", CQFilter::kAnyKind, nullptr, deepFolder},  // the direct child beats the deeper project
        {u"deep", CQFilter::kKindProject, nullptr, deepProject},
        {u"deep", CQFilter::kAnyKind, deepFolder, deepProject},
        {u"shared", CQFilter::kAnyKind, nullptr, shared},
        {u"shared", CQFilter::kAnyKind, shared, appShared},  // a skipped node's subtree is still searched
        {u"app", CQFilter::kKindFolder, nullptr, nullptr},
        {u"App", CQFilter::kAnyKind, nullptr, nullptr},  // names are compared with case
        {u"app2", CQFilter::kKindProject, nullptr, app2},
        {u"inner", CQFilter::kKindFolder, nullptr, inner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root.FindChildByName(c.name, c.kind, c.skip), c.found)
            << Str(c.name).size() << " " << c.kind;
}

TEST_F(SolutionTree, ProjectAndDocumentSearches) {
    CQFilter& root = solution.Root();
    // The whole path is compared, without regard to case.
    EXPECT_EQ(root.FindProjectByFile(u"\\S\\APP\\app.QPRJ", false), app);
    // With true, an equal file name is enough: the folder elsewhere differs, but app.qprj matches
    // App.qprj. With false the same path finds nothing.
    EXPECT_EQ(root.FindProjectByFile(u"\\elsewhere\\app.qprj", true), app);
    EXPECT_EQ(root.FindProjectByFile(u"\\elsewhere\\app.qprj", false), nullptr);
    EXPECT_EQ(root.FindFirstChildProject(), app2);  // an own project child comes before deeper ones
    // The first child of shared is inner, which contains the project deep, but app is returned
    // because it is a direct child.
    EXPECT_EQ(shared->FindFirstChildProject(), app);

    EXPECT_EQ(root.FindFilterOfDocFile(u"\\S\\APP\\MAIN.TSQ", nullptr), app);  // through a folder of app
    // The project passed as second argument is left out, and no other project holds this file.
    EXPECT_EQ(root.FindFilterOfDocFile(u"\\s\\app\\main.tsq", app), nullptr);
    EXPECT_EQ(root.FindFilterOfDocFile(u"\\s\\readme.txt", nullptr), nullptr);  // in no project
    EXPECT_EQ(root.FindDocFile(u"\\s\\APP2\\main.tsq", nullptr), app2->GetDocFileAt(0));
    // The entry given is ignored, so this asks whether any other entry has the same path.
    EXPECT_FALSE(root.ContainsDocFile(u"\\s\\app2\\main.tsq", app2->GetDocFileAt(0)));

    bool isDocument = false;
    // The index counts within the object's own parent, not within the root: app comes after inner
    // in shared, so it is 1. The flag tells whether the index belongs to the list of children or
    // to that of entries.
    EXPECT_EQ(root.FindObjectIndex(app, &isDocument), 1);
    EXPECT_FALSE(isDocument);
    EXPECT_EQ(root.FindObjectIndex(appShared->GetDocFileAt(0), &isDocument), 0);
    EXPECT_TRUE(isDocument);
    // The root is not below itself, hence -1. The flag may be null when the caller does not need
    // it.
    EXPECT_EQ(root.FindObjectIndex(&root, nullptr), -1);

    // Only the last part of the text is compared with the entry, here README.TXT with readme.txt.
    // Case is ignored for entries and folders alike, unlike in FindChildByName.
    EXPECT_TRUE(root.HasChildNamed(u"\\x\\README.TXT", nullptr));
    // An object passed as second argument does not clash with itself.
    EXPECT_FALSE(root.HasChildNamed(u"readme.txt", root.GetDocFileAt(0)));
    EXPECT_TRUE(root.HasChildNamed(u"APP2", nullptr));
    // Counts shared, inner, the project deep, app, the shared inside app, app2 and the folder
    // deep. The root itself and the document entries are not counted.
    EXPECT_EQ(root.CountDescendants(CQFilter::kAnyKind), 7);
    EXPECT_EQ(root.CountDescendants(CQFilter::kKindProject), 3);

    // The list starts with app already in it. The search adds app2 and deepProject but not app
    // again, and returns 3 although it added two.
    std::vector<CQFilter*> projects{app};
    EXPECT_EQ(root.CollectChildren(projects, CQFilter::kKindProject, true), 3);
    EXPECT_EQ(projects, (std::vector<CQFilter*>{app, app2, deepProject}));
    CMTextArray names;
    // The names come in tree order, each subtree finished before the next child: deep and app from
    // within shared, then app2. CollectChildren above puts app2 before the deeper deep.
    EXPECT_EQ(root.CollectProjectNames(names), 3);
    EXPECT_EQ(Str(names.GetAt(0)) + Str(names.GetAt(1)) + Str(names.GetAt(2)), u"deepappapp2");
    std::vector<std::u16string> visited;
    // Paths that start with the given folder are left out, whatever their case. The closing
    // backslash matters: \s\app\main.tsq is dropped, while \s\app2\Main.tsq stays.
    EXPECT_EQ(root.CollectDocFiles([&](const WCHAR* path) { visited.emplace_back(path); }, u"\\S\\APP\\"), 2);
    EXPECT_EQ(visited, (std::vector<std::u16string>{u"\\s\\readme.txt", u"\\s\\app2\\Main.tsq"}));
    EXPECT_EQ(appShared->GetDocFileAt(0)->GetOwningProject(), app);
    // inner lies only below plain folders, so there is no owning project to return.
    EXPECT_EQ(inner->GetOwningProject(), nullptr);
}

TEST_F(SolutionTree, LimitsOfChildrenAndEntries) {
    // A folder without a parent or a solution is enough to test the limits.
    CQFilter folder(u"f", nullptr);
    CWString name;
    for (int i = 0; i < CQFilter::kMaxChildren; ++i)
        ASSERT_NE(folder.AddChildFilter(name.Format(u"f%d", i).GetText()), nullptr) << i;
    EXPECT_EQ(folder.AddChildFilter(u"one_more"), nullptr);
    EXPECT_EQ(folder.GetChildCount(), CQFilter::kMaxChildren);
    bool allExisted = true;
    // The full folder already has f3, so only f3 gains a child, and it has room for one.
    EXPECT_EQ(folder.FindOrCreatePath(u"f3/new", &allExisted)->GetParent(), folder.GetChildAt(3));
    // Here the first part is missing and would have to be a new child of the full folder, so the
    // call fails.
    EXPECT_EQ(folder.FindOrCreatePath(u"new/x", &allExisted), nullptr);

    CQFilter files(u"files", nullptr);
    for (int i = 0; i < CQFilter::kMaxDocFiles; ++i) files.AddDocFile(u"\\d\\same.tsq");  // no duplicate test
    EXPECT_EQ(files.GetDocFileCount(), CQFilter::kMaxDocFiles);
    EXPECT_EQ(files.AddDocFile(u"\\d\\x.tsq"), nullptr);
    CWString error;
    bool existed = false;
    // The search comes before the limit, so a full folder still returns an existing entry. Of the
    // many equal ones it returns the first, and case is ignored.
    EXPECT_EQ(files.FindOrAddDocFile(u"\\D\\SAME.tsq", &existed, &error), files.GetDocFileAt(0));
    EXPECT_TRUE(existed);
    // When nothing matches and nothing can be added, the result is null, existed is set to false
    // and the error text names the refused path.
    EXPECT_EQ(files.FindOrAddDocFile(u"\\d\\x.tsq", &existed, &error), nullptr);
    EXPECT_FALSE(existed);
    EXPECT_NE(Str(error.GetText()).find(u"\\d\\x.tsq"), std::u16string::npos);
    // The folder is empty here, so it is the empty path that is refused and not the count.
    EXPECT_EQ(CQFilter(u"e", nullptr).AddDocFile(u""), nullptr);
}

TEST_F(SolutionTree, FolderNames) {
    // 64 units is the longest name allowed; the table adds one more to get the shortest name that
    // is too long.
    const std::u16string n64(64, u'a');
    // Letters may be Chinese or full-width, and digits may stand anywhere but first. An ordinary
    // space, the wide space U+3000 and a hyphen each make a name invalid.
    const struct {
        std::u16string name;
        bool valid;
    } cases[] = {
        {n64, true},     {n64 + u"a", false},  {u"中文名12", true}, {u"_x9", true},  {u"9lives", false},
        {u"a b", false}, {u"a\u3000b", false}, {u"", false},        {u"ａｂ", true}, {u"a-b", false},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps earlier names from influencing the result.
        CQFilter folder(u"f", nullptr);
        EXPECT_EQ(folder.AddChildFilter(c.name.c_str()) != nullptr, c.valid) << c.name.size();
    }
}

TEST_F(SolutionTree, UniqueChildNames) {
    CQFilter folder(u"f", nullptr);
    for (const WCHAR* name : {u"Folder", u"Folder3", u"Folderx", u"Other"}) folder.AddChildFilter(name);
    CWString out;
    // The new number is one above the highest in use, not the first gap: Folder3 leads to Folder4
    // although Folder1 and Folder2 are free. Folderx does not end in a number and is passed over.
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"Folder", out, nullptr)), u"Folder4");
    // The result keeps the spelling that was asked for, even though it clashes with names of
    // another case.
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"folder", out, nullptr)), u"folder4");  // without case
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"Fresh", out, nullptr)), u"Fresh");
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"Oth", out, nullptr)), u"Oth");  // "er" is no number
    CMTextArray extra;
    // The extra names count like siblings. Fresh itself is free, but Fresh12 is enough to move the
    // result on to 13.
    extra.Add(u"Fresh12");
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"Fresh", out, &extra)), u"Fresh13");
    folder.AddDocFile(u"\\x\\Other");  // entries hold full paths and never equal a bare name
    EXPECT_EQ(Str(folder.MakeUniqueChildName(u"Other", out, nullptr)), u"Other1");
}

TEST_F(SolutionTree, FindOrCreatePathWalksPlainFoldersOnly) {
    CQFilter& root = solution.Root();
    bool allExisted = true;
    // The leading slash is ignored. The project app2 does not count as a step of the path, so two
    // folders are created, app2 and b within it.
    CQFilter* b = root.FindOrCreatePath(u"/app2/b", &allExisted);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(allExisted);
    EXPECT_EQ(b->GetParent()->GetParent(), &root);
    EXPECT_EQ(b->GetParent()->GetKind(), CQFilter::kKindFolder);  // a folder app2 beside the project app2
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"shared", u"app2", u"deep", u"app2"}));

    // Blanks around the parts and the empty part between two slashes are dropped, so this is the
    // same path as before and creates nothing.
    EXPECT_EQ(root.FindOrCreatePath(u" app2 // b ", &allExisted), b);
    EXPECT_TRUE(allExisted);
    // A path without any parts names the starting folder itself.
    EXPECT_EQ(root.FindOrCreatePath(u"/", &allExisted), &root);
    EXPECT_TRUE(allExisted);
    // shared exists, but 9bad is no valid folder name and cannot be created.
    EXPECT_EQ(root.FindOrCreatePath(u"shared/9bad", &allExisted), nullptr);
}

TEST_F(SolutionTree, MovesAtTheEndsAndBetweenHolders) {
    CQFilter& root = solution.Root();
    // The rows run in order on one tree. The first four are refused: already first, already last,
    // direction 0, and inner, which is not a child of the root. Then app2 moves up, giving app2,
    // shared, deep, and shared moves down, giving app2, deep, shared.
    const struct {
        CQFilter* child;
        int direction;
        bool moved;
    } cases[] = {{shared, -1, false}, {deepFolder, 1, false}, {app2, 0, false},
                 {inner, 1, false},   {app2, -1, true},       {shared, 1, true}};
    for (const auto& c : cases) EXPECT_EQ(root.MoveChildFilterBy(c.child, c.direction), c.moved);
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"app2", u"deep", u"shared"}));

    CQDocFile* second = root.AddDocFile(u"\\s\\b.txt");
    // The new entry is already last, so it cannot move down by any amount. Moving up succeeds and
    // puts it before readme.txt, the only other entry.
    EXPECT_FALSE(root.MoveDocFileBy(second, 5));
    EXPECT_TRUE(root.MoveDocFileBy(second, -5));
    // An entry held by another folder is refused, as inner was among the children.
    EXPECT_FALSE(root.MoveDocFileBy(app2->GetDocFileAt(0), 1));
    EXPECT_EQ(DocPaths(root), (std::vector<std::u16string>{u"\\s\\b.txt", u"\\s\\readme.txt"}));

    // The call goes to the present holder and names the new one first. The child must leave the
    // old list and get its new parent in the same step.
    root.MoveChildFilterTo(app2, deepFolder);
    EXPECT_EQ(deepFolder->GetParent(), app2);
    EXPECT_EQ(app2->GetChildAt(0), deepFolder);
    root.MoveDocFileTo(inner, second);
    EXPECT_EQ(second->GetOwner(), inner);
    // The owning project follows the new position: inner is in no project, so the entry has none.
    EXPECT_EQ(second->GetOwningProject(), nullptr);
    EXPECT_EQ(root.GetDocFileCount(), 1);
}

TEST_F(SolutionTree, SwapContentsOnlyWithAFolderOfTheSameParent) {
    CQFilter& root = solution.Root();
    EXPECT_FALSE(deepFolder->SwapContents(*app2));   // a project
    EXPECT_FALSE(deepFolder->SwapContents(*inner));  // another parent
    // Marks one of the two folders, so that the flag can be seen to travel with the contents.
    deepFolder->SetCollapsed(true);
    ASSERT_TRUE(deepFolder->SwapContents(*shared));
    // The objects keep their places in the root and exchange everything else, names included.
    // deepFolder is still the third child but is now called shared.
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"deep", u"app2", u"shared"}));
    EXPECT_EQ(Str(deepFolder->GetName()), u"shared");
    EXPECT_EQ(deepFolder->GetChildAt(0), inner);
    // The children's parent pointers must follow the swap, or walking up from them would end at
    // the wrong folder.
    EXPECT_EQ(inner->GetParent(), deepFolder);
    EXPECT_EQ(app->GetParent(), deepFolder);
    EXPECT_TRUE(shared->IsCollapsed());
    EXPECT_EQ(shared->GetChildCount(), 0);
}

TEST_F(SolutionTree, SortChildrenLeavesModuleFoldersAlone) {
    CQFilter folder(u"f", nullptr);
    // Folder names sort by their code units: B is 0x42, _ is 0x5F, a is 0x61, b is 0x62 and the
    // Chinese character comes last.
    for (const WCHAR* name : {u"b", u"B", u"a", u"中", u"_z"}) folder.AddChildFilter(name);
    // Entries sort without case instead. The underscore comes before a, and a.s comes before A.t
    // because s precedes t.
    for (const WCHAR* path : {u"\\x\\b.t", u"\\x\\A.t", u"\\x\\_.t", u"\\x\\a.s"}) folder.AddDocFile(path);
    CQFilter* module = folder.GetChildAt(0);
    // Having a group file is what makes this a module folder. It still takes its own sorted place
    // among its siblings.
    module->SetGroupFile(u"\\lib\\m.qgrp");
    for (const WCHAR* name : {u"z", u"y"}) module->AddChildFilter(name)->AddChildFilter(u"q");
    // The folder z has no group file of its own, but its children q and p are out of order, to
    // show that the whole subtree of a module is left as it is.
    module->GetChildAt(0)->AddChildFilter(u"p");
    for (const WCHAR* path : {u"\\m\\z", u"\\m\\a"}) module->AddDocFile(path);
    // A plain folder as the counterpart: sorting goes down into it.
    CQFilter* plain = folder.GetChildAt(2);
    for (const WCHAR* name : {u"n", u"m"}) plain->AddChildFilter(name);

    folder.SortChildren();
    EXPECT_EQ(ChildNames(folder), (std::vector<std::u16string>{u"B", u"_z", u"a", u"b", u"中"}));
    EXPECT_EQ(DocPaths(folder),
              (std::vector<std::u16string>{u"\\x\\_.t", u"\\x\\a.s", u"\\x\\A.t", u"\\x\\b.t"}));
    EXPECT_EQ(ChildNames(*module), (std::vector<std::u16string>{u"z", u"y"}));
    EXPECT_EQ(ChildNames(*module->GetChildAt(0)), (std::vector<std::u16string>{u"q", u"p"}));
    EXPECT_EQ(DocPaths(*module), (std::vector<std::u16string>{u"\\m\\z", u"\\m\\a"}));
    EXPECT_EQ(ChildNames(*plain), (std::vector<std::u16string>{u"m", u"n"}));
}

TEST_F(SolutionTree, APathChangeReleasesTheBoundDocument) {
    CQDocFile* entry = app2->GetDocFileAt(0);
    auto* doc = new CQuarrComDoc(1, entry->GetPath());
    // Keeps the document alive once the entry lets go of it, so that its count can still be read.
    doc->AddRef();  // the test's own reference
    entry->SetBoundDoc(doc);
    // Setting the identical text is no change, so the document stays bound and both references
    // remain.
    entry->SetPath(u"\\s\\app2\\Main.tsq");
    EXPECT_EQ(entry->GetBoundDoc(), doc);
    EXPECT_EQ(doc->GetRefCount(), 2);
    entry->SetPath(u"\\s\\app2\\main.tsq");  // another spelling is another text
    EXPECT_EQ(entry->GetBoundDoc(), nullptr);
    EXPECT_EQ(doc->GetRefCount(), 1);
    EXPECT_EQ(Str(entry->GetPath()), u"\\s\\app2\\main.tsq");
    // The entry has already given up its reference, so this is the last one.
    doc->Release();
}

TEST_F(SolutionTree, ProjectRenamesAndRemovalsReachEveryProject) {
    app->DependsOn().Add(u"app2");
    app->DependsOn().Add(u"deep");
    // The same name twice, to separate the two operations: a rename must reach both entries, a
    // removal takes one.
    deepProject->DependsOn().Add(u"app2");
    deepProject->DependsOn().Add(u"app2");
    app2->DependsOn().Add(u"app2");
    // Called while app2 still bears the old name, which is the one the lists contain. It changes
    // only those lists; the project gets its new name separately.
    solution.Root().OnProjectRenamed(app2, u"server");
    EXPECT_EQ(Str(app->DependsOn().GetAt(0)), u"server");
    EXPECT_EQ(Str(deepProject->DependsOn().GetAt(1)), u"server");
    EXPECT_EQ(Str(app2->DependsOn().GetAt(0)), u"app2");  // the renamed project itself is left alone
    // The lists now say server, so the project must be called that too before its removal can be
    // matched with them.
    app2->SetName(u"server");
    solution.Root().OnProjectRemoved(app2);
    EXPECT_EQ(app->DependsOn().GetCount(), 1);
    EXPECT_EQ(deepProject->DependsOn().GetCount(), 1);  // only the first equal entry goes
}

TEST_F(SolutionTree, FolderClonesAndEntryOptions) {
    CQFilter& root = solution.Root();
    CQFilter* lib = root.AddChildFilter(u"lib");
    lib->SetGroupFile(u"\\lib\\m.qgrp");
    lib->SetBasicModule(true);
    lib->SetUniqueMark(u"ui");
    lib->Dependences().Add(u"\\lib\\a.qgrp");
    CQDocFile* entry = lib->AddDocFile(u"\\s\\x.tsq");
    // The default is true, as the fresh entry below shows, so a false in the copy can only have
    // been copied.
    entry->Settings().needCompile = false;
    lib->AddChildFilter(u"plain")->AddDocFile(u"\\s\\y.tsq");

    // The copy is not yet among the root's children, but its name is already chosen against them:
    // lib is taken, so it becomes lib1.
    CQFilter* copy = lib->CloneInto(&root);
    ASSERT_NE(copy, nullptr);
    root.AppendChild(copy);
    EXPECT_EQ(Str(copy->GetName()), u"lib1");
    EXPECT_EQ(Str(copy->GetGroupFile()), u"\\lib\\m.qgrp");
    EXPECT_TRUE(copy->IsBasicModule());
    EXPECT_EQ(Str(copy->GetUniqueMark()), u"ui");
    EXPECT_EQ(copy->Dependences().GetCount(), 1);
    ASSERT_EQ(copy->GetDocFileCount(), 1);
    // Entries are copied as new objects owned by the copy. Sharing them would leave two folders
    // holding one entry.
    EXPECT_NE(copy->GetDocFileAt(0), entry);
    EXPECT_EQ(copy->GetDocFileAt(0)->GetOwner(), copy);
    EXPECT_FALSE(copy->GetDocFileAt(0)->Settings().needCompile);
    EXPECT_EQ(DocPaths(*copy->GetChildAt(0)), (std::vector<std::u16string>{u"\\s\\y.tsq"}));
    // Nested folders are cloned as well, and their parent must be the copy and not lib.
    EXPECT_EQ(copy->GetChildAt(0)->GetParent(), copy);
    EXPECT_EQ(shared->CloneInto(&root), nullptr);  // it holds projects, whose copies need project files

    CQDocFile fresh(u"\\s\\z.tsq", nullptr);
    EXPECT_TRUE(fresh.Settings().needCompile);
    CUniqueTextPropertyTable table;
    // The option is stored as the word false under settings.need_compile.
    ASSERT_TRUE(entry->Settings().SaveToTable(nullptr, table, true));
    EXPECT_EQ(Str(table.GetStore()->GetValueAt(table.GetStore()->FindFirst(u"settings.need_compile"))),
              u"false");
}

TEST_F(SolutionTree, SolutionOptionsListTheProjectsAndKeepTheirOwner) {
    const CEditingPropTable& settings = solution.Settings();
    CPropItemTables tables;
    settings.GetItemTables(tables);
    // The first item of the first table is the active project. Its choices come from a member
    // function pointer, called with the argument stored in the item.
    const EDITING_PROP_ITEM& active = tables.GetAt(0)[0];
    CWString choices;
    (settings.*active.textChoices)(active.arg, choices);
    // GetSize counts bytes, so half of it is the number of units. Each name ends in a zero and one
    // more zero closes the list: 5 + 4 + 5 + 1 = 15. The length is passed explicitly because the
    // text contains zeros.
    EXPECT_EQ(std::u16string(choices.GetText(), choices.GetSize() / 2),
              std::u16string(u"app2\0app\0deep\0\0", 15));

    CQSolutionSetting copy(nullptr);
    solution.Settings().activeProjectName.Assign(u"app");
    copy.CopyFrom(solution.Settings());
    // The copy was made without an owner and takes over that of its source.
    EXPECT_EQ(copy.GetOwner(), &solution);
    EXPECT_EQ(Str(copy.activeProjectName.GetText()), u"app");
    // Clone, unlike CopyFrom, leaves the new table without an owner. The test has to destroy it.
    CEditingPropTable* defaults = copy.Clone();
    EXPECT_EQ(static_cast<CQSolutionSetting*>(defaults)->GetOwner(), nullptr);
    EXPECT_TRUE(defaults->IsKindOf(&CQSolutionSetting::ClassIdentity()));
    EXPECT_TRUE(defaults->IsKindOf(&CEditingPropTable::ClassIdentity()));
    // A sibling class derived from the same base must not match.
    EXPECT_FALSE(defaults->IsKindOf(&CQDocFileSetting::ClassIdentity()));
    defaults->Destroy();
    // Without a solution there are no projects to list. The text still holds the earlier choices,
    // so it must be replaced and not merely left alone.
    CQSolutionSetting empty(nullptr);
    (empty.*active.textChoices)(active.arg, choices);
    EXPECT_EQ(choices.GetSize(), 2);  // the empty text ending the list
}

namespace {

// The searches by name written as plain walks of the tree, the rule the indexed searches must keep:
// own children first, then each child's subtree in order; names equal unit by unit.
const CQFilter* WalkChildByName(const CQFilter& filter, std::u16string_view name, int kind, const CQFilter* skip) {
    // A view cannot be made from a null pointer, so callers of this walk pass an empty name at
    // least.
    if (name.empty()) return nullptr;
    // All the direct children are tried before any subtree is entered, which is why this takes two
    // loops instead of one.
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i) {
        const CQFilter* child = filter.GetChildAt(i);
        if (child != skip && (kind == CQFilter::kAnyKind || child->GetKind() == kind) && name == child->GetName())
            return child;
    }
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i)
        if (const CQFilter* found = WalkChildByName(*filter.GetChildAt(i), name, kind, skip)) return found;
    return nullptr;
}

// Projects are passed over but still counted, so the result is a position in the full list of
// children. Of several folders with the same name the first one wins.
std::int64_t WalkPlainChildIndex(const CQFilter& filter, std::u16string_view name) {
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i)
        if (filter.GetChildAt(i)->GetKind() == CQFilter::kKindFolder && name == filter.GetChildAt(i)->GetName())
            return i;
    return -1;
}

std::string Show(const WCHAR* name) { return testing::PrintToString(Str(name)); }
// A search without a result is printed as a word, since there is no filter to take a name from.
std::string Show(const CQFilter* filter) { return filter ? Show(filter->GetName()) : "nothing"; }

// Asks every search by name of every node of the tree (each name, kind and node to skip) both ways.
// Returns the walks' answers; a difference from the indexed searches is a failure naming the step.
std::vector<std::int64_t> CompareSearches(CQFilter& root, const char* step) {
    // Besides names used in the tree there are Src and GEN, which differ from existing names only
    // in case, an empty name, and one that no node has.
    static const WCHAR* const kNames[] = {u"src", u"gen", u"x", u"app", u"tools", u"lib", u"deep", u"late",
                                          u"loaded", u"Src", u"GEN", u"", u"nowhere"};
    // The list starts with the root, because CollectChildren adds only what lies below it.
    std::vector<CQFilter*> nodes{&root};
    root.CollectChildren(nodes, CQFilter::kAnyKind, false);
    std::vector<const CQFilter*> skips(nodes.begin(), nodes.end());
    // Null stands for skipping no node.
    skips.push_back(nullptr);
    std::vector<std::int64_t> answers;
    // Turns a result into its place in the list of nodes, and no result into the length of the
    // list. Numbers stay comparable after an edit has deleted nodes, which pointers would not.
    const auto position = [&](const CQFilter* found) {
        return static_cast<std::int64_t>(std::find(nodes.begin(), nodes.end(), found) - nodes.begin());
    };
    // The first tree has 15 nodes, so there are 15 x 13 names x (1 + 3 kinds x 16 skips) = 9555
    // answers.
    for (const CQFilter* node : nodes)
        for (const WCHAR* name : kNames) {
            const std::int64_t plain = WalkPlainChildIndex(*node, name);
            EXPECT_EQ(node->FindPlainChildIndex(name), plain) << step << ": " << Show(name) << " in " << Show(node);
            answers.push_back(plain);
            for (int kind : {CQFilter::kAnyKind, CQFilter::kKindFolder, CQFilter::kKindProject})
                for (const CQFilter* skip : skips) {
                    const CQFilter* walked = WalkChildByName(*node, name, kind, skip);
                    const CQFilter* found = node->FindChildByName(name, kind, skip);
                    if (found == walked) {
                        answers.push_back(position(walked));
                        continue;
                    }
                    ADD_FAILURE() << step << ": " << Show(name) << " (kind " << kind << ") below " << Show(node)
                                  << " found " << Show(found) << ", the walk " << Show(walked);
                    // Stops at the first difference: one broken index would otherwise report a
                    // great many failures.
                    return answers;
                }
        }
    return answers;
}

}  // namespace

// Searches go through an index of each node's children; every kind of edit of the tree must reach it.
// Each step searches before it edits (so the index is built and must follow), and must change what
// some search finds (else it would show nothing).
TEST(SolutionTreeIndex, SearchesAfterEveryEditMatchAWalkOfTheTree) {
    CQSolution solution;
    CQFilter& root = solution.Root();
    // root: src { gen { x }, app (project) { src { gen }, lib } }, app, tools (project) { gen, src },
    //       lib { deep { x } }
    CQFilter* src = root.AddChildFilter(u"src");
    CQFilter* gen = src->AddChildFilter(u"gen");
    CQFilter* x = gen->AddChildFilter(u"x");
    CQProject* appProject = AddProject(solution, *src, u"app", u"\\s\\app.qprj");
    // Creates both folders inside the project in one call. Null is accepted when the caller does
    // not ask whether they existed.
    appProject->FindOrCreatePath(u"src/gen", nullptr);
    appProject->AddChildFilter(u"lib");
    CQFilter* appFolder = root.AddChildFilter(u"app");
    CQProject* tools = AddProject(solution, root, u"tools", u"\\s\\tools.qprj");
    tools->AddChildFilter(u"gen");
    tools->AddChildFilter(u"src");
    CQFilter* lib = root.AddChildFilter(u"lib");
    CQFilter* deep = lib->AddChildFilter(u"deep");
    deep->AddChildFilter(u"x");
    // Set by a later step and read by the one after it, which works because the steps capture by
    // reference.
    CQFilter* loaded = nullptr;

    // The steps share one tree and depend on their order. After the swap the object src is an
    // empty folder named lib, so the path lib/x/src is created inside it, and deleting src then
    // removes that subtree. No step may use src after that.
    const struct {
        const char* step;
        std::function<void()> edit;
    } steps[] = {
        {"a folder added deep down", [&] { deep->AddChildFilter(u"tools"); }},
        {"a project appended", [&] { AddProject(solution, *gen, u"late", u"\\s\\late.qprj"); }},
        {"a deep folder renamed", [&] { x->SetName(u"deep"); }},
        {"a folder renamed as its sibling project", [&] { appFolder->SetName(u"tools"); }},
        {"a project moved by one", [&] { root.MoveChildFilterBy(tools, -1); }},
        {"a folder moved to another parent", [&] { lib->MoveChildFilterTo(gen, deep); }},
        {"two folders swap their contents", [&] { src->SwapContents(*lib); }},
        {"a folder cloned", [&] { root.AppendChild(deep->CloneInto(&root)); }},
        {"a folder added at the top", [&] { loaded = root.AddChildFilter(u"loaded"); }},
        {"a folder loaded from a table",
         [&] {
             // The table passes the folder on in memory, so no file is involved.
             CUniqueTextPropertyTable table;
             CWString error;
             // A failed assertion returns only from this lambda; the loop below still compares the
             // searches.
             ASSERT_TRUE(x->SaveToTable(u"node", table, u"\\s", &error));
             ASSERT_TRUE(loaded->LoadFromTable(u"node", table, nullptr, u"\\s", &error)) << Show(error.GetText());
         }},
        {"the children sorted", [&] { root.SortChildren(); }},
        {"a folder found or created on a path", [&] { root.FindOrCreatePath(u"lib/x/src", nullptr); }},
        {"a subtree deleted", [&] { root.DeleteChild(src); }},
        {"the tree cleared", [&] { root.Clear(); }},
    };
    // Also searches the tree before the first edit, so that the first step already meets existing
    // indexes.
    std::vector<std::int64_t> before = CompareSearches(root, "the first tree");
    for (const auto& s : steps) {
        s.edit();
        std::vector<std::int64_t> after = CompareSearches(root, s.step);
        // Renames, moves, swaps and sorting keep the number of nodes, so for them the answers
        // themselves have to differ.
        EXPECT_NE(after, before) << s.step << " changed no search";
        // Each step is compared with the state just before it, not with the first tree.
        before = std::move(after);
    }
}
