// Addresses and links of the help site.
#include "ide/docs/help_site/help_site_links.h"

#include "base/text_escape.h"
#include "base/url_escape.h"

// Turns site addresses and texts into the links of the pages. An address is split at "/" into
// components, the folders shared with the current page are dropped, and the rest goes into the
// link element, where address and text are escaped separately. No state is kept: results go to the
// caller's string or buffer.
const WCHAR* HtmlText(const WCHAR* text, CMMem& buffer) {
    if (IsEmptyText(text)) return kEmptyText;
    return EscapeHtmlText(text, text + std::char_traits<char16_t>::length(text), buffer);
}

void AppendOrdinal(CWString& out, std::int64_t ordinal) {
    static constexpr WCHAR kDigits[] = u"0123456789ABCDEF";
    std::uint64_t value = std::uint64_t(ordinal);
    WCHAR digits[17];
    int count = 0;
    // Digits come out lowest first, so they are stored and then written backwards: 419 gives 3, A,
    // 1 and is written as "1A3". The unsigned value ends the loop after 16 digits even for a
    // negative ordinal.
    do {
        digits[count++] = kDigits[value & 15];
        value >>= 4;
    } while (value);
    while (count) out.AddChar(digits[--count]);
}

std::vector<std::u16string> SplitSiteAddress(const WCHAR* address) {
    std::vector<std::u16string> parts;
    const std::u16string_view all(address ? address : u"");
    for (std::size_t start = 0;;) {
        std::size_t end = all.find(u'/', start);
        std::u16string_view part = all.substr(start, end == std::u16string_view::npos ? end : end - start);
        while (!part.empty() && part.front() <= u' ') part.remove_prefix(1);
        while (!part.empty() && part.back() <= u' ') part.remove_suffix(1);
        parts.emplace_back(part);
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

bool MakeRelativeLink(const WCHAR* target, const std::vector<std::u16string>& base, CWString& out) {
    out.Assign(u"");
    const std::vector<std::u16string> parts = SplitSiteAddress(target);
    // The split returns at least one component, so this cannot wrap below zero.
    const std::size_t targetFolders = parts.size() - 1;
    const std::size_t baseFolders = base.empty() ? 0 : base.size() - 1;
    std::size_t shared = 0;
    while (shared < targetFolders && shared < baseFolders && parts[shared] == base[shared]) ++shared;
    // From "s/b/y.html", the target "s/a/x.html" shares "s" and becomes "../a/x.html".
    for (std::size_t i = shared; i < baseFolders; ++i) out.Append(u"../");
    for (std::size_t i = shared; i < targetFolders; ++i) {
        out.Append(parts[i].c_str());
        out.AddChar(u'/');
    }
    out.Append(parts.back().c_str());
    return !out.IsEmpty();
}

const WCHAR* MakeLinkHtml(const WCHAR* address, const WCHAR* text, const WCHAR* cssClass, CWString& out) {
    out.Assign(u"");
    if (IsEmptyText(text)) return out.GetText();
    out.Append(u"<a");
    if (!IsEmptyText(address)) {
        CWString escaped;
        out.AppendFormat(u" href=\"%s\"", UrlEscapeKeepAnchor(address, escaped));
    }
    if (!IsEmptyText(cssClass)) out.AppendFormat(u" class=\"%s\"", cssClass);
    out.AddChar(u'>');
    CMMem buffer;
    out.Append(HtmlText(text, buffer));
    out.Append(u"</a>");
    return out.GetText();
}
