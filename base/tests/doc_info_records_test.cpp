// Export records: clean-up of the interface parameter, the order of source-file records, the way from an
// outline item to its document, and the keys and order of outline items.
#include "base/doc_info_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/string_sort_array.h"

TEST(CAddDocInterfaceInfoParam, DestroysItsSamples) {
    int destroyed = 0;
    struct Sample : CQuarrSourceFileAIInfo2 {
        explicit Sample(int& count) : count(count) {}
        ~Sample() override { ++count; }
        int& count;
    };
    auto* param = new CAddDocInterfaceInfoParam;
    param->m_packageName.Assign(u"pkg");
    for (int i = 0; i < 2; ++i) {
        auto* sample = new Sample(destroyed);
        sample->m_referencedNames.Add(u"name");
        sample->m_programText.Assign(u"text");
        param->m_samples.Append(sample);
    }
    param->Destroy();
    EXPECT_EQ(destroyed, 2);
}

TEST(CSysClassSourceFileInfoArray, OrdersByModuleThenPackage) {
    const char16_t* rows[][2] = {
        {u"mod", u"b"}, {u"Mod", u"z"}, {u"mod", u"a"}, {u"a", u"q"}, {u"mod", u"a"}};
    std::vector<CSysClassSourceFileInfo*> records;
    CSysClassSourceFileInfoArray sorted;
    for (auto& row : rows) {
        auto* record = new CSysClassSourceFileInfo;
        record->m_moduleName.Assign(row[0]);
        record->m_packageName.Assign(row[1]);
        records.push_back(record);
        sorted.Add(&record, false);
    }
    std::vector<std::u16string> order;
    for (std::int64_t i = 0; i < sorted.GetCount(); ++i)
        order.push_back(std::u16string(sorted.GetAt(i)->m_moduleName.GetText()) + u"/" +
                        sorted.GetAt(i)->m_packageName.GetText());
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Mod/z", u"a/q", u"mod/a", u"mod/a", u"mod/b"}));
    EXPECT_EQ(sorted.GetAt(2), records[4]);  // an equal record goes in front of the one present
    for (auto* record : records) record->Destroy();
    sorted.FreeStorage();
}

TEST(CQDocStructItem, GetOutlineDocumentClimbsToTheTopItem) {
    auto* outline = new CQDocStructInfo;
    outline->m_docKey = 42;
    auto* top = new CQDocStructItem;
    top->m_flags = CQDocStructItem::kTopItem | 2;
    top->m_parent = outline;
    auto* child = new CQDocStructItem;
    child->m_flags = 2;  // other flag bits do not stop the climb
    child->m_parent = top;
    auto* grandchild = new CQDocStructItem;
    grandchild->m_parent = child;
    auto* loose = new CQDocStructItem;

    EXPECT_EQ(top->GetOutlineDocument(), 42);
    EXPECT_EQ(grandchild->GetOutlineDocument(), 42);
    EXPECT_EQ(loose->GetOutlineDocument(), 0);
    for (CCommonRefBase* object : std::vector<CCommonRefBase*>{loose, grandchild, child, top, outline})
        object->Release();
}

// Names around the four units the sort keys on (shorter, equal up to the fourth or fifth unit, one a
// prefix of another), ASCII case, the units between 'Z' and 'a', CJK and the highest unit, each under
// two kind indexes, in shuffled orders: the list comes out in exactly the order a sort by
// CompareDocStructItems gives, items that compare equal included.
TEST(CAutoReleaseDocStructItemSortArray, SortsAsTheCompareFunctionOrders) {
    const WCHAR* const names[] = {u"",
                                  u"a",
                                  u"A",
                                  u"ab",
                                  u"aB",
                                  u"Ab",
                                  u"abc",
                                  u"abcd",
                                  u"ABCD",
                                  u"abcde",
                                  u"abcdE",
                                  u"abcdf",
                                  u"abce",
                                  u"abcdefg",
                                  u"abcdefgh",
                                  u"ABCDEFGH",
                                  u"abcdefgI",
                                  u"abcdefgi",
                                  u"abcdefghi",
                                  u"abcdefgHi",
                                  u"abcdefghJ",
                                  u"abcdefghij",
                                  u"abcdefgh\xFFFF",
                                  u"b",
                                  u"Z",
                                  u"z",
                                  u"_",
                                  u"[",
                                  u"`",
                                  u"类甲",
                                  u"类乙",
                                  u"类甲乙丙丁",
                                  u"类甲乙丙戊",
                                  u"类甲乙丙丁戊己庚",
                                  u"类甲乙丙丁戊己庚辛",
                                  u"类甲乙丙丁戊己庚壬",
                                  u"\xFFFF",
                                  u"a\xFFFF",
                                  u"a\xFFFF"
                                  u"b"};
    std::vector<CQDocStructItem*> items;
    for (const std::int32_t kind : {7, 5})
        for (const WCHAR* name : names) {
            auto* item = new CQDocStructItem;
            item->m_kindIndex = kind;
            item->m_name = name;
            items.push_back(item);
        }
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(items.begin(), items.end(), random);
        std::vector<CQDocStructItem*> expected = items;
        std::sort(expected.begin(), expected.end(), [](const CQDocStructItem* a, const CQDocStructItem* b) {
            return CompareDocStructItems(a, b) < 0;
        });
        CAutoReleaseDocStructItemSortArray list;
        for (CQDocStructItem* item : items) item->AddRef();
        list.AppendAll(items.data(), std::int64_t(items.size()));
        list.SortItems();
        ASSERT_EQ(list.GetCount(), std::int64_t(expected.size()));
        for (std::int64_t i = 0; i < list.GetCount(); ++i)
            ASSERT_EQ(list.GetAt(i), expected[std::size_t(i)]) << "round " << round << ", place " << i;
    }
    for (CQDocStructItem* item : items) item->Release();
}

// Rounds of appends (one or several at a time), one sort, then sorted inserts before or after equal
// items, on a list that starts empty or in place, through its growth: after every change the list holds
// what a plain vector does, where the vector's insert place is found by a linear scan. Items of few kinds
// and names so that equal items meet. Destroying the list gives back exactly its references and cuts the
// parent links.
TEST(CAutoReleaseDocStructItemSortArray, AgreesWithAPlainVectorThroughAppendsSortsAndInserts) {
    const WCHAR* const names[] = {u"a", u"B", u"b", u"c", u"类"};
    std::mt19937 random(11);
    const auto makeItem = [&](CQDocStructItem* parent) {
        auto* item = new CQDocStructItem;
        item->m_kindIndex = std::int32_t(random() % 3);
        item->m_name = names[random() % std::size(names)];
        item->m_parent = parent;
        return item;
    };
    for (int round = 0; round < 12; ++round) {
        CQDocStructItem owner;
        std::vector<CQDocStructItem*> model, held;  // held: every item, with one reference of the test's
        const auto give = [&](CQDocStructItem* item) {
            item->AddRef();
            held.push_back(item);
            return item;
        };
        {
            auto* list = new CAutoReleaseDocStructItemSortArray;
            const auto agrees = [&](const char* step) {
                ASSERT_EQ(list->GetCount(), std::int64_t(model.size())) << step << ", round " << round;
                for (std::size_t i = 0; i < model.size(); ++i)
                    ASSERT_EQ(list->GetAt(std::int64_t(i)), model[i])
                        << step << ", round " << round << ", " << i;
            };
            std::vector<CQDocStructItem*> inPlace;
            if (round % 2) {
                for (int i = 0; i < 3; ++i) inPlace.push_back(give(makeItem(&owner)));
                list->UseItemsInPlace(inPlace.data(), std::int64_t(inPlace.size()));
                model = inPlace;
            }
            const int appends = 1 + round * 3;
            for (int i = 0; i < appends; ++i) {
                std::vector<CQDocStructItem*> run(random() % 4);
                for (CQDocStructItem*& item : run) item = give(makeItem(&owner));
                if (run.size() == 1 && i % 2)
                    list->Append(run[0]);
                else
                    list->AppendAll(run.data(), std::int64_t(run.size()));
                model.insert(model.end(), run.begin(), run.end());
                agrees("append");
            }
            list->SortItems();
            std::vector<CQDocStructItem*> sorted(list->GetData(), list->GetData() + list->GetCount());
            ASSERT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), model.begin(), model.end()));
            for (std::size_t i = 1; i < sorted.size(); ++i)
                ASSERT_LE(CompareDocStructItems(sorted[i - 1], sorted[i]), 0) << "round " << round;
            model = sorted;
            for (int i = 0; i < 40 + round * 10; ++i) {
                CQDocStructItem* item = give(makeItem(&owner));
                const bool afterEqual = random() % 2;
                std::size_t place = 0;
                while (place < model.size() && (afterEqual ? CompareDocStructItems(model[place], item) <= 0
                                                           : CompareDocStructItems(model[place], item) < 0))
                    ++place;
                EXPECT_EQ(list->Add(&item, afterEqual), std::int64_t(place));
                model.insert(model.begin() + std::ptrdiff_t(place), item);
                agrees("insert");
            }
            delete list;
        }
        for (CQDocStructItem* item : held) {
            EXPECT_EQ(item->GetRefCount(), 1);
            EXPECT_EQ(item->m_parent, nullptr);
            item->Release();
        }
    }
}

// An outline laid out in one store: a top item, a class with two members and one category text, every
// child list in the store's room; the record in the room too, as the outline builder lays it out, or
// made on its own; the text in the room or in the store's text block.
struct StoreOutline {
    CQDocStructInfo* info = nullptr;
    CQDocStructStore* store = nullptr;
    CQDocStructItem* items = nullptr;  // top, class, member a, member b
    CQDocStructItem** lists = nullptr;  // the top's list, then the class's
    const WCHAR* category = nullptr;

    explicit StoreOutline(bool recordInStore, bool textInRoom = true) {
        constexpr std::size_t kItems = 4, kLinks = 3;
        const std::u16string text = u"核心";
        const std::size_t recordBytes = recordInStore ? sizeof(CQDocStructInfo) : 0;
        const std::size_t textBytes = textInRoom ? (text.size() + 1) * sizeof(WCHAR) : 0;
        store = CQDocStructStore::Make(
            recordBytes + kItems * sizeof(CQDocStructItem) + kLinks * sizeof(CQDocStructItem*) + textBytes,
            textInRoom ? 1 : 0);
        if (recordInStore) {
            info = store->PlaceOutline();
        } else {
            info = new CQDocStructInfo;
            info->m_store = store;
        }
        items = reinterpret_cast<CQDocStructItem*>(store->GetRoom() + recordBytes);
        lists = reinterpret_cast<CQDocStructItem**>(items + kItems);
        WCHAR* texts =
            textInRoom ? reinterpret_cast<WCHAR*>(lists + kLinks) : store->MakeTextRoom(text.size() + 1, 1);
        std::copy(text.c_str(), text.c_str() + text.size() + 1, texts);
        category = texts;
        const WCHAR* names[] = {u"top", u"K", u"b", u"a"};
        for (std::size_t i = 0; i < kItems; ++i) {
            store->PlaceItem(items + i)->m_name = names[i];
            items[i].m_kindIndex = 1;
        }
        info->m_rootItem = items;
        items[0].m_flags = CQDocStructItem::kTopItem;
        items[0].m_parent = info;
        items[1].m_parent = items;
        items[1].m_category = category;
        items[2].m_parent = items[3].m_parent = items + 1;
        lists[0] = items + 1;
        lists[1] = items + 2;
        lists[2] = items + 3;
        items[0].m_children.UseItemsInPlace(lists, 1);
        items[1].m_children.UseItemsInPlace(lists + 1, 2);
        items[1].m_children.SortItems();
    }
};

// A class kept after its outline is released: its parent is cut, its members, their parent links and
// its category stay readable, and the store is held by exactly the items still alive, so it goes with
// the last of them (a leak or a double free shows under the address sanitizer).
TEST(CQDocStructStore, ItemsKeptAfterTheOutlineHoldTheStore) {
    for (const bool recordInStore : {false, true})
        for (const bool textInRoom : {false, true}) {
            SCOPED_TRACE(recordInStore ? "record in the store" : "record on its own");
            SCOPED_TRACE(textInRoom ? "text in the room" : "text in the store's block");
            StoreOutline outline(recordInStore, textInRoom);
            CQDocStructItem* cls = outline.items + 1;
            CQDocStructItem* member = outline.items + 3;
            EXPECT_EQ(cls->m_children.GetAt(0), member);  // sorted in place: "a" before "b"
            EXPECT_EQ(outline.lists[1], member);
            EXPECT_EQ(outline.store->GetRefCount(), 5);  // the outline and four items
            EXPECT_EQ(outline.store->GetCategoryCount(), 1);
            cls->AddRef();
            member->AddRef();
            outline.info->Release();
            EXPECT_EQ(outline.store->GetRefCount(), 3);  // the class and both members
            EXPECT_EQ(cls->m_parent, nullptr);
            EXPECT_EQ(member->m_parent, cls);
            EXPECT_EQ(std::u16string(cls->m_category), u"核心");
            ASSERT_EQ(cls->m_children.GetCount(), 2);
            EXPECT_EQ(std::u16string(cls->m_children.GetAt(1)->m_name), u"b");
            cls->Release();  // the class goes, and member b with it
            EXPECT_EQ(member->m_parent, nullptr);
            EXPECT_EQ(outline.store->GetRefCount(), 1);
            member->Release();
        }
}

// The thread's spare store block, through runs of stores made and freed: a freed block is kept when it
// is larger than the spare and not past the cap, and the next store it fits takes it. Each run starts
// with the spare taken out by a store held to the end, so that blocks earlier tests left do not count.
TEST(CQDocStructStore, FreedBlockServesTheNextStoreOfTheThread) {
    constexpr std::size_t kOverCap = CQDocStructStore::kMaxSpareBytes;  // with the store, past the cap
    constexpr int kNone = -1;
    struct Step {
        bool make;  // else free
        int slot;
        std::size_t bytes = 0;
        int sameAs = kNone;    // the slot whose block the store must have taken
        int otherThan = kNone;  // the slot whose block it must not have taken (a block still held)
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the freed block is taken again", {{true, 0, 100}, {false, 0}, {true, 1, 100, 0}}},
        {"a smaller store takes it too", {{true, 0, 400}, {false, 0}, {true, 1, 16, 0}}},
        {"a larger store does not", {{true, 0, 100}, {false, 0}, {true, 1, 200, kNone, 0}}},
        {"a larger freed block replaces the spare",
         {{true, 0, 100}, {false, 0}, {true, 1, 400, kNone, 0}, {false, 1}, {true, 2, 300, 1}}},
        {"a smaller freed block leaves the spare",
         {{true, 0, 400}, {true, 1, 100}, {false, 0}, {false, 1}, {true, 2, 400, 0}}},
        {"a block past the cap is not kept",
         {{true, 0, 100}, {false, 0}, {true, 1, kOverCap}, {false, 1}, {true, 2, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQDocStructStore* const drained = CQDocStructStore::Make(0, 0);
        std::vector<CQDocStructStore*> live(3, nullptr), seen(3, nullptr);
        for (const Step& step : c.steps) {
            if (!step.make) {
                live[std::size_t(step.slot)]->Release();
                live[std::size_t(step.slot)] = nullptr;
                continue;
            }
            CQDocStructStore* store = CQDocStructStore::Make(step.bytes, 2);
            EXPECT_EQ(store->GetCategoryCount(), 2);
            EXPECT_EQ(store->GetRefCount(), 1);
            std::memset(store->GetRoom(), 0x5A, step.bytes);  // the room is the store's to fill
            if (step.sameAs != kNone) {
                EXPECT_EQ(store, seen[std::size_t(step.sameAs)]);
            }
            if (step.otherThan != kNone) {
                EXPECT_NE(store, seen[std::size_t(step.otherThan)]);
            }
            live[std::size_t(step.slot)] = seen[std::size_t(step.slot)] = store;
        }
        for (CQDocStructStore* store : live)
            if (store) store->Release();
        drained->Release();
    }
}

// A list whose items stay in the store copies them out at its first change, leaving the store's
// lists as they were; each change path of the list.
TEST(CQDocStructStore, ListsChangedAfterBuildingOwnTheirItems) {
    const std::vector<void (*)(CAutoReleaseDocStructItemSortArray&, CQDocStructItem*)> changes = {
        [](CAutoReleaseDocStructItemSortArray& list, CQDocStructItem* item) { list.Append(item); },
        [](CAutoReleaseDocStructItemSortArray& list, CQDocStructItem* item) { list.AppendAll(&item, 1); },
        [](CAutoReleaseDocStructItemSortArray& list, CQDocStructItem* item) { list.Add(&item, true); },
    };
    for (std::size_t c = 0; c < changes.size() * 2; ++c) {
        StoreOutline outline(c % 2 == 1);
        auto* added = new CQDocStructItem;
        added->m_name = u"c";
        added->m_kindIndex = 1;
        CAutoReleaseDocStructItemSortArray& list = outline.items[1].m_children;
        changes[c / 2](list, added);
        ASSERT_EQ(list.GetCount(), 3) << c;
        EXPECT_NE(list.GetData(), const_cast<const CQDocStructItem* const*>(outline.lists + 1)) << c;
        EXPECT_EQ(list.GetAt(0), outline.items + 3) << c;
        EXPECT_EQ(list.GetAt(2), added) << c;
        EXPECT_EQ(outline.lists[1], outline.items + 3) << c;  // the store's list untouched
        EXPECT_EQ(outline.lists[2], outline.items + 2) << c;
        outline.info->Release();
    }
}

// Random outlines whose record is released while some items are held elsewhere and some lists have been
// copied out with an item of their own added: the store's one pass in walk order leaves the same items,
// parent links and lists as the items' own releases leave of the same outline made item by item, and the
// store is held by exactly the items still alive (a leak or a double free shows under the address
// sanitizer).
TEST(CQDocStructStore, ReleaseInOnePassAgreesWithReleasingItemByItem) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const std::size_t n = 1 + random() % 30;
        std::vector<std::size_t> parent(n, 0);  // every parent comes before its children
        std::vector<bool> held(n), copiedOut(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i) parent[i] = random() % i;
            held[i] = random() % 4 == 0;
            copiedOut[i] = random() % 5 == 0;
        }
        std::vector<std::vector<std::size_t>> children(n);
        for (std::size_t i = 1; i < n; ++i) children[parent[i]].push_back(i);

        CQDocStructStore* store = CQDocStructStore::Make(
            sizeof(CQDocStructInfo) + n * (sizeof(CQDocStructItem) + sizeof(void*)), 0);
        CQDocStructInfo* inStore = store->PlaceOutline();
        auto* placed = reinterpret_cast<CQDocStructItem*>(store->GetRoom() + sizeof(CQDocStructInfo));
        auto* lists = reinterpret_cast<CQDocStructItem**>(placed + n);
        auto* byItself = new CQDocStructInfo;
        std::vector<CQDocStructItem*> items[2];  // in the store, made on their own
        for (std::size_t i = 0; i < n; ++i) {
            items[0].push_back(store->PlaceItem(placed + i));
            items[1].push_back(new CQDocStructItem);
        }
        CQDocStructInfo* infos[2] = {inStore, byItself};
        for (int w = 0; w < 2; ++w) {
            std::vector<CQDocStructItem*>& all = items[w];
            infos[w]->m_rootItem = all[0];
            all[0]->m_flags = CQDocStructItem::kTopItem;
            all[0]->m_parent = infos[w];
            for (std::size_t i = 0; i < n; ++i) {
                all[i]->m_elementId = std::int64_t(i);
                if (i) all[i]->m_parent = all[parent[i]];
                if (held[i]) all[i]->AddRef();
                std::vector<CQDocStructItem*> run;
                for (std::size_t c : children[i]) run.push_back(all[c]);
                if (w == 0) {
                    std::copy(run.begin(), run.end(), lists);
                    all[i]->m_children.UseItemsInPlace(lists, std::int64_t(run.size()));
                    lists += run.size();
                } else {
                    all[i]->m_children.AppendAll(run.data(), std::int64_t(run.size()));
                }
                if (copiedOut[i]) all[i]->m_children.Append(new CQDocStructItem);
            }
        }
        // What stays: the held items and everything below them.
        std::vector<bool> alive(n);
        std::size_t aliveCount = 0;
        for (std::size_t i = 0; i < n; ++i) {
            alive[i] = held[i] || (i && alive[parent[i]]);
            aliveCount += alive[i];
        }
        inStore->Release();
        byItself->Release();
        if (aliveCount) {  // else freed
            EXPECT_EQ(store->GetRefCount(), std::int64_t(aliveCount));
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            const CQDocStructItem* kept[2] = {items[0][i], items[1][i]};
            const bool cut = !i || !alive[parent[i]];
            for (int w = 0; w < 2; ++w) {
                EXPECT_EQ(kept[w]->m_parent, cut ? nullptr : items[w][parent[i]]) << i << " " << w;
                EXPECT_EQ(kept[w]->GetRefCount(), held[i] && !cut ? 2 : 1) << i << " " << w;
                ASSERT_EQ(kept[w]->m_children.GetCount(),
                          std::int64_t(children[i].size() + (copiedOut[i] ? 1 : 0)));
                for (std::size_t c = 0; c < children[i].size(); ++c)
                    EXPECT_EQ(kept[w]->m_children.GetAt(std::int64_t(c)), items[w][children[i][c]]);
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            if (held[i]) {
                items[0][i]->Release();
                items[1][i]->Release();
            }
    }
}

// Keys hold the first four units folded to ASCII lower case, the first unit highest, 0 past the end: the
// units next to 'A' and 'Z' ('@', '[') and lower case stay, CJK and the highest unit are kept as they are.
TEST(DocStructNameKey, PacksTheFirstFourFoldedUnits) {
    const struct {
        const WCHAR* name;
        std::uint64_t key;
    } cases[] = {
        {nullptr, 0},
        {u"", 0},
        {u"A", 0x0061000000000000},
        {u"Ab", 0x0061006200000000},
        {u"@[", 0x0040005B00000000},
        {u"Z`z", 0x007A0060007A0000},
        {u"ABCD", 0x0061006200630064},
        {u"ABCDE", 0x0061006200630064},
        {u"\xFFFF类", 0xFFFF7C7B00000000},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DocStructNameKey(cases[i].name), cases[i].key) << "case " << i;
}

namespace {

// The order of CompareDocStructItems, read from the entries' kind indexes and whole names.
bool PlainEntryBefore(const DocStructSortEntry& a, const DocStructSortEntry& b) {
    if (a.kindIndex != b.kindIndex) return a.kindIndex < b.kindIndex;
    return CompareTextNoCase(a.name, b.name) < 0;
}

// Names drawn from a few stems and endings: equal up to the fourth unit or past it, differing only in
// ASCII case (so comparing equal), CJK, shorter than the key or longer than two keys.
std::u16string RandomName(std::mt19937& random, int stems, bool caseVariants) {
    static const char16_t* const kStems[] = {u"ab", u"abcd", u"ABCDefgh", u"订单类", u"x", u"类甲乙丙丁戊己"};
    std::u16string name = kStems[random() % std::min<unsigned>(stems, std::size(kStems))];
    const unsigned tail = random() % 40;
    for (unsigned t = tail; t; t /= 7) name += char16_t(u'0' + t % 7);
    if (caseVariants && random() % 2)
        for (char16_t& unit : name)
            if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - 32);
    return name;
}

struct SortCase {
    const char* what;
    std::size_t count;
    int kinds;          // kind indexes drawn from -1 .. kinds - 2
    int stems;          // of RandomName's
    bool caseVariants;  // names that compare equal
    bool sameName;      // every entry one name
};

}  // namespace

// Each list of entries comes out exactly as std::sort orders it by the compare function, entries that
// compare equal included: short lists and long ones, keys all equal, one kind or several (-1 among them),
// ties of whole names, of keys only, and none.
TEST(SortDocStructEntries, OrdersAsAPlainSortByTheCompareFunction) {
    const SortCase cases[] = {
        {"empty", 0, 1, 6, false, false},
        {"one", 1, 1, 6, false, false},
        {"two", 2, 2, 6, true, false},
        {"short, ties", 40, 3, 6, true, false},
        {"short, no ties", 16, 2, 6, false, false},
        {"long, no whole-name ties", 200, 1, 6, false, false},
        {"long, whole-name ties", 200, 1, 6, true, false},
        {"long, kinds and -1", 300, 4, 6, false, false},
        {"long, one stem", 500, 1, 1, false, false},
        {"long, one stem past the key", 500, 2, 3, false, false},
        {"long, one name", 100, 1, 6, false, true},
        {"long, one name, two kinds", 100, 2, 6, false, true},
        {"very long", 3000, 3, 6, true, false},
    };
    std::mt19937 random(11);
    for (const SortCase& c : cases)
        for (int round = 0; round < 5; ++round) {
            std::vector<std::u16string> names(c.count);
            std::vector<DocStructSortEntry> entries;
            for (std::size_t i = 0; i < c.count; ++i) {
                names[i] = c.sameName ? u"同名abcdef" : RandomName(random, c.stems, c.caseVariants);
                const auto kind = std::int32_t(random() % c.kinds) - 1;
                entries.push_back(MakeDocStructSortEntry(kind, std::uint32_t(i), names[i].c_str()));
            }
            std::vector<DocStructSortEntry> expected = entries;
            std::sort(expected.begin(), expected.end(), PlainEntryBefore);
            SortDocStructEntries(entries.data(), entries.size());
            for (std::size_t i = 0; i < c.count; ++i)
                ASSERT_EQ(entries[i].place, expected[i].place) << c.what << ", round " << round << ", at " << i;
        }
}
