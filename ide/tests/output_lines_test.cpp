// Output messages as lines: prefixes of warnings and errors, heads with source, line and tag, line
// splitting and indentation, control characters, the jump mark and the information beep.
#include "ide/shell/output_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_api/owner_interfaces.h"

namespace {

// Keeps the texts alone, so whole results can be compared at once; flags, value and document are
// checked separately.
std::vector<std::u16string> Texts(const std::vector<COutputLine>& lines) {
    std::vector<std::u16string> texts;
    for (const COutputLine& line : lines) texts.emplace_back(line.text.GetText());
    return texts;
}

}  // namespace

TEST(ComposeOutputLines, PrefixesHeadsAndLines) {
    // Source, line and tag are joined by commas and closed by a colon, and parts that are not
    // given are left out. A line of 0 or below counts as not given, so -3 leaves only <a.q>. A
    // break at the very end gives one more line but does not put the prefix on a line of its own.
    // The mark @F@ is removed and a hint is added at the end; an incomplete @F stays as text.
    const struct {
        int kind;
        const WCHAR* source;
        std::int64_t line;
        const WCHAR* tag;
        const WCHAR* text;
        std::vector<std::u16string> expected;
    } cases[] = {
        {kOutputPlain, nullptr, 0, nullptr, u"纯文本", {u"纯文本"}},
        {kOutputInfo, u"a.q", 12, u"T", u"x", {u"<a.q>, 12, <T>: x"}},
        {kOutputPlain, nullptr, 7, nullptr, u"x", {u"7: x"}},
        {kOutputPlain, nullptr, 0, u"T", u"x", {u"<T>: x"}},
        {kOutputPlain, u"a.q", -3, nullptr, u"x", {u"<a.q>: x"}},
        {kOutputWarning, nullptr, 0, nullptr, u"一行", {u"警告: 一行"}},
        {kOutputError, nullptr, 0, nullptr, u"错误: 已有前缀", {u"错误: 已有前缀"}},
        // A multi-line warning: the prefix alone, then each line indented; only the first line has the
        // source and number, every line keeps the tag.
        {kOutputWarning,
         u"a.q",
         3,
         u"T",
         u"第一\r\n第二",
         {u"<a.q>, 3, <T>: 警告: ", u"<T>:     第一", u"<T>:     第二"}},
        {kOutputError, nullptr, 0, nullptr, u"错误: 甲\n乙", {u"错误: 甲", u"    乙"}},
        {kOutputPlain, nullptr, 0, nullptr, u"甲\n乙\n", {u"甲", u"乙", u""}},
        {kOutputWarning, nullptr, 0, nullptr, u"尾\n", {u"警告: 尾", u"    "}},
        {kOutputPlain,
         nullptr,
         0,
         nullptr,
         u"a\tb\x01"
         u"c",
         {u"a b c"}},
        {kOutputPlain, nullptr, 0, nullptr, u"@F@\"x.q\" 处", {u"\"x.q\" 处 [双击可跳转]"}},
        {kOutputPlain, nullptr, 0, nullptr, u"@F", {u"@F"}},
    };
    for (const auto& c : cases) {
        // Starts as true, so the check below shows that the function clears it when the text has
        // no bell.
        bool beep = true;
        const auto lines =
            ComposeOutputLines(COutputMessage{nullptr, c.source, c.kind, c.text, c.line, 0, c.tag}, beep);
        EXPECT_EQ(Texts(lines), c.expected) << "case " << (&c - cases);
        EXPECT_FALSE(beep);
    }
}

TEST(ComposeOutputLines, RecordsBeepsAndEmptyMessages) {
    // An invented address that is only passed along and compared. The function must store the
    // pointer without calling through it.
    CComObject* document = reinterpret_cast<CComObject*>(0x1000);
    bool beep = false;
    // The bell stands before the first jump mark and must not hide it. Each line carries its own
    // mark, and both get the jump flag and the value 42, but only the first line holds the
    // document.
    auto lines = ComposeOutputLines(
        COutputMessage{document, nullptr, kOutputPlain, u"\a@F@甲\n@F@乙", 0, 42, nullptr}, beep);
    EXPECT_TRUE(beep);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].document, document);
    EXPECT_EQ(lines[1].document, nullptr);
    for (const COutputLine& line : lines) {
        EXPECT_EQ(line.value, 42);
        EXPECT_EQ(line.flags, kOutputLineJump);
    }
    // A default message gives no line at all, while a message with an empty text gives one empty
    // line.
    EXPECT_TRUE(ComposeOutputLines(COutputMessage{}, beep).empty());
    EXPECT_EQ(
        Texts(ComposeOutputLines(COutputMessage{nullptr, nullptr, kOutputPlain, u"", 0, 0, nullptr}, beep)),
        std::vector<std::u16string>{u""});
}
