// The text side of generated Go files: the line markers that keep each line's generated number through
// the Go formatter, the check for text that UTF-8 cannot hold, and the file names of documents in a
// package folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "port/win_types.h"

// The module path of the Go runtime package that generated code imports.
inline constexpr WCHAR kGoRuntimeModulePath[] = u"example.com/quarr";

// Put before the line end of a marked line, followed by the line's number (from 1).
inline constexpr WCHAR kGoLineMarker[] = u" //ql: ";

// The text with a marker on every line of at least two characters whose first and second characters
// are not "/", unless the line ends inside a raw string (where a marker would change the string).
// Lines end at CR, LF or CR LF; line ends are kept as they are. The result is sized once, for the most
// markers the text can take.
std::u16string AddGoLineMarkers(std::u16string_view text);

// True when the text holds a surrogate without its partner.
bool HasUnpairedSurrogate(const std::u16string& text);

// The names of the Go files of one build. Each document gets its name up to the first "." with ".go";
// a name the go tool would skip (empty, or starting with "_" or ".") gets a "q" in front, and one it
// would read as a test file or a build constraint ("_test", "_linux", "_amd64", "_linux_amd64") gets
// "_q" behind. Documents that come to one name in one package folder are numbered apart ("a_2.go").
class GoFileNameSet {
public:
    // The full path of the document's file in the package folder (stored form, no final backslash).
    std::u16string Claim(const std::u16string& packageFolder, const WCHAR* documentPath);

private:
    std::unordered_set<std::u16string> m_taken;  // folder and name, ASCII letters in lower case
};
