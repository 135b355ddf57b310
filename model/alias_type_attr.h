// The "@别名类型" attribute of a class: its row in the attribute table, and the class category each of
// its choices (0 "Quarr类" to 5 "本地参考类型") stands for.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kAliasTypeAttrId = 0x80000022;
inline constexpr std::int32_t kAliasTypeCategories[] = {0, 2, 3, 5, 6, 7};
