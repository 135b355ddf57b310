// An element described for the host's help pages, in the markup of its HTML view (operation 23) and as
// HTML fragments of the help site (operation 25).
#pragma once

#include <cstdint>

#include "base/wstring.h"

struct CQDocElementHtmlTexts;
struct DocInfoContext;

// Page kinds of operation 23 that name a page rather than an element.
inline constexpr std::int64_t kKeywordPageKind = 4096;
inline constexpr std::int64_t kSpecAttrPageKind = 4097;

// Appends to the three texts: for the keyword and special-attribute page kinds that page (head into
// relations, table into summary); else the element with that id: a class's relations, the summary and
// the body. An id the document does not hold appends nothing.
void BuildElementDescription(const DocInfoContext& context, std::int64_t elementId, std::int64_t pageKind,
                             std::int64_t pageValue, CWString& relations, CWString& summary, CWString& body);
// Empties the six texts, then fills them for the element with that id.
void BuildElementHtmlDoc(const DocInfoContext& context, std::int64_t elementId, CQDocElementHtmlTexts& texts);
