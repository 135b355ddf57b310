// GoVocabularyTable: the Go text, precedence and block flags of every keyword, type and operator of the
// language, indexed by its keyword-table id.
#pragma once

#include <cstdint>

#include "port/win_types.h"

inline constexpr std::uint32_t kGoVocabAlwaysBlock = 0x1;   // braces are written even for an empty block
inline constexpr std::uint32_t kGoVocabBareOperands = 0x2;  // operands follow after a blank, unbracketed

struct GoVocabularyEntry {
    std::uint32_t flags;
    const WCHAR* text;        // empty where the entry has no fixed Go text
    std::int32_t precedence;  // -1 for no operator; 1 binds tightest, 8 loosest
};

inline constexpr int kGoVocabularySize = 61;
extern const GoVocabularyEntry GoVocabularyTable[kGoVocabularySize];

// The entry of an id, or null outside the table.
inline const GoVocabularyEntry* FindGoVocabulary(int id) {
    return id >= 0 && id < kGoVocabularySize ? &GoVocabularyTable[id] : nullptr;
}
