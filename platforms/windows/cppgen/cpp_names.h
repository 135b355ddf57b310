// Text rules of the names the C++ back end writes: trimming, joining name parts without doubling an
// underscore, and header guards in upper case.
#pragma once

#include <string>
#include <string_view>

#include "base/wstring.h"

class CPrgElement;
struct HASHED_TEXT;

// The text without the characters up to U+0020 at both ends.
std::u16string TrimmedControls(std::u16string_view text);
// text followed by part; a part that begins with "_" loses it when text ends with "_".
std::u16string JoinedName(std::u16string text, std::u16string_view part);
// The letters a to z made upper case; every other character kept.
std::u16string UpperAscii(std::u16string text);
// The output name the front end gave the element; the empty text without one.
const WCHAR* OutNameOf(const CPrgElement* element);
// The element's first attribute of the name, decoded and trimmed as TrimmedControls; empty without one.
std::u16string TrimmedAttributeText(const CPrgElement* element, const HASHED_TEXT& name);
