// Sorted text arrays: unit and case-insensitive orders, unique inserts, runs of equal texts and sorting.
#include "base/string_sort_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::u16string>;

// Checks arrays that keep texts sorted by a comparison which the case-insensitive kinds replace.
// Texts enter either through the sorted insert or, to give the sorts work, straight into the
// underlying list. Each test then reads the array back in order and compares it with a literal
// list. Searches and unique inserts rely on the array being sorted, so the direct route is
// followed by a sort before the contents are checked.
Texts Items(const CMStringSortArray& a) {
    Texts v;
    for (std::int64_t i = 0; i < a.GetCount(); ++i) v.emplace_back(a.GetAt(i));
    return v;
}

// An equal text goes in before the one already there, which matters when texts differ only in
// case.
void AddAll(CMStringSortArray& a, const Texts& texts) {
    for (const auto& t : texts) a.Add(t.c_str());
}

// Bypasses the comparison and leaves the texts in input order, duplicates included.
void AppendUnsorted(CMStringSortArray& a, const Texts& texts) {
    for (const auto& t : texts) a.Texts().Add(t.c_str());
}

}  // namespace

TEST(CMStringSortArray, UnitsOrderCapitalsFirstAndUnderscoreBetween) {
    CMStringSortArray units;
    CIStringSortArray noCase;
    AddAll(units, {u"a", u"_", u"B", u"A", u""});
    AddAll(noCase, {u"a", u"_", u"B", u"A", u""});
    // By code unit A is 0x41, B 0x42, underscore 0x5F and a 0x61, which gives this order.
    EXPECT_EQ(Items(units), (Texts{u"", u"A", u"B", u"_", u"a"}));
    EXPECT_EQ(Items(noCase), (Texts{u"", u"_", u"A", u"a", u"B"}));  // "A" went in before its equal
    EXPECT_EQ(units.Compare(u"A", u"_"), -1);
    EXPECT_EQ(units.Compare(u"_", u"a"), -1);
    // Read as a signed 16-bit number 0xFFFF would be -1 and sort before every letter.
    EXPECT_EQ(units.Compare(u"\xFFFF", u"a"), 1);  // units compare unsigned
    // A null text equals the empty one in both orders.
    EXPECT_EQ(units.Compare(nullptr, u""), 0);
    EXPECT_EQ(noCase.Compare(u"A", u"a"), 0);
    EXPECT_LT(noCase.Compare(u"_", u"A"), 0);
    EXPECT_EQ(noCase.Compare(u"", nullptr), 0);
}

TEST(CMStringSortArray, InsertSortedPlacesEqualTextsBeforeOrAfter) {
    CMStringSortArray a;
    AddAll(a, {u"b", u"d", u"d", u"f"});
    // The array grows with each call, so the places build on each other: b d d f takes a d at 1,
    // then one after the run of three at 4; a goes to 0, which makes seven texts, and g goes to
    // the end at 7.
    EXPECT_EQ(a.InsertSorted(u"d", false), 1);
    EXPECT_EQ(a.InsertSorted(u"d", true), 4);
    EXPECT_EQ(a.InsertSorted(u"a", true), 0);
    EXPECT_EQ(a.InsertSorted(u"g", false), 7);
    EXPECT_EQ(Items(a), (Texts{u"a", u"b", u"d", u"d", u"d", u"d", u"f", u"g"}));
}

TEST(CMStringSortArray, InsertUniqueReportsThePresentText) {
    CMStringSortArray a;
    std::int64_t index = 99;
    EXPECT_EQ(a.InsertUnique(u"", &index), 0);
    EXPECT_EQ(index, 0);
    // The qualified call reads the stored pointer itself: an empty text is kept as null, yet reads
    // back as an empty text through the array's own GetAt.
    EXPECT_EQ(a.Texts().CMPtrArray::GetAt(0), nullptr);
    // Null counts as the empty text already present, so it is refused.
    EXPECT_EQ(a.InsertUnique(nullptr, &index), -1);
    EXPECT_EQ(a.InsertUnique(u"m", &index), 1);
    EXPECT_EQ(index, 1);
    // The index pointer may be null when the caller does not need the place. This insert moves m
    // from 1 to 2.
    EXPECT_EQ(a.InsertUnique(u"c", nullptr), 1);
    EXPECT_EQ(a.InsertUnique(u"m", &index), -1);
    // A refused insert still reports where the equal text stands, so a caller can use the index in
    // both cases.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Items(a), (Texts{u"", u"c", u"m"}));
}

TEST(CUniqueStringArray, AddIsUniqueByTheArraysOrder) {
    CUniqueStringArray units;
    CIUniqueStringArray noCase;
    // Adding through a base reference must still refuse duplicates; otherwise code that knows only
    // the base type could break the uniqueness.
    CMStringSortArray& unitsBase = units;
    CMStringSortArray& noCaseBase = noCase;
    EXPECT_EQ(unitsBase.Add(u"Abc"), 0);
    EXPECT_EQ(noCaseBase.Add(u"Abc"), 0);
    EXPECT_EQ(unitsBase.Add(u"ABC"), 0);  // capitals sort first by units
    EXPECT_EQ(noCaseBase.Add(u"ABC"), -1);
    EXPECT_EQ(units.Add(u"Abc"), -1);
    EXPECT_EQ(Items(units), (Texts{u"ABC", u"Abc"}));
    EXPECT_EQ(Items(noCase), (Texts{u"Abc"}));
}

TEST(CMStringSortArray, FindFirstAndLastOfARun) {
    CMStringSortArray a;
    EXPECT_EQ(a.Find(u"x"), -1);
    AddAll(a, {u"a", u"k", u"k", u"k", u"z"});
    struct Case {
        const char16_t* text;
        std::int64_t first, last;
    };
    const Case cases[] = {{u"k", 1, 3},   {u"a", 0, 0},   {u"z", 4, 4},
                          {u"b", -1, -1}, {u"0", -1, -1}, {u"zz", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        std::int64_t found = a.Find(c.text);
        // Find may return any index of a run, here 1 to 3 for k, so only the range is checked.
        // FindFirst and FindLast must give the exact ends.
        EXPECT_TRUE(found == -1 ? c.first == -1 : found >= c.first && found <= c.last);
        EXPECT_EQ(a.FindFirst(c.text), c.first);
        EXPECT_EQ(a.FindLast(c.text), c.last);
    }
    CIStringSortArray noCase;
    AddAll(noCase, {u"a", u"K", u"k", u"z"});
    // K and k form one run under this order, so the ends are 1 and 2 whichever of the two is asked
    // for.
    EXPECT_EQ(noCase.FindFirst(u"K"), 1);
    EXPECT_EQ(noCase.FindLast(u"K"), 2);
}

TEST(CMStringSortArray, SortAndSortUnique) {
    struct Case {
        Texts input, sorted, unique;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{u"x"}, {u"x"}, {u"x"}},
        {{u"b", u"a", u"b"}, {u"a", u"b", u"b"}, {u"a", u"b"}},
        {{u"q", u"", u"c", u"q", u"a", u"", u"q", u"b"},
         {u"", u"", u"a", u"b", u"c", u"q", u"q", u"q"},
         {u"", u"a", u"b", u"c", u"q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CMStringSortArray a, b;
        // Both arrays get the same unsorted input, because each sort changes its array in place.
        AppendUnsorted(a, c.input);
        AppendUnsorted(b, c.input);
        a.Sort();
        b.SortUnique();
        EXPECT_EQ(Items(a), c.sorted);
        EXPECT_EQ(Items(b), c.unique);
    }
    CIStringSortArray noCase;
    AppendUnsorted(noCase, {u"b", u"A", u"a", u"B"});
    noCase.SortUnique();
    // Four texts fall into two groups, a with A and b with B. Which spelling survives is left
    // open, so the next check compares by the array's order and not by exact text.
    EXPECT_EQ(noCase.GetCount(), 2);
    EXPECT_EQ(noCase.Compare(noCase.GetAt(0), u"a"), 0);
}

TEST(CMStringSortArray, IsEqualUsesThisArraysCompare) {
    CMStringSortArray units, shorter;
    CIStringSortArray noCase;
    AddAll(units, {u"A", u"b"});
    AddAll(noCase, {u"a", u"B"});
    AddAll(shorter, {u"A"});
    // The array on the left decides what equal means, so the result is not symmetric: A matches a
    // here, but not when the unit order compares the same two arrays.
    EXPECT_TRUE(noCase.IsEqual(units));
    EXPECT_FALSE(units.IsEqual(noCase));
    EXPECT_FALSE(units.IsEqual(shorter));
    EXPECT_TRUE(units.IsEqual(units));
}
