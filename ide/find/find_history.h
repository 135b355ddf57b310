// The find bar's histories (find texts, replacements, folders): texts joined by line feeds, oldest first,
// at most 24; a text already present keeps its place.
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

inline constexpr std::size_t kFindHistoryLimit = 24;

std::vector<std::u16string> SplitFindHistory(const WCHAR* stored);
// An empty or present text changes nothing (false); otherwise only the newest 23 are kept before the
// text is appended.
bool AddToFindHistory(CWString& stored, const WCHAR* text);
