// The text rules of generated Go files: which lines get line markers (raw strings, comments, line
// ends), the surrogate check, and the file names documents get in their package folders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platforms/server/go_source_file.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// For texts whose surrogates are properly paired; the count must be zero, so an unexpected
// replacement cannot hide in the compared bytes.
std::string MarkedBytes(const std::u16string& text) {
    std::size_t unpaired = 0;
    std::string bytes = MarkedGoFileBytes(text, unpaired);
    EXPECT_EQ(unpaired, 0u) << bytes;
    return bytes;
}

TEST(GoSourceFile, LineMarkers) {
    const struct {
        const char* name;
        std::u16string text;
        // Marker numbers count from 1 and include the lines left bare. In "ab\ncd\ref\r\n\r\ngh" a
        // lone \n, a lone \r and \r\n each end one line, and the empty fourth line takes a number,
        // so "gh" gets 5. A marker inside a raw string would become part of its value, which is
        // why such lines get none.
        std::u16string marked;
    } cases[] = {
        {"one character stays bare, the same brace indented is marked", u"}\r\n    }\r\n",
         u"}\r\n    } //ql: 2\r\n"},
        {"comment lines and a second character slash are left alone", u"// c\r\n /x\r\n/*\r\nab\r\n",
         u"// c\r\n /x\r\n/*\r\nab //ql: 4\r\n"},
        {"line ends are kept as they are", u"ab\ncd\ref\r\n\r\ngh",
         u"ab //ql: 1\ncd //ql: 2\ref //ql: 3\r\n\r\ngh //ql: 5"},
        {"a line that ends inside a raw string gets none",
         u"s := `one\r\ntwo\r\nthree` + x\r\ny := 1\r\n",
         u"s := `one\r\ntwo\r\nthree` + x //ql: 3\r\ny := 1 //ql: 4\r\n"},
        {"a raw string that opens and closes on one line", u"s := `a` + `b`\r\nt := 2",
         u"s := `a` + `b` //ql: 1\r\nt := 2 //ql: 2"},
        {"a raw string line that looks like a comment", u"s := `\r\n// not a comment\r\n`",
         u"s := `\r\n// not a comment\r\n`"},
        {"backquotes in strings, runes and comments open nothing",
         u"a := \"`\\\"`\"\r\nb := '`'\r\nc := 1 // `\r\nd := 2 /* ` */\r\ne := 3",
         u"a := \"`\\\"`\" //ql: 1\r\nb := '`' //ql: 2\r\nc := 1 // ` //ql: 3\r\nd := 2 /* ` */ //ql: 4\r\n"
         u"e := 3 //ql: 5"},
        {"a block comment over lines hides backquotes", u"x := 1 /* `\r\n` */ y := 2\r\nz := 3",
         u"x := 1 /* ` //ql: 1\r\n` */ y := 2 //ql: 2\r\nz := 3 //ql: 3"},
        {"characters count as units: one CJK character stays bare, a pair is two",
         u"中\r\n中文\r\n\U0001F600\r\ns := \"\U0001F600\"", u"中\r\n中文 //ql: 2\r\n\U0001F600 //ql: 3\r\ns := \"\U0001F600\" //ql: 4"},
        {"an empty text", u"", u""},
    };
    // The row name identifies the failure, since the texts differ mostly in line ends and quotes.
    for (const auto& c : cases) EXPECT_EQ(MarkedBytes(c.text), Utf8(c.marked)) << c.name;
}

TEST(GoSourceFile, UnpairedSurrogatesBecomeReplacementCharacters) {
    // Built from numbers because a universal character name in a literal cannot name a surrogate.
    const std::u16string high(1, 0xD83D), low(1, 0xDE00);
    const struct {
        std::u16string text;
        std::size_t unpaired;
        // Each unpaired unit becomes the three bytes of U+FFFD. Marking goes by the UTF-16 length:
        // a lone surrogate is one unit and stays bare although it takes three bytes. Where a "b"
        // follows the bytes the literal is split, because the hex escape would otherwise take it
        // in as a digit.
        const char* bytes;
    } cases[] = {
        {u"plain 文本", 0, "plain \xE6\x96\x87\xE6\x9C\xAC //ql: 1"},
        {u"\U0001F600 pair", 0, "\xF0\x9F\x98\x80 pair //ql: 1"},
        {high + u"x", 1, "\xEF\xBF\xBDx //ql: 1"},
        {u"x" + low, 1, "x\xEF\xBF\xBD //ql: 1"},
        {high, 1, "\xEF\xBF\xBD"},
        {u"a" + high + u"\r\n" + low + u"b", 2, "a\xEF\xBF\xBD //ql: 1\r\n\xEF\xBF\xBD" "b //ql: 2"},
    };
    for (const auto& c : cases) {
        // Starts at zero in every round, so each row is checked against its own count.
        std::size_t unpaired = 0;
        EXPECT_EQ(MarkedGoFileBytes(c.text, unpaired), c.bytes) << Utf8(c.text);
        EXPECT_EQ(unpaired, c.unpaired) << Utf8(c.text);
    }
}

TEST(GoSourceFile, FileNamesInPackageFolders) {
    // Each row claims its documents in order, in one name set.
    const struct {
        const char* name;
        std::vector<std::pair<std::u16string, std::u16string>> claims;  // package folder, document path
        // Names are compared without case, so X.tsq becomes X_3 after x and x_2, and x_2.tsq,
        // finding its name taken, becomes x_2_2. A "_q" hides endings such as _test or _linux from
        // the go tool; linux.tsq needs none, as no underscore comes before the word. The steps
        // build on each other: "_linux" first gets a leading "q", then still ends in _linux, and
        // ends up as "q_linux_q".
        std::vector<std::u16string> files;
    } cases[] = {
        {"the name up to the first dot",
         {{u"\\t\\app", u"\\p\\main.tsq"}, {u"\\t\\app", u"\\p\\a.b.tsq"}},
         {u"\\t\\app\\main.go", u"\\t\\app\\a.go"}},
        {"one name twice in a folder is numbered apart, in other folders not",
         {{u"\\t\\app", u"\\p\\x.tsq"},
          {u"\\t\\app", u"\\q\\x.tsq"},
          {u"\\t\\lib", u"\\q\\x.tsq"},
          {u"\\t\\app", u"\\r\\X.tsq"},
          {u"\\t\\app", u"\\r\\x_2.tsq"}},
         {u"\\t\\app\\x.go", u"\\t\\app\\x_2.go", u"\\t\\lib\\x.go", u"\\t\\app\\X_3.go",
          u"\\t\\app\\x_2_2.go"}},
        {"names the go tool reads as tests or build constraints",
         {{u"\\t\\app", u"\\p\\x_test.tsq"},
          {u"\\t\\app", u"\\p\\a_linux.tsq"},
          {u"\\t\\app", u"\\p\\b_windows_amd64.tsq"},
          {u"\\t\\app", u"\\p\\c_arm64.tsq"},
          {u"\\t\\app", u"\\p\\linux.tsq"},
          {u"\\t\\app", u"\\p\\d_linuxx.tsq"}},
         {u"\\t\\app\\x_test_q.go", u"\\t\\app\\a_linux_q.go", u"\\t\\app\\b_windows_amd64_q.go",
          u"\\t\\app\\c_arm64_q.go", u"\\t\\app\\linux.go", u"\\t\\app\\d_linuxx.go"}},
        {"names the go tool skips",
         {{u"\\t\\app", u"\\p\\_a.tsq"}, {u"\\t\\app", u"\\p\\.tsq"}, {u"\\t\\app", u"\\p\\_linux.tsq"}},
         {u"\\t\\app\\q_a.go", u"\\t\\app\\q.go", u"\\t\\app\\q_linux_q.go"}},
    };
    for (const auto& c : cases) {
        // A fresh set for each row; names claimed by an earlier row would otherwise change the
        // numbering.
        GoFileNameSet names;
        std::vector<std::u16string> files;
        // The claims must run in the listed order, because the first document to ask for a name
        // gets it unnumbered.
        for (const auto& [folder, document] : c.claims) files.push_back(names.Claim(folder, document.c_str()));
        EXPECT_EQ(files, c.files) << c.name;
    }
}

}  // namespace
