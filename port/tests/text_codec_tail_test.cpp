// Finding the unfinished character at the end of a piece of a byte stream.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "port/text_codec.h"

TEST(TextCodec, IncompleteTailIsTheStartOfAnUnfinishedCharacter) {
    struct Case {
        std::string bytes;
        std::size_t tail;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\xE4\xB8\xAD", 0},  // 中 complete
        {"a\xE4", 1},          // 中 cut after its first byte
        {"a\xE4\xB8", 2},      // and after its second
        {"\xF0\x9F\x98", 3},   // a four-byte character cut short
        {"\xF0\x9F\x98\x80", 0},
        {"\xC3", 1},
        {"ab\x80\x80", 0},  // stray continuation bytes are not held back
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8IncompleteTail(c.bytes.data(), c.bytes.size()), c.tail) << c.bytes;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_EQ(SystemNarrowIncompleteTail("a\xE4\xB8", 3), 2u);
    // A double-byte character set: 中 is D6 D0 in GBK.
    if (std::setlocale(LC_CTYPE, "zh_CN.gbk")) {
        EXPECT_EQ(SystemNarrowIncompleteTail("a\xD6", 2), 1u);
        EXPECT_EQ(SystemNarrowIncompleteTail("a\xD6\xD0", 3), 0u);
    }
    std::setlocale(LC_CTYPE, "C");
}
