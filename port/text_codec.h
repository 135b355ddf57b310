// UTF-8 and UTF-16 conversion, and the system's narrow character set (the locale's CODESET).
#pragma once

#include <cstddef>
#include <string>

// Ill-formed input becomes U+FFFD; a lone surrogate in UTF-16 is written as U+FFFD too.
std::string Utf16ToUtf8(const char16_t* text, std::size_t n);
std::u16string Utf8ToUtf16(const char* text, std::size_t n);

// The system's narrow character set (nl_langinfo(CODESET)), converted through iconv; characters it
// cannot hold become '?'. Returns false when the conversion cannot be set up.
bool Utf16ToSystemNarrow(const char16_t* text, std::size_t n, std::string& out);
bool SystemNarrowToUtf16(const char* text, std::size_t n, std::u16string& out);
