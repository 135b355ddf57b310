// PinyinComponentTable: the 56 pinyin components (initials and finals) that readings are numbered into,
// and the reading word that joins an initial with its final.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct PinyinComponent {
    std::int32_t id;
    std::int32_t kind;  // 1 initial, 2 final that is a syllable alone, 3 final after an initial
    const char* text;   // lower-case ASCII
    std::int64_t length;
};

// Ids of the components the comparators and the south pronunciation name.
enum PinyinComponentId : std::int32_t {
    kPyZh = 1,
    kPyCh = 2,
    kPySh = 3,
    kPyN = 10,
    kPyL = 11,
    kPyJ = 15,
    kPyQ = 16,
    kPyX = 17,
    kPyZ = 19,
    kPyC = 20,
    kPyS = 21,
    kPyY = 22,
    kPyLastInitial = 23,
    kPyAng = 24,
    kPyEng = 25,
    kPyAn = 26,
    kPyEn = 31,
    kPyLastSyllableFinal = 35,
    kPyIng = 39,
    kPyUan = 42,
    kPyIan = 44,
    kPyIe = 47,
    kPyUe = 48,
    kPyIn = 49,
    kPyUn = 50,
    kPyI = 54,
    kPyU = 55,
};

// The 56 rows in their binding order, ended by a row whose id is 0.
extern const PinyinComponent PinyinComponentTable[];

// The first row with the id (the row at id - 1 when it has that id), or null.
const PinyinComponent* FindPinyinComponent(std::int32_t id);

// The kind of a component id: 1 to 3, or 0 for an id outside 1 to 55.
inline int PinyinComponentKind(std::int32_t id) {
    if (id >= 1 && id <= kPyLastInitial) return 1;
    if (id > kPyLastInitial && id <= kPyLastSyllableFinal) return 2;
    if (id > kPyLastSyllableFinal && id <= kPyU) return 3;
    return 0;
}

// A reading word: the first component in the low byte, the final after an initial in the high byte.
inline std::uint16_t MakePinyinReading(std::int32_t first, std::int32_t final) {
    return static_cast<std::uint16_t>((first & 0xFF) | ((final & 0xFF) << 8));
}
