// Table stores: the three kinds' inserts and look-ups, bulk copies, and the stream form.
#include "base/table_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/tests/table_entries.h"

namespace {

// Any value other than the first two kinds yields a unique store.
std::unique_ptr<CTableStore> MakeStore(int kind) {
    switch (kind) {
        case CTableStore::kNotSorted:
            return std::make_unique<CNotSortedTableStore>();
        case CTableStore::kSorted:
            return std::make_unique<CSortedTableStore>();
        default:
            return std::make_unique<CUniqueTableStore>();
    }
}

// Copies the block into a vector so that contents, not addresses, are compared. The braces pick
// the range constructor, since pointers do not convert to BYTE.
std::vector<BYTE> Bytes(const CMMem& mem) { return {mem.GetBlock(), mem.GetBlock() + mem.GetSize()}; }

}  // namespace

TEST(CTableStore, SettingAKeyTwiceDependsOnTheKind) {
    struct Case {
        int kind;
        TableEntries expected;
    };
    // The same three inserts give three results: the unsorted store appends, the sorted one puts
    // an equal key behind those already there, and the unique one overwrites the value.
    const Case cases[] = {
        {CTableStore::kNotSorted, {{u"b", u"0"}, {u"a", u"1"}, {u"a", u"2"}}},
        {CTableStore::kSorted, {{u"a", u"1"}, {u"a", u"2"}, {u"b", u"0"}}},
        {CTableStore::kUnique, {{u"a", u"2"}, {u"b", u"0"}}},
    };
    for (const Case& c : cases) {
        auto store = MakeStore(c.kind);
        SetAll(*store, {{u"b", u"0"}, {u"a", u"1"}, {u"a", u"2"}});
        EXPECT_EQ(store->GetKind(), c.kind);
        EXPECT_EQ(EntriesOf(*store), c.expected) << "kind " << c.kind;
    }
}

TEST(CTableStore, FindFirstLastAndSetOrAddInARunOfEqualKeys) {
    struct Case {
        int kind;
        std::int64_t first, last;
        TableEntries afterSetOrAdd;
    };
    // SetOrAdd changes only the first of a run of equal keys, so a=1, a=2 becomes a=3, a=2. A key
    // that is not found is added, here at the end in each kind because "n" sorts last.
    const Case cases[] = {
        {CTableStore::kNotSorted, 1, 2, {{u"0", u"x"}, {u"a", u"3"}, {u"a", u"2"}, {u"n", u"new"}}},
        {CTableStore::kSorted, 1, 2, {{u"0", u"x"}, {u"a", u"3"}, {u"a", u"2"}, {u"n", u"new"}}},
        {CTableStore::kUnique, 1, 1, {{u"0", u"x"}, {u"a", u"3"}, {u"n", u"new"}}},
    };
    for (const Case& c : cases) {
        auto store = MakeStore(c.kind);
        // The keys come in ascending order, so sorted and unsorted stores hold them at the same
        // indexes. The unique store merges both "a" entries, which is why its first and last index
        // are both 1.
        SetAll(*store, {{u"0", u"x"}, {u"a", u"1"}, {u"a", u"2"}});
        EXPECT_EQ(store->FindFirst(u"a"), c.first) << c.kind;
        EXPECT_EQ(store->FindLast(u"a"), c.last) << c.kind;
        // "b" would belong just behind the run of "a" and "zz" at the very end, two places where a
        // search could stop on a neighbour or run past the last entry.
        EXPECT_EQ(store->FindFirst(u"b"), -1);
        EXPECT_EQ(store->FindLast(u"zz"), -1);
        store->SetOrAdd(u"a", u"3");
        store->SetOrAdd(u"n", u"new");
        EXPECT_EQ(EntriesOf(*store), c.afterSetOrAdd) << c.kind;
    }
    CNotSortedTableStore plain;
    plain.Set(u"", u"v");
    // A null key matches nothing, even with an empty key stored; the empty key itself is an
    // ordinary key.
    EXPECT_EQ(plain.FindFirst(nullptr), -1);
    EXPECT_EQ(plain.FindFirst(u""), 0);
}

TEST(CTableStore, SortedKindsOrderKeysByCodeUnit) {
    for (int kind : {CTableStore::kSorted, CTableStore::kUnique}) {
        auto store = MakeStore(kind);
        // Order follows the numeric code units, not a language: "B" (0x42) comes before "a"
        // (0x61), and "a.b" before "a0" because the dot is 0x2E and the zero 0x30. A key that is
        // the start of another comes first.
        SetAll(*store, {{u"a0", u"4"}, {u"a.b", u"3"}, {u"a", u"2"}, {u"B", u"1"}, {u"中", u"5"}});
        EXPECT_EQ(EntriesOf(*store),
                  (TableEntries{{u"B", u"1"}, {u"a", u"2"}, {u"a.b", u"3"}, {u"a0", u"4"}, {u"中", u"5"}}));
    }
}

TEST(CTableStore, EmptyValuesAreStoredAsNoText) {
    for (int kind : {CTableStore::kNotSorted, CTableStore::kSorted, CTableStore::kUnique}) {
        auto store = MakeStore(kind);
        store->Set(u"k", u"");
        store->Set(u"m", nullptr);
        // This compares pointers: an empty or null value reads back as the shared kEmptyText
        // itself, so callers get a valid pointer and not null.
        EXPECT_EQ(store->GetValueAt(0), kEmptyText);
        EXPECT_EQ(store->GetValueAt(1), kEmptyText);
        // Replacing real text by an empty one must lead to the same state as storing an empty
        // value at the start.
        store->SetValueAt(0, u"v");
        store->SetValueAt(0, u"");
        EXPECT_EQ(store->GetValueAt(0), kEmptyText);
    }
}

TEST(CTableStore, RemoveAtKeepsKeysAndValuesTogether) {
    for (int kind : {CTableStore::kNotSorted, CTableStore::kSorted, CTableStore::kUnique}) {
        auto store = MakeStore(kind);
        SetAll(*store, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
        // Removes from the middle, since an index slip between keys and values would then pair "c"
        // with "2".
        store->RemoveAt(1);
        EXPECT_EQ(EntriesOf(*store), (TableEntries{{u"a", u"1"}, {u"c", u"3"}}));
        store->RemoveAll();
        EXPECT_EQ(store->GetCount(), 0);
    }
}

TEST(CTableStore, SwapAndCopyFromActOnlyBetweenStoresOfOneKind) {
    CSortedTableStore sorted, sortedOther;
    CUniqueTableStore unique;
    SetAll(sorted, {{u"s", u"1"}});
    SetAll(sortedOther, {{u"o", u"2"}, {u"p", u"3"}});
    SetAll(unique, {{u"u", u"9"}});

    // Between different kinds these calls do nothing. Otherwise a sorted or unique store could
    // take over contents that break its own order or uniqueness.
    sorted.Swap(unique);
    sorted.CopyFrom(unique);
    unique.CopyFrom(sorted);
    EXPECT_EQ(EntriesOf(sorted), (TableEntries{{u"s", u"1"}}));
    EXPECT_EQ(EntriesOf(unique), (TableEntries{{u"u", u"9"}}));

    sorted.Swap(sortedOther);
    EXPECT_EQ(EntriesOf(sorted), (TableEntries{{u"o", u"2"}, {u"p", u"3"}}));
    EXPECT_EQ(EntriesOf(sortedOther), (TableEntries{{u"s", u"1"}}));
    sortedOther.Set(u"q", u"4");  // the swapped arrays stay sorted and usable
    EXPECT_EQ(EntriesOf(sortedOther), (TableEntries{{u"q", u"4"}, {u"s", u"1"}}));

    // CopyFrom replaces the old entries and makes independent copies, so clearing the source
    // afterwards leaves them intact.
    sortedOther.CopyFrom(sorted);
    sorted.RemoveAll();
    EXPECT_EQ(EntriesOf(sortedOther), (TableEntries{{u"o", u"2"}, {u"p", u"3"}}));
    // Copying a store onto itself must not clear it before its entries are read.
    sortedOther.CopyFrom(sortedOther);
    EXPECT_EQ(sortedOther.GetCount(), 2);
}

TEST(CTableStore, BulkAddsWithAndWithoutPrefix) {
    CNotSortedTableStore other;
    SetAll(other, {{u"p.x", u"1"}, {u"px", u"2"}, {u"p", u"3"}, {u"p.y.z", u"4"}});

    CUniqueTableStore imported;
    // Only keys starting with "p." are taken, and that part is cut off. "px" lacks the dot and "p"
    // has nothing behind it, so both are left out.
    imported.ImportPrefixed(u"p", other);
    EXPECT_EQ(EntriesOf(imported), (TableEntries{{u"x", u"1"}, {u"y.z", u"4"}}));

    CSortedTableStore prefixed;
    // The prefix is joined with a dot and all four keys are taken, then sorted as whole keys:
    // "q.p.x" comes before "q.px" because a dot sorts below "x".
    prefixed.AddAllPrefixed(u"q", other);
    EXPECT_EQ(EntriesOf(prefixed),
              (TableEntries{{u"q.p", u"3"}, {u"q.p.x", u"1"}, {u"q.p.y.z", u"4"}, {u"q.px", u"2"}}));
    CNotSortedTableStore bare;
    // An empty prefix adds no dot either, so the keys stay as they were.
    bare.AddAllPrefixed(u"", other);
    EXPECT_EQ(EntriesOf(bare), EntriesOf(other));

    CUniqueTableStore all;
    // The key is already present, so AddAll has to overwrite "old" with "2" in a unique store.
    all.Set(u"px", u"old");
    all.AddAll(other);
    EXPECT_EQ(EntriesOf(all), (TableEntries{{u"p", u"3"}, {u"p.x", u"1"}, {u"p.y.z", u"4"}, {u"px", u"2"}}));

    CNotSortedTableStore self;
    SetAll(self, {{u"a", u"1"}, {u"b", u"2"}});
    // Source and target are the same store, so the loop must stop at the count it began with or it
    // would chase its own additions.
    self.AddAll(self);
    self.AddAllPrefixed(u"c", self);
    // Two entries double to four, then the prefixed copies make eight. Indexes 4 to 7 hold c.a,
    // c.b, c.a, c.b, so the last "c.b" is at 7.
    EXPECT_EQ(self.GetCount(), 8);
    EXPECT_EQ(self.FindLast(u"c.b"), 7);
}

TEST(CMTextArray, StreamFormCountsTheTerminatorAndWritesEmptyTextsAsZero) {
    CMTextArray texts;
    texts.Add(u"ab");
    texts.Add(u"");
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(texts.WriteTo(out));
    // Numbers are four bytes, low byte first: the count 2, then the size 6 for "ab" and its
    // terminator at two bytes a unit. The empty text is a size of 0 with no data, which makes 18
    // bytes in all.
    EXPECT_EQ(Bytes(bytes), (std::vector<BYTE>{2, 0, 0, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0}));

    CMTextArray back;
    // An item from before the read must be gone afterwards.
    back.Add(u"stale");
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    ASSERT_TRUE(back.ReadFrom(in));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(std::u16string(back.GetAt(0)), u"ab");
    // The base class accessor shows the stored pointer: a size of 0 comes back as null, as if the
    // text had been added.
    EXPECT_EQ(back.CMPtrArray::GetAt(1), nullptr);
}

TEST(CMTextArray, ReadFromRefusesBrokenItemsAndKeepsThoseReadBefore) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int error;
        std::int64_t itemsKept;
    };
    // A count of -1 reads as an empty array without error. A size of 3 is malformed because a
    // UTF-16 unit takes two bytes, and so is a text whose last unit is not zero. A size of
    // 0x7FFFFFFF with two bytes behind it is a short read. Items completed before the failure
    // stay.
    const Case cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, kStreamOk, 0},
        {"short count", {1, 0}, kStreamShortRead, 0},
        {"count past the data", {3, 0, 0, 0, 4, 0, 0, 0, 'x', 0, 0, 0}, kStreamShortRead, 1},
        {"odd size", {2, 0, 0, 0, 4, 0, 0, 0, 'x', 0, 0, 0, 3, 0, 0, 0, 'y', 0, 0}, kStreamMalformed, 1},
        {"no terminator", {1, 0, 0, 0, 4, 0, 0, 0, 'x', 0, 'y', 0}, kStreamMalformed, 0},
        {"size larger than the data", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'x', 0}, kStreamShortRead, 0},
    };
    for (const Case& c : cases) {
        CMTextArray texts;
        CMemoryInputStream in(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(texts.ReadFrom(in), c.error == kStreamOk) << c.name;
        EXPECT_EQ(in.GetErrorCode(), c.error) << c.name;
        EXPECT_EQ(texts.GetCount(), c.itemsKept) << c.name;
    }
}

TEST(CTableStore, StreamFormRoundTripsAndKeepsTheStoredOrder) {
    CNotSortedTableStore source;
    SetAll(source, {{u"z", u"1"}, {u"a", u""}, {u"中文", u"值\r\n"}});
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(source.WriteTo(out));

    CUniqueTableStore unique;
    // Reading replaces the contents, so this entry must not survive.
    unique.Set(u"stale", u"x");
    CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
    // The stream of an unsorted store is accepted by a unique one, so the form does not tie the
    // data to a kind.
    ASSERT_TRUE(unique.ReadFrom(in));
    EXPECT_EQ(EntriesOf(unique), EntriesOf(source));  // not sorted on reading
}

TEST(CTableStore, EncipheredStreamFormReadsBackWithTheSameKeystream) {
    CSortedTableStore source;
    SetAll(source, {{u"a", u"1"}, {u"b", u"two"}});
    CipherState state;
    InitRandomRc4State(&state);
    CMMem plain, enciphered;
    CMemoryOutputStream plainOut(plain), cipherOut(enciphered);
    // The same state goes to the reading stream once writing is over. The round trip works only if
    // writing leaves the caller's state at its starting point.
    cipherOut.SetCipherState(&state);
    ASSERT_TRUE(source.WriteTo(plainOut));
    ASSERT_TRUE(source.WriteTo(cipherOut));
    // Enciphering changes bytes but adds none, so both forms have the same size.
    ASSERT_EQ(plain.GetSize(), enciphered.GetSize());
    EXPECT_NE(Bytes(plain), Bytes(enciphered));

    CSortedTableStore back;
    CMemoryInputStream in(enciphered.GetData(), enciphered.GetSize());
    in.SetCipherState(&state);
    ASSERT_TRUE(back.ReadFrom(in));
    EXPECT_EQ(EntriesOf(back), EntriesOf(source));
}

TEST(CTableStore, ReadFromKeepsOnlyWholePairsAfterAFailure) {
    CNotSortedTableStore source;
    SetAll(source, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    CMMem bytes;
    CMemoryOutputStream out(bytes);
    ASSERT_TRUE(source.WriteTo(out));

    // Cut inside the value of "b": keys a, b, c were read, values only "1".
    CNotSortedTableStore cut;
    // Each value takes 8 bytes: a size of 4, then one character and its terminator. Dropping 12
    // removes "3" entirely and the four data bytes of "2".
    CMemoryInputStream truncated(bytes.GetData(), bytes.GetSize() - 12);
    EXPECT_FALSE(cut.ReadFrom(truncated));
    EXPECT_EQ(EntriesOf(cut), (TableEntries{{u"a", u"1"}}));

    // Two keys followed by three values: arrays that do not pair up are malformed.
    CNotSortedTableStore keysOnly;
    // Despite its name this store holds the expected result: the two pairs that can be formed,
    // with the third value dropped.
    SetAll(keysOnly, {{u"a", u"1"}, {u"b", u"2"}});
    CMMem mixed;
    CMemoryOutputStream mixedOut(mixed);
    CMTextArray keys, values;
    keys.Add(u"a");
    keys.Add(u"b");
    values.Add(u"1");
    values.Add(u"2");
    values.Add(u"3");
    // A store is written as its key array followed by its value array, so two loose text arrays
    // can form a stream that no store would write.
    ASSERT_TRUE(keys.WriteTo(mixedOut) && values.WriteTo(mixedOut));
    CMemoryInputStream mixedIn(mixed.GetData(), mixed.GetSize());
    CUniqueTableStore unpaired;
    EXPECT_FALSE(unpaired.ReadFrom(mixedIn));
    // Both arrays are sound by themselves, so this error comes from comparing their counts after
    // reading.
    EXPECT_EQ(mixedIn.GetErrorCode(), kStreamMalformed);
    EXPECT_EQ(EntriesOf(unpaired), EntriesOf(keysOnly));
}
