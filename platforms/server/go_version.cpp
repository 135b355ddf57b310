// Go version texts read, compared and written.
#include "platforms/server/go_version.h"

#include <algorithm>
#include <climits>
#include <string>

#include "port/wide_crt.h"

namespace {

// Reads version texts into three numbers and compares or writes them. ParseGoVersion cuts the text
// at the first "-", splits it at dots and takes each part's leading digits;
// ParseGoVersionFromFirstDigit only skips ahead and then calls it.
bool IsDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

// The leading digits of a part as a number, saturating; the index after them in *end.
int LeadingNumber(const std::u16string& part, std::size_t* end) {
    // value is at most INT_MAX before each step, so the multiplication cannot overflow a long
    // long.
    long long value = 0;
    std::size_t i = 0;
    for (; i < part.size() && IsDigit(part[i]); ++i)
        value = std::min<long long>(value * 10 + (part[i] - u'0'), INT_MAX);
    *end = i;
    return static_cast<int>(value);
}

}  // namespace

bool ParseGoVersion(const WCHAR* text, bool allowSuffix, GoVersion& version) {
    version = GoVersion{};
    if (IsEmptyText(text) || _wcsicmp(text, u"none") == 0) return allowSuffix;
    std::u16string rest(text);
    rest = rest.substr(0, rest.find(u'-'));
    std::u16string parts[3];
    int partCount = 0;
    bool hasMore = false;
    for (std::size_t start = 0;;) {
        std::size_t dot = rest.find(u'.', start);
        if (partCount < 3)
            parts[partCount++] =
                rest.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start);
        else
            hasMore = true;
        if (dot == std::u16string::npos) break;
        start = dot + 1;
    }
    int* fields[3] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < partCount; ++i) {
        const std::u16string& part = parts[i];
        // An empty part, as in 1..2, fails here.
        if (part.empty() || !IsDigit(part[0])) return version = GoVersion{}, false;
        std::size_t end = 0;
        *fields[i] = LeadingNumber(part, &end);
        const bool lastPart = i == partCount - 1 && !hasMore;
        // In 1.21rc2 the second part gives 21 with end at 2 of 5 characters, which passes only
        // with allowSuffix.
        if (end < part.size() && !(allowSuffix && lastPart)) return version = GoVersion{}, false;
    }
    return true;
}

int CompareGoVersion(const GoVersion& a, const GoVersion& b) {
    const int left[3] = {a.major, a.minor, a.patch};
    const int right[3] = {b.major, b.minor, b.patch};
    for (int i = 0; i < 3; ++i)
        if (left[i] != right[i]) return left[i] > right[i] ? 1 : -1;
    return 0;
}

const WCHAR* FormatGoVersion(const GoVersion& version, CWString& out) {
    return out.Format(u"%d.%d.%d", version.major, version.minor, version.patch).GetText();
}

bool ParseGoVersionFromFirstDigit(const WCHAR* text, GoVersion& version) {
    version = GoVersion{};
    if (!text) return false;
    while (*text && !IsDigit(*text)) ++text;
    // go1.21.5 is read from the 1 on and gives 1.21.5.
    return *text && ParseGoVersion(text, true, version);
}
