// The IDE's command line: what the first argument asks for, which arguments may go to a running
// instance, and the letter substitution of "@compile_sln:" paths.
#include "ide/shell/ide_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the text into a string, so that EXPECT_EQ compares the characters and prints them on
// failure.
std::u16string Text(const CWString& text) { return text.GetText(); }

}  // namespace

// Each case parses one argument list against the same working folder and compares all of the
// result, so an argument that is ignored must also leave the argument and solution texts empty.
TEST(IdeCommandLine, ReadsTheFirstArgument) {
    CWString encoded;
    ASSERT_TRUE(EncodeCommandLinePath(u"demo\\app.qsln", encoded));
    // Narrowing each unit to a char is lossless here because an ASCII path encodes to ASCII:
    // letters stay letters and the backslash becomes a bar.
    const std::string encodedArgument =
        "@compile_sln:" + std::string(encoded.GetText(), encoded.GetText() + encoded.GetLength());
    const struct {
        std::vector<std::string> arguments;
        IdeCommand command;
        std::u16string argument;
        std::u16string solution;
        bool handOver;
    } cases[] = {
        {{}, IdeCommand::kNone, u"", u"", false},
        {{"@compile"}, IdeCommand::kConsoleBuild, u"", u"", false},
        {{"@compile", "sln/a.qsln"}, IdeCommand::kConsoleBuild, u"", u"\\work\\sln\\a.qsln", false},
        {{"@compile", "/abs/a.qsln"}, IdeCommand::kConsoleBuild, u"", u"\\abs\\a.qsln", false},
        {{"@compilex"}, IdeCommand::kIgnored, u"", u"", false},
        {{"@Compile"}, IdeCommand::kIgnored, u"", u"", false},
        {{"@sample:tovik.x.1,p,1f,a.q"}, IdeCommand::kSample, u"@sample:tovik.x.1,p,1f,a.q", u"", false},
        {{encodedArgument}, IdeCommand::kCompileSolution, u"demo\\app.qsln", u"", false},
        {{"-x"}, IdeCommand::kIgnored, u"", u"", false},
        {{"  @x"}, IdeCommand::kIgnored, u"", u"", false},
        {{"a.q"}, IdeCommand::kDocument, u"\\work\\a.q", u"", true},
        {{"  ../b/文档.Q"}, IdeCommand::kDocument, u"\\b\\文档.Q", u"", true},
        {{"/home/u/a.q"}, IdeCommand::kDocument, u"\\home\\u\\a.q", u"", true},
        {{"/home/u/a.q", "more"}, IdeCommand::kDocument, u"\\home\\u\\a.q", u"", false},
        {{"x.QSLN"}, IdeCommand::kDocument, u"\\work\\x.QSLN", u"", false},
        {{"x.qprj"}, IdeCommand::kDocument, u"\\work\\x.qprj", u"", false},
        {{"x.qcip"}, IdeCommand::kDocument, u"\\work\\x.qcip", u"", false},
        {{"x.qcipp"}, IdeCommand::kDocument, u"\\work\\x.qcipp", u"", false},
        {{"x.qcipx"}, IdeCommand::kDocument, u"\\work\\x.qcipx", u"", true},
    };
    for (const auto& c : cases) {
        const CIdeCommandLine line = ParseIdeCommandLine(c.arguments, u"\\work\\");
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(line.command, c.command) << shown;
        EXPECT_EQ(Text(line.argument), c.argument) << shown;
        EXPECT_EQ(Text(line.solution), c.solution) << shown;
        // The count includes arguments that were not used, and that is what keeps "/home/u/a.q"
        // with "more" from being handed over.
        EXPECT_EQ(line.argumentCount, c.arguments.size());
        EXPECT_EQ(IsHandOverCandidate(line), c.handOver) << shown;
    }
}

// Checks the properties of the substitution on mixed paths first, and then fixed results that
// another tool can reproduce.
TEST(IdeCommandLine, PathSubstitutionIsReversibleAndHidesLetters) {
    const std::u16string paths[] = {u"abcdefghijklmnopqrstuvwxyz", u"sub\\dir\\解决方案 1.qsln", u"ABC-09_.~",
                                    u""};
    for (const std::u16string& path : paths) {
        CWString encoded, decoded;
        ASSERT_TRUE(EncodeCommandLinePath(path.c_str(), encoded));
        DecodeCommandLinePath(encoded.GetText(), decoded);
        EXPECT_EQ(Text(decoded), path);
        const std::u16string text = Text(encoded);
        // One unit is replaced by one unit, which is what allows the comparison by index below.
        EXPECT_EQ(text.size(), path.size());
        EXPECT_EQ(text.find(u'\\'), std::u16string::npos);
        // Lower-case letters stay within a to z, and everything else except the backslash is
        // unchanged, including capitals, digits and Chinese characters.
        for (std::size_t i = 0; i < path.size(); ++i) {
            const bool lower = path[i] >= u'a' && path[i] <= u'z';
            if (lower) {
                EXPECT_TRUE(text[i] >= u'a' && text[i] <= u'z');
            } else if (path[i] != u'\\') {
                EXPECT_EQ(text[i], path[i]);
            }
        }
    }
    CWString encoded;
    ASSERT_TRUE(EncodeCommandLinePath(u"abc", encoded));
    // Each letter moves 13 places: a to n, b to o, c to p.
    EXPECT_EQ(Text(encoded), u"nop");
    ASSERT_TRUE(EncodeCommandLinePath(u"sln\\a.qsln", encoded));
    EXPECT_EQ(Text(encoded), u"fya|n.dfya");  // what tr 'a-z\\' 'n-za-m|' gives
    // A bar already in the path could not be told from an encoded backslash: "a|b" would decode to
    // "a\b". It is refused so that decoding stays exact.
    EXPECT_FALSE(EncodeCommandLinePath(u"a|b", encoded));
    EXPECT_FALSE(EncodeCommandLinePath(nullptr, encoded));
}
