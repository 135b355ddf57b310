// Mapping the output of a failed Windows native build to program elements and program names.
#include "platforms/windows/build/win_build_messages.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "compiler/build_message_mapping.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "model/name_text.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "platforms/windows/plugin/pw_global_setting.h"

namespace {

// Goes with the unmapped output only. The mapped path passes no kind to the gatherer.
constexpr int kErrorKind = 3;

// Folds A to Z alone. Chinese and accented letters come back unchanged, so a folded copy keeps its
// length and its positions.
char16_t LowerAscii(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch; }

// The length test comes first so that text[i] stays in range. An empty prefix matches any text.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    return true;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }
bool IsLetterOrUnderscore(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_'; }
bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// The lines of the text (each with its line end) that say " error " or, in g++'s form that the
// stand-in cl passes on, " error:"; letters compared without case.
std::u16string ErrorLines(std::u16string_view text) {
    std::u16string kept;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        // At npos the sum end + 1 would wrap to 0, so the last line without a line end takes the
        // whole rest. Every pass removes at least one character, which ends the loop.
        const std::u16string_view line = text.substr(0, end == std::u16string_view::npos ? text.size() : end + 1);
        text.remove_prefix(line.size());
        // The search runs on a folded copy, while the line is kept in its own spelling for the
        // message.
        std::u16string lower(line);
        for (char16_t& ch : lower) ch = LowerAscii(ch);
        // The blank before the word is part of both patterns: "a.cpp(3): error C2065" stays, while
        // "0 error(s)" or a line that begins with "error" goes.
        if (lower.find(u" error ") != std::u16string::npos || lower.find(u" error:") != std::u16string::npos) kept += line;
    }
    return kept;
}

// nmake's closing lines and the compiler's echo of a source's name say nothing about the program.
bool IsToolChainLine(std::u16string_view line) {
    // The size test guards line[5]. "NMAKE : fatal error U1077: ..." is dropped, but an nmake line
    // with another code goes on to the reader.
    if (StartsWithNoCase(line, u"NMAKE") && line.size() > 5 && (IsBlank(line[5]) || line[5] == u':') &&
        line.find(u"U1077:") != std::u16string_view::npos)
        return true;
    if (EqualsNoCase(line, u"Stop.")) return true;
    const std::size_t dot = line.find(u'.');
    // An empty line has no dot and leaves here, before line[0] is read.
    if (dot == 0 || dot == std::u16string_view::npos || !IsLetterOrUnderscore(line[0])) return false;
    for (std::size_t i = 1; i < dot; ++i)
        if (!IsLetterOrUnderscore(line[i]) && !IsDigit(line[i])) return false;
    // The extension is everything after the first dot. "main.cpp" is therefore an echo, while
    // "main.cpp(12): ..." has the extension "cpp(12): ..." and is kept.
    const std::u16string_view extension = line.substr(dot + 1);
    for (std::u16string_view known : {u"c", u"cc", u"cpp", u"cxx", u"h", u"hpp"})
        if (EqualsNoCase(extension, known)) return true;
    return false;
}

// A compiler line "…name.cpp(line): text": the file name, the line number and the text; false when the
// line has no ".cpp(" or no decimal number between the parentheses.
bool SplitCppPlace(std::u16string_view line, std::u16string_view& fileName, std::int64_t& number,
                   std::u16string_view& text) {
    // "d:\out\main.cpp(12) : error C2065: x" gives "main.cpp", 12 and "error C2065: x". The
    // results are views into the line, and fileName is already set when a later test returns
    // false.
    const std::size_t place = line.find(u".cpp(");
    if (place == std::u16string_view::npos) return false;
    const std::size_t folderEnd = line.substr(0, place).find_last_of(u"\\/");
    const std::size_t nameStart = folderEnd == std::u16string_view::npos ? 0 : folderEnd + 1;
    fileName = line.substr(nameStart, place + 4 - nameStart);
    const std::size_t open = place + 4, close = line.find(u')', open);
    // At most 18 digits are accepted, which an int64 holds without overflow. Empty parentheses are
    // refused here, and "(12,5)" fails at the comma below.
    if (close == std::u16string_view::npos || close == open + 1 || close - open - 1 > 18) return false;
    number = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (!IsDigit(line[i])) return false;
        number = number * 10 + (line[i] - u'0');
    }
    // Blanks are skipped on both sides of one optional colon, so "): text" and ") : text" give the
    // same text.
    std::size_t start = close + 1;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start < line.size() && line[start] == u':') ++start;
    while (start < line.size() && IsBlank(line[start])) ++start;
    text = line.substr(start);
    return true;
}

// The element of the generated file's line, or of the first mapped line after it; null when none.
CPrgElement* FindLineElement(const CBuildOutputLookup& lookup, std::u16string_view fileName, std::int64_t number) {
    // The debug info is used without a null test, so callers must have checked HasDebugInfo first.
    const CResultSourceFileDebugInfo* record =
        lookup.GetDebugInfo()->FindResultSourceFile(nullptr, std::u16string(fileName).c_str());
    if (!record || record->GetLineCount() == 0) return nullptr;
    for (std::int64_t index = std::min(std::max<std::int64_t>(number - 1, 0), record->GetLineCount() - 1);
         index < record->GetLineCount(); ++index)
        if (const std::uint64_t id = record->GetLineElementId(index)) return lookup.FindFileElement(*record, id);
    return nullptr;
}

// The basic type whose native type name this is, or -1.
int FindNativeType(const std::u16string& name) {
    const auto length = static_cast<std::int64_t>(name.size());
    // The hash is computed once for the whole scan. The index returned also selects the entry in
    // KeywordInfoTable, so both tables must keep the same order.
    const std::uint32_t hash = HashWideRange(name.c_str(), length);
    for (int i = 0; i < kNativeTypeNameCount; ++i)
        if (MatchHashedText(NativeTypeNameTable[i], name.c_str(), length, hash)) return i;
    return -1;
}

}  // namespace

void MapWinBuildOutput(const CBuildOutputLookup& lookup, const CPWGlobalSetting& options, const WCHAR* output,
                       IMessageOuter& sink) {
    std::u16string text(output ? output : u"");
    // Filtering comes before the choice of path, so the plain and the mapped report see the same
    // lines. When nothing is left, no message is sent.
    if (options.ignore_not_error_line) text = ErrorLines(text);
    if (text.empty()) return;
    if (!options.translate_cpp_error || !lookup.HasDebugInfo()) {
        sink.OutputMessage(nullptr, kErrorKind, text.c_str());
        return;
    }
    // The callback holds lookup by reference, which suffices because the gatherer does not outlive
    // this call.
    CBuildMessageGatherer gatherer(sink, [&lookup](const WCHAR* message, CWString& out) {
        return TranslateCppNames(lookup, message, out);
    });
    // The lines below are views into text, so text must not change until the gatherer is flushed.
    std::u16string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
        // The carriage return has to go before the tool chain test, which compares "Stop." and the
        // file extension up to the very end of the line.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (IsToolChainLine(line)) continue;
        std::u16string_view fileName, message;
        std::int64_t number = 0;
        // The element may be null when the file or line is not mapped. The gatherer gets the text
        // after the place and also the whole line.
        if (SplitCppPlace(line, fileName, number, message))
            gatherer.AddPlaceLine(FindLineElement(lookup, fileName, number), message, line);
        else
            gatherer.AddLine(line);
    }
    // No further line can close the last group, so it has to be flushed here.
    gatherer.Flush();
}

const WCHAR* TranslateCppNames(const CBuildOutputLookup& lookup, const WCHAR* text, CWString& out) {
    return ReplaceIdentifiers(text, [&lookup](const std::u16string& name) -> const WCHAR* {
        const int basicType = FindNativeType(name);
        // Native type names are tried before program names. A basic type without a keyword name
        // becomes empty text, which is not the same answer as the nullptr for an unknown name
        // below.
        if (basicType >= 0) return KeywordInfoTable[basicType].name ? KeywordInfoTable[basicType].name : u"";
        // The prefix test is tried first, so generated names need neither the hash nor the table
        // search.
        const bool known = HasGeneratedNamePrefix(name) ||
                           LookupNameInTables(name.c_str(), HashWideRange(name.c_str(), static_cast<std::int64_t>(name.size())),
                                              nullptr);
        return known ? lookup.FindNameOfOutName(name.c_str()) : nullptr;
    }, out);
}

// Without compile output the lookup is built on null debug info. The compiler itself serves as the
// message sink.
void CPWCompiler::MapBuildOutput(const WCHAR* text) {
    MapWinBuildOutput(CBuildOutputLookup(m_output ? m_output->debugInfo : nullptr, m_documents.get()), m_options, text,
                      *this);
}
