// The structure viewer's notes of outlines: each note agrees with the outline item it came from, a
// document's notes lie in walk order with each item's descendants after it, category texts are the
// store's own copies (one per distinct text), every note finds its document's key, and the store grows
// past its blocks and is reused after Clear. Element ids and category numbers that do not fit beside
// each other are kept wide, and read back the same.
#include "ide/docs/structure_viewer/prg_struct_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/doc_info_records.h"

namespace {

// An outline item made by hand; categories are texts the case owns, overwritten after noting.
struct Spec {
    std::u16string name;
    std::int32_t kindIndex = -1;
    std::u16string category;
    std::u16string comment;
    std::uint64_t flags = 0;
    std::int32_t iconIndex = -1;
    std::vector<Spec> children;
};

struct Made {
    CQDocStructItem* root = nullptr;
    std::vector<std::unique_ptr<std::u16string>> texts;  // names, comments and categories of the items
};

CQDocStructItem* MakeItem(const Spec& spec, Made& made, std::int64_t& nextId) {
    auto* item = new CQDocStructItem;
    const auto keep = [&](const std::u16string& text) {
        made.texts.push_back(std::make_unique<std::u16string>(text));
        return made.texts.back()->c_str();
    };
    item->m_name = keep(spec.name);
    item->m_comment = keep(spec.comment);
    if (!spec.category.empty()) item->m_category = keep(spec.category);
    item->m_kindIndex = spec.kindIndex;
    item->m_flags = spec.flags;
    item->m_iconIndex = spec.iconIndex;
    item->m_elementId = nextId++;
    for (const Spec& child : spec.children) {
        CQDocStructItem* madeChild = MakeItem(child, made, nextId);
        madeChild->m_parent = item;
        item->m_children.Append(madeChild);
    }
    return item;
}

std::size_t CountSpec(const Spec& spec) {
    std::size_t count = 1;
    for (const Spec& child : spec.children) count += CountSpec(child);
    return count;
}

// Checks the note of item and those of its descendants against them; returns the note past them.
const CPrgStructNote* ExpectAgrees(const CPrgStructNotes& notes, const CQDocStructItem* item, const Spec& spec,
                                   const CPrgStructNote* note, std::int64_t docKey) {
    SCOPED_TRACE(std::string(spec.name.begin(), spec.name.end()));
    EXPECT_EQ(note->name, item->m_name);  // the model's text itself, not a copy
    EXPECT_EQ(note->comment, item->m_comment);
    EXPECT_EQ(std::u16string(notes.CategoryOf(*note)), spec.category);  // the copy outlives the item's text
    EXPECT_EQ(notes.ElementIdOf(*note), item->m_elementId);
    EXPECT_EQ(notes.DocKeyOf(note), docKey);
    EXPECT_EQ(note->flags, std::uint32_t(item->m_flags));
    EXPECT_EQ(note->IsPublic(), (item->m_flags & CQDocStructItem::kPublic) != 0);
    EXPECT_EQ(note->kindIndex, item->m_kindIndex);
    EXPECT_EQ(note->iconIndex, item->m_iconIndex);
    EXPECT_EQ(note->GetChildCount(), item->m_children.GetCount());
    EXPECT_EQ(note->HasChildren(), item->m_children.GetCount() > 0);
    EXPECT_EQ(note->span, std::uint32_t(CountSpec(spec)));
    const CPrgStructNote* child = note->FirstChild();
    std::size_t visited = 0;
    note->ForEachChild([&](const CPrgStructNote& each) {
        EXPECT_EQ(&each, child);  // children in list order, each after its elder sibling's descendants
        child = ExpectAgrees(notes, item->m_children.GetAt(std::int64_t(visited)), spec.children[visited], child,
                             docKey);
        ++visited;
    });
    EXPECT_EQ(visited, spec.children.size());
    EXPECT_EQ(child, note->SubtreeEnd());
    return note->SubtreeEnd();
}

Spec Member(std::u16string name, std::uint64_t flags, std::u16string comment = u"") {
    return {std::move(name), 14, u"", std::move(comment), flags, 3, {}};
}

// A package of classes of members; a member count past a block puts the document in a block of its own.
Spec Package(std::u16string name, int classes, int members) {
    Spec package{std::move(name), 2, u"", u"包的说明", CQDocStructItem::kTopItem, 0, {}};
    for (int c = 0; c < classes; ++c) {
        Spec type{u"类" + std::u16string(1, char16_t(u'甲' + c)), 3, c % 2 ? u"分类.子类" : u"a b", u"",
                  CQDocStructItem::kPublic, 1, {}};
        for (int m = 0; m < members; ++m)
            type.children.push_back(Member(u"M" + std::u16string(1, char16_t(u'0' + m % 10)),
                                           m % 3 ? CQDocStructItem::kPublic : CQDocStructItem::kStatic,
                                           m % 2 ? u"注释" : u""));
        package.children.push_back(std::move(type));
    }
    return package;
}

// Documents of random sizes from a fixed seed, now and then one past a block, so that documents start
// and end at every kind of place in the blocks.
std::vector<Spec> RandomDocuments(int count) {
    std::mt19937 random(65);
    std::vector<Spec> documents;
    for (int d = 0; d < count; ++d) {
        const bool large = random() % 40 == 0;
        documents.push_back(Package(u"随" + std::u16string(1, char16_t(u'0' + d % 10)), int(random() % 4),
                                    large ? 1500 + int(random() % 3000) : int(random() % 30)));
    }
    return documents;
}

TEST(PrgStructNotes, NotesAgreeWithTheirOutlinesAcrossBlocksAndAfterClear) {
    struct Case {
        const char* what;
        std::vector<Spec> documents;
    } cases[] = {
        {"an empty document: its root alone", {Spec{u"空", 2, u"", u"", CQDocStructItem::kTopItem, -1, {}}}},
        {"classes with members, comments and categories, CJK names", {Package(u"包甲", 3, 4), Package(u"P", 1, 0)}},
        {"nested members", {Spec{u"根", 2, u"", u"", 0, 0,
                                 {Spec{u"类", 3, u"x.y", u"", 0, 0, {Member(u"甲", 0), Member(u"乙", 2)}},
                                  Member(u"丙", 2, u"说明"), Spec{u"类2", 3, u"x.y", u"", 0, 0, {Member(u"丁", 0)}}}}}},
        {"one document past a block", {Package(u"小", 1, 3), Package(u"大", 3, 2000), Package(u"后", 2, 2)}},
        {"many documents over several blocks", std::vector<Spec>(900, Package(u"多", 1, 8))},
        {"documents of random sizes", RandomDocuments(400)},
    };
    CPrgStructNotes notes;  // one store for all cases, cleared between them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.Clear();
        EXPECT_EQ(notes.GetCount(), 0u);
        std::vector<Made> made(c.documents.size());
        std::vector<const CPrgStructNote*> roots;
        std::int64_t nextId = 1;
        std::size_t total = 0;
        for (std::size_t d = 0; d < c.documents.size(); ++d) {
            made[d].root = MakeItem(c.documents[d], made[d], nextId);
            roots.push_back(notes.Add(made[d].root, std::int64_t(d + 10)));
            total += CountSpec(c.documents[d]);
        }
        EXPECT_EQ(notes.GetCount(), total);
        // The items' texts overwritten: the notes keep their own copies of the categories.
        for (Made& each : made)
            for (const auto& text : each.texts) std::fill(text->begin(), text->end(), u'x');
        for (std::size_t d = 0; d < c.documents.size(); ++d) {
            SCOPED_TRACE(d);
            ExpectAgrees(notes, made[d].root, c.documents[d], roots[d], std::int64_t(d + 10));
        }
        // No document for what is no note: a note of no store, and the room past the last document's notes.
        const CPrgStructNote stray{};
        EXPECT_EQ(notes.DocKeyOf(&stray), 0);
        EXPECT_EQ(notes.DocKeyOf(roots.back()->SubtreeEnd()), 0);
        // Equal category texts share one copy.
        std::vector<const WCHAR*> copies;
        for (const CPrgStructNote* root : roots)
            for (const CPrgStructNote* at = root; at != root->SubtreeEnd(); ++at)
                if (const WCHAR* category = notes.CategoryOf(*at); *category) {
                    bool shared = false;
                    for (const WCHAR* copy : copies)
                        if (std::u16string_view(copy) == category) {
                            EXPECT_EQ(copy, category);
                            shared = true;
                        }
                    if (!shared) copies.push_back(category);
                }
        for (Made& each : made) each.root->Release();
    }
}

// Element ids past 48 bits (the reader may give such ids, and negative ones) and category numbers past
// 16 bits are kept wide; the notes beside them stay narrow, and every note reads back its own id and
// category, in a store used again after Clear.
TEST(PrgStructNotes, WideIdsAndCategoriesReadBackTheirOwn) {
    constexpr std::int64_t kTop48 = (std::int64_t(1) << 48) - 1;
    struct Case {
        const char* what;
        std::vector<std::int64_t> ids;  // of the members of one class, in order
        int distinctCategories;         // the members' categories (0: none): this many distinct, then repeats
        std::size_t wide;               // notes kept wide
    } cases[] = {
        {"ids that fit", {1, 2, kTop48 - 1}, 0, 0},
        {"ids at and past 48 bits, among narrow ones", {kTop48, 7, kTop48 + 1, std::int64_t(1) << 62, 8}, 0, 3},
        {"negative ids", {-1, 3, std::numeric_limits<std::int64_t>::min()}, 0, 2},
        {"wide ids with categories", {kTop48 + 5, 9}, 2, 1},
        {"categories numbered past 16 bits", std::vector<std::int64_t>(70000, 11), 66000, 66000 - 0xFFFE},
    };
    CPrgStructNotes notes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.Clear();
        auto* root = new CQDocStructItem;
        root->m_elementId = 100;
        auto* type = new CQDocStructItem;
        type->m_parent = root;
        type->m_elementId = 101;
        root->m_children.Append(type);
        std::vector<std::u16string> categories;  // "类.<n>" for the nth distinct one, counting from 1
        for (std::size_t m = 0; m < c.ids.size(); ++m) {
            const std::string number =
                c.distinctCategories ? std::to_string(int(m) % c.distinctCategories + 1) : std::string();
            categories.push_back(number.empty() ? u"" : u"类." + std::u16string(number.begin(), number.end()));
        }
        for (std::size_t m = 0; m < c.ids.size(); ++m) {
            auto* member = new CQDocStructItem;
            member->m_parent = type;
            member->m_elementId = c.ids[m];
            if (!categories[m].empty()) member->m_category = categories[m].c_str();
            type->m_children.Append(member);
        }
        const CPrgStructNote* first = notes.Add(root, 5);
        EXPECT_EQ(notes.GetWideCount(), c.wide);
        EXPECT_EQ(notes.ElementIdOf(first[0]), 100);
        EXPECT_EQ(notes.ElementIdOf(first[1]), 101);
        for (std::size_t m = 0; m < c.ids.size(); ++m) {
            const CPrgStructNote& note = first[2 + m];
            ASSERT_EQ(notes.ElementIdOf(note), c.ids[m]) << m;
            ASSERT_EQ(std::u16string(notes.CategoryOf(note)), categories[m]) << m;
            ASSERT_EQ(notes.DocKeyOf(&note), 5) << m;
        }
        root->Release();
    }
}

}  // namespace
