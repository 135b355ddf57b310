// The 56 pinyin components in the order the full-pinyin parse tries them: within a kind a text stands
// before the shorter texts it begins with (zh before z, ang before an before a).
#include "pinyin/pinyin_component_table.h"

const PinyinComponent PinyinComponentTable[] = {
    {1, 1, "zh", 2},    {2, 1, "ch", 2},    {3, 1, "sh", 2},    {4, 1, "b", 1},    {5, 1, "p", 1},
    {6, 1, "m", 1},     {7, 1, "f", 1},     {8, 1, "d", 1},     {9, 1, "t", 1},    {10, 1, "n", 1},
    {11, 1, "l", 1},    {12, 1, "g", 1},    {13, 1, "k", 1},    {14, 1, "h", 1},   {15, 1, "j", 1},
    {16, 1, "q", 1},    {17, 1, "x", 1},    {18, 1, "r", 1},    {19, 1, "z", 1},   {20, 1, "c", 1},
    {21, 1, "s", 1},    {22, 1, "y", 1},    {23, 1, "w", 1},    {24, 2, "ang", 3}, {25, 2, "eng", 3},
    {26, 2, "an", 2},   {27, 2, "ai", 2},   {28, 2, "ao", 2},   {29, 2, "ou", 2},  {30, 2, "er", 2},
    {31, 2, "en", 2},   {32, 2, "ei", 2},   {33, 2, "a", 1},    {34, 2, "o", 1},   {35, 2, "e", 1},
    {36, 3, "uang", 4}, {37, 3, "iang", 4}, {38, 3, "iong", 4}, {39, 3, "ing", 3}, {40, 3, "ong", 3},
    {41, 3, "uai", 3},  {42, 3, "uan", 3},  {43, 3, "iao", 3},  {44, 3, "ian", 3}, {45, 3, "ui", 2},
    {46, 3, "iu", 2},   {47, 3, "ie", 2},   {48, 3, "ue", 2},   {49, 3, "in", 2},  {50, 3, "un", 2},
    {51, 3, "ia", 2},   {52, 3, "ua", 2},   {53, 3, "uo", 2},   {54, 3, "i", 1},   {55, 3, "u", 1},
    {55, 3, "v", 1},    {0, 0, nullptr, 0},
};

const PinyinComponent* FindPinyinComponent(std::int32_t id) {
    if (id >= 1 && id <= kPyU && PinyinComponentTable[id - 1].id == id) return &PinyinComponentTable[id - 1];
    for (const PinyinComponent* row = PinyinComponentTable; row->id; ++row)
        if (row->id == id) return row;
    return nullptr;
}
