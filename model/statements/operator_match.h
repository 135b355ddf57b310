// Finding the keyword-table rows a statement line's tokeniser reads: the operator written at a place, and
// the row a name is the text of. Both are asked once per token: their first-unit filters are inline, the
// tables behind them made once, at first use.
#pragma once

#include <bitset>
#include <cstdint>

#include "base/lang_table.h"
#include "base/name_rules.h"

// The operators by their first unit, in table order: an ASCII unit's own list, one list for the rest. A
// candidate keeps what its match looks at, so that most matches read no row.
struct OPERATORS_BY_FIRST_UNIT {
    static constexpr int kOperators = kLangIdLastOperator - kLangIdFirstOperator + 1;
    struct Candidate {
        const KEYWORD_INFO* row;
        WCHAR first;
        WCHAR second;   // 0 for a row of one unit
        bool endsWord;  // the text ends in a name unit: it must not run on into a name
        // The row's text starts at p and does not run on into a name there.
        bool MatchesAt(const WCHAR* p) const {
            if (p[0] != first) return false;
            const std::int64_t length = row->length;
            if (length > 1) {
                if (p[1] != second) return false;
                for (std::int64_t i = 2; i < length; ++i)
                    if (p[i] != row->name[i]) return false;
            }
            return !endsWord || !IsIdentifierChar(p[length]);
        }
    };
    struct List {
        std::uint8_t count = 0;
        Candidate candidates[kOperators];
    };
    List ascii[128];
    List other;

    OPERATORS_BY_FIRST_UNIT();
    const List& For(WCHAR first) const { return first < 128 ? ascii[first] : other; }
};

// The units that start the text of a row from 0 to kLangIdLast.
struct KEYWORD_FIRST_UNITS {
    std::bitset<65536> units;

    KEYWORD_FIRST_UNITS();
};

// The keyword-table row of the operator written at p (a terminated text), or null: the first row in table
// order whose text p starts with, where a word operator does not run on into a name.
inline const KEYWORD_INFO* MatchOperatorAt(const WCHAR* p) {
    static const OPERATORS_BY_FIRST_UNIT byFirstUnit;
    const OPERATORS_BY_FIRST_UNIT::List& list = byFirstUnit.For(p[0]);
    for (int k = 0; k < list.count; ++k)
        if (list.candidates[k].MatchesAt(p)) return list.candidates[k].row;
    return nullptr;
}

// The row among 0 to kLangIdLast whose text is [p, p + length), as LookupLangTableEntry finds it; a text
// whose first unit starts no row's text is answered without a look-up.
inline const KEYWORD_INFO* LookupKeywordText(const WCHAR* p, std::int64_t length) {
    static const KEYWORD_FIRST_UNITS firstUnits;
    // A leading blank is trimmed by the look-up: such a text goes to it.
    if (length > 0 && p[0] > u' ' && !firstUnits.units[p[0]]) return nullptr;
    return LookupLangTableEntry(p, length, 0, kLangIdLast);
}
