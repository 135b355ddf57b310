// The description writers' building blocks: the stack run that gathers pieces before appending them, the
// markup literals converted while compiling, upper-case hexadecimal numbers and texts cleaned of the
// markup units.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "editor/info/doc_info_context.h"
#include "editor/info/text_run.h"

namespace {

std::u16string Units(std::int64_t count, char16_t first) {
    std::u16string text;
    for (std::int64_t i = 0; i < count; ++i) text += char16_t(first + i % 26);
    return text;
}

TEST(TextRun, PiecesAroundTheBufferSizeArriveWholeAndInOrder) {
    // Piece lengths around the run's own buffer (1,024 units): filling it exactly, one unit over, a piece
    // longer than the buffer on its own, and single units that land on the boundary.
    const std::vector<std::vector<std::int64_t>> cases = {
        {5, 7, 0, 3},
        {1024},
        {1023, 1, 1},
        {1000, 30, 2000, 1},
        {3000},
        {1024, 1024, 1024, 5},
        {-1, -1, 1022, -1, -1, -1},  // -1: one unit through PutChar
    };
    for (const auto& lengths : cases) {
        CWString out(u"head:");
        std::u16string expected = u"head:";
        {
            TextRun run(out);
            char16_t first = u'a';
            for (std::int64_t length : lengths) {
                if (length < 0) {
                    run.PutChar(u'#');
                    expected += u'#';
                    continue;
                }
                const std::u16string piece = Units(length, first++);
                run.Put(piece);
                expected += piece;
            }
        }
        EXPECT_EQ(std::u16string(out.GetText()), expected) << "pieces: " << lengths.size();
        EXPECT_EQ(out.GetLength(), std::int64_t(expected.size()));
    }
}

TEST(TextPartsSizing, ALongTextMovesOnceAfterItsFirstSixteenth) {
    // A text of parts of one length: a long one keeps the block it is given after its first sixteenth
    // up to its end, with its units as appended; a short one is left to grow as it would.
    struct Case {
        std::int64_t parts, partUnits;
        bool sized;
    };
    for (const Case c : {Case{64, 1500, true}, Case{200, 700, true}, Case{16, 100, false}, Case{3, 12000, true}}) {
        CWString out(u"head:");
        std::u16string expected = u"head:";
        TextPartsSizing sizing(out, c.parts);
        const BYTE* sizedBlock = nullptr;
        for (std::int64_t i = 0; i < c.parts; ++i) {
            const std::u16string part = Units(c.partUnits, char16_t(u'a' + i % 3));
            out.AppendText(part.data(), std::int64_t(part.size()));
            expected += part;
            const std::int64_t capacity = out.GetCapacity();
            sizing.After(i + 1);
            if (!sizedBlock && (i + 1) * 16 >= c.parts) {
                EXPECT_EQ(out.GetCapacity() > capacity, c.sized) << c.parts << " parts of " << c.partUnits;
                sizedBlock = out.GetBlock();
            }
        }
        if (c.sized) {
            EXPECT_EQ(out.GetBlock(), sizedBlock) << c.parts << " parts of " << c.partUnits;
        }
        EXPECT_EQ(std::u16string(out.GetText()), expected);
    }
}

TEST(TextRun, FlushLetsTheTextBeWrittenDirectlyInBetween) {
    CWString out;
    TextRun run(out);
    run.PutText(u"one ");
    run.Flush();
    out.Append(u"two ");
    run.PutText(u"three");
    run.PutText(nullptr);
    run.Flush();
    EXPECT_EQ(std::u16string(out.GetText()), u"one two three");
}

TEST(TextRun, UpperHexWritesWhatTheFormatterWrites) {
    const std::uint64_t values[] = {0, 9, 10, 15, 16, 255, 0xABCDEF, 0xFFFFFFFFu, 0x100000000ull, ~0ull};
    for (std::uint64_t value : values) {
        CWString formatted, run;
        formatted.Format(u"%I64X", value);
        TextRun(run).PutUpperHex(value);
        EXPECT_EQ(std::u16string(run.GetText()), std::u16string(formatted.GetText())) << value;
    }
}

TEST(MarkupText, CleaningDropsOnlyTheMarkupUnits) {
    const struct {
        std::u16string text, expected;
    } cases[] = {
        {u"", u""},
        {u"窗口", u"窗口"},
        {u"\u0001a<b>", u"a<b>"},
        {u"a\u0001\u0002b", u"ab"},
        {u"ab\x02", u"ab"},
        {u"\x01\x02", u""},
    };
    for (const auto& c : cases) {
        CWString cleaned, appended(u">");
        CleanMarkupText(c.text.c_str(), cleaned);
        {
            TextRun run(appended);
            PutCleanText(run, c.text.c_str());
        }
        EXPECT_EQ(std::u16string(cleaned.GetText()), c.expected);
        EXPECT_EQ(std::u16string(appended.GetText()), u">" + c.expected);
    }
}

TEST(MarkupText, LiteralsAndLinksUseTheMarkupUnits) {
    constexpr MarkupText literal = u"<b>50%%</b>"_markup;
    EXPECT_EQ(std::u16string(literal.text, std::size_t(literal.length)), u"\u0001b\u000250%%\u0001/b\u0002");
    EXPECT_EQ(literal.text[literal.length], 0);

    CWString link;
    {
        TextRun run(link);
        PutDocLink(run, 0xA, 0x1F00000001ull, u"\" title=\"t\">"_markup, u"名\x01字");
    }
    EXPECT_EQ(std::u16string(link.GetText()),
              u"\u0001a href=\"doc://A.1F00000001\" title=\"t\"\u0002名字\u0001/a\u0002");
}

}  // namespace
