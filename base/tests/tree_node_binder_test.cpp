// CTreeNodeBinder on an in-memory tree: a second sync changes nothing, swaps, the caret's replacement,
// rebuildAll releasing data once, the repaint of a parent given its first child, and a linear match.
#include "base/tree_node_binder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A tree control in memory: items are FakeItem objects in linked sibling lists, handles their addresses.
class FakeTree : public ITreeItemControl {
public:
    // Siblings are linked forwards only, so removing an item means walking the list from its
    // parent's first child.
    struct FakeItem {
        CTreeItemLook look;
        FakeItem* parent = nullptr;
        FakeItem* first = nullptr;
        FakeItem* next = nullptr;
        bool expanded = true;
    };

    // The root is a plain member with a null parent and lies outside the arena. It must not be
    // passed to DeleteItem, which reads the parent.
    FakeItem root;
    TreeItemHandle firstVisible = nullptr;
    TreeItemHandle caret = nullptr;
    bool focus = true;
    // Keeps the order of the calls and any repeats, so a test can compare it with an exact list.
    std::vector<TreeItemHandle> repainted;
    int inserts = 0, deletes = 0;

    static FakeItem* At(TreeItemHandle item) { return static_cast<FakeItem*>(item); }

    void GetItem(TreeItemHandle item, CTreeItemLook& look) override { look = At(item)->look; }
    void SetItem(TreeItemHandle item, const CTreeItemLook& look, unsigned parts) override {
        // Only the flagged parts are copied. A change the binder makes without its flag leaves the
        // old value in the item, where a test can see it.
        CTreeItemLook& to = At(item)->look;
        if (parts & kText) to.text = look.text;
        if (parts & kImage) to.image = look.image;
        if (parts & kSelectedImage) to.selectedImage = look.selectedImage;
        if (parts & kBold) to.bold = look.bold;
        if (parts & kData) to.data = look.data;
    }
    TreeItemHandle InsertItem(TreeItemHandle parent, TreeItemHandle after,
                              const CTreeItemLook& look) override {
        ++inserts;
        FakeItem* item = m_arena.emplace_back(std::make_unique<FakeItem>()).get();
        item->look = look;
        item->parent = At(parent);
        // The link is a reference to the pointer that will lead to the new item: the next of
        // `after`, or the parent's first child when `after` is null. Putting n between a and b
        // sets n's next to b, then a's next to n.
        FakeItem*& link = after ? At(after)->next : At(parent)->first;
        item->next = link;
        link = item;
        return item;
    }
    void DeleteItem(TreeItemHandle item) override {
        ++deletes;
        // Walking the links rather than the items lets the first child be removed like the others.
        // The item is only unlinked: it stays in the arena with its children, and the caret and
        // first visible item are left for the binder to move.
        FakeItem** link = &At(item)->parent->first;
        while (*link != item) link = &(*link)->next;
        *link = At(item)->next;
    }
    TreeItemHandle GetFirstRoot() override { return &root; }
    TreeItemHandle GetFirstChild(TreeItemHandle item) override { return At(item)->first; }
    TreeItemHandle GetNextSibling(TreeItemHandle item) override { return At(item)->next; }
    bool IsExpanded(TreeItemHandle item) override { return At(item)->expanded; }
    TreeItemHandle GetFirstVisible() override { return firstVisible; }
    void SetFirstVisible(TreeItemHandle item) override { firstVisible = item; }
    TreeItemHandle GetCaret() override { return caret; }
    void SetCaret(TreeItemHandle item) override { caret = item; }
    bool HasFocus() override { return focus; }
    void RepaintItem(TreeItemHandle item) override { repainted.push_back(item); }

    // The texts of the tree as "root(a(x),b)".
    static std::string Shape(const FakeItem& item) {
        std::string out(item.look.text.begin(), item.look.text.end());
        if (!item.first) return out;
        out += "(";
        for (const FakeItem* child = item.first; child; child = child->next)
            out += (child == item.first ? "" : ",") + Shape(*child);
        return out + ")";
    }
    // Counts from 0. The index must not exceed the number of children; an index equal to it gives
    // null.
    static FakeItem* Child(const FakeItem& item, int i) {
        FakeItem* child = item.first;
        while (i-- > 0) child = child->next;
        return child;
    }
    // Looks only at the root's direct children and gives null when none has that text.
    FakeItem* Named(const std::string& name) {
        for (FakeItem* item = root.first; item; item = item->next)
            if (item->look.text == std::u16string(name.begin(), name.end())) return item;
        return nullptr;
    }

private:
    // Owns every inserted item until the tree goes, deleted ones included. Addresses therefore
    // survive the vector's growth and are never reused, which lets a test tell a recreated item
    // from the old one by its handle.
    std::vector<std::unique_ptr<FakeItem>> m_arena;
};

// Data are ints keyed by themselves; copies are counted and checked on release.
class CountingCallback : public ITreeCtrlRefrushCallBack {
public:
    // Each copy handed out and not yet released, so its size is the number of data items the tree
    // should be holding.
    std::map<int*, int> live;
    int released = 0, calls = 0;

    // The arguments select the action: only nodeData makes a copy, only itemData releases one, and
    // both together replace the old copy with a new one. The old pointer must be found in `live`,
    // so releasing it twice, or releasing a pointer not made here, fails the test.
    void* CopyItemData(void* itemData, void* nodeData) override {
        ++calls;
        if (itemData) {
            auto* old = static_cast<int*>(itemData);
            EXPECT_EQ(live.erase(old), 1u) << "released twice";
            delete old;
            ++released;
        }
        if (!nodeData) return nullptr;
        int* copy = new int(*static_cast<int*>(nodeData));
        live[copy] = *copy;
        return copy;
    }
    bool IsSameData(void* a, void* b) override {
        // The comma operator counts the call and then compares values, not addresses, since an
        // item's copy never shares an address with the model's int.
        return ++calls, *static_cast<int*>(a) == *static_cast<int*>(b);
    }
    bool IsSameItem(void* a, void* b) override {
        return ++calls, *static_cast<int*>(a) == *static_cast<int*>(b);
    }
    // Data that IsSameItem calls equal must give equal keys, or a lookup by key would miss the
    // item; the value itself meets that.
    std::uint64_t GetMatchKey(void* data) override {
        return ++calls, static_cast<std::uint64_t>(*static_cast<int*>(data));
    }
    // Frees the copies still held at the end of a test, since the fake tree does not release its
    // items' data.
    ~CountingCallback() {
        for (auto& [data, value] : live) delete data;
    }
};

// A model: each name is a node whose data is the name's first letter as a number; "a(x,y)" nests.
struct Model {
    // Each int has its own allocation, so the raw pointers in the nodes stay valid as the vector
    // grows.
    std::vector<std::unique_ptr<int>> values;
    CTreeItemNode root;

    CTreeItemNode* Add(CTreeItemNode* parent, const std::string& name) {
        CTreeItemNode* node = parent->AddChild();
        node->look.text.assign(name.begin(), name.end());
        // Only the first letter counts, so two names that share it are the same item to the
        // callback.
        values.push_back(std::make_unique<int>(name[0]));
        node->look.data = values.back().get();
        return node;
    }
};

// The names in underFirst go below the first top node, so `top` must not be empty when they are
// given.
std::unique_ptr<Model> MakeModel(const std::vector<std::string>& top,
                                 const std::vector<std::string>& underFirst = {}) {
    auto model = std::make_unique<Model>();
    model->root.look.text = u"root";
    for (const std::string& name : top) model->Add(&model->root, name);
    for (const std::string& name : underFirst) model->Add(model->root.children[0].get(), name);
    return model;
}

// A model is synced as if built anew: no node has an item yet.
void ForgetItems(CTreeItemNode& node) {
    node.item = nullptr;
    for (auto& child : node.children) ForgetItems(*child);
}

bool Sync(FakeTree& tree, ITreeCtrlRefrushCallBack* callback, Model& model, bool rebuildAll = false) {
    ForgetItems(model.root);
    // A new binder for each call means that nothing passes from one sync to the next except
    // through the tree and the callback's copies.
    CTreeNodeBinder binder(tree, callback);
    binder.rebuildAll = rebuildAll;
    // The root item and the root node are paired by hand, so the insert and delete counts concern
    // only the items below them.
    binder.SyncItem(&tree.root, &model.root);
    return binder.changed;
}

TEST(TreeNodeBinder, SecondSyncChangesNothing) {
    for (bool withCallback : {false, true}) {
        FakeTree tree;
        CountingCallback callback;
        auto model = MakeModel({"a", "b", "c"}, {"x", "y"});
        EXPECT_TRUE(Sync(tree, withCallback ? &callback : nullptr, *model));
        EXPECT_EQ(FakeTree::Shape(tree.root), "root(a(x,y),b,c)");
        const int inserts = tree.inserts;
        // The same model is used again so that, without a callback, the data pointers in the items
        // still equal those in the nodes.
        EXPECT_FALSE(Sync(tree, withCallback ? &callback : nullptr, *model)) << withCallback;
        EXPECT_EQ(tree.inserts, inserts);
        EXPECT_EQ(tree.deletes, 0);
    }
}

TEST(TreeNodeBinder, UpdatesChangedPartsInPlace) {
    FakeTree tree;
    CountingCallback callback;
    auto model = MakeModel({"a", "b"});
    Sync(tree, &callback, *model);
    // Held across the sync to show that the item is updated and not replaced: its data still
    // matches although its text, image and bold differ.
    FakeTree::FakeItem* b = tree.Child(tree.root, 1);
    model->root.children[1]->look.text = u"b2";
    model->root.children[1]->look.bold = true;
    model->root.children[1]->look.image = 7;
    EXPECT_TRUE(Sync(tree, &callback, *model));
    EXPECT_EQ(tree.Child(tree.root, 1), b);
    EXPECT_EQ(b->look.text, u"b2");
    EXPECT_TRUE(b->look.bold);
    EXPECT_EQ(b->look.image, 7);
    EXPECT_EQ(tree.deletes, 0);
}

TEST(TreeNodeBinder, SwapKeepsSecondItemAndReinsertsFirstBeforeIt) {
    FakeTree tree;
    CountingCallback callback;
    auto model = MakeModel({"a", "b"}, {"x"});
    Sync(tree, &callback, *model);
    FakeTree::FakeItem* itemA = tree.Child(tree.root, 0);
    FakeTree::FakeItem* itemB = tree.Child(tree.root, 1);
    auto swapped = MakeModel({"b", "a"});
    // MakeModel can nest only under the first node, which is now b, so x is added under a by hand.
    swapped->Add(swapped->root.children[1].get(), "x");
    // Items A, B against nodes B, A: A matches node 1, then B matches node 0, which is before it.
    EXPECT_TRUE(Sync(tree, &callback, *swapped));
    EXPECT_EQ(FakeTree::Shape(tree.root), "root(b,a(x))");
    EXPECT_EQ(tree.Child(tree.root, 1), itemA);
    EXPECT_NE(tree.Child(tree.root, 0), itemB);
    // Item b is deleted and inserted again while a keeps its place and its child. The old copy for
    // b is released and a new one made, which leaves three: a, b and x.
    EXPECT_EQ(tree.deletes, 1);
    EXPECT_EQ(callback.live.size(), 3u);
}

TEST(TreeNodeBinder, CaretGoesToNextSurvivorAtSameOrDeeperLevelElseBack) {
    const struct {
        std::vector<std::string> before, after;
        std::string caret, replacement;
    } kCases[] = {
        {{"a", "b", "c"}, {"a", "c"}, "b", "c"},
        {{"a", "b"}, {"a"}, "b", "a"},
        {{"a", "b", "c"}, {"c"}, "a", "c"},
    };
    for (const auto& c : kCases) {
        FakeTree tree;
        auto model = MakeModel(c.before);
        Sync(tree, nullptr, *model);
        // Both handles start on the same item, so one sync checks the replacement of the caret and
        // of the first visible item.
        tree.caret = tree.firstVisible = tree.Named(c.caret);
        auto next = MakeModel(c.after);
        // The new model's nodes carry other data pointers: give them the old ones so items match.
        for (auto& node : next->root.children)
            node->look.data =
                tree.Named(std::string(node->look.text.begin(), node->look.text.end()))->look.data;
        Sync(tree, nullptr, *next);
        EXPECT_EQ(tree.caret, tree.Named(c.replacement)) << c.caret;
        EXPECT_EQ(tree.firstVisible, tree.Named(c.replacement)) << c.caret;
    }
}

TEST(TreeNodeBinder, CaretGoesBackWhenTheNextSurvivorIsShallower) {
    FakeTree tree;
    auto model = MakeModel({"a", "b"}, {"x"});
    Sync(tree, nullptr, *model);
    FakeTree::FakeItem* a = tree.Child(tree.root, 0);
    tree.caret = tree.Child(*a, 0);
    model->root.children[0]->children.clear();
    Sync(tree, nullptr, *model);
    // The item after x is b, which is one level higher, so the search turns back and takes x's
    // parent a.
    EXPECT_EQ(tree.caret, a);
}

TEST(TreeNodeBinder, RebuildAllRecreatesChildrenAndReleasesEachDataOnce) {
    FakeTree tree;
    CountingCallback callback;
    auto model = MakeModel({"a", "b"}, {"x", "y"});
    Sync(tree, &callback, *model);
    FakeTree::FakeItem* a = tree.Child(tree.root, 0);
    EXPECT_TRUE(Sync(tree, &callback, *model, true));
    EXPECT_EQ(FakeTree::Shape(tree.root), "root(a(x,y),b)");
    EXPECT_NE(tree.Child(tree.root, 0), a);
    // The four are a, x, y and b: each old copy is released once and each recreated item gets a
    // new one.
    EXPECT_EQ(callback.released, 4);
    EXPECT_EQ(callback.live.size(), 4u);
}

TEST(TreeNodeBinder, ParentGivenItsFirstChildIsRepainted) {
    FakeTree tree;
    auto model = MakeModel({"a", "b"});
    Sync(tree, nullptr, *model);
    // Drops whatever the first sync repainted, so that only the second one is judged.
    tree.repainted.clear();
    model->Add(model->root.children[1].get(), "x");
    model->Add(model->root.children[1].get(), "y");
    model->Add(model->root.children[0].get(), "z");
    Sync(tree, nullptr, *model);
    // The order is that of the tree, not of the Add calls, and b appears once although it was
    // given two children.
    EXPECT_EQ(tree.repainted,
              (std::vector<TreeItemHandle>{tree.Child(tree.root, 0), tree.Child(tree.root, 1)}));
    // A parent that had children already is not repainted.
    tree.repainted.clear();
    model->Add(model->root.children[1].get(), "w");
    Sync(tree, nullptr, *model);
    EXPECT_TRUE(tree.repainted.empty());
}

// A folder's entries are matched through the per-parent index: ten times the entries cost about ten
// times the callback's work, not a hundred.
TEST(TreeNodeBinder, MatchingAFolderIsLinear) {
    auto callsFor = [](int entries) {
        FakeTree tree;
        CountingCallback callback;
        auto model = std::make_unique<Model>();
        for (int i = 0; i < entries; ++i) {
            CTreeItemNode* node = model->root.AddChild();
            model->values.push_back(std::make_unique<int>(i));
            node->look.data = model->values.back().get();
        }
        Sync(tree, &callback, *model);
        // Only the second sync is measured, in which every entry already has an item to be matched
        // with.
        callback.calls = 0;
        EXPECT_FALSE(Sync(tree, &callback, *model));
        return callback.calls;
    };
    const int small = callsFor(2000);
    const int large = callsFor(20000);
    // Without this check, a callback that was never called would pass the next line as 0 against
    // 0.
    EXPECT_GT(small, 0);
    // Ten times the entries may cost up to eleven times the calls; comparing every pair would cost
    // about a hundred times.
    EXPECT_LE(large, small * 11);
}

}  // namespace
