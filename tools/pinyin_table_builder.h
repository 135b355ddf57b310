// Building the packed pinyin table from Unihan data: tone-free syllables split into pinyin components,
// the readings chosen for each GB 2312 character of U+4E00..U+9FA5, and the packed bytes.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The syllable with its tone marks removed and ü written u, lower-case ASCII; empty when it holds a
// letter outside pinyin (ê, or anything not a to z after the marks are gone).
std::string StripPinyinTones(std::string_view syllable);

// The reading word of a tone-free syllable: an initial (longest first) with a final, or a final that is a
// syllable alone; 0 when the components cannot express it (m, n, ng, hng, a stray letter).
std::uint16_t SplitPinyinSyllable(std::string_view syllable);

// The reading words of one Unihan reading field ("page.pos:reading,reading ..." tokens or plain readings
// separated by blanks), in order, without repeats and without syllables that cannot be expressed; at
// most three.
std::vector<std::uint16_t> ReadingWordsOf(std::string_view field);

// What the generator keeps of the Unihan files, for the characters U+4E00..U+9FA5.
struct UnihanPinyinSource {
    std::set<char32_t> gb2312;                                        // characters with kGB0
    std::map<char32_t, std::map<std::string, std::string>> readings;  // field name -> value
};

// Adds the lines of a Unihan file ("U+XXXX<TAB>field<TAB>value") that matter to the table.
void ReadUnihanLines(std::string_view text, UnihanPinyinSource& source);

// The readings of every character of the range, in code-point order: empty for a character outside
// GB 2312; else from kXHC1983, else kHanyuPinyin, else kMandarin.
std::vector<std::vector<std::uint16_t>> ChooseReadings(const UnihanPinyinSource& source);

// The packed table of per-character readings (one vector per character of U+4E00..U+9FA5).
std::vector<std::uint8_t> PackPinyinTable(const std::vector<std::vector<std::uint16_t>>& readings);

// The whole content of a bzip2-compressed file; false with a message when it cannot be read.
bool ReadBzip2File(const std::string& path, std::string& text, std::string& error);
