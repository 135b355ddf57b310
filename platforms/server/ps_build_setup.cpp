// Predefined macros, compile-time command lines and their expansion for server builds.
#include "platforms/server/ps_build_setup.h"

#include <algorithm>
#include <cstdio>

#include "platforms/server/env_table.h"
#include "port/command_line.h"

namespace {

constexpr WCHAR kDebugMacro[] = u"_QUARR_DEBUG";
constexpr WCHAR kShell[] = u"/bin/sh";

bool IsIdentifierStart(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}
bool IsIdentifierPart(WCHAR ch) { return IsIdentifierStart(ch) || (ch >= u'0' && ch <= u'9'); }

void AppendShellQuoted(std::u16string& out, const WCHAR* value) {
    out += u'\'';
    for (const WCHAR* p = value; *p; ++p) {
        if (*p == u'\'')
            out += u"'\\''";
        else
            out += *p;
    }
    out += u'\'';
}

}  // namespace

bool IsValidMacroName(const WCHAR* name) {
    if (!name || !IsIdentifierStart(*name)) return false;
    std::int64_t length = 0;
    for (const WCHAR* p = name; *p; ++p, ++length)
        if (!IsIdentifierPart(*p)) return false;
    return length <= 64;
}

std::int64_t CollectPredefinedMacroNames(bool debug, const CTextPropertyTable* options,
                                         CUniqueStringArray& names) {
    names.Texts().RemoveAll();
    ForEachMacroName(GetPredefinedMacroText(debug, options), [&](const WCHAR* name) {
        if (IsValidMacroName(name)) names.Add(name);
    });
    if (debug) names.Add(kDebugMacro);
    return names.GetCount();
}

std::u16string ExpandCommandReferences(const WCHAR* text, const EnvTable& variables, bool shellQuote) {
    std::u16string out;
    if (!text) return out;
    const std::u16string source(text);
    std::size_t pos = 0;
    while (pos < source.size()) {
        const std::size_t percent = source.find(u'%', pos);
        if (percent == std::u16string::npos) break;
        out.append(source, pos, percent - pos);
        std::size_t end = percent + 1;
        if (end < source.size() && IsIdentifierStart(source[end]))
            while (end < source.size() && IsIdentifierPart(source[end])) ++end;
        if (end == percent + 1 || end >= source.size() || source[end] != u'%') {
            out += u'%';
            pos = percent + 1;
            continue;
        }
        const std::u16string name = source.substr(percent + 1, end - percent - 1);
        const WCHAR* value = variables.Find(name.c_str());
        if (value && *value) {
            if (shellQuote)
                AppendShellQuoted(out, value);
            else
                out += value;
        }
        pos = end + 1;
    }
    if (pos < source.size()) out.append(source, pos, std::u16string::npos);
    return out;
}

std::vector<std::u16string> BuildCompileCommandArgs(const WCHAR* commandLine, const EnvTable& variables,
                                                    std::u16string& shown) {
    std::vector<std::u16string> args;
    shown.clear();
    if (IsEmptyText(commandLine)) return args;
    if (*commandLine == u'@') {
        args = {kShell, u"-c", ExpandCommandReferences(commandLine + 1, variables, true)};
        shown = std::u16string(kShell) + u" -c " + args[2];
        return args;
    }
    for (const std::u16string& arg : SplitCommandLine(commandLine)) {
        args.push_back(ExpandCommandReferences(arg.c_str(), variables, false));
        if (!shown.empty()) shown += u' ';
        shown += args.back();
    }
    return args;
}

bool ReadWholeFile(const std::string& osPath, std::string& content) {
    std::FILE* file = std::fopen(osPath.c_str(), "rb");
    if (!file) return false;
    content.clear();
    char buffer[16384];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
