// The id map's array and table: growth with dense and sparse ids, replacing and removing ids against a
// reference map, elements beyond the array's reach kept in the table, and a document's map freed when the
// document is cleared and rebuilt when it is used again.
#include "model/prg_element_id_map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "model/prg_doc_data.h"

namespace {

// Stand-in element pointers, never null: the map only stores and compares them.
CPrgElement* Fake(std::uint64_t n) { return reinterpret_cast<CPrgElement*>(n << 4 | 8); }

void ExpectSameEntries(const CPrgElementIdMap& map, const std::unordered_map<std::uint64_t, CPrgElement*>& model) {
    ASSERT_EQ(map.GetCount(), static_cast<std::int64_t>(model.size()));
    for (const auto& [id, element] : model) ASSERT_EQ(map.Find(id), element) << id;
}

// RemoveIfNames of the id with the element given, which may be the one its entry names or another: the
// map and the reference map lose the entry only in the first case.
void RemoveIfNamesLikeTheModel(CPrgElementIdMap& map, std::unordered_map<std::uint64_t, CPrgElement*>& model,
                               std::uint64_t id, CPrgElement* element) {
    const auto found = model.find(id);
    const bool names = found != model.end() && found->second == element;
    EXPECT_EQ(map.RemoveIfNames(id, element), names) << id;
    if (names) model.erase(found);
}

TEST(PrgElementIdMapTest, GrowsKeepingEveryEntryInSpaceLinearInTheCount) {
    CPrgElementIdMap map;
    EXPECT_EQ(map.GetSlotCount(), 0);
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_FALSE(map.Remove(1));
    std::unordered_map<std::uint64_t, CPrgElement*> model;
    // Id 0, the largest ids, far ids that the array reaches only as the count grows, ids issued in a row
    // and, past them, ids spread too thinly for the array.
    std::vector<std::uint64_t> ids = {0, ~0ull, ~0ull - 1, 0xFFFFFFFFFFFEull};
    for (std::uint64_t k = 1; k <= 64; ++k) ids.push_back(k * 3001);
    for (std::uint64_t id = 1; id <= 100000; ++id) ids.push_back(id);
    for (std::uint64_t k = 1; k <= 5000; ++k) ids.push_back(k << 20);
    for (std::uint64_t id : ids) {
        map.Set(id, Fake(id));
        model[id] = Fake(id);
        ASSERT_LE(map.GetSlotCount(), 8 * map.GetCount() + 4096) << id;
    }
    ExpectSameEntries(map, model);
    EXPECT_EQ(map.Find(1000000), nullptr);
    EXPECT_EQ(map.Find(3ull << 40), nullptr);
    EXPECT_EQ(map.Find((5001ull << 20)), nullptr);
}

TEST(PrgElementIdMapTest, ReplacesAndRemovesLikeAReferenceMap) {
    CPrgElementIdMap map;
    std::unordered_map<std::uint64_t, CPrgElement*> model;
    std::mt19937_64 random(80);
    // Few ids in a wide range keep them in the table and crowd it, so removals shift runs that wrap around
    // its end; a few small ids use the array beside it.
    for (int step = 0; step < 200000; ++step) {
        const std::uint64_t id = random() % 2 ? random() % 40 : (random() % 3000) << 24;
        if (random() % 6 == 0) {
            EXPECT_EQ(map.Remove(id), model.erase(id) == 1) << id;
        } else if (random() % 5 == 0) {
            const auto found = model.find(id);
            const bool own = found != model.end() && random() % 2;
            RemoveIfNamesLikeTheModel(map, model, id, own ? found->second : Fake(step));
        } else {
            map.Set(id, Fake(step));
            model[id] = Fake(step);
        }
        if (step % 20000 == 0) ExpectSameEntries(map, model);
    }
    ExpectSameEntries(map, model);
    for (const auto& [id, element] : model) EXPECT_TRUE(map.Remove(id));
    EXPECT_EQ(map.GetCount(), 0);
    for (std::uint64_t id = 0; id < 3000; ++id) ASSERT_EQ(map.Find(id << 24), nullptr);
}

// Stand-in elements at any address, for entries the array cannot code.
CPrgElement* At(std::uint64_t address) { return reinterpret_cast<CPrgElement*>(address); }

TEST(PrgElementIdMapTest, ElementsBeyondTheArraysReachAreKeptInTheTable) {
    // The first element entered sets the array's base 16 GB below itself; the array codes elements 8-byte
    // aligned within 32 GB of the base.
    const std::uint64_t first = 1ull << 40;
    const std::uint64_t below = first - (1ull << 34), above = below + (8ull << 32) - 24;
    struct Step {
        std::uint64_t id;
        std::uint64_t address;  // 0: remove the id
        std::int64_t inTable;   // table entries after the step
    };
    const Step steps[] = {
        {5, first, 0},
        {6, below, 0},           // the base itself
        {7, above, 0},           // the last coded step
        {8, below - 8, 1},       // below the base
        {9, above + 8, 2},       // past the reach
        {10, first + 4, 3},      // not 8-byte aligned
        {8, first + 8, 2},       // a far entry replaced by a near one
        {5, 3ull << 46, 3},      // a near entry replaced by a far one
        {5, 3ull << 46 | 8, 3},  // a far entry replaced by another far one
        {9, 0, 2},               // a far entry removed
        {10, 0, 1},
        {11, first + 4096, 1},
        {5, first, 0},
    };
    CPrgElementIdMap map;
    std::unordered_map<std::uint64_t, CPrgElement*> model;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        if (step.address) {
            map.Set(step.id, At(step.address));
            model[step.id] = At(step.address);
        } else {
            EXPECT_TRUE(map.Remove(step.id));
            model.erase(step.id);
        }
        EXPECT_EQ(map.GetTableCount(), step.inTable);
        ExpectSameEntries(map, model);
        EXPECT_EQ(map.Find(12), nullptr);
    }
    // Ids past the array go to the table; when the array grows over them, a near element moves into it
    // and a far one stays.
    map.Set(3000, At(first + 8));
    map.Set(3001, At(1));
    model[3000] = At(first + 8);
    model[3001] = At(1);
    EXPECT_EQ(map.GetTableCount(), 2);
    for (std::uint64_t id = 100; id < 3000; ++id) {
        map.Set(id, At(first + id * 8));
        model[id] = At(first + id * 8);
    }
    EXPECT_EQ(map.GetTableCount(), 1);
    ExpectSameEntries(map, model);
    EXPECT_TRUE(map.Remove(3001));
    EXPECT_FALSE(map.Remove(3001));
    EXPECT_EQ(map.GetTableCount(), 0);
    EXPECT_EQ(map.Find(3001), nullptr);
    EXPECT_EQ(map.Find(3000), At(first + 8));
}

// Elements made first in one area (the heap) and then in another far from it (huge-page chunks): once
// most entries sit in the table, the base moves to the later area and only the first area's entries stay
// there. Ids replaced and removed along the way, in three areas, keep agreeing with a reference map.
TEST(PrgElementIdMapTest, TheBaseMovesToWhereMostElementsLie) {
    const std::uint64_t heap = 0x560000000000ull, chunks = 0x7f0000000000ull, third = 0x300000000000ull;
    CPrgElementIdMap map;
    std::unordered_map<std::uint64_t, CPrgElement*> model;
    for (std::uint64_t id = 1; id <= 60000; ++id) {
        const std::uint64_t address = (id <= 8000 ? heap : chunks) + id * 288;
        map.Set(id, At(address));
        model[id] = At(address);
    }
    ExpectSameEntries(map, model);
    EXPECT_EQ(map.GetTableCount(), 8000);

    std::mt19937_64 random(7);
    const std::uint64_t areas[] = {heap, chunks, third};
    for (int step = 0; step < 300000; ++step) {
        const std::uint64_t id = random() % 70000 + 1;
        if (random() % 4 == 0) {
            EXPECT_EQ(map.Remove(id), model.erase(id) == 1) << id;
            continue;
        }
        if (random() % 6 == 0) {  // entries in the array and in the table for ids the array covers
            const auto found = model.find(id);
            const bool own = found != model.end() && random() % 2;
            RemoveIfNamesLikeTheModel(map, model, id, own ? found->second : At(third + id * 8));
            continue;
        }
        // Mostly the third area after a while; now and then an element no base can code.
        const std::uint64_t area = areas[step > 150000 && random() % 5 ? 2 : random() % 2];
        const std::uint64_t address = area + (random() % 1000000) * 8 + (random() % 100 == 0 ? 4 : 0);
        map.Set(id, At(address));
        model[id] = At(address);
        if (step % 50000 == 0) ExpectSameEntries(map, model);
    }
    ExpectSameEntries(map, model);
}

// A run entered at once ends as the same entries entered one by one would: in a map that holds entries
// near and far already, runs that replace some of them, reach past the array or the base, or come before
// any base is set.
TEST(PrgElementIdMapTest, ARunEntersWhatSettingEachOfItWould) {
    const std::uint64_t first = 1ull << 40;
    struct Entry {
        std::uint64_t id;
        std::uint64_t address;
    };
    struct Case {
        const char* what;
        std::vector<Entry> before;  // set one by one
        std::vector<Entry> run;
    };
    const Case cases[] = {
        {"an empty run", {{1, first}}, {}},
        {"a run before any base", {}, {{1, first}, {2, first + 128}, {3, first + 256}}},
        {"fresh ids the array covers", {{1, first}}, {{2, first + 128}, {3, first + 256}, {4, first + 384}}},
        {"ids that replace near entries", {{1, first}, {2, first + 8}}, {{2, first + 16}, {1, first + 24}}},
        {"an element past the base's reach halfway",
         {{1, first}},
         {{2, first + 8}, {3, 3ull << 46}, {4, first + 16}, {5, first + 24}}},
        {"an element not 8-byte aligned first", {{1, first}}, {{2, first + 4}, {3, first + 8}}},
        {"an id whose entry is in the table", {{1, first}, {2, 3ull << 46}}, {{3, first + 8}, {2, first + 16}}},
        {"ids past the array", {{1, first}}, {{2, first + 8}, {5000, first + 16}, {3, first + 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPrgElementIdMap byRun, oneByOne;
        std::unordered_map<std::uint64_t, CPrgElement*> model;
        for (const Entry& entry : c.before) {
            byRun.Set(entry.id, At(entry.address));
            oneByOne.Set(entry.id, At(entry.address));
            model[entry.id] = At(entry.address);
        }
        std::vector<std::uint64_t> ids;
        std::vector<CPrgElement*> elements;
        for (const Entry& entry : c.run) {
            ids.push_back(entry.id);
            elements.push_back(At(entry.address));
            oneByOne.Set(entry.id, At(entry.address));
            model[entry.id] = At(entry.address);
        }
        byRun.SetRun(ids.data(), elements.data(), static_cast<std::int64_t>(ids.size()));
        ExpectSameEntries(byRun, model);
        ExpectSameEntries(oneByOne, model);
        EXPECT_EQ(byRun.GetTableCount(), oneByOne.GetTableCount());
    }
}

TEST(PrgElementIdMapTest, ADocumentFreesItsTableWhenClearedAndBuildsItAgainOnUse) {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup& top = doc->GetTopGroup();
    for (int i = 0; i < 5000; ++i) top.InsertNewElement(kPrgKindTextLine, top.GetCount());
    EXPECT_EQ(doc->GetIdMap().GetCount(), 5002);
    EXPECT_GT(doc->GetIdMap().GetSlotCount(), 5002);

    doc->Clear();
    EXPECT_EQ(doc->GetIdMap().GetCount(), 0);
    EXPECT_EQ(doc->GetIdMap().GetSlotCount(), 0);
    EXPECT_EQ(doc->FindElementById(7), nullptr);

    for (int i = 0; i < 100; ++i) top.InsertNewElement(kPrgKindTextLine, top.GetCount());
    EXPECT_EQ(doc->GetIdMap().GetCount(), 100);
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        CPrgElement* e = top.GetAt(i);
        EXPECT_EQ(e->GetId(), static_cast<std::uint64_t>(i + 1));
        EXPECT_EQ(doc->FindElementById(e->GetId()), e);
    }
    top.RemoveElements(10, 50);
    EXPECT_EQ(doc->GetIdMap().GetCount(), 50);
    EXPECT_EQ(doc->FindElementById(11), nullptr);
    EXPECT_EQ(doc->FindElementById(61), top.GetAt(10));
    doc->Release();
}

// The element pool's blocks lie near each other (small and large pools alike take their regions from
// chunks in the mapped area): a document past the pool's 16 MB of small pages keeps every element in the
// array, none in the table.
TEST(PrgElementIdMapTest, ALargeDocumentsElementsAllLieWithinTheArraysReach) {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup& top = doc->GetTopGroup();
    for (int i = 0; i < 200000; ++i) top.InsertNewElement(kPrgKindTextLine, top.GetCount());  // about 25 MB
    EXPECT_EQ(doc->GetIdMap().GetCount(), 200002);
    EXPECT_EQ(doc->GetIdMap().GetTableCount(), 0);
    doc->Release();
}

}  // namespace
