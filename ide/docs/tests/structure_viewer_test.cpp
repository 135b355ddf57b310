// The program-structure viewer over the fixture project: the tree (as a golden outline of its model),
// item keys and folder paths, the search, and the dialog under a display: links, history and scroll
// positions, the jump button, tabs, the divider's limits, a second viewer restoring the first one's view,
// a viewer opened at a document, one viewer at a time, and a screenshot.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ide/docs/doc_tree_images.h"
#include "ide/docs/structure_viewer/prg_struct_view_dialog.h"
#include "ide/docs/tests/structure_fixture.h"
#include "ide/shell/scratch_surface.h"
#include "ide/solution/global_setting.h"
#include "ui/color_edit.h"
#include "ui/image_list_box.h"
#include "ui/wx_convert.h"

using namespace structure_fixture;

namespace {

// The viewer's view of the IDE: the fixture's documents and images, recorded requests.
class FixtureViewHost : public IPrgStructViewHost {
public:
    // The document lookup and the images work on the list and IDE host passed in, which must
    // outlive this object.
    FixtureViewHost(CComDocList& list, CQuarrDevHost& host)
        : m_structHost(list), m_images(host, QUARR_DATA_DIR) {
        options.helpPageFontPrecent = 400;  // pages long enough to scroll
    }
    CComQDocument* FindDocumentById(std::int64_t key) override { return m_structHost.FindDocumentById(key); }
    IStateBar* GetStateBar() override { return nullptr; }
    // Records the request before the result is given, so a refused jump counts in gotos as well;
    // LinksOfEveryKind relies on that when it expects two entries.
    bool GotoComDocument(CQFilter* project, std::int64_t docKey, std::int64_t elementId) override {
        gotos.push_back({project, docKey, elementId});
        return gotoSucceeds;
    }
    void OpenHelpManual() override { ++manuals; }
    void ShowErrorText(const WCHAR* text) override { errors.push_back(Utf8(text)); }
    // Returns true so that the viewer takes the link as opened; no browser starts during a test.
    bool OpenUrl(const WCHAR* link) override {
        urls.push_back(Utf8(link));
        return true;
    }
    wxDC* GetScratchDC(std::int32_t width, std::int32_t height) override {
        return m_scratch.GetScratchDC(width, height);
    }
    IDpiScaleHost* GetScaleHost() override { return nullptr; }
    const CQDGlobalSetting& GetOptions() override { return options; }
    const WCHAR* GetDocFolder() override { return u""; }
    ICatalogueImages& GetTreeImages() override { return m_images; }
    wxImageList* GetTreeImageList() override { return m_images.GetImageList(); }
    wxIcon GetViewerIcon() override { return wxIcon(); }
    wxCursor GetDividerCursor() override { return wxCursor(); }

    struct Goto {
        CQFilter* project;
        std::int64_t docKey;
        std::int64_t elementId;
    };
    CQDGlobalSetting options;
    // A test sets this to false to play an editor that cannot open the element.
    bool gotoSucceeds = true;
    std::vector<Goto> gotos;
    std::vector<std::string> errors;
    std::vector<std::string> urls;
    int manuals = 0;

private:
    FixtureStructHost m_structHost;
    CDocTreeImages m_images;
    CScratchSurface m_scratch;
};

// Opens the real dialog on the fixture's project and gives the tests short ways to its tree, page
// and history. One dialog at a time is held, in the member dialog.
class StructureViewerTest : public StructureFixture {
protected:
    // The history settings outlive a test, so they are put to known values before a viewer reads
    // them: no saved view, a left pane of 250, the tree tab (0) and no search text. The view host
    // is made only for a loaded fixture, so a test must check loaded before it calls Open, which
    // dereferences the host.
    void SetUp() override {
        StructureFixture::SetUp();
        GetHistorySetting().prgStructViewState.Reset();
        GetHistorySetting().prgViewWindowLeftPanelWidth = 250;
        GetHistorySetting().prgViewWindowLastSel = 0;
        GetHistorySetting().prgViewWindowLastFind.Assign(u"");
        if (loaded) viewHost = std::make_unique<FixtureViewHost>(documents, host);
    }
    // The order matters. The dialog uses the view host and the instance, so it goes first; its
    // SaveOnClose writes the view state, so the reset has to follow; the base fixture is taken
    // down last.
    void TearDown() override {
        Close();
        viewHost.reset();
        GetHistorySetting().prgStructViewState.Reset();
        StructureFixture::TearDown();
    }
    // Uses an expectation rather than an assertion, because a fatal assertion cannot stand in a
    // function that returns a value. The events are pumped so that pending window work is done
    // before a test looks at the dialog.
    CPrgStructViewDialog& Open() {
        dialog = new CPrgStructViewDialog(*viewHost, *instance, nullptr, u"查看程序结构 - 测试");
        EXPECT_TRUE(dialog->Create(nullptr));
        dialog->Show();
        PumpEvents();
        return *dialog;
    }
    // Does nothing when no dialog is held, so a test may close early and TearDown can still call
    // this. The state is saved while the controls still exist; then the dialog is deleted and the
    // events left behind are run.
    void Close() {
        if (!dialog) return;
        dialog->SaveOnClose();
        delete dialog;
        dialog = nullptr;
        PumpEvents();
    }
    // A reference into the history's entry. To keep the target across a page change, copy it, as
    // LinksOfEveryKind does with start.
    const CDocLinkTarget& Current() const { return dialog->History().Current()->target; }
    CDocLinkTarget ElementTarget(int document, const std::u16string& name) const {
        return {std::uint64_t(Key(document)), std::uint64_t(ElementOf(document, name)), 0, 0};
    }
    std::u16string Link(const CDocLinkTarget& target, int kind) const {
        CWString text;
        text.Format(u"doc://%I64X.%I64X.%d", target.docKey, target.value, kind);
        return text.GetText();
    }
    // The model item with the text below the parent.
    CPrgStructTree::Handle Child(CPrgStructTree::Handle parent, const std::u16string& text) const {
        // Looks at direct children already in the model. A class that waits in a folder is not
        // found until that folder has been filled, so tests expand from the outside in.
        for (CPrgStructTree::Handle child : dialog->Model().Tree().GetChildren(parent))
            if (dialog->Model().Tree().Get(child).text == text) return child;
        // Not fatal: the failure is noted and the test goes on with 0, the handle of no item.
        ADD_FAILURE() << Utf8(text);
        return 0;
    }
    bool IsExpanded(CPrgStructTree::Handle item) const {
        return dialog->GetTree()->IsExpanded(dialog->TreeItemOf(item));
    }
    std::int64_t Scroll() const { return dialog->GetDetailView()->GetScrollAxis(wxVERTICAL).position; }
    // A fresh document list of the documents written at the names (below the fixture's folder).
    void UseDocuments(const std::vector<std::string>& names) {
        instance->Release();
        instance = new CProjectInstanceInfoSimpleImpl(nullptr);
        for (const std::string& name : names) {
            CQuarrComDoc* entry = nullptr;
            CWString error;
            // A failed assertion leaves this helper but not the test that called it, so callers
            // must ask HasFatalFailure before they build a model.
            ASSERT_TRUE(documents.GetOrCreate(folder.File(name.c_str()).c_str(), &entry, &error))
                << Utf8(error.GetText());
            entries.push_back(entry);
            instance->AddDocument(entry->GetDocument());
        }
    }

    std::unique_ptr<FixtureViewHost> viewHost;
    // Null while no viewer is held; Close relies on this.
    CPrgStructViewDialog* dialog = nullptr;
};

// Compares the outline twice: as built, with the waiting branches marked [later], and again after
// they have been inserted.
TEST_F(StructureViewerTest, TheTreeGroupsPackagesFoldersClassesAndMembers) {
    if (!loaded) return;
    CPrgStructTree& tree = BuildModel();
    // a.tsq and b.tsq share the first package item; c.q (another type) has its own, and the class
    // library's document none. Folders a and a.b come from the categories "a" and "a.b"; "x y" is no
    // dotted name, so aB goes straight under the package; the class AB gets the folder 操作 for its
    // methods. The package with folders is expanded, the other one not. The classes in the folders and
    // the classes' members wait until they are needed, and then come as they would have with the rest
    // of the tree (乙 after the inner folder b).
    EXPECT_EQ(Outline(),
              "程序结构 +\n"
              "  程序 +\n"
              "    a [folder] [later]\n"
              "      b [folder] [later]\n"
              "    aB\n"
              "    内部类\n"
              "  程序\n"
              "    丙 [later]\n");
    // GetCount is read again in each round, and inserted items get handles after the existing
    // ones. Filling folder b adds AB, which the same loop therefore reaches later and fills with
    // its members.
    for (CPrgStructTree::Handle item = 1; item <= tree.Tree().GetCount(); ++item)
        if (tree.HasDeferredChildren(item)) {
            EXPECT_TRUE(tree.InsertDeferredChildren(item));
        }
    EXPECT_EQ(Outline(),
              "程序结构 +\n"
              "  程序 +\n"
              "    a [folder]\n"
              "      b [folder]\n"
              "        AB\n"
              "          操作 [folder]\n"
              "            停止\n"
              "            开始\n"
              "          计数\n"
              "      乙\n"
              "    aB\n"
              "    内部类\n"
              "  程序\n"
              "    丙\n"
              "      一\n"
              "      三\n"
              "      二\n");
    ASSERT_EQ(tree.Records().size(), 4u);
    EXPECT_FALSE(tree.Records()[0].library);
    // The class library's document has a record although it has no item in the tree.
    EXPECT_TRUE(tree.Records()[3].library);
}

// The model's view of the IDE with one key leading elsewhere: to another document's, or to none (0).
class RedirectingStructHost : public IPrgStructHost {
public:
    // A leadsTo of 0 means that the key finds no document. The wrapped host is held by reference
    // and must live longer than this one.
    RedirectingStructHost(IPrgStructHost& host, std::int64_t key, std::int64_t leadsTo)
        : m_host(host), m_key(key), m_leadsTo(leadsTo) {}
    // Other keys pass through unchanged; the chosen one finds the document of m_leadsTo, or null.
    CComQDocument* FindDocumentById(std::int64_t key) override {
        if (key != m_key) return m_host.FindDocumentById(key);
        return m_leadsTo ? m_host.FindDocumentById(m_leadsTo) : nullptr;
    }
    IStateBar* GetStateBar() override { return nullptr; }

private:
    IPrgStructHost& m_host;
    std::int64_t m_key, m_leadsTo;
};

TEST_F(StructureViewerTest, ADocumentWhoseKeyLeadsElsewhereGetsNoRecordItemsOrImages) {
    if (!loaded) return;
    // The others keep their records in order, their package items and document types' images: the base
    // images, then a row's for each type that a kept document has (c.q alone has the binary form).
    struct Case {
        // kept lists, by index, the documents that still have records, and packages is the number
        // of items below the root. When c.q drops out, its type goes too: one package instead of
        // two, and images {5, 8} instead of {5, 8, 8}.
        const char* what;
        int document;
        int leadsTo;  // -1: to no document
        std::vector<int> kept;
        std::size_t packages;
        std::vector<int> images;
    } cases[] = {
        {"the first document, whose package item the second then makes", 0, -1, {1, 2, 3}, 2, {5, 8, 8}},
        {"the second document of the merged package", 1, -1, {0, 2, 3}, 2, {5, 8, 8}},
        {"the only document of its type, its key leading to the first", 2, 0, {0, 1, 3}, 1, {5, 8}},
        {"the class-library document", 3, -1, {0, 1, 2}, 2, {5, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedirectingStructHost host(structHost, Key(c.document), c.leadsTo < 0 ? 0 : Key(c.leadsTo));
        CPrgStructTree tree(host, images);
        tree.Build(*instance);
        std::vector<std::int64_t> keys, expected;
        for (const CPrgStructDocRecord& record : tree.Records()) keys.push_back(record.GetKey());
        for (const int kept : c.kept) expected.push_back(Key(kept));
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(tree.Tree().GetChildren(tree.GetRootItem()).size(), c.packages);
        EXPECT_EQ(images.added, c.images);
        // No item may carry the dropped key. In the first case the package item must therefore
        // take its key from b.tsq, now that a.tsq is gone.
        for (CPrgStructTree::Handle item = 1; item <= tree.Tree().GetCount(); ++item) {
            CPrgStructItemInfo key;
            if (tree.GetItemKey(item, key, nullptr)) {
                EXPECT_NE(key.docKey, std::uint64_t(Key(c.document)));
            }
        }
    }
}

TEST_F(StructureViewerTest, EachPackageGetsTheFoldersOfItsOwnClassesWhateverCameBefore) {
    if (!loaded) return;
    // Two documents of one package whose classes name the categories "k", "m.n" and "k" again, then a
    // package of its own whose class names "k", the category the first package ended with.
    WriteText(folder.OsFile("more/d.tsq"),
              Program("甲包",
                      "类 X <@文档 = \"category = k\">\n{\n}\n\n类 Y <@文档 = \"category = m.n\">\n{\n}\n"));
    WriteText(folder.OsFile("more/e.tsq"), Program("甲包", "类 Z <@文档 = \"category = k\">\n{\n}\n"));
    WriteText(folder.OsFile("more/f.tsq"), Program("乙包", "类 W <@文档 = \"category = k\">\n{\n}\n"));
    UseDocuments({"more/d.tsq", "more/e.tsq", "more/f.tsq"});
    // UseDocuments may have stopped part way, with fewer documents than the outline below expects.
    if (HasFatalFailure()) return;
    CPrgStructTree& tree = BuildModel();
    // InsertDeferredChildren returns false for an item with nothing waiting, so it can be called
    // on each item without asking first.
    for (CPrgStructTree::Handle item = 1; item <= tree.Tree().GetCount(); ++item)
        tree.InsertDeferredChildren(item);
    // Packages come in the order of their names, 乙 (U+4E59) before 甲 (U+7532), not in that of the
    // documents. X of d.tsq and Z of e.tsq share one folder k, while W gets another k in its own
    // package.
    EXPECT_EQ(Outline(),
              "程序结构 +\n"
              "  乙包 +\n"
              "    k [folder]\n"
              "      W\n"
              "  甲包 +\n"
              "    k [folder]\n"
              "      X\n"
              "      Z\n"
              "    m [folder]\n"
              "      n [folder]\n"
              "        Y\n");
}

TEST_F(StructureViewerTest, OnePackageAfterAnotherGetsTheFoldersOfItsOwnCategories) {
    if (!loaded) return;
    // One document per package (packages 甲, 乙, 丙 in turn), each with classes of the categories given
    // ("" for none): packages after one of a single category must not keep its folders unless theirs
    // are the same.
    struct Case {
        // packages[p][k] is the category of class k in package p; the empty text makes a class
        // without a category.
        const char* name;
        std::vector<std::vector<const char*>> packages;
        const char* outline;
    };
    // The outlines list the packages by name, 丙 (U+4E19), 乙 (U+4E59), 甲 (U+7532), the reverse of
    // the order in which their documents are added. A package without folders, such as 乙 in the
    // case "none between", is not expanded and so has no plus sign.
    const Case cases[] = {
        {"one category each time", {{"a.b"}, {"a.b"}, {"a.b"}},
         "程序结构 +\n  丙 +\n    a [folder]\n      b [folder]\n        C0\n"
         "  乙 +\n    a [folder]\n      b [folder]\n        B0\n"
         "  甲 +\n    a [folder]\n      b [folder]\n        A0\n"},
        {"the same category and another", {{"a.b"}, {"a.b", "c"}, {"a.b"}},
         "程序结构 +\n  丙 +\n    a [folder]\n      b [folder]\n        C0\n"
         "  乙 +\n    a [folder]\n      b [folder]\n        B0\n    c [folder]\n      B1\n"
         "  甲 +\n    a [folder]\n      b [folder]\n        A0\n"},
        {"two categories, then one of them", {{"a.b", "c"}, {"a.b"}, {"c"}},
         "程序结构 +\n  丙 +\n    c [folder]\n      C0\n"
         "  乙 +\n    a [folder]\n      b [folder]\n        B0\n"
         "  甲 +\n    a [folder]\n      b [folder]\n        A0\n    c [folder]\n      A1\n"},
        {"none between", {{"a.b"}, {""}, {"a.b", ""}},
         "程序结构 +\n  丙 +\n    a [folder]\n      b [folder]\n        C0\n    C1\n"
         "  乙\n    B0\n"
         "  甲 +\n    a [folder]\n      b [folder]\n        A0\n"},
        {"a prefix of the category", {{"a.b"}, {"a"}},
         "程序结构 +\n  乙 +\n    a [folder]\n      B0\n"
         "  甲 +\n    a [folder]\n      b [folder]\n        A0\n"},
    };
    const char* const packageNames[] = {"甲", "乙", "丙"};
    const char* const classPrefixes[] = {"A", "B", "C"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (std::size_t p = 0; p < c.packages.size(); ++p) {
            std::string classes;
            // A class name joins the package's letter and the class index: package 1, class 0 is
            // B0. With the category a.b its line reads 类 B0 <@文档 = "category = a.b">.
            for (std::size_t k = 0; k < c.packages[p].size(); ++k) {
                const std::string category = c.packages[p][k];
                classes += "类 " + std::string(classPrefixes[p]) + std::to_string(k) +
                           (category.empty() ? std::string() : " <@文档 = \"category = " + category + "\">") +
                           "\n{\n}\n\n";
            }
            // c refers to an element of cases, so &c - cases is the index of the case. Case 3,
            // package 1 writes seq/3_1.tsq. The names must differ between cases because the
            // document list lives on from one case to the next.
            const std::string name = "seq/" + std::to_string(&c - cases) + "_" + std::to_string(p) + ".tsq";
            WriteText(folder.OsFile(name.c_str()), Program(packageNames[p], classes.c_str()));
            names.push_back(name);
        }
        UseDocuments(names);
        if (HasFatalFailure()) return;
        CPrgStructTree& tree = BuildModel();
        for (CPrgStructTree::Handle item = 1; item <= tree.Tree().GetCount(); ++item)
            tree.InsertDeferredChildren(item);
        EXPECT_EQ(Outline(), c.outline);
    }
}

TEST_F(StructureViewerTest, ItemKeysAndFolderPaths) {
    if (!loaded) return;
    CPrgStructTree& tree = BuildModel();
    const CCatalogueTree& model = tree.Tree();
    const auto child = [&](CCatalogueTree::Handle parent, const std::u16string& text) {
        for (CCatalogueTree::Handle item : model.GetChildren(parent))
            if (model.Get(item).text == text) return item;
        ADD_FAILURE() << Utf8(text);
        return CCatalogueTree::Handle(0);
    };
    const CCatalogueTree::Handle package = model.GetChildren(tree.GetRootItem())[0];
    const CCatalogueTree::Handle a = child(package, u"a"), b = child(a, u"b");
    const CCatalogueTree::Handle other = model.GetChildren(tree.GetRootItem())[1];
    const CCatalogueTree::Handle third = child(other, u"丙");
    // What waits below an item: the classes in a folder (not those of an inner folder) with their
    // members, a class's members (not the class itself), only of the document of the key.
    struct Hold {
        CCatalogueTree::Handle item;
        int document;
        const char16_t* name;
        bool holds;
    } holds[] = {
        {b, 0, u"AB", true},  {b, 0, u"开始", true},   {b, 2, u"一", false},     {a, 1, u"乙", true},
        {a, 0, u"AB", false}, {third, 2, u"一", true}, {third, 2, u"丙", false}, {third, 0, u"开始", false},
    };
    // These checks must run before the lookups below, which insert items and so change what waits.
    // Asking inserts nothing: b still waits afterwards.
    for (const Hold& h : holds)
        EXPECT_EQ(tree.DeferredChildrenHold(h.item, std::uint64_t(Key(h.document)),
                                            std::uint64_t(ElementOf(h.document, h.name))),
                  h.holds)
            << Utf8(model.Get(h.item).text) << " " << Utf8(h.name);
    // An item that waits is found by its key, which inserts what it waits in; the other waiting items
    // stay waiting, and a key that is found nowhere inserts nothing.
    EXPECT_EQ(tree.FindTreeItem(tree.GetRootItem(), std::uint64_t(Key(0)), 0x7777), 0);
    EXPECT_TRUE(tree.HasDeferredChildren(b)) << "no item with the key";
    // 开始 lies two waits deep: AB waits in b, and the members of AB wait in AB. Finding the method
    // has to fill both.
    const CCatalogueTree::Handle start =
        tree.FindTreeItem(tree.GetRootItem(), std::uint64_t(Key(0)), std::uint64_t(ElementOf(0, u"开始")));
    ASSERT_NE(start, 0);
    EXPECT_EQ(model.Get(start).text, u"开始");
    EXPECT_FALSE(tree.HasDeferredChildren(b));
    const CCatalogueTree::Handle ab = child(b, u"AB");
    EXPECT_FALSE(tree.HasDeferredChildren(ab));
    EXPECT_FALSE(tree.InsertDeferredChildren(ab)) << "once only";
    EXPECT_TRUE(tree.HasDeferredChildren(a)) << "乙 waits in a";
    EXPECT_TRUE(tree.HasDeferredChildren(third));
    const CCatalogueTree::Handle operations = child(ab, u"操作");
    // The folder 操作 stands between the class and its methods, so the method's parent is not AB
    // itself.
    EXPECT_EQ(model.GetParent(start), operations);
    CPrgStructItemInfo key;
    CWString path;
    // The root, handle 0 and a folder asked for without a path give no identity, and the result is
    // false.
    EXPECT_FALSE(tree.GetItemKey(tree.GetRootItem(), key, &path));
    EXPECT_FALSE(tree.GetItemKey(0, key, &path));
    EXPECT_FALSE(tree.GetItemKey(a, key, nullptr)) << "a folder without a path";
    struct Case {
        CCatalogueTree::Handle item;
        // A folder's path is its package, a slash, then the names on the way down joined with
        // dots: 程序, then a, b, AB and 操作, give 程序/a.b.AB.操作.
        const char* path;
    } folders[] = {{a, "程序/a"}, {b, "程序/a.b"}, {operations, "程序/a.b.AB.操作"}};
    for (const Case& c : folders) {
        EXPECT_TRUE(tree.GetItemKey(c.item, key, &path));
        EXPECT_EQ(Utf8(path.GetText()), c.path);
        // An item is named by a path or by a key, not by both: a folder leaves the key at its
        // default, and the class below empties the path left from the last folder.
        EXPECT_EQ(key, CPrgStructItemInfo{});
    }
    ASSERT_TRUE(tree.GetItemKey(ab, key, &path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(key.docKey, std::uint64_t(Key(0)));
    EXPECT_EQ(key.elementId, std::uint64_t(ElementOf(0, u"AB")));
    EXPECT_EQ(tree.FindTreeItem(tree.GetRootItem(), key.docKey, key.elementId), ab);
    EXPECT_EQ(tree.FindTreeItem(tree.GetRootItem(), key.docKey, 0x7777), 0);
}

TEST_F(StructureViewerTest, TheSearchFindsNamesWithoutAsciiCaseInOwnDocumentsOnly) {
    if (!loaded) return;
    CPrgStructTree& tree = BuildModel();
    struct Case {
        const char16_t* text;
        std::vector<std::string> names;  // the matched items' names, in list order
    } cases[] = {
        {u"ab", {"AB", "aB"}},
        {u"乙", {"乙"}},  // b.tsq's class; the class library's method 乙 is not searched
        {u"没有这个", {""}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        std::vector<std::string> names;
        // The no-match entry has a null item and is listed here as an empty name. This tells it
        // apart from an empty result: unknown text gives one entry, empty text gives none.
        for (const CPrgStructSearchMatch& match : tree.Search(c.text))
            names.push_back(match.item ? Utf8(match.item->name) : "");
        EXPECT_EQ(names, c.names);
    }
    const std::vector<CPrgStructSearchMatch> none = tree.Search(u"没有这个");
    EXPECT_EQ(Utf8(none[0].text), Utf8(GetIdeMessageText(kMsgPrgStructNoMatch)));
}

TEST_F(StructureViewerTest, TheFirstViewerShowsTheOwnOverviewWithTheRootSelected) {
    if (!loaded) return;
    Open();
    EXPECT_TRUE(CPrgStructViewDialog::IsOpen());
    EXPECT_EQ(dialog->ModelItemOf(dialog->GetTree()->GetSelection()), dialog->Model().GetRootItem());
    EXPECT_EQ(Current(), (CDocLinkTarget{0, kOwnDocumentsPage, 0, 0}));
    // The first page makes the first entry, so Back and Forward have nowhere to go yet.
    EXPECT_EQ(dialog->History().GetCount(), 1);
    EXPECT_FALSE(dialog->GetGotoButton()->IsEnabled()) << "an overview page has no element";
    EXPECT_FALSE(dialog->GetBackButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetForwardButton()->IsEnabled());
    EXPECT_EQ(dialog->GetTitle(), ToWxString(u"查看程序结构 - 测试"));
    Close();
    EXPECT_FALSE(CPrgStructViewDialog::IsOpen());
}

TEST_F(StructureViewerTest, LinksOfEveryKind) {
    if (!loaded) return;
    Open();
    const CDocLinkTarget start = Current();
    struct Case {
        // The number is the expected growth of the history. A bookmark stays within the page and
        // 0.0 names no page, yet both clicks count as handled; the class-library overview is a new
        // page and adds an entry.
        std::u16string link;
        std::int64_t historyGrowth;
    } cases[] = {{u"doc://0.5", 0}, {u"doc://0.0", 0}, {u"doc://0.1000001", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.link));
        const std::int64_t before = dialog->History().GetCount();
        EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(c.link.c_str()));
        EXPECT_EQ(dialog->History().GetCount(), before + c.historyGrowth);
    }
    EXPECT_EQ(Current(), (CDocLinkTarget{0, kLibraryDocumentsPage, 0, 0}));
    EXPECT_NE(Current(), start);
    EXPECT_FALSE(dialog->GetGotoButton()->IsEnabled());

    // Kind 2 selects the element's tree item, from the search tab too, and so shows its page.
    dialog->ShowSearchTab(true, true);
    // The link is clicked with the search tab open on purpose, as locating an element has to bring
    // the tree tab back.
    const CDocLinkTarget ab = ElementTarget(0, u"AB");
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(Link(ab, 2).c_str()));
    EXPECT_FALSE(dialog->IsSearchTabShown());
    EXPECT_EQ(Current(), ab);
    CPrgStructItemInfo key;
    dialog->Model().GetItemKey(dialog->ModelItemOf(dialog->GetTree()->GetSelection()), key, nullptr);
    EXPECT_EQ(key.elementId, ab.value);
    EXPECT_TRUE(dialog->GetGotoButton()->IsEnabled());

    // Not an address: the status edit names it and nothing opens; other addresses go to the system.
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(u"no address"));
    EXPECT_NE(dialog->GetStatusEdit()->GetValue().Find(ToWxString(u"no address")), wxNOT_FOUND);
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(u"https://example.com/"));
    // The list holds this one address, so the text that was no address did not reach OpenUrl.
    EXPECT_EQ(viewHost->urls, std::vector<std::string>{"https://example.com/"});
    dialog->GetDetailView()->ShowHoverText(u"\a悬停");
    EXPECT_EQ(FromWxString(dialog->GetStatusEdit()->GetValue()), u"\a悬停");

    // Kind 1 opens the element in the editor and closes the viewer; a failure keeps it open.
    viewHost->gotoSucceeds = false;
    // With kind 1, ShowItem asks the host to jump instead of making a page. The host refuses here,
    // so the result is false, one error text is shown and the window stays.
    EXPECT_FALSE(dialog->ShowItem({ab.docKey, ab.value, 1, 0}, 0, -1));
    ASSERT_EQ(viewHost->errors.size(), 1u);
    EXPECT_TRUE(dialog->IsShown());
    viewHost->gotoSucceeds = true;
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(Link(ab, 1).c_str()));
    // Two, because the refused request was recorded too; the one that succeeded is at index 1.
    ASSERT_EQ(viewHost->gotos.size(), 2u);
    EXPECT_EQ(viewHost->gotos[1].docKey, Key(0));
    EXPECT_EQ(viewHost->gotos[1].elementId, ElementOf(0, u"AB"));
    // The jump ends and hides the dialog but does not delete it, so it can still be read here;
    // TearDown deletes it through Close.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(StructureViewerTest, HistoryDropsTheForwardEntriesAndRestoresScrollPositions) {
    if (!loaded) return;
    Open();
    const CDocLinkTarget a{0, kOwnDocumentsPage, 0, 0},
        b = ElementTarget(0, u"AB"), c = ElementTarget(2, u"丙"), d = ElementTarget(1, u"aB");
    // Moves away from the top, so that coming back to the overview shows whether its position was
    // kept.
    dialog->GetDetailView()->SetVScrollPos(3);
    const std::int64_t scrolled = Scroll();
    EXPECT_GT(scrolled, 0) << "the overview is long enough to scroll";
    // The history grows from a to a, b and then a, b, c. After the steps back to index 1 and index
    // 0, showing d drops b and c, which leaves a, d.
    EXPECT_TRUE(dialog->ShowItem(b, 0, -1));
    EXPECT_TRUE(dialog->ShowItem(b, 0, -1)) << "the same target again";
    EXPECT_EQ(dialog->History().GetCount(), 2) << "adds no entry";
    EXPECT_TRUE(dialog->ShowItem(c, 0, -1));
    EXPECT_TRUE(dialog->GoToHistory(1));
    EXPECT_TRUE(dialog->GoToHistory(0));
    EXPECT_EQ(Scroll(), scrolled) << "the overview as it was left";
    EXPECT_TRUE(dialog->GetForwardButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetBackButton()->IsEnabled());
    EXPECT_TRUE(dialog->ShowItem(d, 0, -1));
    ASSERT_EQ(dialog->History().GetCount(), 2);
    EXPECT_EQ(dialog->History().GetAt(0).target, a);
    EXPECT_EQ(dialog->History().GetAt(1).target, d);
    EXPECT_FALSE(dialog->GoToHistory(5)) << "outside the history";
    EXPECT_FALSE(dialog->ShowItem({0x7777, 1, 0, 0}, 0, -1)) << "a target without a page";
    EXPECT_EQ(Current(), d);
}

TEST_F(StructureViewerTest, TreeClicksDoubleClicksAndTheJumpButton) {
    if (!loaded) return;
    Open();
    const CPrgStructTree::Handle root = dialog->Model().GetRootItem();
    const CPrgStructTree::Handle package = Child(root, u"程序"), folder = Child(package, u"a");
    const CPrgStructTree::Handle other = dialog->Model().Tree().GetChildren(root)[1];
    // Selecting through the control runs the viewer's selection handling, as a click on another
    // item would.
    dialog->GetTree()->SelectItem(dialog->TreeItemOf(folder));
    EXPECT_EQ(Current(), (CDocLinkTarget{0, kOwnDocumentsPage, 0, 0})) << "a folder shows no page";
    EXPECT_FALSE(dialog->ShowSelectedItem());
    dialog->GetTree()->SelectItem(dialog->TreeItemOf(Child(package, u"aB")));
    EXPECT_EQ(Current(), ElementTarget(1, u"aB"));
    // The link changes the page but leaves aB selected. Selecting aB again would be no change of
    // selection, so ShowSelectedItem has to bring its page back.
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(u"doc://0.1000000"));
    EXPECT_TRUE(dialog->ShowSelectedItem()) << "a click on the selected item shows its page again";
    EXPECT_EQ(Current(), ElementTarget(1, u"aB"));

    // A double click runs the jump and does not expand.
    ASSERT_FALSE(IsExpanded(other));
    // The event is sent by hand and names the item other, yet the jump goes to aB, the selected
    // item whose page is shown.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, dialog->GetTree(), dialog->TreeItemOf(other));
    dialog->GetTree()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_FALSE(IsExpanded(other));
    ASSERT_EQ(viewHost->gotos.size(), 1u);
    EXPECT_EQ(viewHost->gotos[0].elementId, ElementOf(1, u"aB"));
}

TEST_F(StructureViewerTest, TheSearchTab) {
    if (!loaded) return;
    Open();
    dialog->ShowSearchTab(true, false);
    EXPECT_TRUE(dialog->IsSearchTabShown());
    EXPECT_FALSE(dialog->GetTree()->IsShown());
    // ChangeValue sends no text event, so the search runs when Search is called and not before.
    dialog->GetSearchEdit()->ChangeValue(ToWxString(u"ab"));
    dialog->Search();
    ASSERT_EQ(dialog->GetResultList()->GetItemCount(), 2u);
    dialog->GetResultList()->SetSelection(1);
    dialog->OpenSelectedResult();
    EXPECT_EQ(Current(), ElementTarget(1, u"aB"));

    dialog->GetSearchEdit()->ChangeValue(ToWxString(u"没有这个"));
    dialog->Search();
    ASSERT_EQ(dialog->GetResultList()->GetItemCount(), 1u);
    // An item value of 0 marks an entry that has no element behind it.
    EXPECT_EQ(dialog->GetResultList()->GetItemValue(0), 0u);
    const std::int64_t entries = dialog->History().GetCount();
    dialog->GetResultList()->SetSelection(0);
    dialog->OpenSelectedResult();
    EXPECT_EQ(dialog->History().GetCount(), entries) << "the no-match entry opens nothing";

    dialog->GetSearchEdit()->ChangeValue(ToWxString(u""));
    dialog->Search();
    EXPECT_EQ(dialog->GetResultList()->GetItemCount(), 0u);
    Close();
    // SaveOnClose stores the open tab: 1 is the search tab, where SetUp had put 0.
    EXPECT_EQ(GetHistorySetting().prgViewWindowLastSel, 1);
}

TEST_F(StructureViewerTest, TheLeftPaneAndTheDividerStayWithinTheirLimits) {
    if (!loaded) return;
    GetHistorySetting().prgViewWindowLeftPanelWidth = 0;
    Open();
    EXPECT_EQ(dialog->GetLeftPanelWidth(), 100);
    EXPECT_EQ(dialog->GetTree()->GetSize().GetWidth(), 100);
    // The moves go far beyond the window, so the limits alone decide: at least 100 stays on either
    // side. With a client width of 900 the left pane would stop at 800.
    dialog->OnTrackBarMoved(true, 0, 100000, CPrgStructViewDialog::kIdDivider);
    EXPECT_EQ(dialog->GetLeftPanelWidth(), dialog->GetClientSize().GetWidth() - 100);
    // The same move as the last one but with another id; if it were obeyed, the width would drop
    // to 100.
    dialog->OnTrackBarMoved(true, 0, -100000, 1);
    EXPECT_EQ(dialog->GetLeftPanelWidth(), dialog->GetClientSize().GetWidth() - 100)
        << "other ids are ignored";
    dialog->OnTrackBarMoved(true, 0, -100000, CPrgStructViewDialog::kIdDivider);
    EXPECT_EQ(dialog->GetLeftPanelWidth(), 100);
}

TEST_F(StructureViewerTest, ASecondViewerRestoresTheFirstOnesView) {
    if (!loaded) return;
    Open();
    const CPrgStructTree::Handle root = dialog->Model().GetRootItem();
    CPrgStructTree::Handle package = Child(root, u"程序"), a = Child(package, u"a"), b = Child(a, u"b");
    CPrgStructTree::Handle other = dialog->Model().Tree().GetChildren(root)[1];
    // b is in the model from the start, but AB appears below it once b has been expanded, and 操作
    // once AB has been; hence the order of the steps that follow.
    for (CPrgStructTree::Handle item : {a, b, other}) dialog->GetTree()->Expand(dialog->TreeItemOf(item));
    CPrgStructTree::Handle ab = Child(b, u"AB");
    dialog->GetTree()->Expand(dialog->TreeItemOf(ab));
    CPrgStructTree::Handle operations = Child(ab, u"操作");
    dialog->GetTree()->Expand(dialog->TreeItemOf(operations));
    dialog->GetTree()->SelectItem(dialog->TreeItemOf(Child(operations, u"开始")));
    // The page now differs from the selected item, so the second viewer has to restore the two
    // separately.
    EXPECT_TRUE(dialog->ShowItem(ElementTarget(2, u"丙"), 0, -1));
    dialog->GetDetailView()->SetVScrollPos(2);
    const std::int64_t scrolled = Scroll();
    const wxTreeItemId firstVisible = dialog->GetTree()->GetFirstVisibleItem();
    const CPrgStructTree::Handle firstModel = dialog->ModelItemOf(firstVisible);
    Close();

    Open();
    package = Child(dialog->Model().GetRootItem(), u"程序");
    // Child finds these items although nothing is expanded by hand here, so the restore itself
    // must have inserted the waiting ones.
    a = Child(package, u"a");
    b = Child(a, u"b");
    ab = Child(b, u"AB");
    operations = Child(ab, u"操作");
    other = dialog->Model().Tree().GetChildren(dialog->Model().GetRootItem())[1];
    for (CPrgStructTree::Handle item : {a, b, ab, operations, other}) EXPECT_TRUE(IsExpanded(item));
    EXPECT_EQ(dialog->ModelItemOf(dialog->GetTree()->GetSelection()), Child(operations, u"开始"));
    EXPECT_EQ(dialog->ModelItemOf(dialog->GetTree()->GetFirstVisibleItem()), firstModel);
    EXPECT_EQ(Current(), ElementTarget(2, u"丙"));
    EXPECT_EQ(Scroll(), scrolled);
    // The page comes back as a single entry, without the history that led to it.
    EXPECT_EQ(dialog->History().GetCount(), 1);
}

// The texts of the control's children of the model item, in the control's order.
std::vector<std::u16string> ControlChildTexts(const CPrgStructViewDialog& dialog,
                                              CPrgStructTree::Handle item) {
    std::vector<std::u16string> texts;
    // GetFirstChild and GetNextChild share this cookie, which keeps the place in the enumeration;
    // an invalid item id ends the loop.
    wxTreeItemIdValue cookie;
    const wxTreeItemId id = dialog.TreeItemOf(item);
    for (wxTreeItemId child = dialog.GetTree()->GetFirstChild(id, cookie); child.IsOk();
         child = dialog.GetTree()->GetNextChild(id, cookie))
        texts.push_back(FromWxString(dialog.GetTree()->GetItemText(child)));
    return texts;
}

TEST_F(StructureViewerTest, AClassShowsItsMembersWhenExpandedOrWhenALinkLocatesOne) {
    if (!loaded) return;
    Open();
    const CPrgStructTree::Handle root = dialog->Model().GetRootItem();
    const CPrgStructTree::Handle a = Child(Child(root, u"程序"), u"a"), b = Child(a, u"b");
    const CPrgStructTree::Handle third = Child(dialog->Model().Tree().GetChildren(root)[1], u"丙");
    // The control is told that a waiting item has children, so that it can be expanded, while none
    // have been added yet.
    for (CPrgStructTree::Handle item : {b, third}) {
        EXPECT_TRUE(dialog->GetTree()->ItemHasChildren(dialog->TreeItemOf(item))) << "it can be expanded";
        EXPECT_TRUE(ControlChildTexts(*dialog, item).empty());
    }
    // A folder's classes come among its inner folders at their places.
    EXPECT_EQ(ControlChildTexts(*dialog, a), std::vector<std::u16string>{u"b"});
    dialog->GetTree()->Expand(dialog->TreeItemOf(a));
    EXPECT_EQ(ControlChildTexts(*dialog, a), (std::vector<std::u16string>{u"b", u"乙"}));
    dialog->GetTree()->Expand(dialog->TreeItemOf(b));
    EXPECT_EQ(ControlChildTexts(*dialog, b), std::vector<std::u16string>{u"AB"});
    const CPrgStructTree::Handle ab = Child(b, u"AB");
    EXPECT_TRUE(dialog->GetTree()->ItemHasChildren(dialog->TreeItemOf(ab)));
    EXPECT_TRUE(ControlChildTexts(*dialog, ab).empty());

    // One expansion brings in the members, the folder 操作 and the methods inside it; 操作 need not be
    // expanded for its children to be there.
    dialog->GetTree()->Expand(dialog->TreeItemOf(ab));
    EXPECT_TRUE(IsExpanded(ab));
    EXPECT_EQ(ControlChildTexts(*dialog, ab), (std::vector<std::u16string>{u"操作", u"计数"}));
    EXPECT_EQ(ControlChildTexts(*dialog, Child(ab, u"操作")),
              (std::vector<std::u16string>{u"停止", u"开始"}));

    // A link that locates a member of a closed class in a closed package selects the member.
    const CDocLinkTarget two = ElementTarget(2, u"二");
    // 二 waits in 丙, below a package that is not expanded. Locating it has to fill 丙, and the
    // handle third taken before stays valid.
    EXPECT_TRUE(dialog->GetDetailView()->OnLinkClicked(Link(two, 2).c_str()));
    const CPrgStructTree::Handle selected = dialog->ModelItemOf(dialog->GetTree()->GetSelection());
    EXPECT_EQ(dialog->Model().Tree().Get(selected).text, u"二");
    EXPECT_EQ(dialog->Model().Tree().GetParent(selected), third);
    EXPECT_EQ(ControlChildTexts(*dialog, third), (std::vector<std::u16string>{u"一", u"三", u"二"}));
    EXPECT_EQ(Current(), two);
}

TEST_F(StructureViewerTest, ARestoreInsertsTheWaitingItemsItNeeds) {
    if (!loaded) return;
    // The first fields describe the saved view; the flags give what the tree must look like after
    // the restore.
    struct Case {
        const char* name;
        bool expandClass;    // AB's key among the expanded keys
        int selectDocument;  // the selected item's document and name, or none
        const char16_t* select;
        const char16_t* path;  // an expanded folder path, or none
        bool abShown, abMembersShown, thirdWaits, aWaits, abExpanded, operationsExpanded;
    } cases[] = {
        {"nothing needs waiting items", false, 0, nullptr, nullptr, false, false, true, true, false, false},
        {"an expanded class in a closed folder", true, 0, nullptr, nullptr, true, true, true, true, true,
         false},
        {"a selected member of a closed class", false, 2, u"一", nullptr, false, false, false, true, false,
         false},
        {"a selected class in a closed folder", false, 1, u"乙", nullptr, false, false, true, false, false,
         false},
        // A folder on the way to an expanded folder fills too (a: the path cannot tell folders from classes).
        {"an expanded folder", false, 0, nullptr, u"程序/a.b", true, false, true, false, false, false},
        {"an expanded folder of a closed class", false, 0, nullptr, u"程序/a.b.AB.操作", true, true, true,
         false, false, true},
        {"a folder path that only begins like the class's", false, 0, nullptr, u"程序/a.b.ABC.操作", true,
         false, true, false, false, false},
        {"a path in another package", false, 0, nullptr, u"其他/a.b", false, false, true, true, false, false},
    };
    // In the case with ABC, b is filled because a.b lies on the way, but AB's members keep
    // waiting: after AB the path goes on with C and not with a dot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, because a restore changes which items wait.
        CPrgStructTree& tree = BuildModel();
        const CCatalogueTree& model = tree.Tree();
        const CPrgStructTree::Handle root = tree.GetRootItem();
        // Unlike the member Child, this reports no failure: a missing item is an expected outcome
        // here, and 0 says so.
        const auto child = [&](CCatalogueTree::Handle parent, const std::u16string& text) {
            for (CCatalogueTree::Handle item : model.GetChildren(parent))
                if (model.Get(item).text == text) return item;
            return CCatalogueTree::Handle(0);
        };
        const CPrgStructTree::Handle a = child(child(root, u"程序"), u"a"), b = child(a, u"b");
        const CPrgStructTree::Handle third = child(model.GetChildren(root)[1], u"丙");
        CPrgStructViewState state;
        if (c.expandClass) {
            const CPrgStructItemInfo key{std::uint64_t(Key(0)), std::uint64_t(ElementOf(0, u"AB"))};
            state.expandedKeys.AddUnique(&key);
        }
        if (c.select)
            state.selected.key = {std::uint64_t(Key(c.selectDocument)),
                                  std::uint64_t(ElementOf(c.selectDocument, c.select))};
        if (c.path) state.expandedPaths.Add(c.path);
        // Fills and expands the model without a dialog; place carries the handle of the item to
        // select.
        const CPrgStructTreePlace place = RestoreTreeState(tree, state);
        const CPrgStructTree::Handle ab = child(b, u"AB");
        EXPECT_EQ(ab != 0, c.abShown);
        EXPECT_EQ(tree.HasDeferredChildren(b), !c.abShown);
        // The test for 0 comes first, since ab is 0 when the class itself still waits.
        EXPECT_EQ(ab != 0 && !tree.HasDeferredChildren(ab), c.abMembersShown);
        EXPECT_EQ(tree.HasDeferredChildren(third), c.thirdWaits);
        EXPECT_EQ(tree.HasDeferredChildren(a), c.aWaits);
        EXPECT_EQ(ab != 0 && model.Get(ab).expanded, c.abExpanded);
        const CPrgStructTree::Handle operations = ab ? child(ab, u"操作") : 0;
        EXPECT_EQ(operations != 0 && model.Get(operations).expanded, c.operationsExpanded);
        if (c.select) {
            const CPrgStructTree::Handle parent = c.selectDocument == 2 ? third : a;
            EXPECT_EQ(place.selected, child(parent, c.select));
            // Without this, the comparison above would also pass when both handles are 0.
            EXPECT_NE(place.selected, 0);
        }
    }
}

TEST_F(StructureViewerTest, AViewerOpenedAtADocumentStartsWithItsPageAndOnlyOneViewerIsOpen) {
    if (!loaded) return;
    // Set after SetUp has cleared the state, so the viewer finds a start page when it opens. The
    // key of b.tsq with value 0 is the page of the document itself.
    GetHistorySetting().prgStructViewState.currentPage = {std::uint64_t(Key(1)), 0, 0, 0};
    Open();
    EXPECT_EQ(Current(), (CDocLinkTarget{std::uint64_t(Key(1)), 0, 0, 0}));
    // A document page can be jumped from although it names no element, unlike an overview.
    EXPECT_TRUE(dialog->GetGotoButton()->IsEnabled());
    EXPECT_TRUE(CPrgStructViewDialog::IsOpen()) << "the opener refuses while this is set";

    const wxImage shot = CaptureClientArea(dialog);
    ASSERT_TRUE(shot.IsOk());
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "structure_viewer.png";
    std::filesystem::create_directories(file.parent_path());
    shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    std::set<std::uint32_t> colours;  // a window with controls, a tree and a page, not a blank area
    // Sampling each second row and column is enough for a count. A pixel is packed into one
    // number, so red 0x12, green 0x34 and blue 0x56 count as 0x123456.
    for (int y = 0; y < shot.GetHeight(); y += 2)
        for (int x = 0; x < shot.GetWidth(); x += 2)
            colours.insert(std::uint32_t(shot.GetRed(x, y)) << 16 | std::uint32_t(shot.GetGreen(x, y)) << 8 |
                           shot.GetBlue(x, y));
    EXPECT_GT(colours.size(), 50u);
    Close();
    EXPECT_FALSE(CPrgStructViewDialog::IsOpen());
}

}  // namespace
