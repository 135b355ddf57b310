// UTF-8 and UTF-16 conversion, and the system's narrow character set (the locale's CODESET).
#pragma once

#include <cstddef>
#include <string>

// Ill-formed input becomes U+FFFD; a lone surrogate in UTF-16 is written as U+FFFD too.
std::string Utf16ToUtf8(const char16_t* text, std::size_t n);
std::u16string Utf8ToUtf16(const char* text, std::size_t n);
// Utf16ToUtf8 onto the end of out; the number of lone surrogates written as U+FFFD.
std::size_t AppendUtf16AsUtf8(std::string& out, const char16_t* text, std::size_t n);

// The system's narrow character set (nl_langinfo(CODESET)), converted through iconv; characters it
// cannot hold become '?'. Returns false when the conversion cannot be set up.
bool Utf16ToSystemNarrow(const char16_t* text, std::size_t n, std::string& out);
bool SystemNarrowToUtf16(const char* text, std::size_t n, std::u16string& out);

// How many bytes at the end of a byte run begin a character that the run does not finish (0 when it
// ends on a character boundary), in UTF-8 or in the system's narrow character set. Readers of a
// stream keep those bytes for the next piece instead of converting half a character.
std::size_t Utf8IncompleteTail(const char* text, std::size_t n);
std::size_t SystemNarrowIncompleteTail(const char* text, std::size_t n);
