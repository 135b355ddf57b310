// Predefined macros and compile-time command lines of server builds.
#include "platforms/server/ps_build_setup.h"

#include <algorithm>
#include <cstdio>

namespace {

// Picks the usable macro names out of a configuration's macro text and loads whole files into
// memory. ForEachMacroName hands the names over one by one, and those that pass IsValidMacroName
// land in the caller's array, which is emptied first, so the count covers this configuration
// alone.
constexpr WCHAR kDebugMacro[] = u"_QUARR_DEBUG";

bool IsIdentifierStart(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}
bool IsIdentifierPart(WCHAR ch) { return IsIdentifierStart(ch) || (ch >= u'0' && ch <= u'9'); }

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

bool ReadWholeFile(const std::string& osPath, std::string& content) {
    std::FILE* file = std::fopen(osPath.c_str(), "rb");
    if (!file) return false;
    content.clear();
    char buffer[16384];
    // A read of zero bytes means end of file or an error, and only ferror tells them apart. After
    // an error the content keeps the bytes read so far although the result is false.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
