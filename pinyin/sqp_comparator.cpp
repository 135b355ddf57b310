// The first-letter and full-pinyin comparator: parsing the typed text into alternatives and matching
// them against the readings of a name.
#include "pinyin/sqp_comparator.h"

#include <algorithm>

#include "pinyin/pinyin_component_table.h"
#include "pinyin/py_global_setting.h"

namespace {

// Cuts the typed text into alternatives once, then tries them in order against each name.
// SetInputText has ParseInput produce first-letter and then full-pinyin readings, adds the literal
// text, and lets CountAlternatives work out how many name characters each consumes. MatchChar
// strips inner underscores if asked, takes the first alternative that fits, and converts its count
// back to the unstripped name. South pronunciation is applied to the typed components during
// parsing and to the name's readings during matching, so after that option changes the text must
// be set again.
bool SameNoCase(const WCHAR* a, const std::u16string& b) {
    for (std::size_t i = 0; i < b.size(); ++i)
        if (FoldAsciiLower(a[i]) != FoldAsciiLower(b[i])) return false;
    return true;
}

std::int64_t TextLength(const WCHAR* text) {
    const WCHAR* end = text;
    while (*end) ++end;
    return end - text;
}

}  // namespace

// The fork counter goes with the list: a leftover count would stop the next text from branching.
void CSQPComparator::ClearAlternatives() {
    m_alternatives.clear();
    m_forks = 0;
}

bool CSQPComparator::SetInputText(const WCHAR* input) {
    ClearAlternatives();
    if (g_pyGlobalSetting.ignore_mid_under_line) input = StripInnerUnderscores(input, m_strippedInput);
    // An empty list is what MatchChar takes as nothing typed, so it then accepts any name.
    if (!input || !*input) return true;
    ParseInput(input, 0, {}, kFirstLetters, 0);
    ParseInput(input, 0, {}, kFullPinyin, 0);
    // The literal reading comes last and does not depend on parsing, so text that no component
    // fits, such as "i", can still match "if".
    m_alternatives.push_back(Alternative{kLiteral, static_cast<std::int32_t>(TextLength(input)), {}, input});
    CountAlternatives();
    return true;
}

// Follows the first fitting row in its own loop and recurses for each further one, so branches are
// stored before the reading they split from. For "an" the row "an" is followed here while "a"
// becomes a branch, which is why a, n precedes "an" in the list.
void CSQPComparator::ParseInput(const WCHAR* text, std::size_t pos, const std::vector<Record>& prefix,
                                int mode, std::int32_t first) {
    std::vector<Record> sequence(prefix);
    if (first) sequence.push_back({kComponent, first});
    const PinyinComponent* rows[8];
    for (;;) {
        // The component just before this position, or 0 at the start and after a literal
        // character; it decides which finals may follow and how the south pronunciation maps.
        const std::int32_t last = !sequence.empty() && sequence.back().kind == kComponent
                                      ? static_cast<std::int32_t>(sequence.back().value)
                                      : 0;
        const bool afterInitial = PinyinComponentKind(last) == 1;
        const char16_t ch = text[pos];
        if (ch < u'a' || ch > u'z') {
            // In full pinyin an initial needs its final, so a literal or the end of the text here
            // discards the reading.
            if (mode == kFullPinyin && afterInitial) return;
            if (!ch) {
                if (!sequence.empty())
                    m_alternatives.push_back(Alternative{mode, 0, std::move(sequence), {}});
                return;
            }
            // Kept as typed. Names have their small ASCII letters raised to capitals in
            // NameReadingAt, so a typed "A" fits both "a" and "A".
            sequence.push_back({kLiteralChar, ch});
            ++pos;
            continue;
        }
        int found = 0;
        for (const PinyinComponent* row = PinyinComponentTable; row->id && found < 8; ++row) {
            // After an initial in full pinyin both sorts of final fit; elsewhere a component must
            // be an initial or a final that stands alone, so "ing" cannot begin a syllable.
            const bool kindFits = mode == kFullPinyin && afterInitial ? row->kind >= 2 : row->kind <= 2;
            std::int64_t i = 0;
            while (i < row->length && text[pos + i] == static_cast<char16_t>(row->text[i])) ++i;
            if (kindFits && i == row->length) rows[found++] = row;
        }
        if (!found) return;
        // Row 0 is left to this call, so its reading goes on even once a limit is reached. Forks
        // are counted besides alternatives because a branch that fails adds no alternative and
        // would otherwise escape the limit.
        for (int r = 1; r < found && m_alternatives.size() < kMaxAlternatives && m_forks < kMaxAlternatives;
             ++r) {
            ++m_forks;
            ParseInput(text, pos + rows[r]->length, sequence, mode, MapSouthPronunciation(rows[r]->id, last));
        }
        sequence.push_back({kComponent, MapSouthPronunciation(rows[0]->id, last)});
        pos += rows[0]->length;
    }
}

void CSQPComparator::CountAlternatives() {
    // Walks backwards so that erasing an element does not shift those still to be visited.
    for (std::size_t i = m_alternatives.size(); i-- > 0;) {
        Alternative& alternative = m_alternatives[i];
        if (alternative.mode == kFirstLetters)
            alternative.count = static_cast<std::int32_t>(alternative.records.size());
        if (alternative.mode != kFullPinyin) continue;
        // pending means an initial is waiting for its final. For "quzheng" the records q, u, zh,
        // eng make two characters, counted at u and at eng.
        bool pending = false, removed = false;
        std::int32_t count = 0;
        for (const Record& record : alternative.records) {
            const bool literal = record.kind == kLiteralChar;
            const int kind = literal ? 0 : PinyinComponentKind(static_cast<std::int32_t>(record.value));
            if (kind == 1) {
                removed = pending;
                pending = true;
            } else if (kind == 2 || literal != pending) {
                pending = false;
                // Reached by a standalone final with or without an initial, by a dependent final
                // after an initial, and by a literal when no initial waits.
                ++count;
            } else {
                removed = true;
            }
            if (removed) break;
        }
        if (removed || pending)
            m_alternatives.erase(m_alternatives.begin() + static_cast<std::ptrdiff_t>(i));
        else
            alternative.count = count;
    }
    // Room for the readings of as many name characters as the longest alternative consumes.
    std::int32_t longest = 0;
    for (const Alternative& alternative : m_alternatives) longest = std::max(longest, alternative.count);
    if (m_nameReadings.size() < static_cast<std::size_t>(longest)) m_nameReadings.resize(longest);
}

void CSQPComparator::BeginNameReadings(const WCHAR* name) {
    // Only the pointer is kept, so the text must stay in place until matching ends. Resetting the
    // count is enough to retire the old entries.
    m_readingName = name;
    m_builtReadings = 0;
}

const CSQPComparator::NameChar& CSQPComparator::NameReadingAt(std::size_t index) {
    // Growing the vector can move its entries, so a returned reference holds only until the next
    // call.
    if (index >= m_nameReadings.size()) m_nameReadings.resize(index + 1);
    const bool south = g_pyGlobalSetting.enable_south_pronunciation != 0;
    for (; m_builtReadings <= index; ++m_builtReadings) {
        const char16_t code = m_readingName[m_builtReadings];
        NameChar& entry = m_nameReadings[m_builtReadings];
        entry.code = code >= u'a' && code <= u'z' ? static_cast<char16_t>(code - u'a' + u'A') : code;
        entry.count = static_cast<std::uint16_t>(m_table ? m_table->GetReadings(code, entry.words) : 0);
        if (south)
            for (int i = 0; i < entry.count; ++i) entry.words[i] = MapSouthReading(entry.words[i]);
    }
    return m_nameReadings[index];
}

// The alternative consumes exactly its count of name characters, no more than the name holds.
bool CSQPComparator::FitsComponents(const Alternative& alternative) {
    const std::vector<Record>& records = alternative.records;
    std::size_t index = 0;
    // position steps through name characters and index through records; they drift apart when an
    // initial and its final share one character.
    for (std::size_t position = 0; index < records.size(); ++position, ++index) {
        const NameChar& ch = NameReadingAt(position);
        const Record& record = records[index];
        if (record.kind == kLiteralChar) {
            if (record.value != ch.code) return false;
            continue;
        }
        const std::int32_t id = static_cast<std::int32_t>(record.value);
        // A component needs a character that has readings, and a final that depends on an initial
        // cannot start one.
        if (id < 1 || id > kPyLastSyllableFinal || ch.count == 0) return false;
        bool fits = false;
        if (alternative.mode == kFullPinyin) {
            std::uint16_t word = MakePinyinReading(id, 0);
            if (id <= kPyLastInitial && index + 1 < records.size()) {
                // The pair is one reading word and the final is consumed with it.
                // CountAlternatives has already dropped readings whose initial lacks a final.
                word = MakePinyinReading(id, static_cast<std::int32_t>(records[index + 1].value));
                ++index;
            }
            for (int i = 0; i < ch.count; ++i) fits = fits || ch.words[i] == word;
        } else {
            // An initial is compared with the low byte alone, whatever final follows. A lone final
            // must equal the whole reading, so "a" does not fit 按 but "an" does.
            for (int i = 0; i < ch.count; ++i)
                fits = fits || (id <= kPyLastInitial ? FoldRetroflex(ch.words[i] & 0xFF) == FoldRetroflex(id)
                                                     : ch.words[i] == id);
        }
        if (!fits) return false;
    }
    return true;
}

std::int64_t CSQPComparator::MatchAlternatives(const WCHAR* name, std::int64_t length) {
    BeginNameReadings(name);
    for (const Alternative& alternative : m_alternatives) {
        // Skipping alternatives longer than the name keeps the comparisons below from reading past
        // its end.
        if (alternative.count > length) continue;
        const bool fits =
            alternative.mode == kLiteral ? SameNoCase(name, alternative.text) : FitsComponents(alternative);
        if (fits) return alternative.count;
    }
    return -1;
}

bool CSQPComparator::MatchChar(const WCHAR* name, int* score) {
    if (score) *score = 0;
    if (m_alternatives.empty()) return true;
    // Stripping keeps the first character: the gate may look at the name itself, before any work.
    if (!PassesNameGate(name)) return false;
    std::int64_t length = 0;
    const WCHAR* s = name;
    if (g_pyGlobalSetting.ignore_mid_under_line)
        s = StripInnerUnderscores(name, m_strippedName, &length);
    else
        length = TextLength(name);
    std::int64_t covered = MatchAlternatives(s, length);
    if (covered < 0) return false;
    // Adds the skipped underscores back. "jb" on "局_变量1" covers 2 stripped characters; the
    // underscore at index 1 lies before that end, so the result is 3. One at or beyond the end
    // stops the loop, so "j" stays at 1.
    if (s != name) {
        const WCHAR* p = name;
        while (*p == u'_') ++p;
        for (; *p; ++p) {
            if (*p != u'_') continue;
            if (p - name >= covered) break;
            ++covered;
        }
    }
    if (score && covered > 0) *score = static_cast<int>(covered << 16);
    return true;
}
