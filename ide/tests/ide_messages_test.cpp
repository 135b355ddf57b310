// The IDE's message table: numbers in order and unique, kinds matching their number's band, and the
// printf conversions of every text matching what its entry declares.
#include "ide/shell/ide_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/format_conversions.h"

// Walks the whole table, so a new entry is covered without touching the test. A wrong conversion
// would make the formatter read its arguments incorrectly, which is why the declared placeholders
// are compared with the text.
TEST(IdeMessages, NumbersKindsAndConversionsAgree) {
    std::int64_t count = 0;
    const IdeMessageEntry* entries = GetIdeMessageEntries(&count);
    ASSERT_GT(count, 0);
    for (std::int64_t i = 0; i < count; ++i) {
        const IdeMessageEntry& entry = entries[i];
        SCOPED_TRACE(entry.number);
        if (i > 0) {
            // Strictly less than covers both order and uniqueness, because a repeated number fails
            // as well.
            EXPECT_LT(entries[i - 1].number, entry.number);
        }
        EXPECT_EQ(entry.kind, GetIdeMessageKind(entry.number));
        EXPECT_EQ(FormatConversions(entry.text), entry.placeholders);
        // The stored length counts UTF-16 units without the terminator.
        EXPECT_EQ(entry.length, static_cast<std::int64_t>(std::u16string(entry.text).size()));
        EXPECT_EQ(GetIdeMessageText(entry.number), entry.text);
    }
}

TEST(IdeMessages, BandsAndAbsentNumbers) {
    // The numbers sit on both sides of each edge: 440 to 458 are warnings, 459 to 682 errors, and
    // the neighbours 439 and 683 are plain.
    const struct {
        int number;
        int kind;
    } cases[] = {{439, kOutputPlain}, {440, kOutputWarning}, {458, kOutputWarning}, {459, kOutputError},
                 {682, kOutputError}, {683, kOutputPlain},   {50, kOutputPlain}};
    for (const auto& c : cases) EXPECT_EQ(GetIdeMessageKind(c.number), c.kind) << c.number;
    // An unknown number gives an empty text and not null, so callers can use the result unchecked.
    // The cast looks at the first byte, which is zero for an empty text.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetIdeMessageText(99999)), "");
    CWString text;
    EXPECT_EQ(std::u16string(FormatIdeMessage(text, kMsgUserRootNotCreated, u"\\x\\")),
              u"无法创建用户数据目录\"\\x\\\"。");
}

TEST(IdeMessages, AddLogMessageAddsOneFormattedLine) {
    CEditLogBuffer log(false, nullptr, 0);
    AddLogMessage(&log, kMsgDocFileChanged, u"s1");
    AddLogMessage(&log, 99999);  // a number without text: an empty line
    // A null log is accepted and ignored; the two lines counted below come from the first two
    // calls.
    AddLogMessage(nullptr, kMsgDocFileChanged, u"ignored");
    EXPECT_EQ(std::u16string(log.GetText()), u"文档文件\"s1\"已在外部被修改, 已重新载入。\r\n\r\n");
    ASSERT_EQ(log.GetLineCount(), 2);
    EXPECT_EQ(log.GetRecord(0).tail, 0u);
}
