// The link grammar, the two orders of outline items, the outline look-ups and the module look-up by path.
#include "ide/docs/doc_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hashed_text.h"

namespace {

// Checks the link parser, the outline orders, the outline and module look-ups and text insertion
// on small inputs made in place, with no catalogue loaded. The outline items are reference-counted
// objects: the fixture keeps one reference to each until it is destroyed, and a test adds another
// before it stores an item in a parent or an outline. Outputs start from values that no expected
// result uses, so a call that writes nothing can be told from one that writes zero.
struct ParseCase {
    const WCHAR* text;
    bool parsed;
    CDocLinkTarget target;
};

TEST(DocLinks, ParseDocLinkReadsOneToFourHexadecimalFields) {
    // None of the accepted rows gives four 7s, so a refused row that still equals this shows that
    // ParseDocLink left its output alone.
    const CDocLinkTarget untouched{7, 7, 7, 7};
    // Fields are split at dots and read as hexadecimal, so A.1F gives 10 and 31. Digits count up
    // to the first other character: 1fz gives 0x1F, and x gives 0 just as an empty field does. A
    // lone dot is therefore four zeros and passes, while nothing at all after the slashes fails.
    const ParseCase cases[] = {
        {u"DOC://A.1F", true, {10, 31, 0, 0}},
        {u"doc://1..2", true, {1, 0, 2, 0}},
        {u"doc:// 1 . 2", true, {1, 2, 0, 0}},
        {u"doc://1fz.x.3.4", true, {0x1F, 0, 3, 4}},
        {u"doc://0.1000000", true, {0, 0x1000000, 0, 0}},
        {u"doc://.", true, {0, 0, 0, 0}},
        {u"doc://", false, untouched},
        {u"doc://1.2.3.4.5", false, untouched},
        {u" doc://1.2", false, untouched},
        {u"http://x", false, untouched},
        {u"doc:/1", false, untouched},
        {nullptr, false, untouched},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CDocLinkTarget target = untouched;
        EXPECT_EQ(ParseDocLink(cases[i].text, target), cases[i].parsed);
        EXPECT_EQ(target, cases[i].target);
    }
    std::uint64_t value = 9;
    // The form with separate outputs takes null for fields the caller does not want; here just the
    // second field, 6, replaces the 9.
    EXPECT_TRUE(ParseDocLink(u"doc://5.6", nullptr, &value, nullptr, nullptr));
    EXPECT_EQ(value, 6u);
}

// Outline items made by hand, released with the fixture.
class DocLinksItemTest : public testing::Test {
protected:
    // Gives up the fixture's own references. Outlines that are local to a test are gone by then,
    // as a test body ends before its fixture is destroyed.
    ~DocLinksItemTest() override {
        for (CQDocStructItem* item : m_items) item->Release();
    }
    // The fixture owns the returned item, so a caller that stores it elsewhere must call AddRef
    // first. Name and hash are set from the same text to keep them in step.
    CQDocStructItem* Item(const WCHAR* name, std::int32_t kind, std::int64_t id = 0,
                          const WCHAR* category = u"") {
        auto* item = new CQDocStructItem;
        item->m_name = name;
        item->m_nameHash = HashWideText(name);
        item->m_kindIndex = kind;
        item->m_elementId = id;
        item->m_category = category;
        m_items.push_back(item);
        return item;
    }
    // Needs just GetCount and GetAt, so it serves both sort arrays.
    template <typename Array>
    static std::vector<std::u16string> Names(const Array& array) {
        std::vector<std::u16string> names;
        for (std::int64_t i = 0; i < array.GetCount(); ++i) names.push_back(array.GetAt(i)->m_name);
        return names;
    }

private:
    std::vector<CQDocStructItem*> m_items;
};

TEST_F(DocLinksItemTest, BothSortArraysOrderByKindThenNameWithoutCase) {
    CDocStructItemSortArray merged;
    // Kind 10 comes before kind 14 whatever the names are. Abc and abc compare as equal and stay
    // in the order in which they were added.
    for (CQDocStructItem* item : {Item(u"b", 14), Item(u"Abc", 10), Item(u"a", 14), Item(u"abc", 10)})
        merged.Add(&item, true);
    EXPECT_EQ(Names(merged), (std::vector<std::u16string>{u"Abc", u"abc", u"a", u"b"}));
    CQDocStructItem* upper = Item(u"Abc", 3);
    CQDocStructItem* lower = Item(u"abc", 3);
    EXPECT_EQ(merged.Compare(&upper, &lower), 0);

    CDocStructItemSortArray2 site(false);
    // Here the kinds do not follow their numbers: 17 comes before 16, and 18 is last. Within kind
    // 17 the name decides, so 写a precedes 写b although it was added later.
    for (CQDocStructItem* item : {Item(u"事件", 18), Item(u"写b", 17), Item(u"读c", 16), Item(u"写a", 17)})
        site.Add(&item, true);
    EXPECT_EQ(Names(site), (std::vector<std::u16string>{u"写a", u"写b", u"读c", u"事件"}));
    EXPECT_EQ(site.Compare(&upper, &lower), 0);

    CDocStructItemSortArray2 byCategory(true);
    // y and z share kind 10. By name y would lead, but the empty category of z puts it first, so
    // the category ranks above the name.
    for (CQDocStructItem* item : {Item(u"x", 14, 0, u"B"), Item(u"y", 10, 0, u"a"), Item(u"z", 10, 0, u"")})
        byCategory.Add(&item, true);
    EXPECT_EQ(Names(byCategory), (std::vector<std::u16string>{u"z", u"y", u"x"}));
}

TEST_F(DocLinksItemTest, FindByDataAndIsSameItem) {
    // The root and the member share id 5, so the result shows where the walk began.
    CQDocStructItem* root = Item(u"包", 2, 5);
    CQDocStructItem* cls = Item(u"类", 3, 7);
    CQDocStructItem* member = Item(u"成员", 14, 5);
    cls->AddRef();
    member->AddRef();
    root->m_children.Append(cls);
    cls->m_children.Append(member);
    EXPECT_EQ(FindByData(root, 5), root);  // the item itself before its children
    EXPECT_EQ(FindByData(root, 7), cls);
    // Starting at cls leaves the root's own 5 out of reach, and the member is found instead.
    EXPECT_EQ(FindByData(cls, 5), member);
    EXPECT_EQ(FindByData(root, 9), nullptr);
    EXPECT_EQ(FindByData(nullptr, 5), nullptr);

    CQDocStructInfo upper, lower, same, empty;
    // The outline gets its own reference, and the pointer and its flag are set together.
    const auto setRoot = [](CQDocStructInfo& outline, CQDocStructItem* item) {
        item->AddRef();
        outline.m_rootItem = item;
        outline.m_flags |= CQDocStructInfo::kHasRootItem;
    };
    setRoot(upper, Item(u"Abc", 2));
    setRoot(lower, Item(u"abc", 2));
    setRoot(same, Item(u"Abc", 2));
    // Separate items with equal name and kind count as the same. Unlike in the sort orders, a
    // difference in case alone parts them.
    EXPECT_TRUE(IsSameItem(&upper, &same));
    EXPECT_FALSE(IsSameItem(&upper, &lower));
    EXPECT_FALSE(IsSameItem(&upper, &empty));
}

// The library's indexed look-up finds what the walk finds: the first item of an id in the walk's order
// (an item before its children, a child's subtree before its later siblings), for either root.
TEST_F(DocLinksItemTest, FindItemByIdFindsWhatTheWalkFinds) {
    CQDocStructItem* root = Item(u"包", 2, 1);
    CQDocStructItem* first = Item(u"甲", 3, 2);
    CQDocStructItem* second = Item(u"乙", 3, 3);
    CQDocStructItem* deep = Item(u"深", 14, 4);
    CQDocStructItem* later = Item(u"后", 14, 4);  // the same id as deep, after it in the walk
    CQDocStructItem* again = Item(u"又", 14, 1);  // the root's id
    // The root is left out because no parent stores it.
    for (CQDocStructItem* item : {first, second, deep, later, again}) item->AddRef();
    root->m_children.Append(first);
    root->m_children.Append(second);
    first->m_children.Append(deep);
    second->m_children.Append(later);
    second->m_children.Append(again);
    const CLoadedLibraryInfo library;
    // One library object serves both roots in turn, so an index built for root must not answer for
    // second: id 2 lies outside second's subtree, and id 1 there means again.
    for (const CQDocStructItem* top : {root, second})
        for (std::int64_t id : {1, 2, 3, 4, 9}) {
            EXPECT_EQ(library.FindItemById(top, id), FindByData(top, id)) << id;
            EXPECT_EQ(library.FindItemById(top, id), FindByData(top, id)) << id;  // from the built index
        }
    EXPECT_EQ(library.FindItemById(root, 4), deep);
    EXPECT_EQ(library.FindItemById(second, 1), again);
    EXPECT_EQ(library.FindItemById(nullptr, 1), nullptr);
}

TEST(DocLinks, FindModuleByPathMatchesHashAndPathWithoutCase) {
    CLoadedLibraryInfo library;
    for (const WCHAR* path : {u"\\lib\\A.qgrp", u"\\lib\\b.qgrp"}) {
        auto* module = new CQComInfo;
        // Sets path and hash together; the test later changes the hash alone to part them.
        module->SetPathWithHash(path);
        library.modules.Append(module);
    }
    // Starts at 9 so that a written 0, 1 or -1 can be told from an index left alone.
    std::int64_t index = 9;
    EXPECT_EQ(library.FindModuleByPath(u"\\LIB\\B.QGRP", &index), library.modules.GetAt(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(library.FindModuleByPath(u"\\lib\\a.qgrp", &index), library.modules.GetAt(0));
    EXPECT_EQ(index, 0);
    // The same hash is not enough: the path must match as well.
    library.modules.GetAt(0)->pathHash = HashWideTextNoCase(u"\\lib\\c.qgrp");
    EXPECT_EQ(library.FindModuleByPath(u"\\lib\\c.qgrp", &index), nullptr);
    // A miss overwrites the 0 left by the look-up before.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(library.FindModuleByPath(u"", &index), nullptr);
    EXPECT_EQ(library.FindDocByKey(0), nullptr);
    EXPECT_EQ(library.FindDocByPath(u""), nullptr);
}

// A position past the end appends: 9 in xy puts the text after y. An empty or null text leaves the
// target as it was.
TEST(DocLinks, InsertTextAt) {
    const struct {
        const WCHAR* target;
        std::int64_t position;
        const WCHAR* text;
        const WCHAR* result;
    } cases[] = {
        {u"", 5, u"abc", u"abc"},   {u"xy", 0, u"ab", u"abxy"}, {u"xy", 1, u"ab", u"xaby"},
        {u"xy", 9, u"ab", u"xyab"}, {u"xy", 1, u"", u"xy"},     {u"xy", 1, nullptr, u"xy"},
    };
    for (const auto& c : cases) {
        CWString target;
        // For the empty target the string is never assigned, so that row starts from a
        // default-made CWString.
        if (*c.target) target.Assign(c.target);
        InsertTextAt(target, c.position, c.text);
        EXPECT_EQ(std::u16string(target.GetText()), c.result);
    }
}

}  // namespace
