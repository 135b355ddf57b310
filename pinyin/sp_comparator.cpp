// The first-letter comparator: typed first letters of pinyin readings against Chinese names.
#include "pinyin/sp_comparator.h"

#include "pinyin/pinyin_component_table.h"
#include "pinyin/py_global_setting.h"

// Matches typed first letters in one forward walk over the name, without backtracking.
// SetInputText keeps a copy of the text, MatchChar applies the name gate, and MatchInitials
// compares character by character, asking ReadingStartsWith when the characters differ. The
// options are read anew for each match, so changing them needs no new SetInputText.
CSPComparator::CSPComparator(const CPinyinTable* table) : CPinyinComparator(table) { m_typed.SetStep(254); }

bool CSPComparator::SetInputText(const WCHAR* input) {
    // Size 0 is how MatchChar recognises that nothing is typed, so the old text must go before the
    // early return.
    m_typed.EmptyKeepingBlock();
    if (!input || !*input) return true;
    const WCHAR* end = input;
    while (*end) ++end;
    // The extra character is the terminator, at which MatchInitials stops.
    m_typed.Append(input, (end - input + 1) * sizeof(WCHAR));
    return true;
}

bool CSPComparator::MatchChar(const WCHAR* name, int* score) {
    if (score) *score = 0;
    if (!m_typed.GetSize()) return true;
    if (!PassesNameGate(name)) return false;
    const std::int64_t covered = MatchInitials(reinterpret_cast<const WCHAR*>(m_typed.GetData()), name);
    if (covered < 0) return false;
    if (score && covered > 0) *score = static_cast<int>(covered << 16);
    return true;
}

std::int64_t CSPComparator::MatchInitials(const WCHAR* typed, const WCHAR* name) const {
    const bool ignoreUnderscores = g_pyGlobalSetting.ignore_mid_under_line != 0;
    const bool south = g_pyGlobalSetting.enable_south_pronunciation != 0;
    const WCHAR* t = typed;
    const WCHAR* n = name;
    // Leading underscores must agree in number even when inner ones are ignored: "_a" against
    // "__按" leaves an underscore in the name and fails.
    for (; *t == u'_'; ++t, ++n)
        if (*n != u'_') return -1;
    if (*n == u'_') return -1;
    for (;;) {
        if (ignoreUnderscores)
            while (*t == u'_') ++t;
        // The typed end is tested before the name's underscores are skipped, so "j" on "局_变量1"
        // covers 1 character, not 2.
        if (!*t) return n - name;
        if (ignoreUnderscores)
            while (*n == u'_') ++n;
        if (!*n) return -1;
        char16_t letter = FoldAsciiLower(*t++);
        const char16_t ch = *n++;
        if (letter == FoldAsciiLower(ch)) continue;
        if (letter < u'a' || letter > u'z') return -1;
        // Typed n becomes l here and a reading's n becomes l in ReadingStartsWith, so the two
        // sounds meet in both directions.
        if (south && letter == u'n') letter = u'l';
        if (!ReadingStartsWith(ch, letter, south)) return -1;
    }
}

bool CSPComparator::ReadingStartsWith(char16_t ch, char16_t letter, bool south) const {
    std::uint16_t words[kPinyinMaxReadings];
    const int count = m_table ? m_table->GetReadings(ch, words) : 0;
    for (int i = 0; i < count; ++i) {
        // The low byte holds the initial or lone final, which is enough to give the first letter.
        const PinyinComponent* component = FindPinyinComponent(words[i] & 0xFF);
        if (!component) continue;
        const bool isN = component->length == 1 && component->text[0] == 'n';
        if ((south && isN ? u'l' : static_cast<char16_t>(component->text[0])) == letter) return true;
    }
    return false;
}
