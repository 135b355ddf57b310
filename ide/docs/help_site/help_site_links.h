// The help site's addresses and links: "/"-separated site addresses made relative to the page being
// written, the link element of a page, ordinals in hexadecimal, and which outline kinds have pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/wstring.h"

// Packages, classes (2 to 7) and methods (14 to 22) have pages of their own.
inline bool HasOwnPage(std::int32_t kindIndex) {
    return (kindIndex >= 2 && kindIndex <= 7) || (kindIndex >= 14 && kindIndex <= 22);
}
inline bool IsClassKind(std::int32_t kindIndex) { return kindIndex >= 3 && kindIndex <= 7; }

// The text escaped for HTML, in buffer; the shared empty text for null or empty.
const WCHAR* HtmlText(const WCHAR* text, CMMem& buffer);

// An ordinal in upper-case hexadecimal without leading zeros ("0" for zero), appended to out.
void AppendOrdinal(CWString& out, std::int64_t ordinal);

// The components of a site address split at "/" (each trimmed of blanks, empty ones kept).
std::vector<std::u16string> SplitSiteAddress(const WCHAR* address);

// The target address (site address, "/"-separated) as seen from the page whose components (folders
// and file name) are base: the shared leading folders are skipped, "../" is written once per remaining
// base folder, then the remaining target components. False for an empty result.
bool MakeRelativeLink(const WCHAR* target, const std::vector<std::u16string>& base, CWString& out);

// The link element: "<a", the escaped address as href (when not empty), the class (when not empty),
// the escaped text and "</a>". An empty text empties out. Returns out's text.
const WCHAR* MakeLinkHtml(const WCHAR* address, const WCHAR* text, const WCHAR* cssClass, CWString& out);
