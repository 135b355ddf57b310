// The text side of generated Go files: their bytes with the line markers that keep each line's
// generated number through the Go formatter, and the file names of documents in a package folder.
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

// The bytes of a generated file: the text in UTF-8 with a marker on every line of at least two
// characters whose first and second characters are not "/", unless the line ends inside a raw string
// (where a marker would change the string). Lines end at CR, LF or CR LF; line ends are kept as they
// are. A surrogate without its partner is written as U+FFFD and counted in unpaired.
std::string MarkedGoFileBytes(std::u16string_view text, std::size_t& unpaired);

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
