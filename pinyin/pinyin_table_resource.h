// The packed pinyin table linked into the plug-in (generated at build time from Unihan data).
#pragma once

#include <cstdint>

#include "port/win_types.h"

// The table's bytes and, in *size, their count; null and 0 when the library carries no table.
const BYTE* FindPinyinTableResource(std::int64_t* size);
