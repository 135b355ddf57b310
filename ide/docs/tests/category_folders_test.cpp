// The category folders of a catalogue tree's item: which names become folders, where each folder goes,
// and which folder a child's category finds, with one object reused from item to item and its folders
// added again under a second item.
#include "ide/docs/category_folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/doc_info_records.h"
#include "ide/docs/tests/library_fixture.h"

using library_fixture::Utf8;

namespace {

struct Child {
    const char16_t* category;
    bool isPublic = true;
};

// An outline item whose children have the categories (the texts must outlive it).
CQDocStructItem* MakeItem(const std::vector<Child>& children) {
    auto* item = new CQDocStructItem;
    for (const Child& child : children) {
        auto* made = new CQDocStructItem;
        made->m_parent = item;
        made->m_category = child.category;
        made->m_flags = child.isPublic ? CQDocStructItem::kPublic : 0;
        item->m_children.Append(made);
    }
    return item;
}

// One line per folder: indentation and text.
std::string DumpFolders(const CCatalogueTree& tree, CCatalogueTree::Handle item = 0, int depth = 0) {
    std::string out;
    for (const CCatalogueTree::Handle child : tree.GetChildren(item)) {
        out += std::string(std::size_t(depth) * 2, ' ') + Utf8(tree.Get(child).text) + "\n";
        out += DumpFolders(tree, child, depth + 1);
    }
    return out;
}

// The texts from the topmost folder down to the folder, joined by "/"; "-" for none.
std::string FolderPath(const CCatalogueTree& tree, CCatalogueTree::Handle folder) {
    if (!folder) return "-";
    std::string path = Utf8(tree.Get(folder).text);
    for (CCatalogueTree::Handle at = tree.GetParent(folder); at; at = tree.GetParent(at))
        path = Utf8(tree.Get(at).text) + "/" + path;
    return path;
}

}  // namespace

TEST(CategoryFolders, NamesFoldersAndTheFolderOfEachCategory) {
    struct Case {
        const char* name;
        bool publicOnly;
        std::vector<Child> children;
        const char* folders;
        // Each child's category and the path of the folder it finds.
        std::vector<std::pair<const char16_t*, const char*>> found;
    } cases[] = {
        {"a prefix made for a longer name, repeats once",
         false,
         {{u"a.b.c"}, {u"a.b.c"}, {u"a"}},
         "a\n  b\n    c\n",
         {{u"a.b.c", "a/b/c"}, {u"a.b", "a/b"}, {u"a", "a"}, {u"a.bc", "-"}}},
        {"a name that only starts with another one's text",
         false,
         {{u"ab"}, {u"a.bc"}, {u"a.b"}},
         "a\n  b\n  bc\n"
         "ab\n",
         {{u"a.bc", "a/bc"}, {u"a.b", "a/b"}, {u"ab", "ab"}, {u"a", "a"}}},
        {"names by code unit, an outer name after an inner one's chain",
         false,
         {{u"甲.乙"}, {u"B.x"}, {u"a.y.z"}, {u"a.w"}},
         "B\n  x\n"
         "a\n  w\n  y\n    z\n"
         "甲\n  乙\n",
         {{u"a.w", "a/w"}, {u"a.y.z", "a/y/z"}, {u"甲.乙", "甲/乙"}}},
        {"no dotted names: blanks, empty parts, none at all",
         false,
         {{u"a b"}, {u"a..b"}, {u".a"}, {u""}},
         "",
         {{u"a b", "-"}, {u"a..b", "-"}, {u"a", "-"}, {u"", "-"}}},
        {"public children only",
         true,
         {{u"hidden.x", false}, {u"shown.y"}},
         "shown\n  y\n",
         {{u"shown.y", "shown/y"}, {u"hidden.x", "-"}, {u"hidden", "-"}}},
        {"every child",
         false,
         {{u"hidden.x", false}, {u"shown.y"}},
         "hidden\n  x\n"
         "shown\n  y\n",
         {{u"hidden.x", "hidden/x"}, {u"shown", "shown"}}},
    };
    // One object for every case, as the tree builds use it item after item.
    CCategoryFolders folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQDocStructItem* item = MakeItem(c.children);
        CCatalogueTree tree;
        folders.Clear();
        folders.Collect(c.publicOnly, item);
        EXPECT_EQ(folders.IsEmpty(), *c.folders == 0);
        folders.AddFolders(tree, 0);
        EXPECT_EQ(DumpFolders(tree), c.folders);
        for (const auto& [category, path] : c.found) {
            SCOPED_TRACE(Utf8(category));
            EXPECT_EQ(FolderPath(tree, folders.FolderOf(category)), path);
        }
        // The same names under another item, as a package of the same categories as the one before
        // gets them: the same folders there, and each category finds its folder there.
        const CCatalogueTree::Handle second = tree.Insert(0, u"第二", 0, 0, false, 0, false);
        folders.AddFolders(tree, second);
        EXPECT_EQ(DumpFolders(tree, second), c.folders);
        for (const auto& [category, path] : c.found) {
            SCOPED_TRACE(Utf8(category));
            EXPECT_EQ(FolderPath(tree, folders.FolderOf(category)), std::string(path) == "-" ? "-" : "第二/" + std::string(path));
        }
        item->Release();
    }
}
