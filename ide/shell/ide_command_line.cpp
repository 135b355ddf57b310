// Reading the IDE's command line.
#include "ide/shell/ide_command_line.h"

#include "base/file_path.h"
#include "base/text_search.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// ROT13: a -> n, b -> o, ...; its own inverse, so a shell can form the text with tr 'a-z\\' 'n-za-m|'.
constexpr char kLetterTable[] = "nopqrstuvwxyzabcdefghijklm";
// Must not be a lower-case letter: DecodeUnit looks at the letters first and would never turn it
// back into a backslash.
constexpr WCHAR kBackslashSubstitute = u'|';

WCHAR EncodeUnit(WCHAR c) {
    if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(kLetterTable[c - u'a']);
    return c == u'\\' ? kBackslashSubstitute : c;
}

WCHAR DecodeUnit(WCHAR c) {
    if (c >= u'a' && c <= u'z') {
        // Searches the encoding table for the position, so one table serves both ways: 'p' stands
        // at index 2 and gives 'c'.
        for (int i = 0; i < 26; ++i)
            if (kLetterTable[i] == c) return static_cast<WCHAR>(u'a' + i);
    }
    return c == kBackslashSubstitute ? u'\\' : c;
}

CWString FromArgument(const std::string& argument) {
    return CWString(Utf8ToUtf16(argument.data(), argument.size()).c_str());
}

CWString AbsoluteStoredPath(const std::string& argument, const WCHAR* currentFolder) {
    CWString stored(FromOsPath(argument).c_str());
    CWString absolute;
    // The result is copied into a new string before the two locals, which it may point into, are
    // destroyed.
    return CWString(MakeAbsolutePath(currentFolder, stored.GetText(), absolute));
}

}  // namespace

CIdeCommandLine ParseIdeCommandLine(const std::vector<std::string>& arguments, const WCHAR* currentFolder) {
    CIdeCommandLine result;
    result.argumentCount = arguments.size();
    if (arguments.empty()) return result;
    std::string trimmed = arguments[0];
    // For an argument of blanks only, the search gives npos and the erase empties the whole text.
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    const CWString first = FromArgument(trimmed);
    const WCHAR* text = first.GetText();
    // Compares the untrimmed argument: " @compile" with a leading blank fails here and ends as
    // kIgnored through the '@' test below.
    if (wcscmp(FromArgument(arguments[0]).GetText(), kConsoleBuildArgument) == 0) {
        result.command = IdeCommand::kConsoleBuild;
        if (arguments.size() > 1) result.solution = AbsoluteStoredPath(arguments[1], currentFolder);
    } else if (wcsncmp(text, kSampleArgumentPrefix, wcslen(kSampleArgumentPrefix)) == 0) {
        result.command = IdeCommand::kSample;
        result.argument.Assign(text);
    } else if (wcsncmp(text, kCompileSolutionPrefix, wcslen(kCompileSolutionPrefix)) == 0) {
        result.command = IdeCommand::kCompileSolution;
        // "@compile_sln:C:|n.dfya" gives "C:\a.qsln"; capitals, the colon and the dot pass
        // unchanged.
        DecodeCommandLinePath(text + wcslen(kCompileSolutionPrefix), result.argument);
    } else if (*text == u'@' || *text == u'-') {
        // Has to follow the known '@' forms, which it would otherwise swallow.
        result.command = IdeCommand::kIgnored;
    } else {
        result.command = IdeCommand::kDocument;
        result.argument = AbsoluteStoredPath(trimmed, currentFolder);
    }
    return result;
}

bool IsHandOverCandidate(const CIdeCommandLine& commandLine) {
    if (commandLine.argumentCount != 1 || commandLine.command != IdeCommand::kDocument) return false;
    // Tests the absolute path without regard to case, so "A.QSLN" stays with this instance too.
    for (const WCHAR* extension : {u".qsln", u".qprj", u".qcip", u".qcipp"})
        if (EndsWithNoCase(commandLine.argument.GetText(), extension)) return false;
    return !commandLine.argument.IsEmpty();
}

bool EncodeCommandLinePath(const WCHAR* path, CWString& out) {
    // Emptied before the test, so a refusal leaves no old text behind; path must therefore not
    // point into out.
    out.Free();
    if (!path || wcschr(path, kBackslashSubstitute)) return false;
    for (const WCHAR* p = path; *p; ++p) out.AddChar(EncodeUnit(*p));
    return true;
}

void DecodeCommandLinePath(const WCHAR* text, CWString& out) {
    out.Free();
    // A null text decodes to an empty one.
    for (const WCHAR* p = text; p && *p; ++p) out.AddChar(DecodeUnit(*p));
}
