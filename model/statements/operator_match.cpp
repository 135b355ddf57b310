// The operator rows by their first unit, so that a match tries the few rows that can match, and the first
// units of all rows, so that most names need no look-up.
#include "model/statements/operator_match.h"

#include <bitset>

#include "base/name_rules.h"

namespace {

// The operators' ids by their first unit, in table order: an ASCII unit's own list, one list for the rest.
struct OperatorsByFirstUnit {
    static constexpr int kOperators = kLangIdLastOperator - kLangIdFirstOperator + 1;
    struct List {
        std::uint8_t count = 0;
        std::uint8_t ids[kOperators];
    };
    List ascii[128];
    List other;

    OperatorsByFirstUnit() {
        for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
            const WCHAR first = KeywordInfoTable[id].name[0];
            List& list = first < 128 ? ascii[first] : other;
            list.ids[list.count++] = static_cast<std::uint8_t>(id);
        }
    }
    const List& For(WCHAR first) const { return first < 128 ? ascii[first] : other; }
};

// The units that start the text of a row from 0 to kLangIdLast.
struct KeywordFirstUnits {
    std::bitset<65536> units;

    KeywordFirstUnits() {
        for (int id = 0; id <= kLangIdLast; ++id) units.set(KeywordInfoTable[id].name[0]);
    }
};

}  // namespace

const KEYWORD_INFO* LookupKeywordText(const WCHAR* p, std::int64_t length) {
    static const KeywordFirstUnits firstUnits;
    // A leading blank is trimmed by the look-up: such a text goes to it.
    if (length > 0 && p[0] > u' ' && !firstUnits.units[p[0]]) return nullptr;
    return LookupLangTableEntry(p, length, 0, kLangIdLast);
}

const KEYWORD_INFO* MatchOperatorAt(const WCHAR* p) {
    static const OperatorsByFirstUnit byFirstUnit;
    const OperatorsByFirstUnit::List& candidates = byFirstUnit.For(p[0]);
    for (int k = 0; k < candidates.count; ++k) {
        const KEYWORD_INFO& row = KeywordInfoTable[candidates.ids[k]];
        std::int64_t i = 0;
        while (i < row.length && p[i] == row.name[i]) ++i;
        if (i < row.length) continue;
        if (IsIdentifierChar(row.name[row.length - 1]) && IsIdentifierChar(p[row.length])) continue;
        return &row;
    }
    return nullptr;
}
