// The operator match by first unit against the plain scan of every operator row in table order, on random
// texts made of the operators' own units, name units and blanks.
#include "model/statements/operator_match.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/name_rules.h"

namespace {

const KEYWORD_INFO* PlainMatchAt(const WCHAR* p) {
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
        const KEYWORD_INFO& row = KeywordInfoTable[id];
        if (std::u16string_view(p).substr(0, std::size_t(row.length)) != std::u16string_view(row.name, std::size_t(row.length)))
            continue;
        if (IsIdentifierChar(row.name[row.length - 1]) && IsIdentifierChar(p[row.length])) continue;
        return &row;
    }
    return nullptr;
}

}  // namespace

TEST(OperatorMatch, AgreesWithThePlainScanOfEveryRow) {
    std::set<WCHAR> units = {u'a', u'名', u'1', u' ', u'(', u')', u'_'};
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id)
        for (const WCHAR* c = KeywordInfoTable[id].name; *c; ++c) units.insert(*c);
    const std::vector<WCHAR> alphabet(units.begin(), units.end());
    std::mt19937 random(80);
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        for (std::size_t at = 0; at < text.size(); ++at) {
            const KEYWORD_INFO* expected = PlainMatchAt(text.c_str() + at);
            ASSERT_EQ(MatchOperatorAt(text.c_str() + at), expected) << round << " " << at;
            matched += expected != nullptr;
        }
    }
    EXPECT_GT(matched, 1000);  // the texts met operators often, not only their absence
}

TEST(OperatorMatch, EveryOperatorIsFoundAtItsOwnText) {
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
        const KEYWORD_INFO& row = KeywordInfoTable[id];
        if (!row.name[0] || row.name[0] == u'$') continue;  // rows written in other forms
        const std::u16string text = std::u16string(row.name) + u" x";
        const KEYWORD_INFO* found = MatchOperatorAt(text.c_str());
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found, PlainMatchAt(text.c_str())) << id;
    }
}

TEST(KeywordText, AgreesWithTheTableLookUp) {
    // Texts of every row, pieces and run-ons of them, names no row starts, and blanks around them.
    std::vector<std::u16string> texts = {u"", u" ", u"名字", u"x", u"_a1", u"  如果", u"如果 ", u"\t真"};
    std::set<WCHAR> units = {u'a', u'名', u'1', u' ', u'_', u'甲'};
    for (int id = 0; id <= kLangIdLast; ++id) {
        const std::u16string name = KeywordInfoTable[id].name;
        texts.push_back(name);
        texts.push_back(name + u"x");
        if (name.size() > 1) texts.push_back(name.substr(0, name.size() - 1));
        for (WCHAR c : name) units.insert(c);
    }
    const std::vector<WCHAR> alphabet(units.begin(), units.end());
    std::mt19937 random(81);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int length = 1 + int(random() % 5);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    int found = 0;
    for (const std::u16string& text : texts) {
        const auto length = static_cast<std::int64_t>(text.size());
        const KEYWORD_INFO* expected = LookupLangTableEntry(text.c_str(), length, 0, kLangIdLast);
        ASSERT_EQ(LookupKeywordText(text.c_str(), length), expected) << std::string(text.begin(), text.end());
        found += expected != nullptr;
    }
    EXPECT_GT(found, kLangIdLast);  // every row's own text at least, so both answers were met
}
