// Fuzzing the go.mod reader of the server plug-in's modscan32 library: any bytes as a go.mod file.
// The answer is "0" and one message line, or "1" and exactly the lines its two counts announce.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" const char* ParseModFile(const char* goModPath);

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line, '\n');) lines.push_back(line);
    // getline yields no empty last line after a final newline, so it is added here: "0\n" gives
    // "0" and "", an error answer with an empty message.
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

// Digits are checked first because strtoull alone would accept a sign or leading blanks and read
// other text as 0.
std::size_t ReadCount(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size() || lines[index].empty() ||
        lines[index].find_first_not_of("0123456789") != std::string::npos)
        FuzzFinding("a count line is missing or not a number");
    return std::strtoull(lines[index].c_str(), nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CWString path = InputAsFile(data, size);
    // The path's temporary string lives until the whole expression ends, by which time SplitLines
    // has copied the answer.
    const std::vector<std::string> lines = SplitLines(ParseModFile(ToOsPath(path.GetText()).c_str()));
    if (lines.size() < 2) FuzzFinding("fewer than two lines");
    for (const std::string& line : lines)
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20) FuzzFinding("a control character inside a line");
    if (lines[0] == "0") {
        if (lines.size() != 2) FuzzFinding("an error answer of more than one message line");
        return 0;
    }
    if (lines[0] != "1" || lines[1].empty()) FuzzFinding("a parsed answer without its module path");
    // The second count follows the require lines, so its index depends on the first. With 2
    // require lines and 1 replace line the counts stand at indexes 3 and 6, the replace line at 7,
    // and the total is 5 + 2 + 1 = 8.
    const std::size_t requireCount = ReadCount(lines, 3);
    const std::size_t replaceCount = ReadCount(lines, 4 + requireCount);
    if (lines.size() != 5 + requireCount + replaceCount) FuzzFinding("the counts do not match the lines");
    for (std::size_t i = 5 + requireCount; i < lines.size(); ++i)
        if (lines[i].find('|') == std::string::npos) FuzzFinding("a replace line without \"|\"");
    return 0;
}
