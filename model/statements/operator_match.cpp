// The operator rows by their first unit, so that a match tries the few rows that can match.
#include "model/statements/operator_match.h"

#include <cstdint>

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

}  // namespace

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
