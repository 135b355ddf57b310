// Import path and package alias checks of the "@服务器.导入" attribute.
#include "platforms/server/go_import_rules.h"

#include "base/string_sort_array.h"
#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// Checks import paths and package aliases character by character and picks the default imports
// that a given package set provides. Paths are tested as written, while alias characters are first
// mapped from full-width to ASCII. The functions keep no state, so they can be called in any
// order.
constexpr WCHAR kForbiddenPathCharacters[] = u"!\"#$%&'()*,:;<=>?[\\]^`{|}\uFFFD";

// A full-width form of an ASCII character (U+FF01 to U+FF5E) as that character.
WCHAR AsAscii(WCHAR ch) { return ch >= 0xFF01 && ch <= 0xFF5E ? static_cast<WCHAR>(ch - 0xFEE0) : ch; }

bool IsAliasStart(WCHAR ch) {
    // Mapping first makes a full-width digit fail as a first character: U+FF11 becomes "1" instead
    // of passing as non-ASCII.
    ch = AsAscii(ch);
    if (ch >= 0x80) return ch != 0x3000;
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}

}  // namespace

bool IsValidGoImportPath(const WCHAR* path) {
    if (IsEmptyText(path) || path[0] == u'/') return false;
    for (const WCHAR* p = path; *p; ++p) {
        if (wcschr(kForbiddenPathCharacters, *p)) return false;
        // Reading p[1] is fine because *p is not the terminator. "a//b" fails at its first slash,
        // "fmt/" at its last.
        if (*p == u'/' && (p[1] == u'/' || p[1] == 0)) return false;
    }
    return true;
}

bool IsValidGoPackageAlias(const WCHAR* alias) {
    if (IsEmptyText(alias) || !IsAliasStart(alias[0])) return false;
    std::size_t length = 1;
    for (const WCHAR* p = alias + 1; *p; ++p, ++length) {
        const WCHAR ch = AsAscii(*p);
        if (!IsAliasStart(ch) && !(ch >= u'0' && ch <= u'9')) return false;
    }
    // Length counts WCHAR units including the first, so 64 pass and 65 fail.
    return length <= 64;
}

std::vector<std::u16string> DefaultGoImports(const CUniqueStringArray& standardPackages) {
    static constexpr const WCHAR* kDefaults[] = {u"bytes", u"context", u"fmt",    u"errors",  u"math",    u"os",
                                                 u"io",    u"io/fs",   u"slices", u"strconv", u"strings", u"time"};
    std::vector<std::u16string> imports;
    for (const WCHAR* path : kDefaults)
        if (standardPackages.GetCount() == 0 || standardPackages.Find(path) >= 0) imports.emplace_back(path);
    // The result keeps the order of kDefaults, which is not sorted: "fmt" comes before "errors".
    return imports;
}
