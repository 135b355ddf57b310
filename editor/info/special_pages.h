// The help pages of a keyword or basic data type of the built-in name table and of a special attribute,
// in help-page markup.
#pragma once

#include <cstdint>

#include "base/wstring.h"

struct DocInfoContext;

// The page of entry 0 to 60 of the name table: head and description into head, the parameter table
// into table. Other values write nothing.
void WriteKeywordPage(std::int64_t entry, CWString& head, CWString& table);
// For a template type (entries 10 to 17) applied to the element with that id: the actual type the
// subclasses of the element's class give it, as rows appended to head.
void AnalyseTemplateType(const DocInfoContext& context, std::int64_t elementId, std::int64_t entry, CWString& head);
// The page of the special attribute with that id, found in the built-in table, then in the project's:
// head, description and extra text into head, the choice list into table. Unknown ids write nothing.
void WriteSpecAttrPage(const DocInfoContext& context, std::int64_t attributeId, CWString& head, CWString& table);
