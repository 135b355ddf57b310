// Names with their hashes: texts of up to three units held in place, longer ones in a block, through
// setting, adopting, copying, trimming and clearing, with the hash always that of the text.
#include "model/hashed_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/hashed_text.h"
#include "port/heapkit/heapkit.h"

namespace {

void ExpectName(const CHashedName& name, const std::u16string& text) {
    EXPECT_EQ(std::u16string(name.GetText()), text);
    EXPECT_EQ(name.GetLength(), std::int64_t(text.size()));
    EXPECT_EQ(name.GetHash(), HashWideText(text.c_str()));
    EXPECT_EQ(name.IsInBlock(), std::int64_t(text.size()) > CHashedName::kUnitsInPlace);
    EXPECT_TRUE(name.Equals(text.c_str(), HashWideText(text.c_str())));
}

}  // namespace

TEST(HashedNameTest, EveryLengthAcrossThePlaceEdgeAndEveryChangeBetweenThem) {
    const std::u16string texts[] = {
        u"", u"和", u"+=", u"上限值", u"数量1", u"\"结果: \"", std::u16string(40, u'q')};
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
    name.SetText(nullptr);
    ExpectName(name, u"");

    const std::u16string texts[] = {u"ab", u"abcd", std::u16string(100, u'名')};
    for (const std::u16string& text : texts) {
        auto* block = static_cast<WCHAR*>(_MAllocMemory((text.size() + 1) * sizeof(WCHAR)));
        text.copy(block, text.size());
        block[text.size()] = 0;
        name.AdoptBlock(block, std::int64_t(text.size()));
        ExpectName(name, text);
        if (name.IsInBlock()) EXPECT_EQ(name.GetText(), block);  // kept, not copied
    }
}

TEST(HashedNameTest, TrimmingRehashes) {
    struct Case {
        const WCHAR* text;
        const WCHAR* trimmed;
    };
    const Case cases[] = {{u"  ab  ", u"ab"},
                          {u"abcd", u"abcd"},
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
