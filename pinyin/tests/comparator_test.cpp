// The two pinyin comparators on the carried table: the name gate, first letters, full pinyin, south
// pronunciation, inner underscores and the cap on the typed text's alternatives.
#include <gtest/gtest.h>

#include <string>

#include "pinyin/icpy_com_lib_plugin.h"
#include "pinyin/pinyin_comparator.h"
#include "pinyin/pinyin_component_table.h"
#include "pinyin/py_global_setting.h"
#include "pinyin/sp_comparator.h"
#include "pinyin/sqp_comparator.h"

namespace {

// Sets the two comparator options for one test and restores the defaults afterwards.
class ComparatorTest : public ::testing::Test {
protected:
    // Runs before each test, so loading again in the same process must also return 1. A failed
    // assertion here keeps the test body from running against a missing table.
    void SetUp() override { ASSERT_EQ(PinyinPlugin().LoadPinyinTable(), 1); }
    // The options are global, so values left behind would leak into the following test.
    void TearDown() override { SetOptions(true, true); }
    // Leaves the input mode alone: the tests construct the comparator they want directly, so that
    // option plays no part.
    static void SetOptions(bool south, bool ignoreUnderscores) {
        g_pyGlobalSetting.enable_south_pronunciation = south;
        g_pyGlobalSetting.ignore_mid_under_line = ignoreUnderscores;
    }
    static const CPinyinTable* Table() { return &PinyinPlugin().GetPinyinTable(); }
};

// Chooses which comparator class a row of the match table constructs.
enum Kind { kSP, kSQP };

// covered holds the expected score itself, the character count shifted left by 16, and is 0 where
// nothing matches.
struct MatchCase {
    Kind kind;
    bool south;
    bool ignoreUnderscores;
    std::u16string typed;
    std::u16string name;
    bool matches;
    int covered;
};

}  // namespace

TEST_F(ComparatorTest, MatchesTypedTextAgainstNames) {
    // "an" on 按钮 shows how the comparators differ. The first-letter one takes a and n as two
    // characters and covers 2. In the other a lone "a" is a whole syllable that 按 does not have,
    // so "an" fits as one final and covers 1; "ann" is needed to reach 钮.
    const MatchCase cases[] = {
        // Nothing typed: everything matches with score 0.
        {kSP, true, true, u"", u"计算机", true, 0},
        {kSQP, true, true, u"", u"1x", true, 0},
        // The name gate: digits, blanks, U+3000 and punctuation other than "_" never match; full-width
        // letters pass.
        {kSP, true, true, u"1", u"1a", false, 0},
        {kSQP, true, true, u"1", u"1a", false, 0},
        {kSP, true, true, u" ", u" a", false, 0},
        {kSP, true, true, u"\u3000", u"\u3000计", false, 0},
        {kSQP, true, true, u"\u3000", u"\u3000计", false, 0},
        {kSP, true, true, u".", u".a", false, 0},
        {kSQP, true, true, u"！", u"！a", false, 0},
        {kSP, true, true, u"Ａ", u"Ａb", true, 1 << 16},
        {kSQP, true, true, u"Ａ", u"Ａb", true, 1 << 16},
        // First letters.
        {kSP, true, true, u"jsj", u"计算机", true, 3 << 16},
        {kSP, true, true, u"a", u"按", true, 1 << 16},
        {kSP, true, true, u"an", u"按钮", true, 2 << 16},
        {kSP, true, true, u"j算j1", u"计算机1", true, 4 << 16},
        {kSP, true, true, u"JSJ", u"计算机", true, 3 << 16},
        {kSP, true, true, u"jsx", u"计算机", false, 0},
        {kSP, true, true, u"jsjx", u"计算机", false, 0},
        {kSP, true, true, u"ab", u"AB", true, 2 << 16},
        {kSP, true, true, u"z", u"正", true, 1 << 16},
        {kSP, true, true, u"c", u"长", true, 1 << 16},
        // Inner underscores.
        {kSP, true, true, u"jbl1", u"局_变量1", true, 5 << 16},
        {kSP, true, false, u"jbl1", u"局_变量1", false, 0},
        {kSP, true, false, u"j_bl1", u"局_变量1", true, 5 << 16},
        {kSP, true, true, u"_a", u"_按", true, 2 << 16},
        {kSP, true, true, u"_a", u"__按", false, 0},
        {kSP, true, true, u"_a", u"按", false, 0},
        {kSP, true, true, u"a", u"_按", false, 0},
        // South pronunciation, both directions.
        {kSP, true, true, u"l", u"你", true, 1 << 16},
        {kSP, true, true, u"n", u"老", true, 1 << 16},
        {kSP, false, true, u"l", u"你", false, 0},
        {kSP, false, true, u"n", u"老", false, 0},
        // First letters and full pinyin.
        {kSQP, true, true, u"qz", u"取整", true, 2 << 16},
        {kSQP, true, true, u"quzheng", u"取整", true, 2 << 16},
        {kSQP, false, true, u"quzheng", u"取整", true, 2 << 16},
        {kSQP, true, true, u"ann", u"按钮", true, 2 << 16},
        {kSQP, true, true, u"an", u"按钮", true, 1 << 16},
        {kSQP, true, true, u"jsjA", u"计算机a", true, 4 << 16},
        {kSQP, true, true, u"jsjA", u"计算机A", true, 4 << 16},
        {kSQP, true, true, u"jsja", u"计算机a", false, 0},
        {kSQP, true, true, u"j算j1", u"计算机1", true, 4 << 16},
        {kSQP, true, true, u"zeng", u"正", true, 1 << 16},
        {kSQP, false, true, u"zeng", u"正", false, 0},
        {kSQP, false, true, u"zheng", u"正", true, 1 << 16},
        {kSQP, true, true, u"lao", u"脑", true, 1 << 16},
        {kSQP, false, true, u"lao", u"脑", false, 0},
        {kSQP, true, true, u"zhongguo", u"中国人", true, 2 << 16},
        {kSQP, true, true, u"zg", u"中国", true, 2 << 16},
        {kSQP, true, true, u"zhg", u"中国", true, 2 << 16},
        // A letter that starts no initial and no lone final leaves only the literal reading.
        {kSQP, true, true, u"i", u"if", true, 1 << 16},
        {kSQP, true, true, u"U", u"up", true, 1 << 16},
        {kSQP, true, true, u"v", u"维", false, 0},
        // Inner underscores, skipped in both texts and counted back into the covered count.
        {kSQP, true, true, u"jbl1", u"局_变量1", true, 5 << 16},
        {kSQP, true, true, u"jb", u"局_变量1", true, 3 << 16},
        {kSQP, true, false, u"jbl1", u"局_变量1", false, 0},
        {kSQP, true, true, u"_an", u"_按", true, 2 << 16},
        {kSQP, true, true, u"_an", u"__按", false, 0},
        {kSQP, true, true, u"_a", u"_按", false, 0},
    };
    for (const MatchCase& c : cases) {
        // Must precede SetInputText, since the full-pinyin comparator applies both options while
        // it parses.
        SetOptions(c.south, c.ignoreUnderscores);
        // A fresh object for each row keeps typed text and cached readings from carrying over. It
        // is handled through the interface and given up with Release, not delete.
        CInputMethodComparator* comparator =
            c.kind == kSP ? static_cast<CInputMethodComparator*>(new CSPComparator(Table()))
                          : new CSQPComparator(Table());
        EXPECT_TRUE(comparator->SetInputText(c.typed.c_str()));
        // No row expects -1, so a MatchChar that failed to write the score would show up, also for
        // names that do not match.
        int score = -1;
        // c refers to the array element itself, so the pointer difference is the row's index,
        // counted from 0, which names the failing row.
        const std::string trace = std::string(c.kind == kSP ? "SP " : "SQP ") + (c.south ? "south " : "") +
                                  (c.ignoreUnderscores ? "ignore " : "") + std::to_string(&c - cases);
        EXPECT_EQ(comparator->MatchChar(c.name.c_str(), &score), c.matches) << trace;
        EXPECT_EQ(score, c.covered) << trace;
        comparator->Release();
    }
}

// A null name and an empty one must be rejected without being read further, and the score must
// still be cleared.
TEST_F(ComparatorTest, NullAndEmptyNamesNeverMatchWhileSomethingIsTyped) {
    CSPComparator sp(Table());
    CSQPComparator sqp(Table());
    // Both objects live on the stack, so they are used through the interface but not released.
    for (CInputMethodComparator* comparator :
         {static_cast<CInputMethodComparator*>(&sp), static_cast<CInputMethodComparator*>(&sqp)}) {
        comparator->SetInputText(u"a");
        // Starts at a value other than the expected 0, so the check below proves that it was
        // written.
        int score = 1;
        EXPECT_FALSE(comparator->MatchChar(nullptr, &score));
        EXPECT_FALSE(comparator->MatchChar(u"", &score));
        EXPECT_EQ(score, 0);
        // Null input has to discard the "a" set before. Afterwards even "1" matches, although the
        // name gate would refuse it, because MatchChar tests for empty input first.
        comparator->SetInputText(nullptr);
        EXPECT_TRUE(comparator->MatchChar(u"1", &score));
    }
}

TEST_F(ComparatorTest, StripsOnlyInnerUnderscores) {
    // itself says whether the result must be the very pointer passed in. MatchChar relies on that
    // identity to tell whether any underscores have to be counted back. A null text yields an
    // empty string, not null.
    const struct {
        const WCHAR* text;
        std::u16string stripped;
        bool itself;
    } cases[] = {
        {u"__局_变量1", u"__局变量1", false},
        {u"a_", u"a", false},
        {u"__ab", u"__ab", true},
        {u"abc", u"abc", true},
        {nullptr, u"", false},
    };
    for (const auto& c : cases) {
        // The result may point into this buffer, so it has to live until both checks are done.
        CMMem buf;
        const WCHAR* result = StripInnerUnderscores(c.text, buf);
        EXPECT_EQ(std::u16string(result), c.stripped);
        // Compares addresses, not contents: "__ab" has only leading underscores and must come back
        // uncopied.
        EXPECT_EQ(result == c.text, c.itself);
    }
}

TEST_F(ComparatorTest, SouthPronunciationMeetsConfusedSounds) {
    // ctx is the component before id, or 0 for none. The context decides the outcome: uan after y
    // becomes an but stays uan after j, and u after n becomes i but stays u after l. Id 0 stays 0
    // whatever precedes it.
    const struct {
        std::int32_t id, ctx, mapped;
    } cases[] = {
        {kPyUn, kPyJ, kPyIng}, {kPyU, kPyQ, kPyI},     {kPyIan, kPyX, kPyUan}, {kPyU, kPyY, kPyI},
        {kPyZh, 0, kPyZ},      {kPyCh, 0, kPyC},       {kPySh, 0, kPyS},       {kPyL, 0, kPyN},
        {kPyIe, kPyJ, kPyUe},  {kPyIn, kPyL, kPyIng},  {kPyEn, kPyZh, kPyEng}, {kPyU, kPyN, kPyI},
        {kPyUan, kPyY, kPyAn}, {kPyUan, kPyJ, kPyUan}, {kPyU, kPyL, kPyU},     {kPyAng, 0, kPyAng},
        {0, kPyJ, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapSouthPronunciation(c.id, c.ctx), c.mapped) << c.id << " " << c.ctx;
    // With the option off the same call must return its argument, so zh no longer turns into z.
    SetOptions(false, true);
    EXPECT_EQ(MapSouthPronunciation(kPyZh, 0), kPyZh);
}

// The order matters to callers, since matching stops at the first alternative that fits and the
// score comes from that one.
TEST_F(ComparatorTest, TypedTextReadingsComeInParseOrder) {
    CSQPComparator comparator(Table());
    comparator.SetInputText(u"an");
    // A reference into the comparator, so it shows the list as it stands after the latest
    // SetInputText.
    const auto& alternatives = comparator.GetAlternatives();
    // First letters a, n; first letters "an" as one; full pinyin "an"; the literal text.
    ASSERT_EQ(alternatives.size(), 4u);
    const int modes[] = {CSQPComparator::kFirstLetters, CSQPComparator::kFirstLetters,
                         CSQPComparator::kFullPinyin, CSQPComparator::kLiteral};
    // Counts are name characters, not letters: "an" as one final consumes 1, while a, n and the
    // literal text consume 2 each.
    const int counts[] = {2, 1, 1, 2};
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        EXPECT_EQ(alternatives[i].mode, modes[i]) << i;
        EXPECT_EQ(alternatives[i].count, counts[i]) << i;
    }
    // The second alternative has to hold the single final, not the letter a from the branch before
    // it.
    EXPECT_EQ(alternatives[1].records[0].value, kPyAn);
}

// Every "an" reads as one final or as a, n: the forks stop at 100 alternatives, the main reading of each
// mode is still made, and a text whose branches all fail late stays quick.
TEST_F(ComparatorTest, ForkingStopsAtOneHundredAlternatives) {
    CSQPComparator comparator(Table());
    std::u16string typed;
    // Thirty pairs with two cuts each would give 2 to the power of 30 first-letter readings
    // without a limit.
    for (int i = 0; i < 30; ++i) typed += u"an";
    comparator.SetInputText(typed.c_str());
    const auto& alternatives = comparator.GetAlternatives();
    std::size_t firstLetters = 0;
    bool mainReading = false;
    for (const auto& alternative : alternatives) {
        if (alternative.mode != CSQPComparator::kFirstLetters) continue;
        ++firstLetters;
        // The reading that takes each pair as one final has 30 records; the others split at least
        // one pair and are longer.
        mainReading = mainReading || alternative.count == 30;
    }
    // Each of at most 100 started branches adds at most one reading, and the outermost call adds
    // its own, which explains the extra 1.
    EXPECT_LE(firstLetters, CSQPComparator::kMaxAlternatives + 1);
    EXPECT_GT(firstLetters, 1u);
    EXPECT_TRUE(mainReading);
    std::u16string name;
    // Each 按 needs the final "an" as a whole, so of the first-letter readings only the one without
    // a split can match.
    for (int i = 0; i < 30; ++i) name += u"按";
    int score = 0;
    EXPECT_TRUE(comparator.MatchChar(name.c_str(), &score));
    // 30 characters covered give 30 * 65,536 = 1,966,080.
    EXPECT_EQ(score, 30 << 16);

    std::u16string failing;
    // Each "zh" can be read as zh or as z, h, so first-letter branches start early but fail only
    // at the closing i, which begins no component there. They add no alternatives, so the fork
    // counter is what ends the branching. Full pinyin gives up sooner, as no final starts with z
    // or h.
    for (int i = 0; i < 40; ++i) failing += u"zh";
    failing += u"i";
    comparator.SetInputText(failing.c_str());
    EXPECT_EQ(comparator.GetAlternatives().size(), 1u);  // only the literal text is left
}
