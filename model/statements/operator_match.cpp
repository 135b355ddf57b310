// The tables of the operator match and the keyword look-up's filter, made from the keyword table.
#include "model/statements/operator_match.h"

OPERATORS_BY_FIRST_UNIT::OPERATORS_BY_FIRST_UNIT() {
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
        const KEYWORD_INFO& row = KeywordInfoTable[id];
        List& list = row.name[0] < 128 ? ascii[row.name[0]] : other;
        list.candidates[list.count++] = {&row, row.name[0], row.name[1], IsIdentifierChar(row.name[row.length - 1])};
    }
}

KEYWORD_FIRST_UNITS::KEYWORD_FIRST_UNITS() {
    for (int id = 0; id <= kLangIdLast; ++id) units.set(KeywordInfoTable[id].name[0]);
}
