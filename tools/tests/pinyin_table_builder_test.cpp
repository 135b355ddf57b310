// The pinyin table generator: tone stripping, syllable splitting, reading choice and packing, and the
// table the build generated checked against the Unihan data it came from.
#include "tools/pinyin_table_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pinyin/pinyin_table_format.h"
#include "tests/support/scratch_folder.h"

namespace {

// Builds a reading word with the first component in the low byte and the final in the high byte:
// Word(1, 40) is 1 | 40 << 8 = 0x2801, the word for zhong.
std::uint16_t Word(int first, int final) { return static_cast<std::uint16_t>(first | final << 8); }

// Reads a little-endian word whatever the byte order of the host: the bytes 01 28 give 0x2801.
std::uint16_t WordAt(const std::vector<std::uint8_t>& table, std::size_t offset) {
    return static_cast<std::uint16_t>(table[offset] | table[offset + 1] << 8);
}

// The low word comes first, so the four bytes are little-endian as a whole.
std::int32_t Int32At(const std::vector<std::uint8_t>& table, std::size_t offset) {
    return static_cast<std::int32_t>(WordAt(table, offset) | WordAt(table, offset + 2) << 16);
}

}  // namespace

// The m case carries a combining macron (CC 84) instead of a precomposed letter, so both spellings
// of a tone mark are covered. A capital letter is refused and not folded, which is why Zhong gives
// an empty string.
TEST(PinyinTableBuilder, StripsTonesAndRefusesLettersOutsidePinyin) {
    const struct {
        const char* syllable;
        const char* plain;
    } cases[] = {
        {"zhōng", "zhong"}, {"lüè", "lue"}, {"nǚ", "nu"}, {"xíng", "xing"},   {"ǎi", "ai"},
        {"èr", "er"},       {"ê", ""},      {"ế", ""},    {"m\xCC\x84", "m"}, {"Zhong", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripPinyinTones(c.syllable), c.plain) << c.syllable;
}

// A final that is a syllable alone takes the low byte and leaves the high byte 0: an is 0x001A,
// component 26. An initial without a final (zh) and a final that needs an initial (iu) both give
// 0.
TEST(PinyinTableBuilder, SplitsSyllablesIntoComponents) {
    const struct {
        const char* syllable;
        std::uint16_t word;
    } cases[] = {
        {"zhong", 0x2801},
        {"an", 0x001A},
        {"guo", Word(12, 53)},
        {"ju", Word(15, 55)},
        {"lue", Word(11, 48)},
        {"er", Word(30, 0)},
        {"yi", Word(22, 54)},
        {"wu", Word(23, 55)},
        {"yo", Word(22, 34)},
        {"shuang", Word(3, 36)},
        {"a", Word(33, 0)},
        {"m", 0},
        {"n", 0},
        {"ng", 0},
        {"hng", 0},
        {"hm", 0},
        {"zh", 0},
        {"", 0},
        {"v", 0},
        {"iu", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitPinyinSyllable(c.syllable), c.word) << c.syllable;
}

// Repeats are judged after the tones are gone: zhōng and zhòng become one word, and hé, hè, hú,
// huó leave the three words he, hu, huo. In the list ń, ňg, ēn only en can be expressed, so the
// others vanish without taking a place.
TEST(PinyinTableBuilder, ReadingFieldsKeepOrderDropRepeatsAndKeepThree) {
    const struct {
        const char* field;
        std::vector<std::uint16_t> words;
    } cases[] = {
        {"1494.100:zhōng 1501.040:zhòng", {0x2801}},
        {"0684.060:le 0711.150:liǎo 0712.070:liào", {Word(11, 35), Word(11, 43)}},
        {"0453.060:hé 0455.130:hè 0474.120:hú 0510.010:huó", {Word(14, 35), Word(14, 55), Word(14, 53)}},
        {"10019.020,10019.030:ń,ňg,ēn", {Word(31, 0)}},
        {"hng m", {}},
        {"zhǎng", {Word(1, 24)}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingWordsOf(c.field), c.words) << c.field;
}

TEST(PinyinTableBuilder, PacksSingleReadingsInPlaceAndSeveralInRecords) {
    // Only the first, second and last characters get readings, so both ends of the character words
    // and the start of the records are tested.
    std::vector<std::vector<std::uint16_t>> readings(kPinyinCharCount);
    readings[0] = {0x2801};
    readings[1] = {Word(2, 24), Word(1, 24)};
    readings[kPinyinCharCount - 1] = {Word(14, 35), Word(14, 55), Word(14, 53)};
    const std::vector<std::uint8_t> table = PackPinyinTable(readings);
    // Only a character with several readings needs a record, so three characters with readings
    // make two records.
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kPinyinRecordsOffset + 2 * kPinyinRecordBytes));
    EXPECT_EQ(Int32At(table, 0), kPinyinTableMagic);
    EXPECT_EQ(Int32At(table, 4), 2);
    EXPECT_EQ(WordAt(table, 8), 0x2801);
    // For several readings the word holds the flag and a record number. Records are numbered in
    // character order, so this one is 0 and the last character's is 1.
    EXPECT_EQ(WordAt(table, 10), kPinyinRecordFlag | 0);
    // A character without a reading has the word 0.
    EXPECT_EQ(WordAt(table, 12), 0);
    EXPECT_EQ(WordAt(table, kPinyinRecordsOffset - 2), kPinyinRecordFlag | 1);
    // A record has three words, so two readings are filled up with a 0 and the second record
    // begins at the fourth word.
    const std::vector<std::uint16_t> records = {Word(2, 24),  Word(1, 24),  0,
                                                Word(14, 35), Word(14, 55), Word(14, 53)};
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(WordAt(table, kPinyinRecordsOffset + 2 * i), records[i]) << i;
}

TEST(PinyinTableBuilder, ReadsUnihanLinesOfTheRangeOnly) {
    UnihanPinyinSource source;
    // U+4DFF and U+9FA6 lie one step outside the range on either side. The text also has a
    // comment, a CR LF line end, a field the table does not use and a last line without tabs, none
    // of which may leave a trace in the source.
    ReadUnihanLines(
        "# comment\nU+4E2D\tkGB0\t5448\r\nU+4E2D\tkXHC1983\t1494.100:zhōng\n"
        "U+4DFF\tkGB0\t1\nU+9FA6\tkMandarin\tyī\nU+4E2E\tkMandarin\tyī\nU+4E2E\tkTotalStrokes\t5\nbroken",
        source);
    EXPECT_EQ(source.gb2312, (std::set<char32_t>{0x4E2D}));
    // Counted before the lookups below, because operator[] on a map would add a missing character
    // and hide the error.
    ASSERT_EQ(source.readings.size(), 2u);
    EXPECT_EQ(source.readings[0x4E2D]["kXHC1983"], "1494.100:zhōng");
    EXPECT_EQ(source.readings[0x4E2E].size(), 1u);
    // Only GB 2312 characters get readings; kXHC1983 before kHanyuPinyin before kMandarin.
    source.readings[0x4E2D]["kMandarin"] = "zhòng";
    source.readings[0x4E2D]["kHanyuPinyin"] = "10028.100:chóng";
    const auto chosen = ChooseReadings(source);
    EXPECT_EQ(chosen[0x4E2D - kPinyinFirstChar], std::vector<std::uint16_t>{0x2801});
    // U+4E2E has a kMandarin reading but no kGB0 line, so it gets nothing.
    EXPECT_TRUE(chosen[0x4E2E - kPinyinFirstChar].empty());
    // With kXHC1983 gone, chóng must win. It differs from kMandarin's zhòng in its letters and not
    // just its tone, so the result shows which field was used.
    source.readings[0x4E2D].erase("kXHC1983");
    EXPECT_EQ(ChooseReadings(source)[0x4E2D - kPinyinFirstChar], std::vector<std::uint16_t>{Word(2, 40)});
}

TEST(PinyinTableBuilder, RefusesFilesThatAreNotBzip2) {
    ScratchFolder folder;
    const auto plain = folder.OsFile("plain.txt.bz2");
    std::ofstream(plain) << "U+4E2D\tkGB0\t5448\n";
    std::string text, error;
    EXPECT_FALSE(ReadBzip2File(plain.string(), text, error));
    EXPECT_NE(error.find("plain.txt.bz2"), std::string::npos) << error;
    // Cleared so that the next check cannot be met by the message of the first failure.
    error.clear();
    EXPECT_FALSE(ReadBzip2File(folder.OsFile("absent.bz2").string(), text, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The build's table is exactly what the Unihan data gives: N and the size follow the data.
TEST(PinyinTableBuilder, GeneratedTableFollowsTheUnihanData) {
    UnihanPinyinSource source;
    // Both files go into one source, as in the generator, so the choice below works on the same
    // data as the build.
    for (const char* name : {"Unihan_Readings.txt.bz2", "Unihan_OtherMappings.txt.bz2"}) {
        std::string text, error;
        const std::filesystem::path path = std::filesystem::path(QUARR_UNIHAN_DIR) / name;
        ASSERT_TRUE(ReadBzip2File(path.string(), text, error)) << error;
        ReadUnihanLines(text, source);
    }
    const auto readings = ChooseReadings(source);
    std::int64_t withReading = 0, multi = 0;
    for (const auto& words : readings) {
        withReading += !words.empty();
        multi += words.size() > 1;
        // The low byte holds the first component and is never 0 in a real reading, which leaves
        // the word 0 free to mean no reading.
        for (std::uint16_t word : words) EXPECT_NE(word & 0xFF, 0);
    }
    EXPECT_GT(withReading, 6700);
    // GB 2312 has 6763 Chinese characters, so more would mean that characters outside it got
    // readings. The lower bound leaves room for a few without a usable one.
    EXPECT_LE(withReading, 6763);
    // The last five characters of the range, U+9FA1 to U+9FA5, are outside GB 2312 and must stay
    // empty.
    for (char32_t cp = 0x9FA1; cp <= kPinyinLastChar; ++cp)
        EXPECT_TRUE(readings[cp - kPinyinFirstChar].empty());

    const std::vector<std::uint8_t> packed = PackPinyinTable(readings);
    // The number at offset 4 is the count of records, one for each character with more than one
    // reading.
    EXPECT_EQ(Int32At(packed, 4), multi);
    EXPECT_EQ(static_cast<std::int64_t>(packed.size()), kPinyinRecordsOffset + kPinyinRecordBytes * multi);
    std::ifstream in(QUARR_PINYIN_TABLE_FILE, std::ios::binary);
    // The empty braces stand for the end iterator. If the file cannot be opened the vector is
    // empty and the comparison fails.
    const std::vector<std::uint8_t> built{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(built, packed);
}
