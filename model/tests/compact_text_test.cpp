// Texts in blocks of their own size: copying, emptying, assigning a text its own content, and growing
// again afterwards.
#include "model/compact_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(CompactTextTest, HoldsACopyInABlockOfItsSize) {
    CWString text;
    text.Assign(u"一段很长的旧文字, 比新的长");
    std::u16string source = u"名称";
    AssignCompactText(text, source.c_str());
    source[0] = u'x';  // the text is a copy
    EXPECT_EQ(std::u16string(text.GetText()), u"名称");
    EXPECT_EQ(text.GetLength(), 2);
    EXPECT_EQ(text.GetCapacity(), 6);  // two units and the terminator
}

TEST(CompactTextTest, NullOrEmptyFreesTheText) {
    for (const WCHAR* empty : {static_cast<const WCHAR*>(nullptr), u""}) {
        CWString text(u"旧");
        AssignCompactText(text, empty);
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_EQ(text.GetCapacity(), 0);
        EXPECT_EQ(std::u16string(text.GetText()), u"");
    }
}

TEST(CompactTextTest, OwnTextAndLaterGrowth) {
    CWString text(u"abcdef");
    AssignCompactText(text, text.GetText() + 2);  // a part of its own text
    EXPECT_EQ(std::u16string(text.GetText()), u"cdef");
    text.Append(u"gh");
    EXPECT_EQ(std::u16string(text.GetText()), u"cdefgh");
    EXPECT_GE(text.GetCapacity(), 14);
}
