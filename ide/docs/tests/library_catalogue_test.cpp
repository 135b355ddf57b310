// The library manual's catalogue over the fixture's class library, loaded through the real editor
// plug-in: the tree, shared documents and their keys, project type versions, the restored selection,
// the help pages closed by a rebuild and a module installed later.
#include "ide/docs/library_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ide/docs/tests/library_fixture.h"

using namespace library_fixture;

namespace {

// One line per item: indentation, text, images, "B" for bold and "+" for expanded.
std::string DumpTree(const CCatalogueTree& tree, CCatalogueTree::Handle item = 0, int depth = 0) {
    std::string out;
    for (CCatalogueTree::Handle child : tree.GetChildren(item)) {
        const CCatalogueTree::Item& entry = tree.Get(child);
        out += std::string(std::size_t(depth) * 2, ' ') + Utf8(entry.text) + " " +
               std::to_string(entry.image) + "," + std::to_string(entry.selectedImage) +
               (entry.bold ? " B" : "") + (entry.expanded ? " +" : "") + "\n";
        out += DumpTree(tree, child, depth + 1);
    }
    return out;
}

std::set<std::string> DocumentNames(const CLoadedLibraryInfo& library) {
    std::set<std::string> names;
    for (const auto& entry : library.documents) {
        const std::u16string path(entry->GetPath());
        names.insert(Utf8(path.substr(path.rfind(u'\\') + 1)));
    }
    return names;
}

class LibraryCatalogueTest : public LibraryFixture {};

TEST_F(LibraryCatalogueTest, TheTreeShowsTypesModulesFoldersAndSortedMembers) {
    if (!loaded) return;
    catalogueHost.types.resize(1);  // one project type: its root item is expanded
    const CLibManualCatalogue& built = Build();
    // Images 0-4 are the base images; the editor's text documents take the eight after them (class
    // items use their first); items whose icon lies outside those eight take the default image.
    // Folders come first, then items in text order (by code unit).
    EXPECT_EQ(DumpTree(built.Tree()),
              "类型二 1,1 B +\n"
              "  基础 4,4 B +\n"
              "    基础 0,0 +\n"
              "      a 2,3\n"
              "        b 2,3\n"
              "          乙 5,5\n"
              "        甲 5,5\n"
              "          做 0,0\n"
              "      丁 5,5\n"
              "      丙 5,5\n"
              "        一 0,0\n"
              "        三 0,0\n"
              "        二 0,0\n"
              "  扩展模块 4,4\n"
              "    共享 0,0 +\n"
              "      公用 5,5\n"
              "    扩展 0,0 +\n"
              "      子一 5,5\n"
              "        开 0,0\n"
              "      子二 5,5\n");
    EXPECT_EQ(built.GetDefaultImage(), 0);
    ASSERT_EQ(built.ImageRecords().size(), 1u);  // one document type, its images added once
    EXPECT_EQ(built.ImageRecords()[0].firstImage, 5);
}

TEST_F(LibraryCatalogueTest, WithoutBaseImagesItemsTakeNoDefaultImage) {
    if (!loaded) return;
    images.withBase = false;
    const CLibManualCatalogue& built = Build();
    EXPECT_EQ(built.GetDefaultImage(), -1);
    ASSERT_EQ(built.ImageRecords().size(), 1u);
    EXPECT_EQ(built.ImageRecords()[0].firstImage, 0);
}

TEST_F(LibraryCatalogueTest, AProjectTypeSeesModulesOfItsVersionAndBelow) {
    if (!loaded) return;
    Build();
    // t.2 takes the modules of t.1 and t.2 and leaves out the one declared for t.3. The nine-patch file
    // has the extension "9.png", which no document manager opens.
    EXPECT_EQ(DocumentNames(*Library(u"t.2")),
              (std::set<std::string>{"base.tsq", "ext1.tsq", "ext2.tsq", "shared.tsq"}));
    EXPECT_EQ(DocumentNames(*Library(u"t.3")),
              (std::set<std::string>{"adv.tsq", "base.tsq", "ext1.tsq", "ext2.tsq", "shared.tsq"}));
    EXPECT_EQ(Library(u"t.2")->modules.GetCount(), 2);
    EXPECT_EQ(Library(u"t.3")->modules.GetCount(), 3);
    EXPECT_EQ(GetCatalogueExtension(u"\\x\\a.9.png"), u"9.png");
    EXPECT_EQ(GetCatalogueExtension(u"\\x.y\\plain"), u"");
}

TEST_F(LibraryCatalogueTest, ASharedDocumentIsLoadedOnceAndKeepsOneKeyEverywhere) {
    if (!loaded) return;
    const CLibManualCatalogue& built = Build();
    CLoadedLibraryInfo* two = Library(u"t.2");
    CLoadedLibraryInfo* three = Library(u"t.3");
    const std::u16string shared = Path("ext/shared.tsq");
    CLoadedDocStructInfo* inTwo = two->FindDocByPath(shared.c_str());
    CLoadedDocStructInfo* inThree = three->FindDocByPath(shared.c_str());
    ASSERT_TRUE(inTwo && inThree);
    EXPECT_EQ(inTwo->document, inThree->document);
    EXPECT_EQ(inTwo->outline, inThree->outline);
    EXPECT_EQ(built.FindLoadedDocByPath(shared.c_str()), inTwo->document);
    EXPECT_EQ(built.FindOutlineEntryOfDoc(inTwo->document), inTwo);
    // Listed by two modules, it is shown under the first module file found (ext before sys).
    EXPECT_EQ(two->modules.GetAt(inTwo->moduleIndex)->name.GetText(), std::u16string(u"扩展模块"));
    // Keys name one document across the whole catalogue: t.3's own document gets a new one.
    std::set<std::int64_t> keys;
    for (const CLoadedLibraryInfo* library : {two, three})
        for (const auto& entry : library->documents) {
            EXPECT_EQ(library->FindDocByKey(entry->GetKey()), entry.get());
            EXPECT_EQ(entry->outline->m_docKey, entry->GetKey());
            EXPECT_EQ(entry->document->isSystem & 1, 1);
            keys.insert(entry->GetKey());
        }
    EXPECT_EQ(keys, (std::set<std::int64_t>{1, 2, 3, 4, 5}));
    // Two project types: neither root is expanded.
    for (CCatalogueTree::Handle top : built.Tree().GetChildren(0))
        EXPECT_FALSE(built.Tree().Get(top).expanded);
}

TEST_F(LibraryCatalogueTest, DocumentsOfOnePackageInOneModuleShareOneItem) {
    if (!loaded) return;
    const CLibManualCatalogue& built = Build();
    CLoadedLibraryInfo* three = Library(u"t.3");
    const CLoadedDocStructInfo* ext1 = three->FindDocByPath(Path("ext/ext1.tsq").c_str());
    const CLoadedDocStructInfo* adv = three->FindDocByPath(Path("adv/adv.tsq").c_str());
    ASSERT_TRUE(ext1 && adv);
    EXPECT_TRUE(IsSameItem(ext1->outline, adv->outline));
    // 扩展 appears once under 扩展模块 (two documents merged) and once under 高级 (another module).
    std::string dump;
    for (CCatalogueTree::Handle module : built.Tree().GetChildren(three->treeItem))
        for (CCatalogueTree::Handle package : built.Tree().GetChildren(module))
            dump += Utf8(built.Tree().Get(module).text) + "/" + Utf8(built.Tree().Get(package).text) + ";";
    EXPECT_EQ(dump, "基础/基础;扩展模块/共享;扩展模块/扩展;高级/扩展;");
    EXPECT_EQ(built.LibraryOfTreeItem(built.Tree().GetChildren(three->treeItem)[0]), three);
    EXPECT_EQ(three->modules.GetAt(adv->moduleIndex)->comment.GetText(), std::u16string(u"高级功能"));
}

TEST_F(LibraryCatalogueTest, TheRestoreFlagSelectsTheRememberedProjectType) {
    if (!loaded) return;
    CLibManualCatalogue& built = Build();
    EXPECT_EQ(built.GetSelectedLibrary(), 0);
    built.SelectLibrary(1);
    built.RememberSelection();
    Build(true);
    EXPECT_EQ(built.GetSelectedLibrary(), 1);
    Build(false);  // a refresh selects the first
    EXPECT_EQ(built.GetSelectedLibrary(), 0);
    built.SelectLibrary(0);
    built.RememberSelection();
}

TEST_F(LibraryCatalogueTest, ARebuildClosesHelpPagesBeforeFreeingAndNotifiesOnRefresh) {
    if (!loaded) return;
    CLibManualCatalogue& built = Build(true);
    EXPECT_EQ(catalogueHost.events, (std::vector<std::string>{"close help pages"}));
    // While the pages close, the records they point into are still whole.
    std::int64_t documentsSeen = -1;
    catalogueHost.onCloseHelpPages = [&] { documentsSeen = std::int64_t(Library(u"t.2")->documents.size()); };
    Build(false);
    EXPECT_EQ(documentsSeen, 4);
    EXPECT_EQ(catalogueHost.events,
              (std::vector<std::string>{"close help pages", "refresh", "close help pages"}));
    EXPECT_FALSE(built.IsBuilding());
}

TEST_F(LibraryCatalogueTest, AModuleInstalledLaterShowsUpAfterARebuild) {
    if (!loaded) return;
    Build();
    EXPECT_EQ(Library(u"t.2")->modules.GetCount(), 2);
    WriteText(folder.OsFile("lib/classlib/new/new.qgrp"),
              "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 新模块\nfile.name = new.tsq\n");
    WriteText(folder.OsFile("lib/classlib/new/new.tsq"), Program("新包", "类 新类 <公开>\n{\n}\n"));
    Build();
    EXPECT_EQ(Library(u"t.2")->modules.GetCount(), 3);
    EXPECT_TRUE(DocumentNames(*Library(u"t.2")).count("new.tsq"));
}

}  // namespace

TEST(CatalogueTree, ChildrenPlacedAfterAppendingComeAsInsertingThemAtTheirPlacesWould) {
    // Items already there (appended without their places, as folders are), then the items added: once
    // inserted one by one at their places, once appended and placed together. Equal texts (also by ASCII
    // case) must keep their order, and siblings out of order must be met as the one-by-one search meets
    // them.
    struct Case {
        const char* name;
        std::vector<std::u16string> there;
        std::vector<std::u16string> added;
    } cases[] = {
        {"no siblings", {}, {u"b", u"a", u"B", u"c", u"a", u"找"}},
        {"siblings in order", {u"a", u"m"}, {u"z", u"b", u"M", u"a", u"m"}},
        {"siblings out of order", {u"m", u"a", u"x"}, {u"b", u"n", u"A", u"z", u"m"}},
        {"nothing added", {u"m", u"a"}, {}},
        // Texts alike in their first four units, shorter ones, case beyond them, "_" between the cases.
        {"long texts alike at the start",
         {},
         {u"P1234", u"p123", u"P12345", u"P1233", u"p1234", u"P123_", u"P123a", u"P12", u"P1234", u"P_23",
          u"Pa23", u"PA23x", u"p"}},
        {"long texts after siblings", {u"P1", u"P9"}, {u"P12345", u"p1234", u"P1234", u"P9_", u"P91"}},
        // Alike in their first eight units: shorter, of eight exactly, longer, case and "_" past them.
        {"texts alike in eight units",
         {},
         {u"Pack1234x", u"pack1234", u"PACK1234", u"Pack123", u"Pack1234_", u"Pack1234X", u"pack12340",
          u"Pack1234", u"Pack", u"pack12345678z", u"Pack12345678"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCatalogueTree oneByOne, placed;
        for (CCatalogueTree* tree : {&oneByOne, &placed})
            for (const std::u16string& text : c.there) tree->Insert(0, text.c_str(), 0, 0, false, 0, false);
        for (const std::u16string& text : c.added) {
            oneByOne.Insert(0, text.c_str(), 0, 0, false, 0, true);
            placed.Insert(0, text.c_str(), 0, 0, false, 0, false);
        }
        placed.PlaceChildren(0, c.there.size());
        EXPECT_EQ(placed.GetChildren(0), oneByOne.GetChildren(0));
    }
    CCatalogueTree tree;
    for (const char16_t* text : {u"b", u"B", u"a"}) tree.Insert(0, text, 0, 0, false, 0, false);
    tree.PlaceChildren(0, 0);
    EXPECT_EQ(std::vector<CCatalogueTree::Handle>(tree.GetChildren(0).begin(), tree.GetChildren(0).end()),
              (std::vector<CCatalogueTree::Handle>{3, 1, 2}));
}
