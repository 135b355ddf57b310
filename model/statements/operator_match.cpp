// The operator rows by their first unit, so that a match tries the few rows that can match, and the first
// units of all rows, so that most names need no look-up.
#include "model/statements/operator_match.h"

#include <bitset>

#include "base/name_rules.h"

namespace {

// The operators by their first unit, in table order: an ASCII unit's own list, one list for the rest. A
// candidate keeps what its match looks at, so that most matches read no row.
struct OperatorsByFirstUnit {
    static constexpr int kOperators = kLangIdLastOperator - kLangIdFirstOperator + 1;
    struct Candidate {
        const KEYWORD_INFO* row;
        WCHAR first;
        WCHAR second;   // 0 for a row of one unit
        bool endsWord;  // the text ends in a name unit: it must not run on into a name
    };
    struct List {
        std::uint8_t count = 0;
        Candidate candidates[kOperators];
    };
    List ascii[128];
    List other;

    OperatorsByFirstUnit() {
        for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
            const KEYWORD_INFO& row = KeywordInfoTable[id];
            List& list = row.name[0] < 128 ? ascii[row.name[0]] : other;
            list.candidates[list.count++] = {&row, row.name[0], row.name[1],
                                             IsIdentifierChar(row.name[row.length - 1])};
        }
    }
    const List& For(WCHAR first) const { return first < 128 ? ascii[first] : other; }
};

// The text of the candidate's row starts at p and does not run on into a name there.
bool MatchesAt(const OperatorsByFirstUnit::Candidate& candidate, const WCHAR* p) {
    if (p[0] != candidate.first) return false;
    const std::int64_t length = candidate.row->length;
    if (length > 1) {
        if (p[1] != candidate.second) return false;
        for (std::int64_t i = 2; i < length; ++i)
            if (p[i] != candidate.row->name[i]) return false;
    }
    return !candidate.endsWord || !IsIdentifierChar(p[length]);
}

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
    const OperatorsByFirstUnit::List& list = byFirstUnit.For(p[0]);
    for (int k = 0; k < list.count; ++k)
        if (MatchesAt(list.candidates[k], p)) return list.candidates[k].row;
    return nullptr;
}
