// CSPComparator: the first-letter comparator: each typed letter stands for a character whose pinyin
// begins with it; other typed characters must equal the name's character.
#pragma once

#include "base/mem.h"
#include "pinyin/pinyin_comparator.h"

class CSPComparator : public CPinyinComparator {
public:
    explicit CSPComparator(const CPinyinTable* table);

    bool MatchChar(const WCHAR* name, int* score) override;
    bool SetInputText(const WCHAR* input) override;

private:
    // Walks the typed text along the name; the number of name characters covered, or -1.
    std::int64_t MatchInitials(const WCHAR* typed, const WCHAR* name) const;
    // Whether some reading of ch begins with the typed letter.
    bool ReadingStartsWith(char16_t ch, char16_t letter, bool south) const;

    CMMem m_typed;  // the typed text with its terminator; empty when nothing is typed
};
