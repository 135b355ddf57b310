// The bytes of generated Go files with their line markers, and Go file names of documents.
#include "platforms/server/go_source_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "port/text_codec.h"

namespace {

enum class GoLexState { kCode, kRawString, kBlockComment };

// The state at the end of one line [p, end) that started in the given state. Interpreted strings and
// rune literals end with their line; a "//" comment ends the scan.
GoLexState ScanGoLine(const WCHAR* p, const WCHAR* end, GoLexState state) {
    while (p < end) {
        const WCHAR ch = *p++;
        if (state == GoLexState::kRawString) {
            if (ch == u'`') state = GoLexState::kCode;
        } else if (state == GoLexState::kBlockComment) {
            if (ch == u'*' && p < end && *p == u'/') {
                ++p;
                state = GoLexState::kCode;
            }
        } else if (ch == u'`') {
            state = GoLexState::kRawString;
        } else if (ch == u'"' || ch == u'\'') {
            while (p < end && *p != ch) p += (*p == u'\\' && p + 1 < end) ? 2 : 1;
            if (p < end) ++p;
        } else if (ch == u'/' && p < end && *p == u'/') {
            return state;
        } else if (ch == u'/' && p < end && *p == u'*') {
            ++p;
            state = GoLexState::kBlockComment;
        }
    }
    return state;
}

// The operating systems and architectures the go tool reads from file name suffixes.
constexpr std::array<std::u16string_view, 18> kKnownGoOs = {
    u"aix",   u"android", u"darwin", u"dragonfly", u"freebsd", u"hurd",    u"illumos", u"ios",     u"js",
    u"linux", u"nacl",    u"netbsd", u"openbsd",   u"plan9",   u"solaris", u"wasip1",  u"windows", u"zos"};
constexpr std::array<std::u16string_view, 24> kKnownGoArch = {
    u"386",     u"amd64",  u"amd64p32", u"arm",      u"armbe",     u"arm64",       u"arm64be", u"loong64",
    u"mips",    u"mipsle", u"mips64",   u"mips64le", u"mips64p32", u"mips64p32le", u"ppc",     u"ppc64",
    u"ppc64le", u"riscv",  u"riscv64",  u"s390",     u"s390x",     u"sparc",       u"sparc64", u"wasm"};

bool IsKnown(std::u16string_view word) {
    return std::find(kKnownGoOs.begin(), kKnownGoOs.end(), word) != kKnownGoOs.end() ||
           std::find(kKnownGoArch.begin(), kKnownGoArch.end(), word) != kKnownGoArch.end();
}

// The go tool's reading of a name without ".go": the last "_" word after the first "_" names an
// operating system or an architecture (which also covers "_os_arch"), or the name ends with "_test".
bool ReadsAsConstraint(const std::u16string& stem) {
    const std::size_t first = stem.find(u'_');
    if (first == std::u16string::npos) return false;
    const std::size_t last = stem.rfind(u'_');
    const std::u16string_view word = std::u16string_view(stem).substr(last + 1);
    return word == u"test" || IsKnown(word);
}

std::u16string NeutralStem(std::u16string stem) {
    if (stem.empty() || stem[0] == u'_' || stem[0] == u'.') stem.insert(0, u"q");
    if (ReadsAsConstraint(stem)) stem += u"_q";
    return stem;
}

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& ch : text)
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    return text;
}

// The lines of the text as the marking counts them: one after each CR LF, CR or LF, and the last one.
std::size_t CountLines(std::u16string_view text) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines += text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
    return lines;
}

}  // namespace

std::string MarkedGoFileBytes(std::u16string_view text, std::size_t& unpaired) {
    unpaired = 0;
    const std::size_t lines = CountLines(text);
    const std::size_t markerRoom = std::size(kGoLineMarker) - 1 + std::to_string(lines).size();
    std::string out;
    out.reserve(text.size() + lines * markerRoom);
    GoLexState state = GoLexState::kCode;
    std::int64_t number = 0;
    const WCHAR* const begin = text.data();
    const WCHAR* const end = begin + text.size();
    for (const WCHAR* line = begin; line < end;) {
        const WCHAR* lineEnd = line;
        while (lineEnd < end && *lineEnd != u'\r' && *lineEnd != u'\n') ++lineEnd;
        const WCHAR* next = lineEnd;
        if (next < end && *next == u'\r') ++next;
        if (next < end && *next == u'\n' && (next == lineEnd || next[-1] == u'\r')) ++next;
        ++number;
        state = ScanGoLine(line, lineEnd, state);
        unpaired += AppendUtf16AsUtf8(out, line, static_cast<std::size_t>(lineEnd - line));
        if (lineEnd - line >= 2 && line[0] != u'/' && line[1] != u'/' && state != GoLexState::kRawString) {
            for (const WCHAR* marker = kGoLineMarker; *marker; ++marker) out += static_cast<char>(*marker);
            char digits[24];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        }
        for (const WCHAR* ending = lineEnd; ending < next; ++ending) out += static_cast<char>(*ending);
        line = next;
    }
    return out;
}

std::u16string GoFileNameSet::Claim(const std::u16string& packageFolder, const WCHAR* documentPath) {
    const std::u16string_view path(documentPath ? documentPath : u"");
    const std::size_t slash = path.rfind(u'\\');
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::u16string stem(name.substr(0, name.find(u'.')));
    std::u16string candidate = NeutralStem(stem);
    for (int number = 2; !m_taken.insert(LowerAscii(packageFolder + u"\\" + candidate)).second; ++number) {
        const std::string digits = std::to_string(number);
        candidate = NeutralStem(stem + u"_" + std::u16string(digits.begin(), digits.end()));
    }
    return packageFolder + u"\\" + candidate + u".go";
}
