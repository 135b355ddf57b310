// The search for the first unit of a set, eight units at a time: it finds what a plain walk finds, at
// every place in a block of eight and in the units after the last whole block, at the edges of a range.
#include "model/unit_search.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace {

using Units = UNITS<u'\n', u'/', u'且'>;
using Ranges = UNIT_RANGES<UNIT_RANGE{0x80, 0x33FF}, UNIT_RANGE{0xFF01, 0xFFFF}>;

// The plain walk the search must agree with.
std::size_t PlainFind(const std::u16string& text, bool withRanges) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const WCHAR c = text[i];
        if (c == u'\n' || c == u'/' || c == u'且') return i;
        if (withRanges && ((c >= 0x80 && c <= 0x33FF) || c >= 0xFF01)) return i;
    }
    return text.size();
}

std::size_t Find(const std::u16string& text, bool withRanges) {
    const WCHAR* begin = text.data();
    const WCHAR* end = begin + text.size();
    const WCHAR* found =
        withRanges ? FindFirstUnitOf<Units, Ranges>(begin, end) : FindFirstUnitOf<Units>(begin, end);
    return static_cast<std::size_t>(found - begin);
}

}  // namespace

TEST(UnitSearch, FindsTheFirstWantedUnit) {
    struct Case {
        std::u16string text;
        std::size_t plain;        // the units alone
        std::size_t withRanges;  // the units and the ranges
    } cases[] = {
        {u"", 0, 0},
        {u"abc", 3, 3},
        {u"ab/c", 2, 2},
        {u"abcdefg\n", 7, 7},                     // the last of a first block
        {u"abcdefgh\n", 8, 8},                    // the first after a block: the tail
        {u"abcdefghijklmno/", 15, 15},            // the last of a second block
        {u"abcdefghijklmnopq且", 17, 17},         // in the tail of two blocks
        {u"和和和和和和和和和和/", 10, 10},       // ideographs outside the ranges are passed over
        {u"abc\u007Fdef\u0080/", 8, 7},           // a range's first unit, and the one before it
        {u"abcdefgh\u33FF\u3400/", 10, 8},        // a range's last unit, and the one after it
        {u"abcdef\uFF00\uFF01", 8, 7},            // the second range's edge
        {u"abcdefghijklmnop\uFFFF", 17, 16},      // the highest unit
        {u"\n//", 0, 0},
        {u"a\na/", 1, 1},                        // the first of several
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Find(c.text, false), c.plain);
        EXPECT_EQ(Find(c.text, true), c.withRanges);
    }
}

// Texts of every length up to several blocks, from units that are and are not wanted, with the search
// started at every offset: it finds what the plain walk finds.
TEST(UnitSearch, AgreesWithAPlainWalkOnRandomTexts) {
    const WCHAR pool[] = {u'a', u' ', u'\n', u'/', u'且', u'和', 0x7F, 0x80, 0x33FF, 0x3400, 0xFF00, 0xFF01, 0xFFFF, 0};
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        // Mostly units that are not wanted, so that the wanted ones fall at any place of a block.
        for (int k = 0, n = static_cast<int>(random() % 40); k < n; ++k)
            text += random() % 6 ? (random() % 2 ? u'a' : u'和') : pool[random() % std::size(pool)];
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const std::u16string rest = text.substr(from);
            SCOPED_TRACE(testing::PrintToString(rest));
            ASSERT_EQ(Find(rest, false), PlainFind(rest, false));
            ASSERT_EQ(Find(rest, true), PlainFind(rest, true));
        }
    }
}
