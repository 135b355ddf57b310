// Percent-escaping of link addresses.
#include "base/url_escape.h"

#include <cstring>
#include <string>

#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

bool IsKeptByte(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its list, so without the test for 0 a zero byte
    // would count as kept.
    return c != 0 && std::strchr("-._~/:@!$()*+,;=", c) != nullptr;
}

// Appends the escaped form of the first length units of text.
void AppendEscaped(const WCHAR* text, std::size_t length, std::u16string& escaped) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    escaped.reserve(escaped.size() + length * 3);
    for (unsigned char c : Utf16ToUtf8(text, length)) {
        if (IsKeptByte(c)) {
            escaped.push_back(c);
            continue;
        }
        escaped.push_back(u'%');
        // The high four bits give the first digit and the low four the second: a blank, 0x20,
        // becomes "%20".
        escaped.push_back(static_cast<char16_t>(kHex[c >> 4]));
        escaped.push_back(static_cast<char16_t>(kHex[c & 15]));
    }
}

const WCHAR* Store(const std::u16string& escaped, CWString& out) {
    // The escaped text is complete before out is touched, so the source text may lie in out
    // itself.
    out.AssignN(escaped.data(), static_cast<std::int64_t>(escaped.size()));
    return out.GetText();
}

}  // namespace

const WCHAR* UrlEscape(const WCHAR* text, CWString& out) {
    std::u16string escaped;
    if (text) AppendEscaped(text, wcslen(text), escaped);
    return Store(escaped, out);
}

const WCHAR* UrlEscapeKeepAnchor(const WCHAR* text, CWString& out) {
    // A null link is treated as empty, since the search and the pointer difference below need a
    // real text.
    if (!text) text = u"";
    const WCHAR* anchor = wcsrchr(text, u'#');
    std::u16string escaped;
    AppendEscaped(text, anchor ? static_cast<std::size_t>(anchor - text) : wcslen(text), escaped);
    if (anchor) escaped.append(anchor);
    return Store(escaped, out);
}
