// The pinyin table generator's steps: tone stripping, syllable splitting, reading choice, packing and
// reading the bzip2-compressed Unihan files.
#include "tools/pinyin_table_builder.h"

#include <bzlib.h>

#include <cstdio>
#include <memory>

#include "pinyin/pinyin_component_table.h"
#include "pinyin/pinyin_table_format.h"

namespace {

// The next code point of UTF-8 text at pos (pos moves past it); 0xFFFD for a broken sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    // The lead byte gives the number of bytes that follow; 0x80 to 0xBF can only continue a
    // character and give -1. That case is tested first below, before extra is added to pos.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || pos + extra > text.size()) return 0xFFFD;
    // The shift leaves the lead byte's payload: 5 bits for one extra byte, 4 for two, 3 for three.
    // For C7 8E this is 7, and 7 * 64 + 0x0E gives 0x01CE.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// The plain vowel of a toned vowel (ü and its tones give u), or 0.
char PlainVowel(char32_t cp) {
    static const struct {
        char32_t marked;
        char plain;
    } kVowels[] = {
        {0x0101, 'a'}, {0x00E1, 'a'}, {0x01CE, 'a'}, {0x00E0, 'a'}, {0x0113, 'e'},
        {0x00E9, 'e'}, {0x011B, 'e'}, {0x00E8, 'e'}, {0x012B, 'i'}, {0x00ED, 'i'},
        {0x01D0, 'i'}, {0x00EC, 'i'}, {0x014D, 'o'}, {0x00F3, 'o'}, {0x01D2, 'o'},
        {0x00F2, 'o'}, {0x016B, 'u'}, {0x00FA, 'u'}, {0x01D4, 'u'}, {0x00F9, 'u'},
        {0x00FC, 'u'}, {0x01D6, 'u'}, {0x01D8, 'u'}, {0x01DA, 'u'}, {0x01DC, 'u'},
    };
    for (const auto& vowel : kVowels)
        if (vowel.marked == cp) return vowel.plain;
    return 0;
}

// The final of kind 2 or 3 whose text is exactly the rest, or 0.
std::int32_t FinalId(std::string_view rest, bool afterInitial) {
    // The table ends with a row whose id is 0, which is why 0 can also mean that no final matched.
    // Kind 3 finals count only after an initial.
    for (const PinyinComponent* row = PinyinComponentTable; row->id; ++row) {
        const bool kindFits = row->kind == 2 || (afterInitial && row->kind == 3);
        if (kindFits && rest == row->text) return row->id;
    }
    return 0;
}

std::uint32_t ParseHex(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Lower-case digits are refused too. One bad digit voids the whole number, and an empty
        // text also gives 0.
        if (digit < 0) return 0;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::string StripPinyinTones(std::string_view syllable) {
    std::string plain;
    for (std::size_t pos = 0; pos < syllable.size();) {
        // This call moves pos, so the loop header has no step. For "hǎo" it yields h, 0x01CE and
        // o, and the result is "hao".
        const char32_t cp = NextCodePoint(syllable, pos);
        if (cp >= 'a' && cp <= 'z') {
            plain += static_cast<char>(cp);
        } else if (char vowel = PlainVowel(cp)) {
            plain += vowel;
        } else if (cp < 0x0300 || cp > 0x036F) {  // combining tone marks are dropped, all else refused
            // One foreign character voids the whole syllable, capitals and digits included. Broken
            // UTF-8 ends here as well, because 0xFFFD lies above the combining range.
            return "";
        }
    }
    return plain;
}

std::uint16_t SplitPinyinSyllable(std::string_view syllable) {
    // The scan stops at the first row of another kind, so the initials must stand at the head of
    // the table.
    for (const PinyinComponent* row = PinyinComponentTable; row->kind == 1; ++row) {
        if (!syllable.starts_with(row->text)) continue;
        // The first initial that fits decides, and no later one is tried, so the order of the rows
        // matters: with z ahead of zh, "zhang" would be cut into z and "hang".
        const std::int32_t final = FinalId(syllable.substr(row->length), true);
        return final ? MakePinyinReading(row->id, final) : 0;
    }
    // Without an initial the whole syllable must be a final of kind 2, and its id takes the first
    // place in the reading.
    return MakePinyinReading(FinalId(syllable, false), 0);
}

std::vector<std::uint16_t> ReadingWordsOf(std::string_view field) {
    std::vector<std::uint16_t> words;
    std::size_t start = 0;
    while (start < field.size()) {
        std::size_t end = field.find(' ', start);
        if (end == std::string_view::npos) end = field.size();
        std::string_view token = field.substr(start, end - start);
        start = end + 1;
        // What stands before the colon is a position in a dictionary, not a reading. From
        // "12.030:hǎo,hào" the part "hǎo,hào" is left, and as both lose their tones, the field
        // gives one word.
        if (const std::size_t colon = token.find(':'); colon != std::string_view::npos)
            token = token.substr(colon + 1);
        while (!token.empty()) {
            std::size_t comma = token.find(',');
            if (comma == std::string_view::npos) comma = token.size();
            const std::uint16_t word = SplitPinyinSyllable(StripPinyinTones(token.substr(0, comma)));
            // The last item has no comma, so comma + 1 would lie past the end and substr would
            // throw; the minimum leaves an empty token and ends the loop.
            token = token.substr(std::min(comma + 1, token.size()));
            bool repeated = false;
            for (std::uint16_t known : words) repeated = repeated || known == word;
            // Unreadable syllables give 0 and are left out. Words keep the order of the field, and
            // those beyond the maximum are dropped.
            if (word && !repeated && words.size() < kPinyinMaxReadings) words.push_back(word);
        }
    }
    return words;
}

void ReadUnihanLines(std::string_view text, UnihanPinyinSource& source) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab1 = line.find('\t');
        // A missing first tab is passed on as it is, because npos + 1 would wrap to 0 and start
        // the search again from the beginning.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (!line.starts_with("U+") || tab2 == std::string_view::npos) continue;
        // The "U+" test above guarantees that tab1 is at least 2, so the length cannot wrap. In
        // "U+4E00" followed by a tab, tab1 is 6 and the four digits are taken.
        const char32_t cp = ParseHex(line.substr(2, tab1 - 2));
        // ChooseReadings uses the distance from kPinyinFirstChar as an index, so nothing outside
        // the range may enter source.
        if (cp < kPinyinFirstChar || cp > kPinyinLastChar) continue;
        const std::string_view field = line.substr(tab1 + 1, tab2 - tab1 - 1);
        std::string_view value = line.substr(tab2 + 1);
        if (value.ends_with('\r')) value.remove_suffix(1);
        if (field == "kGB0")
            source.gb2312.insert(cp);
        else if (field == "kXHC1983" || field == "kHanyuPinyin" || field == "kMandarin")
            source.readings[cp][std::string(field)] = value;
    }
}

std::vector<std::vector<std::uint16_t>> ChooseReadings(const UnihanPinyinSource& source) {
    std::vector<std::vector<std::uint16_t>> chosen(kPinyinCharCount);
    for (char32_t cp : source.gb2312) {
        const auto found = source.readings.find(cp);
        if (found == source.readings.end()) continue;
        // The order is the preference: the first field present supplies all the readings, and
        // later ones are not merged in.
        for (const char* field : {"kXHC1983", "kHanyuPinyin", "kMandarin"}) {
            const auto value = found->second.find(field);
            if (value == found->second.end()) continue;
            chosen[cp - kPinyinFirstChar] = ReadingWordsOf(value->second);
            break;
        }
    }
    return chosen;
}

std::vector<std::uint8_t> PackPinyinTable(const std::vector<std::vector<std::uint16_t>>& readings) {
    std::vector<std::uint8_t> entries, records;
    const auto putWord = [](std::vector<std::uint8_t>& out, std::uint32_t word) {
        out.push_back(static_cast<std::uint8_t>(word & 0xFF));
        // Only the low 16 bits of a word are kept, low byte first, so the record flag and a
        // record's number must fit into them together.
        out.push_back(static_cast<std::uint8_t>(word >> 8));
    };
    std::uint32_t recordCount = 0;
    for (std::int64_t i = 0; i < kPinyinCharCount; ++i) {
        // A readings list shorter than the character range is allowed; the characters beyond its
        // end get an entry of 0.
        const std::vector<std::uint16_t>* words =
            i < static_cast<std::int64_t>(readings.size()) ? &readings[i] : nullptr;
        if (!words || words->empty()) {
            putWord(entries, 0);
        } else if (words->size() == 1) {
            putWord(entries, (*words)[0]);
        } else {
            // The entry holds the record's number, counted from 0, instead of a reading. Records
            // are padded with zeros to kPinyinMaxReadings words, so the number alone gives a
            // record's place.
            putWord(entries, kPinyinRecordFlag | recordCount++);
            for (int k = 0; k < kPinyinMaxReadings; ++k)
                putWord(records, k < static_cast<int>(words->size()) ? (*words)[k] : 0);
        }
    }
    std::vector<std::uint8_t> table;
    // The header is two 32-bit values, low byte first. Entries and records were collected apart
    // because the record count stands ahead of them and is known only after the loop.
    for (std::uint32_t v : {static_cast<std::uint32_t>(kPinyinTableMagic), recordCount})
        for (int b = 0; b < 4; ++b) table.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    table.insert(table.end(), entries.begin(), entries.end());
    table.insert(table.end(), records.begin(), records.end());
    return table;
}

bool ReadBzip2File(const std::string& path, std::string& text, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    int status = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&status, file.get(), 0, 0, nullptr, 0);
    char buffer[1 << 16];
    while (status == BZ_OK) {
        const int n = BZ2_bzRead(&status, bz, buffer, sizeof buffer);
        // The call that reports the end of the stream can still deliver bytes, so that status
        // counts as good too. Text is appended to, not replaced, and keeps what was decoded if a
        // later block fails.
        if ((status == BZ_OK || status == BZ_STREAM_END) && n > 0) text.append(buffer, n);
    }
    // Passing no status pointer keeps the reading status for the test below. This does not close
    // the FILE, which file does on return.
    BZ2_bzReadClose(nullptr, bz);
    if (status != BZ_STREAM_END) {
        error = "cannot decompress " + path + " (bzip2 status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}
