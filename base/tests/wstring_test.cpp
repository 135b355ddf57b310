// CWString: the terminator rule, raw lists, trimming, replacing, number forms and indentation.
#include "base/wstring.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {
// Checks CWString by its text and by its stored block. Units returns every unit of the block,
// terminator included, which separates a string without a block from one that holds only a
// terminator; both read as empty text. GetSize counts bytes, two to a unit, while GetLength counts
// units without the terminator. Many tests keep changing one string, so a later check depends on
// the calls before it.
std::u16string Units(const CWString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetBlock()), s.GetSize() / 2);
}
}  // namespace

TEST(CWString, EmptyTextsAreNeverNull) {
    CWString s;
    s.Assign(u"");
    EXPECT_EQ(s.GetSize(), 0);
    // Compares pointers, not contents: a string without a block gives out the shared empty text.
    EXPECT_EQ(s.GetText(), kEmptyText);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_TRUE(IsEmptyText(nullptr));
    EXPECT_TRUE(IsEmptyText(u""));
}

TEST(CWString, TerminatedAppendsKeepOneTerminator) {
    CWString s;
    // A count of 0 still makes AppendN store a terminator, two bytes, whereas AppendText with 0
    // leaves the string without a block.
    s.AppendN(u"x", 0);
    EXPECT_EQ(s.GetSize(), 2);
    CWString t;
    t.AppendText(u"x", 0);
    EXPECT_EQ(t.GetSize(), 0);
    t.Append(u"ab");
    t.AddChar(u'c');
    t.AppendBackslash();
    // The second call adds another backslash; the method does not look at what the text already
    // ends with.
    t.AppendBackslash();
    t.AppendNewLine();
    t.AppendSpaces(2);
    t.AppendInt(-3);
    t.AppendUInt64(18446744073709551615ULL);
    // INT64_MIN is the edge case for the sign, as its magnitude does not fit in a positive int64.
    t.AppendInt64(INT64_MIN);
    EXPECT_EQ(Units(t), std::u16string(u"abc\\\\\r\n  -318446744073709551615-9223372036854775808") + u'\0');
    EXPECT_EQ(t.LastChar(), u'8');
    EXPECT_TRUE(t.EndsWith(u"808"));
    EXPECT_TRUE(t.EndsWith(u""));
    EXPECT_FALSE(CWString(u"ab").EndsWith(u"xab"));
}

// Spaces are copied in runs: counts below, at and past a run's length, and several runs.
TEST(CWString, AppendSpacesFillsExactlyTheCount) {
    for (const std::int64_t n : {-1, 0, 1, 2, 62, 63, 64, 65, 126, 127, 200}) {
        CWString t(u"ab");
        t.AppendSpaces(n);
        const std::size_t spaces = n > 0 ? static_cast<std::size_t>(n) : 0;
        EXPECT_EQ(Units(t), u"ab" + std::u16string(spaces, u' ') + u'\0') << n;
        // The c must replace the terminator right after the last space, so the length is the
        // spaces plus a, b and c.
        t.Append(u"c");
        EXPECT_EQ(t.GetLength(), static_cast<std::int64_t>(spaces) + 3) << n;
        EXPECT_EQ(t.LastChar(), u'c') << n;
    }
}

TEST(CWString, RawAppendsBuildZeroSeparatedLists) {
    CWString s;
    s.AppendZ(u"a");
    s.AppendZ(u"b");
    // Each AppendZ adds its text and a zero without overwriting the zero before it. The empty text
    // adds only a zero, giving the double zero that ends the list: a, 0, b, 0, 0.
    s.AppendZ(u"");
    EXPECT_EQ(Units(s), std::u16string(u"a\0b\0\0", 5));
}

TEST(CWString, ConcatenationForms) {
    CWString a(u"ab"), b(u"cd"), empty, out;
    out.InitConcat(a, b);
    EXPECT_EQ(std::u16string(out.GetText()), u"abcd");
    out.InitConcat(empty, b);
    EXPECT_EQ(std::u16string(out.GetText()), u"cd");
    out.InitConcatText(a, u"x");
    EXPECT_EQ(std::u16string(out.GetText()), u"abx");
    out.InitTextConcat(u"x", b);
    EXPECT_EQ(std::u16string(out.GetText()), u"xcd");
    out.InitTextConcat(u"x", empty);
    // Even with an empty right side the result has exactly one terminator.
    EXPECT_EQ(Units(out), std::u16string(u"x\0", 2));
}

TEST(CWString, TrimAndPad) {
    CWString s(u"   ");
    // The result tells whether anything was removed. Text made only of blanks shrinks to its
    // terminator, so a second call has nothing to do.
    EXPECT_TRUE(s.TrimLeft());
    EXPECT_EQ(s.GetSize(), 2);
    EXPECT_FALSE(s.TrimLeft());
    CWString r(u"   ");
    EXPECT_TRUE(r.TrimRight());
    EXPECT_EQ(r.GetSize(), 2);
    CWString both(u"\t x y \r\n");
    EXPECT_TRUE(both.Trim());
    EXPECT_EQ(std::u16string(both.GetText()), u"x y");
    CWString p(u"ab");
    p.SetLengthPadded(5);
    EXPECT_EQ(std::u16string(p.GetText()), u"ab   ");
    p.SetLengthPadded(1);
    EXPECT_EQ(Units(p), std::u16string(u"a\0", 2));
    // Length 0 drops the block altogether, unlike trimming, which keeps a terminator.
    p.SetLengthPadded(0);
    EXPECT_EQ(p.GetBlock(), nullptr);
    CWString c;
    c.PrependChar(u'x');
    c.PrependChar(u'y');
    EXPECT_EQ(std::u16string(c.GetText()), u"yx");
}

TEST(CWString, ReplaceAllResumesAfterEachReplacement) {
    // Each of the two pairs becomes one a, giving aa; searching the result again would shrink it
    // to a. In the same way, replacing a point with two points ends only because the search goes
    // on after the new text.
    CWString s(u"aaaa");
    EXPECT_TRUE(s.ReplaceAll(u"aa", u"a"));
    EXPECT_EQ(std::u16string(s.GetText()), u"aa");
    CWString grow(u"a.b.c");
    EXPECT_TRUE(grow.ReplaceAll(u".", u".."));
    EXPECT_EQ(std::u16string(grow.GetText()), u"a..b..c");
    EXPECT_FALSE(grow.ReplaceAll(u"", u"x"));
    EXPECT_FALSE(grow.ReplaceAll(u"z", u"x"));
    CWString cut(u"a-b-");
    EXPECT_TRUE(cut.ReplaceAll(u"-", nullptr));
    EXPECT_EQ(Units(cut), std::u16string(u"ab\0", 3));
}

TEST(CWString, NumberForms) {
    struct Case {
        double x;
        const char16_t* text;
    } doubles[] = {{0.0000005, u"0"}, {1.5, u"1.5"}, {-2.0, u"-2"}, {1e20, u"1E+20"}, {0.1, u"0.1"}};
    for (const Case& c : doubles) {
        CWString s;
        s.AppendDouble(c.x);
        EXPECT_EQ(std::u16string(s.GetText()), c.text);
    }
    CWString f;
    // The float must print its own short form; widened to double, it would show digits such as
    // 0.10000000149.
    f.AppendFloat(0.1f);
    EXPECT_EQ(std::u16string(f.GetText()), u"0.1");
    f.AssignInt(42);
    EXPECT_EQ(std::u16string(f.GetText()), u"42");
}

TEST(CWString, FormattingAndCrLf) {
    CWString s;
    EXPECT_EQ(std::u16string(s.Format(u"%s=%d", u"中", 5).GetText()), u"中=5");
    // An empty result gives null and leaves the string without a block, so the text from the call
    // before is gone.
    EXPECT_EQ(s.FormatV(u"", {}), nullptr);
    EXPECT_EQ(s.GetBlock(), nullptr);
    s.AppendFormat(u"%d", 1);
    // The format adds nothing here; the CR LF comes from the method itself, which ends what it
    // appends with a line break.
    EXPECT_EQ(std::u16string(s.AppendFormatGetText(u"%s", u"")), u"1\r\n");
    s.AppendFormatIndented(2, u"%s", u"a\nb");
    EXPECT_EQ(std::u16string(s.GetText()), u"1\r\n  a\n  b");
    const char16_t raw[] = u"a\nb\r\nc";
    // Six units are a, LF, b, CR, LF and c. The lone LF becomes CR LF and the existing pair is not
    // doubled.
    s.SetTextWithCrLf(raw, 6);
    EXPECT_EQ(std::u16string(s.GetText()), u"a\r\nb\r\nc");
}

TEST(CWString, IndentLinesSkipsBlankLines) {
    CWString s(u"a\n\n b");
    s.IndentLines(2);
    EXPECT_EQ(std::u16string(s.GetText()), u"  a\n\n   b");
}

TEST(CWString, AppendIndentedTextFollowsTheCurrentIndent) {
    CWString s(u"  foo");
    EXPECT_EQ(s.GetLastLineIndent(), 2);
    // The appended lines' indent of 4 is dropped; the first joins the current line and the next
    // gets that line's 2.
    s.AppendIndentedText(u"    x\n    y");
    EXPECT_EQ(std::u16string(s.GetText()), u"  foox\n  y");
    CWString deeper(u"\t\tz");
    deeper.AppendIndentedText(u"a\n  b\r\rc");
    // Each tab counts as one column, so the base indent is 2 and b, with 2 of its own, gets 4
    // spaces. Each lone CR becomes CR LF, the LF stays as it is, and the blank line gets no
    // indent.
    EXPECT_EQ(std::u16string(deeper.GetText()), u"\t\tza\n    b\r\n\r\n  c");
    CWString plain(u"q");
    plain.AppendIndentedText(u"no break");
    EXPECT_EQ(std::u16string(plain.GetText()), u"qno break");
}

TEST(CWString, LoadUtf16File) {
    ScratchFolder dir;
    {
        // The inner block closes both streams, so the files are fully written before they are
        // loaded.
        std::ofstream bom(dir.OsFile("bom.txt"), std::ios::binary);
        bom.write("\xFF\xFE", 2);
        std::ofstream text(dir.OsFile("text.txt"), std::ios::binary);
        // The literal is split because a hex escape would otherwise take in the letter a. Seven
        // bytes are the mark, two whole units and the low byte of c, which still reads as c.
        text.write("\xFF\xFE" "a\0b\0c", 7);  // an odd byte count
    }
    CWString s(u"keep");
    EXPECT_TRUE(s.LoadUtf16File(dir.File("bom.txt").c_str(), true));
    // A file with nothing but the byte order mark loads successfully and leaves the text alone
    // here.
    EXPECT_EQ(std::u16string(s.GetText()), u"keep");
    EXPECT_TRUE(s.LoadUtf16File(dir.File("text.txt").c_str(), false));
    EXPECT_EQ(std::u16string(s.GetText()), u"abc");
    EXPECT_FALSE(s.LoadUtf16File(dir.File("missing").c_str(), false));
    EXPECT_FALSE(s.LoadUtf16File(u"", false));
}

TEST(StartsWithNoCase, WholePrefixWithoutCase) {
    struct Case {
        const char16_t* text;
        const char16_t* prefix;
        bool result;
    };
    // A null prefix counts as empty and matches, while null text does not start with a.
    const Case cases[] = {
        {u"Background", u"back", true}, {u"back", u"BACK", true},   {u"ba", u"back", false},
        {u"_x", u"_X", true},           {u"text", u"", true},       {nullptr, u"a", false},
        {u"text", nullptr, true},       {u"xback", u"back", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(StartsWithNoCase(c.text, c.prefix), c.result);
    }
}

// Formatting writes into the text's own storage: one terminator, nothing for an empty result, results
// longer than the formatter's runs, and arguments that are the text itself or lie inside it. The
// reference is the formatter writing into a separate string.
TEST(CWString, FormattingIntoTheTextItself) {
    std::u16string longText;
    // The characters repeat only every 97 places, so a run copied to the wrong position shows up
    // in the comparison.
    for (int i = 0; i < 1500; ++i) longText += char16_t(u'一' + i % 97);
    struct Case {
        std::u16string initial;
        const char16_t* format;
        const char16_t* arg;  // null: the text's own contents
    };
    const Case cases[] = {
        {u"", u"%s=%d", u"中"},  // %d given a text: the wrong-argument marker
        {u"ab", u"", u"x"},
        {u"ab", u"[%s]", nullptr},
        {u"ab", u"%s|%s", nullptr},
        {longText, u"%s", nullptr},
        {longText, u"x%s", nullptr},
        {longText, u"<%.3s>", nullptr},
        {u"x", u"%s%s", longText.c_str()},
        {u"x", u"%600s", u"y"},
    };
    for (const Case& c : cases) {
        // The reference formats from a separate copy, so writing into the string under test cannot
        // alter what is expected.
        const std::u16string argText = c.arg ? c.arg : c.initial;
        const FormatArg args[] = {argText.c_str(), argText.c_str()};
        std::u16string formatted;
        FormatWideAppend(formatted, c.format, args);
        for (bool append : {true, false}) {
            CWString s(c.initial.c_str());
            // For a null arg this points into the string's own storage, which the call below may
            // overwrite or move while it still reads from it.
            const WCHAR* arg = c.arg ? c.arg : s.GetText();
            if (append)
                s.AppendFormat(c.format, arg, arg);
            else
                s.Format(c.format, arg, arg);
            const std::u16string expected = append ? c.initial + formatted : formatted;
            EXPECT_EQ(std::u16string(s.GetText()), expected);
            EXPECT_EQ(Units(s), expected.empty() ? u"" : expected + u'\0');
        }
    }
    CWString self(u"ab");
    // The argument starts one unit into the text, so it is b, and the result is ab followed by
    // [b].
    self.AppendFormat(u"[%s]", self.GetText() + 1);
    EXPECT_EQ(std::u16string(self.GetText()), u"ab[b]");
}
