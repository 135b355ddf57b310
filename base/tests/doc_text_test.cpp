// Documentation texts: Markdown links and the joining of wrapped comment lines.
#include "base/doc_text.h"

#include <gtest/gtest.h>

#include <string>

// The target is lower-cased for ASCII letters only: in "ÄB_C" the 'Ä' stays while 'B' and 'C'
// change, and the space in "My Class" is kept. An empty name or a null target returns kEmptyText
// itself and leaves the output string alone, which the final "kept" shows.
TEST(DocText, FormatMarkdownLink) {
    CWString out;
    EXPECT_EQ(std::u16string(FormatMarkdownLink(u"Name", u"My Class", out)), u"[Name](#my class)");
    EXPECT_EQ(std::u16string(FormatMarkdownLink(u"类", u"ÄB_C", out)), u"[类](#Äb_c)");
    out.Assign(u"kept");
    EXPECT_EQ(FormatMarkdownLink(u"", u"x", out), kEmptyText);
    EXPECT_EQ(FormatMarkdownLink(u"x", nullptr, out), kEmptyText);
    EXPECT_EQ(std::u16string(out.GetText()), u"kept");
}

// A line with a comma in it counts as prose and is joined to the next with no space, so "a, b" and
// "c." give "a, bc.". Joining goes on past "three", which has no comma, and stops at "four.".
// Blank lines and indented lines keep their breaks.
TEST(DocText, UnwrapDocText) {
    struct Case {
        const WCHAR* text;
        const WCHAR* shown;
    } cases[] = {
        {u"first part,\nsecond part.", u"first part,second part."},
        {u"Title\nBody text.", u"Title\nBody text."},
        {u"a, b\n\nc", u"a, b\n\nc"},
        {u"a, b\r\nc.", u"a, bc."},
        {u"End.\r\nNext", u"End.\r\nNext"},
        {u"one, two,\nthree\nfour.\nfive",
         u"one, two,threefour.\nfive"},  // prose runs on until a sentence ends
        {u"中文，\n续行。\n下一句", u"中文，续行。\n下一句"},
        {u"Use it so,\n  code();\nafter", u"Use it so,\n  code();\nafter"},
        {u"List:\n  - first item\nNext para, more\ntext.", u"List:\n  - first item\nNext para, moretext."},
        {u"  \r\n  Lead, line\r\nrest.  \n\n", u"  Lead, line\r\nrest."},  // the first line keeps its indent
        {u"★ 本类由\"Tolmi\"封装. Wraps a list,\nof items.", u" Wraps a list,\nof items."},
        {u"★ 本类由\"Tolmi\"封装.\nWraps a list,\nof items.", u"Wraps a list,of items."},
    };
    for (const Case& c : cases) {
        CWString out;
        EXPECT_EQ(std::u16string(UnwrapDocText(c.text, out)), c.shown)
            << testing::PrintToString(std::u16string(c.text));
    }
}

// The result is compared as a pointer, so a text with nothing left to show must return kEmptyText,
// not an empty buffer of the output string.
TEST(DocText, UnwrapDocTextOfNothingIsTheEmptyText) {
    for (const WCHAR* text :
         {static_cast<const WCHAR*>(nullptr), static_cast<const WCHAR*>(u""),
          static_cast<const WCHAR*>(u" \r\n\t"), static_cast<const WCHAR*>(u"★ 本类由\"Tolmi\"封装."),
          static_cast<const WCHAR*>(u"  ★ 本类由\"Tolmi\"封装.  \n")}) {
        CWString out;
        EXPECT_EQ(UnwrapDocText(text, out), kEmptyText);
    }
}

// Input and output share one buffer here, so the output must not be cleared or overwritten before
// the input has been read.
TEST(DocText, UnwrapDocTextMayReadItsOwnOutput) {
    CWString text(u"first part,\nsecond part.");
    EXPECT_EQ(std::u16string(UnwrapDocText(text.GetText(), text)), u"first part,second part.");
}
