// The tables of the operator match and the keyword look-up, made from the keyword table.
#include "model/statements/operator_match.h"

#include <algorithm>

OPERATORS_BY_FIRST_UNIT::OPERATORS_BY_FIRST_UNIT() {
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
        const KEYWORD_INFO& row = KeywordInfoTable[id];
        List& list = row.name[0] < 128 ? ascii[row.name[0]] : other;
        list.candidates[list.count++] = {&row, row.name[0], row.name[1], IsIdentifierChar(row.name[row.length - 1])};
    }
}

KEYWORDS_BY_FIRST_UNIT::KEYWORDS_BY_FIRST_UNIT() {
    for (int id = 0; id <= kLangIdLast; ++id) {
        const KEYWORD_INFO& row = KeywordInfoTable[id];
        rows[static_cast<std::size_t>(id)] = {row.name[0], row.length, &row};
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.first < b.first; });
    for (std::size_t k = rows.size(); k-- > 0;) startOf[rows[k].first] = static_cast<std::uint8_t>(k + 1);
}
