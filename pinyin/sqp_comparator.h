// CSQPComparator: the first-letter and full-pinyin comparator: the typed text is read every way it cuts
// into pinyin components (first letters, whole syllables, literal characters), and a name matches when
// one of these readings fits its first characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/mem.h"
#include "pinyin/pinyin_comparator.h"

class CSQPComparator : public CPinyinComparator {
public:
    // Forking stops once this many alternatives are kept or this many branches were started.
    static constexpr std::size_t kMaxAlternatives = 100;

    enum AlternativeMode : std::int32_t { kLiteral = 0, kFullPinyin = 1, kFirstLetters = 2 };
    enum RecordKind : std::int32_t { kLiteralChar = 0, kComponent = 1 };
    struct Record {
        std::int32_t kind;
        std::int64_t value;  // the character, or the component id
    };
    // One reading of the typed text and the number of name characters it consumes.
    struct Alternative {
        std::int32_t mode;
        std::int32_t count;
        std::vector<Record> records;  // modes 1 and 2
        std::u16string text;          // mode 0
    };

    explicit CSQPComparator(const CPinyinTable* table) : CPinyinComparator(table) {}

    bool MatchChar(const WCHAR* name, int* score) override;
    bool SetInputText(const WCHAR* input) override;

    const std::vector<Alternative>& GetAlternatives() const { return m_alternatives; }

private:
    // The readings of one name character, south pronunciation applied.
    struct NameChar {
        char16_t code;
        std::uint16_t count;
        std::uint16_t words[kPinyinMaxReadings];
    };

    void ClearAlternatives();
    void ParseInput(const WCHAR* text, std::size_t pos, const std::vector<Record>& prefix, int mode,
                    std::int32_t first);
    // Counts the name characters of each alternative; drops full-pinyin readings with a lone initial.
    void CountAlternatives();
    // Starts the readings of a new name: none is built until a match asks for it.
    void BeginNameReadings(const WCHAR* name);
    // The readings of the name's character at the index (before its end), built on first use:
    // most names fail on their first character, so the rest is never read.
    const NameChar& NameReadingAt(std::size_t index);
    // The name characters the first fitting alternative consumes, or -1.
    std::int64_t MatchAlternatives(const WCHAR* name, std::int64_t length);
    bool FitsComponents(const Alternative& alternative);

    std::vector<Alternative> m_alternatives;
    std::size_t m_forks = 0;
    const WCHAR* m_readingName = nullptr;
    std::size_t m_builtReadings = 0;       // how many of m_nameReadings belong to m_readingName
    std::vector<NameChar> m_nameReadings;  // reused between names
    CMMem m_strippedInput;
    CMMem m_strippedName;
};
