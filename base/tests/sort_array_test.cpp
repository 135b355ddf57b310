// Sorted arrays of elements by value: insert places, sets, numeric orders and the sort.
#include "base/sort_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Checks the sorted arrays against plain vectors. Fill feeds values through the sorted insert,
// Elements copies the array's contiguous storage out, and the tests compare that copy and the
// returned indexes with what is expected. The record array adds a second way in that skips the
// ordering, so that the sort has unsorted input to work on.
template <typename T>
std::vector<T> Elements(const CSortArray<T>& a) {
    return std::vector<T>(a.GetData(), a.GetData() + a.GetCount());
}

// Equal values go in after their run, so a list that is already sorted comes out unchanged, while
// an unsorted one comes out in the array's own order.
template <typename T>
void Fill(CSortArray<T>& a, const std::vector<T>& values) {
    for (const T& v : values) a.Add(&v, true);
}

// A whole record ordered by its key only.
struct Record {
    // Takes no part in the comparison, unlike the tag below it, which can therefore show where
    // each of several equal records ended up.
    std::int32_t key;
    std::int32_t tag;
    std::int64_t filler[3];
};

class CRecordArray : public CSortArray<Record> {
public:
    // Records with the same key are equal here whatever their tag and filler hold.
    int Compare(const Record* a, const Record* b) const override { return CompareNumbers(a->key, b->key); }
    // Copies the record's bytes straight to the end of the storage with no search. The array is
    // out of order afterwards, and inserts that rely on a binary search need Sort first.
    void AppendUnsorted(const Record& r) { m_items.Append(&r, sizeof r); }
};

}  // namespace

TEST(CSortArray, InsertPlaceFollowsTheBinarySearch) {
    struct Case {
        std::vector<std::int64_t> values;
        std::int64_t candidate;
        bool afterEqual;
        // The index Add must return. Without afterEqual this is the index of the equal element the
        // search meets: halving 0..3 meets index 1 first, and halving 0..4 meets index 2, in the
        // middle of the run of five.
        std::int64_t place;
    };
    const Case cases[] = {
        {{}, 5, false, 0},
        {{1, 5, 5, 9}, 5, false, 1},  // the equal element the search meets first
        {{1, 5, 5, 9}, 5, true, 3},
        {{1, 5, 5, 9}, 0, true, 0},
        {{1, 5, 5, 9}, 10, false, 4},
        {{1, 5, 5, 9}, 1, false, 0},
        {{1, 5, 5, 9}, 1, true, 1},
        {{1, 5, 5, 9}, 9, false, 3},
        {{1, 5, 5, 9}, 9, true, 4},
        {{1, 5, 5, 9}, 7, false, 3},
        {{5, 5, 5, 5, 5}, 5, false, 2},  // not the first of the run
        {{5, 5, 5, 5, 5}, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CNumSortArray<std::int64_t> a;
        Fill(a, c.values);
        // The places below hold only if the starting array is exactly the listed values.
        ASSERT_EQ(Elements(a), c.values);
        EXPECT_EQ(a.Add(&c.candidate, c.afterEqual), c.place);
        std::vector<std::int64_t> expected = c.values;
        expected.insert(expected.begin() + c.place, c.candidate);
        EXPECT_EQ(Elements(a), expected);
    }
}

TEST(CSortArray, EqualRecordsGoBeforeOrAfterTheirRun) {
    CRecordArray a;
    for (std::int32_t tag = 1; tag <= 3; ++tag) {
        Record r{7, tag, {}};
        a.Add(&r, true);
    }
    Record before{7, 0, {}}, low{1, 9, {}};
    // The three equal records stand at 0..2 and the search meets index 1, so the new one lands
    // inside the run: tags 1, 0, 2, 3. The lower key then goes to the front.
    EXPECT_EQ(a.Insert(&before), 1);
    EXPECT_EQ(a.Add(&low, false), 0);
    std::vector<std::int32_t> tags;
    for (const Record& r : Elements(a)) tags.push_back(r.tag);
    EXPECT_EQ(tags, (std::vector<std::int32_t>{9, 1, 0, 2, 3}));
}

TEST(CSortArray, NullOrInnerCandidates) {
    CNumSortArray<std::int64_t> a;
    Fill<std::int64_t>(a, {-4, 3, 8});
    EXPECT_EQ(a.Add(nullptr, false), 1);  // a null candidate is a zero element
    EXPECT_EQ(Elements(a), (std::vector<std::int64_t>{-4, 0, 3, 8}));
    // The candidate points into the array's own storage. Its value must survive both the growth of
    // the block and the shifting of elements, so 300 rounds add 300 copies of 8 behind the first
    // four elements.
    for (int i = 0; i < 300; ++i) a.Add(&a.GetAt(a.GetCount() - 1), true);  // the block moves meanwhile
    EXPECT_EQ(a.GetCount(), 304);
    EXPECT_EQ(a.GetAt(303), 8);
    EXPECT_EQ(a.GetAt(2), 3);
    a.FreeStorage();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CUniqueArray, AddUniqueRefusesEqualElements) {
    CNumUniqueArray<std::int32_t> a;
    std::int32_t values[] = {5, 1, 9, 5, 1, 7};
    // 5 goes to 0, 1 goes before it, 9 goes after both to 2; the second 5 and 1 are refused with
    // -1; 7 lands between 5 and 9 at 2.
    std::int64_t places[] = {0, 0, 2, -1, -1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.AddUnique(&values[i]), places[i]) << i;
    EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{1, 5, 7, 9}));
}

TEST(CNumSortArray, SignedUnsignedAndPointerOrders) {
    CNumSortArray<std::int64_t> s;
    Fill<std::int64_t>(s, {1, -1, 0});
    EXPECT_EQ(Elements(s), (std::vector<std::int64_t>{-1, 0, 1}));

    CNumSortArray<std::uint64_t> u;
    // The value with all bits set must come last; compared as signed it would be -1 and come
    // first.
    Fill<std::uint64_t>(u, {1, ~0ull, 0});
    EXPECT_EQ(Elements(u), (std::vector<std::uint64_t>{0, 1, ~0ull}));

    CNumSortArray<void*> p;
    // Pointers order as unsigned addresses: null first, then 16, then the highest address.
    std::vector<void*> pointers = {reinterpret_cast<void*>(~std::uintptr_t{0}), reinterpret_cast<void*>(16),
                                   nullptr};
    Fill(p, pointers);
    EXPECT_EQ(Elements(p), (std::vector<void*>{pointers[2], pointers[1], pointers[0]}));
}

TEST(CSortArray, SortOrdersElementsInPlace) {
    // A fixed seed gives the same records on every run, so a failure can be repeated.
    std::mt19937 random(42);
    for (int n : {0, 1, 2, 3, 17, 256}) {
        SCOPED_TRACE(n);
        CRecordArray a;
        std::vector<std::int32_t> keys;
        for (int i = 0; i < n; ++i) {
            // Keys run from -25 to 24, so 256 records must contain equal keys. The filler is
            // derived from the same index as the tag, which exposes a record whose parts were
            // moved separately.
            Record r{static_cast<std::int32_t>(random() % 50) - 25, i, {i, -i, 2 * i}};
            a.AppendUnsorted(r);
            keys.push_back(r.key);
        }
        a.Sort();
        std::sort(keys.begin(), keys.end());
        std::vector<Record> sorted = Elements(a);
        ASSERT_EQ(sorted.size(), keys.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // Only keys are compared with the reference, so the order among equal records is left
            // open.
            EXPECT_EQ(sorted[i].key, keys[i]);
            EXPECT_EQ(sorted[i].filler[1], -sorted[i].tag);  // records move whole
        }
    }
}
