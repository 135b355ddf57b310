// Names with their hashes: texts of up to five units held in place (up to three beside a stored hash,
// four or five filling the name), longer ones in a block, through setting, adopting, copying, trimming
// and clearing, with the hash always that of the text.
#include "model/hashed_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/hashed_text.h"
#include "model/text_blocks.h"

namespace {

void ExpectName(const CHashedName& name, const std::u16string& text) {
    EXPECT_EQ(std::u16string(name.GetText()), text);
    EXPECT_EQ(name.GetLength(), std::int64_t(text.size()));
    EXPECT_EQ(name.GetHash(), HashWideText(text.c_str()));
    EXPECT_EQ(name.IsInBlock(), std::int64_t(text.size()) > CHashedName::kUnitsInPlace);
    EXPECT_EQ(name.IsClear(), text.empty());
    EXPECT_TRUE(name.Equals(text.c_str(), HashWideText(text.c_str())));
    // A text held in place lies inside the name itself.
    const auto* units = reinterpret_cast<const char*>(name.GetText());
    const auto* self = reinterpret_cast<const char*>(&name);
    EXPECT_EQ(units >= self && units < self + sizeof name, !name.IsInBlock());
}

}  // namespace

TEST(HashedNameTest, EveryLengthAcrossThePlaceEdgeAndEveryChangeBetweenThem) {
    const std::u16string texts[] = {
        u"", u"和", u"+=", u"上限值", u"数量1", u"包999", u"类1000", u"\"结果: \"", std::u16string(40, u'q'),
        // Units with the top bit set at the places the layouts tell apart by.
        u"ｑｒｓｔ", u"ｑｒｓｔｕ", u"类\U00020000\U00020001", u"ｑｒｓｔｕｖ"};
    for (const std::u16string& from : texts) {
        for (const std::u16string& to : texts) {
            SCOPED_TRACE(std::to_string(from.size()) + " -> " + std::to_string(to.size()));
            CHashedName name;
            name.SetText(from.c_str());
            ExpectName(name, from);
            name.SetText(to.c_str());
            ExpectName(name, to);
            CHashedName copy;
            copy.SetText(u"an older text of the copy");
            copy.CopyFrom(name);
            ExpectName(copy, to);
            name.Clear();
            ExpectName(name, u"");
            ExpectName(copy, to);  // the copy owns its text
        }
    }
}

TEST(HashedNameTest, OwnTextAndAdoptedBlocks) {
    CHashedName name;
    name.SetText(u"abcdefgh");
    name.SetText(name.GetText() + 5);  // "fgh" moves in place from its own block
    ExpectName(name, u"fgh");
    name.SetUnits(name.GetText() + 1, 1);  // "g" from its own place
    ExpectName(name, u"g");
    name.SetText(u"类1000");
    name.SetUnits(name.GetText() + 1, 4);  // "1000" from its own place, past the stored hash's room
    ExpectName(name, u"1000");
    name.SetUnits(name.GetText() + 2, 2);  // "00" beside the hash again
    ExpectName(name, u"00");
    name.SetText(nullptr);
    ExpectName(name, u"");

    const std::u16string texts[] = {u"ab", u"abcd", u"abcde", u"abcdef", std::u16string(100, u'名')};
    for (const std::u16string& text : texts) {
        WCHAR* block = AllocTextBlock(std::int64_t(text.size()));
        text.copy(block, text.size());
        block[text.size()] = 0;
        name.AdoptBlock(block, std::int64_t(text.size()));
        ExpectName(name, text);
        if (name.IsInBlock()) EXPECT_EQ(name.GetText(), block);  // kept, not copied
    }
}

TEST(HashedNameTest, AnAdoptedBlockWithATerminatorWithinGivesItsBlockBack) {
    constexpr std::int64_t kUnits = 40;
    const std::u16string text = u"名称之前的文字";
    CHashedName name;
    WCHAR* block = AllocTextBlock(kUnits);
    std::fill(block, block + kUnits + 1, u'x');
    text.copy(block, text.size());
    block[text.size()] = 0;
    name.AdoptBlock(block, kUnits);
    ExpectName(name, text);
    WCHAR* next = AllocTextBlock(kUnits);
    EXPECT_EQ(next, block);  // back in the pool of the units it was made for, not kept by the name
    FreeTextBlock(next, kUnits);
}

TEST(HashedNameTest, TrimmingRehashes) {
    struct Case {
        const WCHAR* text;
        const WCHAR* trimmed;
    };
    const Case cases[] = {{u"  ab  ", u"ab"},
                          {u"abcd", u"abcd"},
                          {u" 包999 ", u"包999"},
                          {u"类1000 ", u"类1000"},
                          {u" 类1000", u"类1000"},
                          {u" 很长的一个名称 ", u"很长的一个名称"},
                          {u"   ", u""},
                          {u"", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CHashedName name;
        name.SetText(c.text);
        EXPECT_EQ(name.Trim(), std::u16string(c.text) != c.trimmed);
        ExpectName(name, c.trimmed);
    }
}

TEST(HashedNameTest, EqualsComparesTheHashFirst) {
    CHashedName name;
    name.SetText(u"和");
    EXPECT_FALSE(name.Equals(u"和", HashWideText(u"和") ^ 2));
    EXPECT_FALSE(name.Equals(u"积", HashWideText(u"和")));
    CHashedName empty;
    EXPECT_TRUE(empty.Equals(nullptr, 0));
    EXPECT_TRUE(empty.Equals(u"", 0));
}

// Random texts of every length up to past the place edge, with units from the whole 16-bit range,
// against the plain text: set, copied, trimmed and compared.
TEST(HashedNameTest, RandomTextsAgreeWithThePlainText) {
    std::mt19937 rng(73);
    std::uniform_int_distribution<int> length(0, 8), unit(1, 0xFFFF), kind(0, 3);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(std::size_t(length(rng)), u'x');
        for (char16_t& c : text) {
            const int k = kind(rng);
            c = k == 0 ? u' ' : k == 1 ? char16_t(u'0' + unit(rng) % 10) : char16_t(unit(rng));
        }
        SCOPED_TRACE(round);
        CHashedName name;
        name.SetText(text.c_str());
        ExpectName(name, text);
        CHashedName copy;
        copy.SetText(round % 2 ? u"longer than five" : u"ab");
        copy.CopyFrom(name);
        ExpectName(copy, text);
        std::size_t first = 0, last = text.size();
        while (first < last && text[first] <= 0x20) ++first;
        while (last > first && text[last - 1] <= 0x20) --last;
        const std::u16string trimmed = text.substr(first, last - first);
        EXPECT_EQ(name.Trim(), trimmed != text);
        ExpectName(name, trimmed);
        EXPECT_EQ(copy.Equals(trimmed.c_str(), HashWideText(trimmed.c_str())), trimmed == text);
    }
}
