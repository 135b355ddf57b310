// Go module path validity.
#include "platforms/server/go_module_path.h"

#include <string>

#include "port/wide_crt.h"

namespace {

// Accepts or refuses a module path one element at a time. IsValidModulePath cuts the text at each
// slash and passes the pieces to IsValidElement, which applies the character, dot and name rules;
// the first refused piece ends the check.
bool IsPathCharacter(WCHAR ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') ||
           ch == u'-' || ch == u'.' || ch == u'_' || ch == u'~';
}

bool IsDigitsOnly(const std::u16string& text) {
    // An empty text does not count as digits, so an element may end with a bare "~".
    if (text.empty()) return false;
    for (WCHAR ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// A name the old device rules reserve: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (any case).
bool IsDeviceName(const std::u16string& name) {
    for (const WCHAR* device : {u"CON", u"PRN", u"AUX", u"NUL"})
        if (_wcsicmp(name.c_str(), device) == 0) return true;
    // The size test comes first so that name[3] exists: "com1" matches, "COM10" does not.
    return name.size() == 4 &&
           (_wcsnicmp(name.c_str(), u"COM", 3) == 0 || _wcsnicmp(name.c_str(), u"LPT", 3) == 0) &&
           name[3] >= u'0' && name[3] <= u'9';
}

bool IsValidElement(const std::u16string& part) {
    // The empty test must stay first, since front() and back() are undefined on an empty string.
    if (part.empty() || part.front() == u'.' || part.back() == u'.') return false;
    for (WCHAR ch : part)
        if (!IsPathCharacter(ch)) return false;
    const std::size_t dot = part.find(u'.');
    if (dot == std::u16string::npos) return true;
    if (IsDeviceName(part.substr(0, dot))) return false;
    const std::size_t tilde = part.find(u'~');
    return tilde == std::u16string::npos || !IsDigitsOnly(part.substr(tilde + 1));
}

}  // namespace

bool IsValidModulePath(const WCHAR* text) {
    if (!text) return false;
    const std::u16string path(text);
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find(u'/', start);
        if (!IsValidElement(
                path.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start)))
            return false;
        if (slash == std::u16string::npos) return true;
        // After a trailing slash start equals the length, where substr still works and yields an
        // empty element, so "a/" is refused.
        start = slash + 1;
    }
}
