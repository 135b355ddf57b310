// Path variables ("$(name)" in file and folder names) and the custom command lines of a Windows build,
// run with the build's QUARR_* variables in the project folder.
#include <string>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "model/project_options.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/compile_command_line.h"

namespace {

// Indexed directly by resultType, so the entries must keep the order of that setting's values and
// a new type needs an entry here. Types 1 and 3 both read "dll".
const WCHAR* const kResultNames[] = {u"exe", u"dll", u"console", u"dll"};
const WCHAR* const kLinkModeNames[] = {u"default", u"dynamic", u"static"};

// The index just after the ")" that closes the "(" at open (brackets nest, quoted text skipped); npos
// when it never closes.
std::size_t FindReferenceEnd(const std::u16string& text, std::size_t open) {
    // Holds the closers still expected, innermost last, so a wrong nesting such as "(a]" fails at
    // once instead of being matched later. For "(a[1])" it grows to ")]" and empties at index 5,
    // and the result is 6.
    std::u16string stack;
    for (std::size_t i = open; i < text.size(); ++i) {
        const WCHAR ch = text[i];
        if (ch == u'"' || ch == u'\'') {
            // A backslash inside quotes takes the next character with it, so an escaped quote
            // doesn't end the text. Brackets in quotes are never counted, and an unclosed quote
            // makes the whole reference unclosed.
            for (++i; i < text.size() && text[i] != ch; ++i)
                if (text[i] == u'\\') ++i;
            if (i >= text.size()) return std::u16string::npos;
        } else if (ch == u'(' || ch == u'[' || ch == u'{') {
            stack += ch == u'(' ? u')' : ch == u'[' ? u']' : u'}';
        } else if (ch == u')' || ch == u']' || ch == u'}') {
            if (stack.empty() || stack.back() != ch) return std::u16string::npos;
            stack.pop_back();
            if (stack.empty()) return i + 1;
        }
    }
    return std::u16string::npos;
}

std::u16string TrimmedName(const std::u16string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return text.substr(begin, end - begin);
}

}  // namespace

// Names match without regard to case, and the built-in ones are tested first, so an environment
// variable called "p" or "d" can't be reached from a path. An unknown name gives an empty text.
std::u16string CPWCompiler::GetPathVariable(const std::u16string& name) const {
    const CWinBuildSettings& s = m_settings;
    const auto is = [&](const WCHAR* variable) { return CompareTextNoCase(name.c_str(), variable) == 0; };
    if (is(u"p")) return s.targetPlatform == kWinPlatformWin32 ? u"win32" : u"x64";
    if (is(u"r")) return kResultNames[s.resultType];
    if (is(u"d")) return IsRelease() ? u"release" : u"debug";
    if (is(u"pf")) return GetProjectFileName();
    if (is(u"sp")) return GetFolder(kBuildFolderSolution);
    if (is(u"pp")) return GetFolder(kBuildFolderProject);
    if (is(u"vp")) return GetFolder(kBuildFolderProgram);
    if (is(u"tdp")) {
        const WCHAR* base = GetFolder(kBuildFolderClassLibraryData);
        // Without a class library data folder the result is empty, not a bare "temp\" that would
        // resolve against the current folder. Otherwise asking for the variable also creates the
        // folder.
        if (!*base) return {};
        std::u16string folder = std::u16string(base) + u"temp\\";
        CreateFolderTree(folder.c_str());
        return folder;
    }
    if (is(u"lm")) return kLinkModeNames[s.linkMode];
    if (is(u"crt")) return s.staticRuntime ? u"mt" : u"md";
    if (is(u"vs")) {
        CWString version;
        // Dots become underscores below: 14.3 gives "14_3", while a whole number such as 17 stays
        // "17".
        version.Format(u"%.8G", m_vsVersion);
        std::u16string text = version.GetText();
        for (WCHAR& ch : text)
            if (ch == u'.') ch = u'_';
        return text;
    }
    const std::string variable = Utf16ToUtf8(name.data(), name.size());
    const char* value = std::getenv(variable.c_str());
    return value ? Utf8ToUtf16(value, std::strlen(value)) : std::u16string();
}

// Returns path itself when nothing was replaced, otherwise the text held by scratch, so the caller
// must keep both alive while using the result. A null path gives an empty text.
const WCHAR* CPWCompiler::ExpandPathVariables(const WCHAR* path, CWString& scratch) const {
    const std::u16string text(path ? path : u"");
    std::u16string out;
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t dollar = text.find(u'$', pos);
        if (dollar == std::u16string::npos) break;
        out.append(text, pos, dollar - pos);
        // Blanks between the dollar sign and the bracket are allowed, so "$ (d)" is a reference
        // too.
        std::size_t open = dollar + 1;
        while (open < text.size() && text[open] <= u' ') ++open;
        const std::size_t end = open < text.size() && text[open] == u'(' ? FindReferenceEnd(text, open)
                                                                         : std::u16string::npos;
        // end lies just past the closing bracket, so the 2 removes both brackets: for "$(sp)",
        // open is 1 and end is 5, which leaves the two characters from index 2.
        const std::u16string name =
            end == std::u16string::npos ? u"" : TrimmedName(text.substr(open + 1, end - open - 2));
        // A dollar sign that starts no usable reference stays as written, and the scan resumes
        // right after it, so a later reference is still found: in a release build "$($(d)" becomes
        // "$(release".
        if (name.empty()) {
            out += u'$';
            pos = dollar + 1;
            continue;
        }
        const std::u16string value = GetPathVariable(name);
        out += value;
        pos = end;
        // Folder values may end in a separator, and the path usually goes on with one. Dropping
        // the second turns "$(sp)\out" with "C:\w\" into "C:\w\out".
        if (!value.empty() && (value.back() == u'\\' || value.back() == u'/') && pos < text.size() &&
            (text[pos] == u'\\' || text[pos] == u'/'))
            ++pos;
        replaced = true;
    }
    // A known reference with an empty value counts as replaced too: it vanishes from the path.
    if (!replaced) return path ? path : kEmptyText;
    out.append(text, pos, std::u16string::npos);
    scratch.Assign(out.c_str());
    return scratch.GetText();
}

void CPWCompiler::FillCommandLineVariables(EnvTable& variables) const {
    variables.Clear();
    variables.MergeProcessEnvironment();
    const CWinBuildSettings& s = m_settings;
    CWString version, outputFolder, outputName;
    version.Format(u"%.8G", s.versionNumber);
    ExtractFolderPath(s.outputFile.GetText(), outputFolder);
    // QUARR_OUT_NAME is cut at the first dot, not the last: "app.v2.exe" gives "app".
    const std::u16string fileName(GetFileNamePart(s.outputFile.GetText()));
    const struct {
        const WCHAR* name;
        std::u16string value;
    } values[] = {
        {u"QUARR_PLT_TYPE", s.targetPlatform == kWinPlatformWin32 ? u"win32" : u"x64"},
        {u"QUARR_RES_TYPE", kResultNames[s.resultType]},
        {u"QUARR_DBG_TYPE", IsRelease() ? u"release" : u"debug"},
        {u"QUARR_MOD_LINK", kLinkModeNames[s.linkMode]},
        {u"QUARR_CRT_LINK", s.staticRuntime ? u"mt" : u"md"},
        {u"QUARR_APP_VER", version.GetText()},
        {u"QUARR_OUT_FILE", s.outputFile.IsEmpty() ? u"" : ToOsPathText(s.outputFile.GetText())},
        {u"QUARR_OUT_NAME", fileName.substr(0, fileName.find(u'.'))},
        {u"QUARR_PRJ_NAME", GetProjectFileName()},
        {u"QUARR_OUT_DIR", ToOsFolderText(outputFolder.GetText())},
        {u"QUARR_SOURCE_DIR", ToOsFolderText(GetFolder(kBuildFolderProjectOutput))},
        {u"QUARR_LINK_DIR", ToOsFolderText(GetFolder(kBuildFolderLinker))},
        {u"QUARR_DBG_DIR", ToOsFolderText(GetFolder(kBuildFolderDebugger))},
        {u"QUARR_SLN_DIR", ToOsFolderText(GetFolder(kBuildFolderSolution))},
        {u"QUARR_PRJ_DIR", ToOsFolderText(GetFolder(kBuildFolderProject))},
        {u"QUARR_SYS_DIR", ToOsFolderText(GetFolder(kBuildFolderProgram))},
        {u"QUARR_LINK", IsNativeBuild() ? u"1" : u"0"},
    };
    // Runs after the process environment was merged, and removes an inherited variable of the same
    // name so that the build's value takes its place.
    for (const auto& [name, value] : values) {
        variables.RemoveVariable(name);
        variables.SetVariable(name, value.c_str(), false);
    }
}

// An empty command line counts as success. The table is filled by the first command that needs it
// and reused while the caller passes it on, so later changes to the settings don't reach it.
bool CPWCompiler::RunCustomCommandLine(int index, EnvTable& variables) {
    const WCHAR* commandLine = GetCustomCommandLine(&m_request.settings, index);
    if (!*commandLine) return true;
    if (variables.IsEmpty()) FillCommandLineVariables(variables);
    std::u16string shown;
    const std::vector<std::u16string> args = BuildCompileCommandArgs(commandLine, variables, shown);
    OutputCatalogueMessage(this, nullptr, kPwMsgRunningCommandLine, shown.c_str());
    CWString output;
    if (RunCompileCommandArgs(args, variables, GetFolder(kBuildFolderProject), m_stopFlag, output)) return true;
    // A stopped build also fails here, but without a message, since the command itself is not to
    // blame.
    if (IsAborted()) return false;
    output.Trim();
    // Trimmed first, so output made only of blanks gets the plain failure message rather than one
    // with an empty detail.
    if (output.IsEmpty())
        OutputCatalogueMessage(this, nullptr, kPwMsgCommandLineFailed);
    else
        OutputCatalogueMessage(this, nullptr, kPwMsgCommandLineFailedWith, output.GetText());
    return false;
}
