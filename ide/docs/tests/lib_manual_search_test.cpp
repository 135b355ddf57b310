// The library manual's searches and commands over the fixture's catalogue, without windows: the member
// kinds, the match list's texts and order, the module filter, the module search by text, the look-ups
// for links and installed modules, and the command table's states and texts.
#include "ide/docs/lib_manual_search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ide/docs/lib_manual_commands.h"
#include "ide/docs/tests/library_fixture.h"
#include "ide/solution/q_filter.h"

using namespace library_fixture;

namespace {

// Keeps the order of the matches, so a caller can compare positions as well as contents; the texts
// become UTF-8 so that they compare with plain string literals.
std::vector<std::string> Texts(const std::vector<CLibSearchMatch>& matches) {
    std::vector<std::string> texts;
    for (const CLibSearchMatch& match : matches) texts.push_back(Utf8(match.text));
    return texts;
}

// The first tree item below parent (0: everywhere) with that text, depth first.
CCatalogueTree::Handle FindItem(const CCatalogueTree& tree, const std::u16string& text, CCatalogueTree::Handle parent = 0) {
    // Handle 0 serves both as the root to start from and as the "not found" answer, so a caller
    // must check for 0 before using the result as a parent or a start.
    for (CCatalogueTree::Handle child : tree.GetChildren(parent)) {
        // An item is tested before its own children. A module is therefore found ahead of a
        // package of the same text inside it, as with 基础 in the fixture's tree.
        if (tree.Get(child).text == text) return child;
        if (CCatalogueTree::Handle found = FindItem(tree, text, child)) return found;
    }
    return 0;
}

// Each test returns at once when the fixture has not loaded. Files a test adds must be written
// before Build(), which is what reads them into the catalogue.
class LibManualSearchTest : public LibraryFixture {
protected:
    // A module of t.2 whose first document (by name) holds Zeta and the second Alpha.
    void WriteZetaAlpha() {
        const std::string lib = "lib/classlib/";
        WriteText(folder.OsFile(lib + "za/za.qgrp"),
                  "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 字母\n"
                  "file.name = z1.tsq\nfile.name = z2.tsq\n");
        // The file names run against the alphabet of the class names: z1.tsq comes first but holds
        // Zeta. The order found and the order by text therefore differ, which the ordering test
        // depends on.
        WriteText(folder.OsFile(lib + "za/z1.tsq"), Program("末", "类 Zeta <公开>\n{\n}\n"));
        WriteText(folder.OsFile(lib + "za/z2.tsq"), Program("首", "类 Alpha <公开>\n{\n}\n"));
    }
};

TEST_F(LibManualSearchTest, MemberKindsFindTheirItems) {
    if (!loaded) return;
    WriteZetaAlpha();
    Build();
    // The list: "[全部]" first, then the kinds by value; 13 reads "方法".
    const std::vector<CMemberKindRow>& rows = GetMemberKindRows();
    // An assertion rather than an expectation, because the lines below index the rows up to 7.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].value, -1);
    EXPECT_EQ(Utf8(rows[0].text), "[全部]");
    // A row's position is not its kind value: value 13 sits at row 7, so code must read the value
    // field and never use the row index as a kind.
    EXPECT_EQ(rows[7].value, 13);
    EXPECT_EQ(Utf8(rows[7].text), "方法");
    EXPECT_EQ(Utf8(rows[1].text), "类");

    struct Case {
        std::int32_t kind;
        std::vector<std::string> names;
    };
    // Every kind's hits, named without the kind text; methods are every method kind, not parameters.
    const Case cases[] = {
        {3, {"Alpha", "Zeta", "丁", "丙", "乙", "公用", "子一", "子二", "甲"}},
        {13, {"一", "三", "二", "做", "开"}},
        {14, {"一", "三", "二", "做", "开"}},
        {15, {}},
    };
    // Module -1 means all modules and the empty text lets every name through, so only the kind
    // filters here. The vectors are compared in order too: names come by code unit, which puts
    // Latin names before Chinese ones and 三 (4E09) before 二 (4E8C).
    for (const Case& test : cases) {
        std::vector<std::string> names;
        for (const CLibSearchMatch& match : ListSearchResults(*Library(u"t.2"), -1, test.kind, u""))
            names.push_back(Utf8(match.item->m_name));
        EXPECT_EQ(names, test.names) << "kind " << test.kind;
    }
    // The rules themselves for kinds the fixture lacks.
    const struct {
        // The first number is the kind chosen as filter, the second the kind of the item tested.
        // The relation is not symmetric: filter 10 takes an item of kind 11, but filter 11 refuses
        // one of kind 10.
        std::int32_t kind, itemKind;
        bool matches;
    } rules[] = {{3, 7, true},    {3, 8, false},   {10, 11, true}, {11, 10, false}, {13, 13, false},
                 {13, 22, true},  {13, 12, false}, {-1, 0, true},  {20, 20, true},  {21, 20, false}};
    // Filters 13 and 14 list the same five methods above, so only these pairs tell them apart: 13
    // stands for a group, taking kind 22 while refusing 12 and even an item of kind 13 itself.
    // Filter -1 takes any kind, shown with 0.
    for (const auto& rule : rules)
        EXPECT_EQ(MemberKindMatches(rule.kind, rule.itemKind), rule.matches) << rule.kind << " " << rule.itemKind;
}

TEST_F(LibManualSearchTest, MatchTextsNameKindAndClass) {
    if (!loaded) return;
    Build();
    const CLoadedLibraryInfo& library = *Library(u"t.2");
    // A member: "name (kind/class)"; a root item: "name (kind)".
    const std::vector<CLibSearchMatch> members = ListSearchResults(library, -1, kAllKinds, u"做");
    ASSERT_EQ(members.size(), 1u);
    // The class in the text is the item's direct owner: 做 is a method of 甲.
    EXPECT_EQ(Utf8(members[0].text), "做 (" + Utf8(GetDocItemKindName(members[0].item->m_kindIndex)) + "/甲)");
    const std::vector<CLibSearchMatch> roots = ListSearchResults(library, -1, -1, u"共享");
    ASSERT_FALSE(roots.empty());
    const CQDocStructItem* root = roots[0].item;
    // The kind name can be null; the text is then the bare name with no brackets, and null must
    // not reach Utf8.
    const WCHAR* kind = GetDocItemKindName(root->m_kindIndex);
    EXPECT_EQ(Texts(roots)[0], kind ? "共享 (" + Utf8(kind) + ")" : std::string("共享"));
}

TEST_F(LibManualSearchTest, MatchesAreListedByTextNotByOrderFound) {
    if (!loaded) return;
    WriteZetaAlpha();
    Build();
    std::vector<CLibSearchMatch> found;
    const CLoadedLibraryInfo& library = *Library(u"t.2");
    // AddMatchingItems only appends, in the order the documents are visited, so z1.tsq delivers
    // Zeta before Alpha. Sorting is left to ListSearchResults, called below.
    for (const auto& entry : library.documents) AddMatchingItems(entry->Root(), 3, u"a", nullptr, found);
    ASSERT_EQ(Texts(found).size(), 2u);
    EXPECT_EQ(Utf8(found[0].item->m_name), "Zeta");  // found first
    // The capital "A" also shows that case is ignored: Zeta contains only a small "a" and is still
    // listed.
    const std::vector<CLibSearchMatch> listed = ListSearchResults(library, -1, 3, u"A");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(Utf8(listed[0].item->m_name), "Alpha");
    EXPECT_EQ(Utf8(listed[1].item->m_name), "Zeta");
}

TEST_F(LibManualSearchTest, AModuleExcludesDocumentsOutsideModules) {
    if (!loaded) return;
    Build();
    // Not const, because the test changes a document's module index in place.
    CLoadedLibraryInfo& library = *Library(u"t.2");
    // ext1.tsq holds 子一; taken out of its module, only "all modules" finds it.
    std::int64_t module = -1;
    for (const auto& entry : library.documents)
        if (std::u16string_view(entry->GetPath()).ends_with(u"ext1.tsq")) {
            // The index must be saved before the next line overwrites it, as the searches below
            // still need the module.
            module = entry->moduleIndex;
            entry->moduleIndex = -1;
        }
    // If ext1.tsq were not found, module would still be -1, which the search reads as "all
    // modules", and the checks below would test nothing about the filter.
    ASSERT_GE(module, 0);
    EXPECT_EQ(ListSearchResults(library, -1, 3, u"子一").size(), 1u);
    EXPECT_TRUE(ListSearchResults(library, module, 3, u"子一").empty());
    // The module's other class is still found, so the empty result above comes from the detached
    // document and not from a wrong module index.
    EXPECT_EQ(ListSearchResults(library, module, 3, u"子二").size(), 1u);
}

TEST_F(LibManualSearchTest, ModuleListIsOrdinalWithAllModulesApart) {
    if (!loaded) return;
    Build();
    std::vector<std::string> names;
    for (const CModuleListEntry& entry : GetModuleListEntries(*Library(u"t.3"))) {
        names.push_back(Utf8(entry.name));
        // The list is sorted, so an entry's place in it says nothing about the module's place in
        // the library; entry.index is the link back to the record.
        EXPECT_EQ(Library(u"t.3")->modules.GetAt(entry.index)->name.GetText(), std::u16string_view(entry.name));
    }
    // Ordinal order goes by code unit: 基 (57FA), 扩 (6269), 高 (9AD8). There is no row for "all
    // modules", so a caller has to add that choice itself.
    EXPECT_EQ(names, (std::vector<std::string>{"基础", "扩展模块", "高级"}));
}

TEST_F(LibManualSearchTest, ModuleSearchByTextWrapsAfterTheLastModule) {
    if (!loaded) return;
    const CLibManualCatalogue& built = Build();
    const CCatalogueTree& tree = built.Tree();
    // This is the module, not the package 基础 below it. The search must pass over that package:
    // from the first module it goes straight to the one in t.3.
    const CCatalogueTree::Handle first = FindItem(tree, u"基础", Library(u"t.2")->treeItem);
    const CCatalogueTree::Handle second = FindItem(tree, u"基础", Library(u"t.3")->treeItem);
    // A handle of 0 would turn "start after this module" into "start from the top" in the cases
    // below.
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    struct Case {
        const WCHAR* text;
        CCatalogueTree::Handle start, item;
        bool wrapped;
    };
    const Case cases[] = {
        {u"基", 0, first, false},
        {u"基", first, second, false},
        {u"基", second, first, true},  // after the last: from the top again
        {u"高", 0, FindItem(tree, u"高级"), false},
        {u"无此模块", 0, 0, false},
        {u"无此模块", first, 0, true},
        {u"", 0, 0, false},
    };
    // The wrapped flag tells that the search ran past the end, not that it found something: an
    // unknown name sought from the first module gives item 0 with wrapped true, while from the top
    // there is nothing to wrap to. Part of a name is enough (高 finds 高级), but an empty text finds
    // nothing, unlike in ListSearchResults.
    for (const Case& test : cases) {
        const CModuleFindResult result = FindModuleItemByText(built, test.text, test.start);
        EXPECT_EQ(result.item, test.item) << Utf8(test.text) << " from " << test.start;
        EXPECT_EQ(result.wrapped, test.wrapped) << Utf8(test.text) << " from " << test.start;
    }
}

TEST_F(LibManualSearchTest, LinksInstalledModulesAndFilesFindTheirPlaces) {
    if (!loaded) return;
    const CLibManualCatalogue& built = Build();
    const CLoadedLibraryInfo& library = *Library(u"t.3");
    const CCatalogueTree& tree = built.Tree();
    // A module's page and an outline item lead to their items in that library's tree.
    std::int64_t advanced = -1;
    library.FindModuleByPath(Path("adv/adv.qgrp").c_str(), &advanced);
    ASSERT_GE(advanced, 0);
    // A module's page is addressed by kFirstModuleValue plus the module's index in its library, so
    // the link holds only together with that library.
    const CCatalogueTree::Handle module = FindTreeItemOfLink(built, library, {0, kFirstModuleValue + advanced, 0, 0});
    EXPECT_EQ(tree.Get(module).text, u"高级");
    const CCatalogueTree::Handle item = FindItem(tree, u"做", library.treeItem);
    CDocLinkTarget target;
    ASSERT_TRUE(GetTreeItemTarget(tree.Get(item).value, target));
    // A round trip: the value stored in the tree item becomes a link target, and the target leads
    // back to the same item.
    EXPECT_EQ(FindTreeItemOfLink(built, library, target), item);
    // Index 99 lies beyond the library's modules; the look-up answers 0 instead of some other
    // item.
    EXPECT_EQ(FindTreeItemOfLink(built, library, {0, kFirstModuleValue + 99, 0, 0}), 0);
    EXPECT_FALSE(GetTreeItemTarget(0, target));

    // Project types fit by version: t.1 finds t.2 first; t.3 only t.3; anything undotted none.
    EXPECT_EQ(FindLibraryOfProjectType(built, u"t.1"), 0);
    // The result is a position among the libraries, 0 for t.2 and 1 for t.3. A type newer than
    // both, such as t.4, gets -1.
    EXPECT_EQ(FindLibraryOfProjectType(built, u"t.3"), 1);
    EXPECT_EQ(FindLibraryOfProjectType(built, u"t.4"), -1);
    EXPECT_EQ(FindLibraryOfProjectType(built, u"t 2"), -1);

    const CLoadedLibraryInfo* found = nullptr;
    std::int64_t index = -1;
    // The path differs from the file's only in case, so the comparison ignores case; the index
    // must equal the one FindModuleByPath gave.
    ASSERT_TRUE(FindInstalledModule(built, u"t.3", Path("ADV/adv.QGRP").c_str(), &found, &index));
    EXPECT_EQ(found, &library);
    EXPECT_EQ(index, advanced);
    // Both parts have to fit: here the path exists but the type does not, and in the next line it
    // is the other way round.
    EXPECT_FALSE(FindInstalledModule(built, u"t.9", Path("adv/adv.qgrp").c_str(), &found, &index));
    EXPECT_FALSE(FindInstalledModule(built, u"t.3", Path("adv/none.qgrp").c_str(), &found, &index));

    // The basic module holds base.tsq; nothing holds an empty path.
    const CQComInfo* basic = FindModuleOfFile(built, Path("sys/base.tsq").c_str());
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(basic->IsBasic());
    EXPECT_FALSE(FindModuleOfFile(built, Path("ext/ext1.tsq").c_str())->IsBasic());
    EXPECT_EQ(FindModuleOfFile(built, u""), nullptr);
}

TEST_F(LibManualSearchTest, CommandStatesAndTextsFollowTheSelectedItem) {
    if (!loaded) return;
    const CLibManualCatalogue& built = Build();
    const CCatalogueTree& tree = built.Tree();
    const CLoadedLibraryInfo& library = *Library(u"t.2");
    CQFilter project(u"应用", nullptr);
    const std::map<std::string, CCatalogueTree::Handle> items{
        {"type", library.treeItem},
        {"module", FindItem(tree, u"扩展模块", library.treeItem)},
        {"outline", FindItem(tree, u"做", library.treeItem)},
        {"folder", FindItem(tree, u"a", library.treeItem)}};
    // Enabled commands per item, with and without a project: "+" enabled, "-" disabled, in the order
    // 33062 32969 32877 32972 33019 32970 32911 (the help-site generator answers "disabled").
    const struct {
        const char* item;
        bool withProject;
        const char* states;
    } cases[] = {
        {"type", true, "------+"},    {"type", false, "------+"},   {"module", true, "--+-+-+"},
        {"module", false, "--+---+"}, {"outline", true, "-++++++"}, {"outline", false, "-+++-++"},
        {"folder", true, "------+"},  {"folder", false, "------+"},
    };
    for (const auto& test : cases) {
        // The project's name is passed in every case, so the differences between the paired rows
        // come from the project pointer alone.
        CLibCommandSubject subject = DescribeTreeItem(built, items.at(test.item), test.withProject ? &project : nullptr,
                                                      project.GetName());
        std::string states;
        // The characters follow the order of the command table, so moving or adding a row there
        // changes every expected string. Within a pair only the fifth place differs: 33019 needs a
        // project, for a module as for an outline item.
        for (const CLibCommandRow& row : GetLibCommandRows())
            states += GetLibCommandState(row.id, subject).enabled ? '+' : '-';
        EXPECT_EQ(states, test.states) << test.item << " " << test.withProject;
    }
    // The texts that name the item or the project.
    CLibCommandSubject module = DescribeTreeItem(built, items.at("module"), &project, project.GetName());
    EXPECT_EQ(Utf8(GetLibCommandState(kCmdLibAddModule, module).text), "将此模块加入项目\"应用\"(&A)");
    EXPECT_EQ(Utf8(GetLibCommandState(kCmdLibMakeHtmlDoc, module).text), "建立\"扩展模块\"模块的HTML文档");
    CLibCommandSubject outline = DescribeTreeItem(built, items.at("outline"), &project, project.GetName());
    // For an outline item the same command speaks of the module it lies in (所处模块), not of "this
    // module".
    EXPECT_EQ(Utf8(GetLibCommandState(kCmdLibAddModule, outline).text), "将所处模块加入项目\"应用\"(&A)");
    EXPECT_EQ(Utf8(GetLibCommandState(kCmdLibOpenSource, outline).text), "打开所处源文件(&O)");
    CLibCommandSubject type = DescribeTreeItem(built, items.at("type"), nullptr, nullptr);
    EXPECT_EQ(Utf8(GetLibCommandState(kCmdLibMakeHtmlDoc, type).text), "建立\"类型二\"所有模块的HTML文档");
    // DescribeTreeItem leaves this flag off, hence the "-" in the first place of every row above;
    // setting it is enough to enable the command for a project type.
    type.canMakeHtmlHelpDoc = true;
    EXPECT_TRUE(GetLibCommandState(kCmdLibMakeHtmlDoc, type).enabled);
    // Handle 0 means nothing is selected and gives the kind kNone, even when a project is passed.
    EXPECT_EQ(DescribeTreeItem(built, 0, &project, project.GetName()).kind, CLibCommandSubject::kNone);
}

}  // namespace
